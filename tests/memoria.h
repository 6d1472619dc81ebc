#pragma once
// Program memory as the tests of several folders build and compare it.
#include <cstdint>
#include <map>

#include "core/pic.h"

namespace picaro::prueba {

// A chip whose program memory 0..ultdir is all empty cells.
inline Pic vacio(int ultdir) {
    Pic p;
    p.modelo.ultdir = static_cast<int16_t>(ultdir);
    p.memprog.fill(vacia);
    return p;
}

// The non-empty cells of the whole memory, address to word.
inline std::map<int, int> celdas(const Pic& p) {
    std::map<int, int> m;
    for (int i = 0; i < 2048; ++i)
        if (p.memprog[static_cast<size_t>(i)] != vacia) m[i] = p.memprog[static_cast<size_t>(i)];
    return m;
}

}  // namespace picaro::prueba
