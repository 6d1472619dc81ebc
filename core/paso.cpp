#include "core/ejecucion.h"

namespace picaro {

namespace {

[[gnu::noinline]] void pagaprimerciclo(Pic& p) {
    p.primerciclo = false;
    ++p.contciclos;
    ++p.contwdt;
    if (p.contciclos >= milmillones) p.contciclos -= milmillones;
}

}  // namespace

bool Pic::ejecutapaso() {
    if (primerciclo) [[unlikely]]
        pagaprimerciclo(*this);
    // The index is cut to the 2048 cells whatever PC was set to by hand.
    const int16_t palabra = memprog[regesp[RPC] & 2047];
    regesp[RPC] = static_cast<int16_t>((regesp[RPC] + 1) & ultdir);
    regfich[PCL] = static_cast<int16_t>(regesp[RPC] & 0xFF);
    if (static_cast<uint16_t>(palabra) > 0xFFF) [[unlikely]]
        return palabra == vacia ? false : nucleo::fueradetabla(*this);
    return nucleo::despacha(*this, static_cast<uint16_t>(palabra));
}

}  // namespace picaro
