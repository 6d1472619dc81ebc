/*
 * Turns pin names into port and bit pairs and back, and cuts the model's port table down to one
 * 8-bit mask per port; parsing takes no model, so a parsed pin may be one the chip lacks.
 */
#include "placa/pines.h"

#include <cctype>

namespace picaro {

std::array<uint8_t, puertosplaca> pinesdelmodelo(const Modelo& m) {
    // Where file 5 is OSCCAL there is no port A.
    const auto pines = [&m](int i) { return static_cast<uint8_t>(m.puertos[static_cast<size_t>(i)].pines & 0xFF); };
    return {pines(0), pines(1), pines(2)};
}

std::optional<PinPlaca> leepinplaca(std::string_view t) {
    std::string s;
    for (char c : t) s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t i = 1;
    int bits = 8;
    PinPlaca p;
    if (s.starts_with("GPIO") || s.starts_with("GP")) {
        p.puerto = 1;
        // The longer prefix is tested first: with i = 2, GPIO3 would fail the length check below.
        i = s.starts_with("GPIO") ? 4 : 2;
        bits = 6;
    } else if (!s.empty() && s[0] >= 'A' && s[0] <= 'C') {
        p.puerto = static_cast<uint8_t>(s[0] - 'A');
    } else {
        return std::nullopt;
    }
    // Length goes first so that s[i] exists: GP5 has i = 2, size 3, bit 5.
    if (s.size() != i + 1 || s[i] < '0' || s[i] >= '0' + bits) return std::nullopt;
    p.bit = static_cast<uint8_t>(s[i] - '0');
    return p;
}

std::string nombrepinplaca(const Modelo& m, PinPlaca p) {
    // p.puerto indexes the table directly, so it must be a valid port.
    return std::string(m.puertos[p.puerto].prefijo) + static_cast<char>('0' + p.bit);
}

}  // namespace picaro
