/*
 * Forwards the member call to the watchdog test in nucleo.
 */
#include "core/watchdog.h"

namespace picaro {

bool Pic::wdtdesborda() { return nucleo::wdtdesborda(*this); }

}  // namespace picaro
