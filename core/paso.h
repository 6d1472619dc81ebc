#pragma once
// The fetch and execution of one word, inline for the application's step.
// Pic::ejecutapaso is this same function.
#include "core/ejecucion.h"

namespace picaro::nucleo {

// The fetch and the dispatch of a word; PC advances by AND `ultdir`, and the
// index is cut to the 2048 cells whatever PC was set to by hand.
inline bool busca(Pic& p) {
    const int16_t palabra = p.memprog[p.regesp[RPC] & 2047];
    const auto pc = static_cast<int16_t>((p.regesp[RPC] + 1) & p.ultdir);
    p.regesp[RPC] = pc;
    p.regfich[PCL] = static_cast<int16_t>(pc & 0xFF);
    if (static_cast<uint16_t>(palabra) > 0xFFF) [[unlikely]]
        return palabra == vacia ? false : fueradetabla(p);
    return despacha(p, static_cast<uint16_t>(palabra), pc);
}

// The first step after a reset pays one extra cycle before its fetch.
bool primerpaso(Pic& p);

inline bool ejecutapaso(Pic& p) {
    if (p.primerciclo) [[unlikely]]
        return primerpaso(p);
    return busca(p);
}

}  // namespace picaro::nucleo
