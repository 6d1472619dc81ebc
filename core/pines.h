#pragma once
// Output pins following their latches, inline: the refresh runs it after
// every instruction that touches a port. Part of core/pic.h.
#include "core/pic.h"

namespace picaro {

// Pins whose direction bit is 0 take the latch bit; the others keep theirs.
inline int16_t sigue(int16_t pines, int latch, int tris, int bits) {
    const int salidas = ~tris & bits;
    return static_cast<int16_t>((pines & ~salidas) | (latch & salidas));
}

// The port B/GPIO pins a latch can drive: an input-only pin never is,
// whatever its latch and TRIS bit hold.
inline int salidasb(const Modelo& m) { return 0xFF & ~m.soloentrada; }

// Every port is followed, as the pin boxes are processed whether shown or
// not; levels the model does not read are harmless.
inline int Pic::siguelatches() {
    pinesa = sigue(pinesa, regfich[PUERTO5], regesp[RTRISA], 0x0F);
    const int16_t antes = pinesb;
    pinesb = sigue(pinesb, regfich[PUERTO6], regesp[RTRISB], salidasb(modelo));
    pinesc = sigue(pinesc, regfich[PUERTO7], regesp[RTRISC], 0xFF);
    return (antes ^ pinesb) & 0xFF;
}

}  // namespace picaro
