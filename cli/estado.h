#pragma once
#include <cstdint>
#include <string>

#include "core/pic.h"
#include "prueba/traza.h"  // lineatraza, for --traza

namespace picaro::cli {

// The state printed at the end of `run`: stored cells in upper-case
// hexadecimal, INDF as 00, all four banks. Lines end with "\n".
std::string lineasestado(const Pic& pic);

}  // namespace picaro::cli
