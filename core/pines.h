#pragma once
// Output pins following their latches, inline for the step, which runs it
// after every instruction. Pic::siguelatches is this same function.
#include "core/pic.h"

namespace picaro::nucleo {

// Pins whose direction bit is 0 take the latch bit; the others keep theirs.
inline int16_t sigue(int16_t pines, int latch, int tris, int bits) {
    const int salidas = ~tris & bits;
    return static_cast<int16_t>((pines & ~salidas) | (latch & salidas));
}

// Every port is followed, as the pin boxes are processed whether shown or
// not; levels the model does not read are harmless. Returns the port B/GPIO
// pins whose level changed.
inline int siguelatches(Pic& p) {
    p.pinesa = sigue(p.pinesa, p.regfich[PUERTO5], p.regesp[RTRISA], 0x0F);
    const int16_t antes = p.pinesb;
    // GP3 is never driven, whatever its latch and TRIS bit hold.
    p.pinesb = sigue(p.pinesb, p.regfich[PUERTO6], p.regesp[RTRISB], p.serie5x ? 0xFF : 0xFF & ~soloentrada);
    p.pinesc = sigue(p.pinesc, p.regfich[PUERTO7], p.regesp[RTRISC], 0xFF);
    return (antes ^ p.pinesb) & 0xFF;
}

}  // namespace picaro::nucleo
