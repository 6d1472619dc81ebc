#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace picaro {

// The 12-bit word of one instruction text ("MOVWF 5", "bsf STATUS,Z",
// "GOTO 1A"), or -1 when the text is not a valid instruction. Numbers are
// hexadecimal; register names (INDF ... PC, OSCCAL, GPIO) are accepted as file
// operands and the STATUS bit names as the bit operand of register 3. The
// meaning does not depend on the device model. Called on every keystroke of
// the word editor: it allocates at most a few short strings.
int16_t ensamblarins(std::string_view texto);

// A word as the word editor takes it: an instruction, as above, or a data
// word written as the DW directive writes it ("DW 001"), any word 0..FFF,
// those no instruction gives included.
int16_t ensamblapalabra(std::string_view texto);

// The file number of a register name ("STATUS" -> "3"), compared in upper
// case; any other text unchanged.
std::string nombrereg(std::string_view texto);

// The bit number of a STATUS bit name ("Z" -> "2"), compared in upper case;
// any other text unchanged.
std::string nombrebit(std::string_view texto);

}  // namespace picaro
