#include "core/pic.h"

namespace picaro {

bool Pic::wdtdesborda() {
    if (dormido || contwdt < periodowdt) return false;
    contwdt = 0;
    return true;
}

}  // namespace picaro
