#include "core/pic.h"

namespace picaro {

bool Pic::despiertaporpin(int bit) {
    if (modelo.serie5x || !dormido || (option() & 0x80) != 0) return false;
    if (bit != 0 && bit != 1 && bit != 3) return false;
    resetpic(valpd, valto, 1);
    return true;
}

}  // namespace picaro
