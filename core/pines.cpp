/*
 * Turns a pin change during sleep into a reset.
 */
#include "core/pic.h"

namespace picaro {

bool Pic::despiertaporpin(int bit) {
    if (!dormido || (option() & 0x80) != 0) return false;
    if (bit < 0 || bit > 7 || (modelo.despertadores >> bit & 1) == 0) return false;
    // /PD and /TO keep their values across this reset.
    resetpic(valpd, valto, 1);
    return true;
}

}  // namespace picaro
