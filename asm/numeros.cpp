/*
 * Reads hexadecimal text through `cifra`: `eshex` judges every character, while `valorhex` stops
 * at the first that is no digit.
 */
#include "asm/numeros.h"

#include "asm/texto.h"

namespace picaro {

namespace {

int cifra(char c) {
    c = mayuscula(c);
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool eshex(std::string_view texto, std::string_view extra) {
    for (char c : texto)
        if (cifra(c) < 0 && extra.find(mayuscula(c)) == std::string_view::npos) return false;
    return true;
}

int valorhex(std::string_view texto) {
    long long v = 0;
    int significativas = 0;
    for (char c : texto) {
        const int d = cifra(c);
        if (d < 0) break;
        if (v == 0 && d == 0) continue;  // leading zeros are not significant
        ++significativas;
        // `v` stops growing at `hexdesbordado`, so a long run of digits cannot overflow it.
        if (v < hexdesbordado) v = v * 16 + d;
    }
    // `FFFF` gives 65535 - 65536 = -1; `10000` has five significant digits and stays 65536.
    if (significativas <= 4) return v >= 0x8000 ? static_cast<int>(v) - 0x10000 : static_cast<int>(v);
    return v < hexdesbordado ? static_cast<int>(v) : hexdesbordado;
}

}  // namespace picaro
