#pragma once
#include <string>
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

// Whether the bytes are well-formed UTF-8 throughout (no overlong forms,
// no surrogates, nothing past U+10FFFF).
bool esutf8(std::string_view bytes);

// Latin-1 bytes as UTF-8: every byte is a character of its own.
std::string latin1autf8(std::string_view bytes);

// A UTF-8 text as Latin-1 bytes; false, with `bytes` unspecified, when a
// character has no Latin-1 byte.
bool utf8alatin1(std::string_view texto, std::string& bytes);

}  // namespace picaro
