#include "app/texto.h"

#include <cmath>

namespace picaro {

namespace {

bool cifra(char c) { return c >= '0' && c <= '9'; }
bool continuacion(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

double valordecimal(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    double signo = 1;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) signo = t[i++] == '-' ? -1 : 1;
    double v = 0;
    for (; i < t.size() && cifra(t[i]); ++i) v = v * 10 + (t[i] - '0');
    if (i < t.size() && t[i] == '.') {
        double peso = 0.1;
        for (++i; i < t.size() && cifra(t[i]); ++i, peso /= 10) v += (t[i] - '0') * peso;
    }
    // Hundreds of digits would reach infinity; no setting needs that range.
    if (!std::isfinite(v) || v > 1e300) v = 1e300;
    return signo * v;
}

int caracteres(std::string_view t) {
    int n = 0;
    for (char c : t)
        if (!continuacion(c)) ++n;
    return n;
}

int desplazamiento(std::string_view t, int n) {
    if (n <= 0) return 0;
    size_t i = 0;
    for (int k = 0; k < n && i < t.size(); ++k) {
        ++i;
        while (i < t.size() && continuacion(t[i])) ++i;
    }
    return static_cast<int>(i);
}

}  // namespace picaro
