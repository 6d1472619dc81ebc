#pragma once
#include <cstdint>
#include <string>

#include "core/pic.h"

namespace picaro {

// One line of a trace (without its end): address, word and text of the
// instruction executed at `dir`, then the registers after the step.
// `palabra` -1 (empty cell) shows "???"; `dormido` a step that did nothing.
std::string lineatraza(const Pic& pic, int dir, int16_t palabra, bool dormido);

}  // namespace picaro
