#pragma once
#include <string>

#include "core/pic.h"

namespace picaro {

// Text of the program-memory list row of address `dir` (0..2047): address,
// breakpoint mark ("*" or blank), tab, then "???" for an empty cell or the
// word, a tab and its instruction. Outside 0..2047 the text is empty.
std::string lineaprog(const Pic& pic, int dir);

// Source that reassembles to program memory 0..ultdir: an "ORG" line before
// every run of non-empty cells and one instruction line per cell, each after
// ten blanks and ended by CR LF. Empty memory gives the empty text.
std::string fuenteregenerada(const Pic& pic);

}  // namespace picaro
