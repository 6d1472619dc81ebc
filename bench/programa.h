#pragma once
// Program words for the benchmarks, from one line each: a line the
// assembler refuses would leave an empty cell and measure something else.
#include <cstdio>
#include <cstdlib>

#include "asm/codificador.h"
#include "core/pic.h"

namespace picaro::banco {

inline int16_t palabra(const char* linea) {
    const int16_t p = ensamblarins(linea);
    if (p == vacia) {
        std::fprintf(stderr, "instrucción no válida en el banco: %s\n", linea);
        std::abort();
    }
    return p;
}

}  // namespace picaro::banco
