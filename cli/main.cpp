#include <cstdio>
#include <filesystem>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "cli/estandar.h"
#include "cli/importa.h"
#include "cli/opciones.h"
#include "cli/ordenes.h"

using namespace picaro::cli;

namespace {

// Temporary files that an interrupted save left (a run killed between its
// renames, a pipe closed under it) go with the next run of any command in
// their folder: the working folder and those of the files named.
void limpia(const Orden& o) {
    std::set<std::string> carpetas{"."};
    std::vector<std::string> nombres = o.ficheros;
    for (const std::string* n : {&o.fichero, &o.salida, &o.listado, &o.estimulo, &o.vcd, &o.junit})
        nombres.push_back(*n);
    for (const std::string& n : nombres) {
        if (n.empty() || esestandar(n)) continue;
        std::error_code ec;
        const std::filesystem::path c = std::filesystem::absolute(n, ec).parent_path();
        if (!ec) carpetas.insert(c.lexically_normal().string());
    }
    for (const std::string& c : carpetas) picaro::limpiarestos(c);
}

int ejecuta(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version") {
        sale("picaro-cli " PICARO_VERSION "\n");
        return correcto;
    }
    const Lectura l = leeorden(args);
    if (!l.orden) {
        std::fprintf(stderr, "picaro-cli: %s\n%s", l.error.c_str(), usobreve(l.sub).c_str());
        return usomalo;
    }
    if (l.orden->sub != Sub::ayuda) limpia(*l.orden);
    switch (l.orden->sub) {
        case Sub::ayuda: sale(l.sub ? uso(*l.sub) : uso()); return correcto;
        case Sub::asm_: return ordenasm(*l.orden);
        case Sub::dis: return ordendis(*l.orden);
        case Sub::hex84: return ordenhex84(*l.orden);
        case Sub::run: return ordenrun(*l.orden);
        case Sub::prueba: return ordenprueba(*l.orden);
        case Sub::importa: return ordenimporta(*l.orden);
    }
    return usomalo;
}

}  // namespace

int main(int argc, char** argv) {
    int estado;
    try {
        estado = ejecuta(argc, argv);
    } catch (const std::bad_alloc&) {
        // Every output is put in place only at the end of its command: none
        // has been touched. The text is a literal, there may be no memory
        // for anything else.
        std::fputs("picaro-cli: no hay memoria suficiente; ningún fichero se ha modificado\n", stderr);
        return entradamala;
    }
    // A list or a state that never reached its reader is no success.
    if (!vuelca()) {
        std::fprintf(stderr, "picaro-cli: no se pudo escribir la salida\n");
        return entradamala;
    }
    return estado;
}
