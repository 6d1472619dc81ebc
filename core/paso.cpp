#include "core/ejecucion.h"

namespace picaro {

namespace {

// The fetch and the dispatch of a word; PC advances by AND `ultdir`, and the
// index is cut to the 2048 cells whatever PC was set to by hand.
inline bool busca(Pic& p) {
    const int16_t palabra = p.memprog[p.regesp[RPC] & 2047];
    p.regesp[RPC] = static_cast<int16_t>((p.regesp[RPC] + 1) & p.ultdir);
    p.regfich[PCL] = static_cast<int16_t>(p.regesp[RPC] & 0xFF);
    if (static_cast<uint16_t>(palabra) > 0xFFF) [[unlikely]]
        return palabra == vacia ? false : nucleo::fueradetabla(p);
    return nucleo::despacha(p, static_cast<uint16_t>(palabra));
}

// The first step after a reset pays one extra cycle before its fetch.
[[gnu::noinline]] bool primerpaso(Pic& p) {
    p.primerciclo = false;
    ++p.contciclos;
    ++p.contwdt;
    if (p.contciclos >= milmillones) p.contciclos -= milmillones;
    return busca(p);
}

}  // namespace

bool Pic::ejecutapaso() {
    if (primerciclo) [[unlikely]]
        return primerpaso(*this);
    return busca(*this);
}

}  // namespace picaro
