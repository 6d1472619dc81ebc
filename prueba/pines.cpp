/*
 * Turns pin names into a port letter and bit, and reads a pin's name or level back from the chip.
 * Reading checks the form only; pinexiste asks the model, so a well-formed name may still be
 * absent there.
 */
#include "prueba/pines.h"

#include <cctype>

namespace picaro {

std::optional<NombrePin> leenombrepin(std::string_view t) {
    std::string s;
    for (char c : t) s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    NombrePin p;
    size_t i;
    int bits;
    if (s.starts_with("GPIO") || s.starts_with("GP")) {
        p.puerto = 'B';
        i = s.starts_with("GPIO") ? 4 : 2;
        bits = 6;
    } else if (!s.empty() && (s[0] == 'A' || s[0] == 'B' || s[0] == 'C')) {
        p.puerto = s[0];
        i = 1;
        bits = s[0] == 'A' ? 4 : 8;
    } else {
        return std::nullopt;
    }
    // Exactly one digit must follow the prefix: with bits = 6, "GPIO5" gives bit 5, while "GP6",
    // "GPIO" and "B10" are refused.
    if (s.size() != i + 1 || s[i] < '0' || s[i] >= '0' + bits) return std::nullopt;
    p.bit = s[i] - '0';
    return p;
}

std::optional<NombrePin> leepinaccion(std::string_view t) {
    std::string s;
    for (char c : t) s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (s == "MCLR") return pinmclr;
    return leenombrepin(t);
}

bool pinexiste(const Pic& p, NombrePin pin) {
    if (pin.puerto == 'M') return true;
    return tienepin(p.modelo, pin.puerto - 'A', pin.bit);
}

std::string nombrepin(const Pic& p, NombrePin pin) {
    // Tested first because 'M' - 'A' is 12, which is no port index.
    if (pin == pinmclr) return "MCLR";
    const Puerto& puerto = p.modelo.puertos[static_cast<size_t>(pin.puerto - 'A')];
    return std::string(puerto.prefijo) + static_cast<char>('0' + pin.bit);
}

int nivelpin(const Pic& p, NombrePin pin) {
    const int16_t v = pin.puerto == 'A' ? p.pinesa : pin.puerto == 'B' ? p.pinesb : p.pinesc;
    return valbit(v, pin.bit);
}

}  // namespace picaro
