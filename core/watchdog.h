#pragma once
// The watchdog test of the step, inline: it runs after every instruction
// while the watchdog is on. Pic::wdtdesborda is this same function.
#include "core/pic.h"

namespace picaro::nucleo {

inline bool wdtdesborda(Pic& p) {
    if (p.dormido || p.contwdt < p.periodowdt) return false;
    p.contwdt = 0;
    return true;
}

}  // namespace picaro::nucleo
