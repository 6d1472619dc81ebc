#pragma once
#include "cli/opciones.h"

namespace picaro::cli {

// picaro-cli importa: a source written for gpasm converted into Picaro's
// language; returns the exit status.
int ordenimporta(const Orden& o);

}  // namespace picaro::cli
