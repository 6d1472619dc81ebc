/*
 * Reads typed decimal numbers, measures UTF-8 text in characters, and converts between UTF-8 and
 * Latin-1, keeping no state between calls. Counting and offsets rely on one test, whether a byte
 * has the form 10xxxxxx and so continues a character. They take their input as UTF-8 without
 * checking it, while esutf8 and utf8alatin1 report bad input through their result.
 */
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
        // Each digit weighs a tenth of the one before: "1.25" adds 2 * 0.1 and then 5 * 0.01 to 1.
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
    // Each pass steps over one lead byte and its continuation bytes, so the result never falls
    // inside a character.
    for (int k = 0; k < n && i < t.size(); ++k) {
        ++i;
        while (i < t.size() && continuacion(t[i])) ++i;
    }
    return static_cast<int>(i);
}

bool esutf8(std::string_view t) {
    for (size_t i = 0; i < t.size();) {
        const auto b = static_cast<unsigned char>(t[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int n = 0;
        unsigned c = 0, menor = 0;
        if (b >= 0xC2 && b <= 0xDF) n = 1, c = b & 0x1F, menor = 0x80;
        else if (b >= 0xE0 && b <= 0xEF) n = 2, c = b & 0x0F, menor = 0x800;
        else if (b >= 0xF0 && b <= 0xF4) n = 3, c = b & 0x07, menor = 0x10000;
        else return false;
        // Checked before the loop below, which indexes up to i + n.
        if (t.size() - i <= static_cast<size_t>(n)) return false;
        for (int k = 1; k <= n; ++k) {
            if (!continuacion(t[i + static_cast<size_t>(k)])) return false;
            c = (c << 6) | (static_cast<unsigned char>(t[i + static_cast<size_t>(k)]) & 0x3F);
        }
        // `menor` rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
        if (c < menor || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += static_cast<size_t>(n) + 1;
    }
    return true;
}

std::string latin1autf8(std::string_view t) {
    std::string r;
    r.reserve(t.size() + t.size() / 8);
    for (char x : t) {
        const auto b = static_cast<unsigned char>(x);
        if (b < 0x80) {
            r += x;
        } else {
            // The top two bits go in the lead byte, the low six in the second: E9 becomes C3 A9.
            r += static_cast<char>(0xC0 | (b >> 6));
            r += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return r;
}

bool utf8alatin1(std::string_view t, std::string& bytes) {
    bytes.clear();
    bytes.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        const auto b = static_cast<unsigned char>(t[i]);
        if (b < 0x80) {
            bytes += t[i];
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < t.size() && continuacion(t[i + 1])) {
            // C2 and C3 lead exactly U+0080 to U+00FF, so two bits of the lead suffice: C3 A9
            // gives back E9.
            bytes += static_cast<char>(((b & 0x03) << 6) | (static_cast<unsigned char>(t[i + 1]) & 0x3F));
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace picaro
