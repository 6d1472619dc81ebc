#pragma once
#include <cstdint>
#include <string>

#include "core/pic.h"

namespace picaro::cli {

// The state printed at the end of `run`: stored cells in upper-case
// hexadecimal, INDF as 00, all four banks. Lines end with "\n".
std::string lineasestado(const Pic& pic);

// One line of --traza (without its end): address, word and text of the
// instruction executed at `dir`, then the registers after the step.
// `palabra` -1 (empty cell) shows "???"; `dormido` a step that did nothing.
std::string lineatraza(const Pic& pic, int dir, int16_t palabra, bool dormido);

}  // namespace picaro::cli
