#pragma once
// Timer 0 ticks, inline for the extra cycles of skips and jumps.
#include "core/pic.h"

namespace picaro::nucleo {

[[gnu::always_inline]] inline int divisor(const Pic& p, int sel) {
    const int opt = p.regesp[ROPTION];
    const int ps = opt & 7;
    const bool psa = (opt & 8) != 0;
    if (sel != 0) return psa ? 1 : (2 << ps);
    return psa ? (1 << ps) : 1;
}

// A count already past the ratio (the program lowered it) counts as reached,
// so the prescaler never runs away.
[[gnu::always_inline]] inline bool alcanzado(Pic& p) {
    if (p.contpre < divisor(p, 1)) return false;
    p.regfich[TMR0] = static_cast<int16_t>((p.regfich[TMR0] + 1) & 0xFF);
    p.contpre = 0;
    return true;
}

[[gnu::always_inline]] inline bool cuentaevento(Pic& p) {
    ++p.contpre;
    return alcanzado(p);
}

[[gnu::always_inline]] inline void cuentatmr0(Pic& p) {
    if ((p.regesp[ROPTION] & 0x20) == 0) {
        cuentaevento(p);
        return;
    }
    if (p.frectocki == 0) return;
    if (!p.dormido && ++p.contfase >= p.ciclosflanco) {
        p.contfase = 0;
        ++p.contpre;
    }
    alcanzado(p);
}

}  // namespace picaro::nucleo
