#pragma once
// Timer 0 ticks, inline for the extra cycles of skips and jumps. Part of
// core/pic.h.
#include "core/pic.h"

namespace picaro {

inline int Pic::divisor(int sel) const {
    const int opt = regesp[ROPTION];
    const int ps = opt & 7;
    const bool psa = (opt & 8) != 0;
    if (sel != 0) return psa ? 1 : (2 << ps);
    return psa ? (1 << ps) : 1;
}

inline bool Pic::cuentaevento() {
    ++contpre;
    // A count already past the ratio (the program lowered it) counts as
    // reached, so the prescaler never runs away.
    if (contpre < divisor(1)) return false;
    regfich[TMR0] = static_cast<int16_t>((regfich[TMR0] + 1) & 0xFF);
    contpre = 0;
    return true;
}

// A write to TMR0 clears the prescaler count. Both runners store into TMR0
// through here.
inline void Pic::tmr0escrito(int valor) {
    regfich[TMR0] = static_cast<int16_t>(valor);
    contpre = 0;
    inhibe = 2;
}

inline void Pic::cuentatmr0() {
    if (inhibe > 0) [[unlikely]] {
        --inhibe;
        // The T0CKI signal goes on; its edges are not counted.
        if ((regesp[ROPTION] & 0x20) != 0 && frectocki != 0 && !dormido && ++contfase >= ciclosflanco) contfase = 0;
        return;
    }
    if ((regesp[ROPTION] & 0x20) == 0) {
        cuentaevento();
        return;
    }
    if (frectocki == 0) return;
    if (!dormido && ++contfase >= ciclosflanco) {
        contfase = 0;
        ++contpre;
    }
    if (contpre < divisor(1)) return;
    regfich[TMR0] = static_cast<int16_t>((regfich[TMR0] + 1) & 0xFF);
    contpre = 0;
}

}  // namespace picaro
