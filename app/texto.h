#pragma once
#include <string_view>

namespace picaro {

// The value of a typed decimal number: optional blanks and sign, digits, an
// optional fraction after "."; whatever follows is ignored and a text without
// leading digits is 0. Never infinite or NaN.
double valordecimal(std::string_view texto);

// Characters of a UTF-8 text (the boxes count characters, not bytes).
int caracteres(std::string_view texto);

// Byte offset of character `n` of a UTF-8 text, clamped to 0..size.
int desplazamiento(std::string_view texto, int n);

}  // namespace picaro
