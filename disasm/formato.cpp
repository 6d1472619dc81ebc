/*
 * Turns numbers into fixed-width hexadecimal or binary text by overwriting a string of zeros.
 */
#include "disasm/formato.h"

namespace picaro {

std::string hexa(int valor, int digitos) {
    const unsigned v = static_cast<uint16_t>(valor);
    if (digitos < 1) digitos = 1;
    if (digitos > 4) digitos = 4;
    std::string s(static_cast<size_t>(digitos), '0');
    for (int i = 0; i < digitos; ++i) s[static_cast<size_t>(digitos - 1 - i)] = cifrashex[(v >> (4 * i)) & 15];
    return s;
}

std::string binario(int valor) {
    std::string s(8, '0');
    for (int bit = 7; bit >= 0; --bit) {
        // Greedy subtraction from bit 7 down: 5 fails at 128 to 8, then takes 4 and 1, giving
        // 00000101.
        if (valor >= (1 << bit)) {
            s[static_cast<size_t>(7 - bit)] = '1';
            valor -= 1 << bit;
        }
    }
    return s;
}

}  // namespace picaro
