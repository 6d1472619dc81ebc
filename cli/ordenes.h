#pragma once
#include <string>

#include "cli/opciones.h"

namespace picaro::cli {

// Exit statuses.
inline constexpr int correcto = 0, entradamala = 1, usomalo = 2;

// The four commands; each returns the exit status.
int ordenasm(const Orden& o);
int ordendis(const Orden& o);
int ordenhex84(const Orden& o);
int ordenrun(const Orden& o);
int ordenprueba(const Orden& o);

// Output `b` would be the file `a` (an input when `aentrada`), also when
// neither exists yet, whatever way each is named.
bool mismofichero(const std::string& a, bool aentrada, const std::string& b);

}  // namespace picaro::cli
