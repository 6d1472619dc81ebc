#pragma once
#include <string_view>

namespace picaro {

// Numbers are hexadecimal only, without prefix or suffix, in either case.

// True when every character, in upper case, is a hexadecimal digit or one of
// `extra`; the empty text is true.
bool eshex(std::string_view texto, std::string_view extra = {});

// The value of the text's leading run of hexadecimal digits (0 when there is
// none). Up to four significant digits read as a 16-bit two's-complement
// quantity: 0..7FFF positive, 8000..FFFF as -32768..-1. More significant
// digits do not fit that model: they read as their true value, clamped to
// `hexdesbordado`, which is above FFFF and so fails every range check instead
// of wrapping round to a small valid number.
int valorhex(std::string_view texto);

inline constexpr int hexdesbordado = 0x7FFFFFFF;

}  // namespace picaro
