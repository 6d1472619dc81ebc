// Any text through the assembler on a few memory sizes, and every line of it
// through the one-instruction encoder: no crash, no hang, no bad access.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "asm/codificador.h"
#include "asm/ensamblador.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    const std::string fuente(reinterpret_cast<const char*>(datos), n);
    for (int ultdir : {0x1FF, 0x7FF, 0, -1, 0x7FFF}) {
        const picaro::Ensamblado r = picaro::ensambla(fuente, ultdir);
        if (r.correcto()) {
            for (int16_t w : r.memoria)
                if (w < -1 || w > 0xFFF) __builtin_trap();
        } else if (r.error->inicio + r.error->longitud > fuente.size()) {
            __builtin_trap();
        }
    }
    std::string_view resto = fuente;
    while (!resto.empty()) {
        const size_t fin = resto.find('\n');
        (void)picaro::ensamblarins(resto.substr(0, fin));
        if (fin == std::string_view::npos) break;
        resto.remove_prefix(fin + 1);
    }
    return 0;
}
