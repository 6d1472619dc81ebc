#pragma once
#include <cstdint>
#include <string>

namespace picaro {

// The sixteen digits of every hexadecimal text the program writes.
inline constexpr char cifrashex[] = "0123456789ABCDEF";

// Fixed-width upper-case hexadecimal: the last `digitos` (1..4) digits of the
// value's 16-bit pattern, zero-filled (hexa(10, 3) = "00A", hexa(-1, 3) = "FFF").
std::string hexa(int valor, int digitos);

// The 8-character bit pattern of 0..255, bit 7 first.
std::string binario(int valor);

}  // namespace picaro
