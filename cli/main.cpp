#include <cstdio>
#include <string>
#include <vector>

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
    switch (l.orden->sub) {
        case Sub::ayuda: std::fputs(uso(), stdout); return correcto;
        case Sub::asm_: return ordenasm(*l.orden);
        case Sub::dis: return ordendis(*l.orden);
        case Sub::hex84: return ordenhex84(*l.orden);
        case Sub::run: return ordenrun(*l.orden);
    }
    return usomalo;
}
