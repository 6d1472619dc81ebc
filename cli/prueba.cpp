#include "cli/ordenes.h"

namespace picaro::cli {

int ordenprueba(const Orden&) { return usomalo; }

}  // namespace picaro::cli
