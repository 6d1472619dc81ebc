#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "cli/estandar.h"
#include "cli/importa.h"
#include "cli/opciones.h"
#include "cli/ordenes.h"

using namespace picaro::cli;

namespace {

int ejecuta(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const Lectura l = leeorden(args);
    if (!l.orden) {
        std::fprintf(stderr, "picaro-cli: %s\n%s", l.error.c_str(), usobreve(l.sub).c_str());
        return usomalo;
    }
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
