#pragma once
#include "cli/opciones.h"

namespace picaro::cli {

// Exit statuses.
inline constexpr int correcto = 0, entradamala = 1, usomalo = 2;

// The four commands; each returns the exit status.
int ordenasm(const Orden& o);
int ordendis(const Orden& o);
int ordenhex84(const Orden& o);
int ordenrun(const Orden& o);

}  // namespace picaro::cli
