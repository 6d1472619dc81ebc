#include "placa/pines.h"

#include <cctype>

namespace picaro {

std::array<uint8_t, puertosplaca> pinesdelmodelo(const Modelo& m) {
    // On the 12C50x file 5 is OSCCAL: there is no port A.
    const uint8_t a = m.serie5x ? static_cast<uint8_t>(m.masc5 & 0xFF) : 0;
    const uint8_t b = static_cast<uint8_t>(m.masc6 & 0xFF);
    const uint8_t c = m.conportc ? 0xFF : 0;
    return {a, b, c};
}

std::optional<PinPlaca> leepinplaca(std::string_view t) {
    std::string s;
    for (char c : t) s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t i = 1;
    int bits = 8;
    PinPlaca p;
    if (s.starts_with("GPIO") || s.starts_with("GP")) {
        p.puerto = 1;
        i = s.starts_with("GPIO") ? 4 : 2;
        bits = 6;
    } else if (!s.empty() && s[0] >= 'A' && s[0] <= 'C') {
        p.puerto = static_cast<uint8_t>(s[0] - 'A');
    } else {
        return std::nullopt;
    }
    if (s.size() != i + 1 || s[i] < '0' || s[i] >= '0' + bits) return std::nullopt;
    p.bit = static_cast<uint8_t>(s[i] - '0');
    return p;
}

std::string nombrepinplaca(const Modelo& m, PinPlaca p) {
    const char bit = static_cast<char>('0' + p.bit);
    if (!m.serie5x && p.puerto == 1) return std::string("GP") + bit;
    return std::string(1, static_cast<char>('A' + p.puerto)) + bit;
}

}  // namespace picaro
