#include "core/pic.h"

namespace picaro {

namespace {

// Pins whose direction bit is 0 take the latch bit; the others keep theirs.
int16_t sigue(int16_t pines, int latch, int tris, int bits) {
    const int salidas = ~tris & bits;
    return static_cast<int16_t>((pines & ~salidas) | (latch & salidas));
}

}  // namespace

int Pic::siguelatches() {
    // Every port is followed, as the pin boxes are processed whether shown or
    // not; levels the model does not read are harmless.
    pinesa = sigue(pinesa, regfich[PUERTO5], regesp[RTRISA], 0x0F);
    const int16_t antes = pinesb;
    pinesb = sigue(pinesb, regfich[PUERTO6], regesp[RTRISB], 0xFF);
    pinesc = sigue(pinesc, regfich[PUERTO7], regesp[RTRISC], 0xFF);
    return (antes ^ pinesb) & 0xFF;
}

bool Pic::despiertaporpin(int bit) {
    if (serie5x || !dormido || (option() & 0x80) != 0) return false;
    if (bit != 0 && bit != 1 && bit != 3) return false;
    resetpic(valpd, valto, 1);
    return true;
}

}  // namespace picaro
