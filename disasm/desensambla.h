#pragma once
#include <cstdint>
#include <string>

namespace picaro {

// Text of one program word: upper-case mnemonic, operands as bare fixed-width
// hexadecimal ("BSF 03,5", "SUBWF 03,W", "GOTO 1FF"). Words that are no
// instruction, and the empty cell -1, give "???"; values above 0xFFF give "".
std::string desensambla(int16_t palabra);

// The same text in a form the assembler reads back: a first operand that
// would begin with a letter gets a leading "0" ("MOVLW A5" -> "MOVLW 0A5"),
// and a word that is no instruction is a data word ("DW 001").
std::string insfuente(int16_t palabra);

}  // namespace picaro
