#pragma once
#include <cstdint>
#include <string>

#include "app/simulador.h"
#include "core/pic.h"
#include "prueba/traza.h"  // lineatraza, for --traza

namespace picaro::cli {

// The state printed at the end of `run`: stored cells in upper-case
// hexadecimal, INDF as 00, all four banks. Lines end with "\n".
std::string lineasestado(const Pic& pic);

// The data stop that ended the run, "PARADA N: CONDICIÓN" (N from 1, in the
// order of the --parar-si options), or nothing.
std::string lineaparada(const Simulador& s);

}  // namespace picaro::cli
