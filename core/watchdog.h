#pragma once
// The watchdog test of the step, inline: it runs after every instruction
// while the watchdog is on. Part of core/pic.h.
#include "core/pic.h"

namespace picaro {

inline bool Pic::wdtdesborda() {
    if (dormido || contwdt < periodowdt) return false;
    contwdt = 0;
    return true;
}

}  // namespace picaro
