#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "asm/sentencias.h"

namespace picaro {

// The 66-hyphen rule between the parts of the listing.
inline constexpr std::string_view raya = "------------------------------------------------------------------";

// An instruction text as two columns: the word, a tab, the operands; a text
// without blank gets a tab after it ("" gives a single tab).
std::string tabulains(std::string_view texto);

// The listing line of one source line as typed (without CR LF): for a line
// without statement (`fila` null) a tab and the trimmed line; otherwise
// address and word (when the row has an address), label, instruction and
// comment in tab-separated columns, case as typed. No line end.
std::string lineadelistado(std::string_view linea, const Sentencia* fila);

// From a whole listing: the program address of each source line (index 0 is
// line 1), or -1 for a line that places no word.
std::vector<int> direccionesdelistado(std::string_view listado);

}  // namespace picaro
