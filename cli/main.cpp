#include <cstdio>
#include <string>
#include <vector>

#include "cli/importa.h"
#include "cli/opciones.h"
#include "cli/ordenes.h"

using namespace picaro::cli;

int main(int argc, char** argv) {
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const Lectura l = leeorden(args);
    if (!l.orden) {
        std::fprintf(stderr, "picaro-cli: %s\n\n%s", l.error.c_str(), uso());
        return usomalo;
    }
    int estado = usomalo;
    switch (l.orden->sub) {
        case Sub::ayuda: std::fputs(uso(), stdout); estado = correcto; break;
        case Sub::asm_: estado = ordenasm(*l.orden); break;
        case Sub::dis: estado = ordendis(*l.orden); break;
        case Sub::hex84: estado = ordenhex84(*l.orden); break;
        case Sub::run: estado = ordenrun(*l.orden); break;
        case Sub::importa: estado = ordenimporta(*l.orden); break;
    }
    // A list or a state that never reached its reader is no success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "picaro-cli: no se pudo escribir la salida\n");
        return entradamala;
    }
    return estado;
}
