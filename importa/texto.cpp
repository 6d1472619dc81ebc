/*
 * Cuts, trims, measures and rewrites source lines, with no state kept between calls. Cutting at
 * the comment, squeezing blanks and replacing names share one routine that steps over quoted runs,
 * so a ';', a blank or a name inside quotes stays as it is. The column layout expands tabs before
 * it cuts the comment, so its positions count bytes of the expanded line.
 */
#include "importa/texto.h"

#include <algorithm>

namespace picaro::imp {

std::string recorta(std::string_view s) {
    while (!s.empty() && blanco(s.front())) s.remove_prefix(1);
    while (!s.empty() && blanco(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string mayusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string minusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// Needs i < s.size(). A backslash skips the byte after it, so '\'' starting at 0 ends at 4; the
// clamp covers a run left open, which takes the rest of the text.
size_t finentrecomillas(std::string_view s, size_t i) {
    const char q = s[i];
    for (++i; i < s.size() && s[i] != q; ++i)
        if (s[i] == '\\') ++i;
    return std::min(i + 1, s.size());
}

Partes parte(std::string_view linea) {
    for (size_t i = 0; i < linea.size();) {
        if (linea[i] == ';') return {std::string(linea.substr(0, i)), std::string(linea.substr(i))};
        i = (linea[i] == '"' || linea[i] == '\'') ? finentrecomillas(linea, i) : i + 1;
    }
    return {std::string(linea), {}};
}

std::string sintabs(std::string_view s) {
    std::string r;
    for (char c : s) {
        if (c == '\t') {
            // This blank is unconditional, so a tab at column 8 moves on to 16.
            r += ' ';
            while (r.size() % 8 != 0) r += ' ';
        } else {
            r += blanco(c) ? ' ' : c;
        }
    }
    return r;
}

std::string normaliza(std::string_view s) {
    std::string r;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '"' || s[i] == '\'') {
            const size_t fin = finentrecomillas(s, i);
            r += s.substr(i, fin - i);
            i = fin;
        } else if (blanco(s[i])) {
            if (!r.empty() && r.back() != ' ') r += ' ';
            ++i;
        } else {
            r += s[i++];
        }
    }
    return recorta(r);
}

Disposicion disposicion(std::string_view crudo) {
    const std::string l = sintabs(crudo);
    const Partes p = parte(l);
    Disposicion d;
    const std::string& c = p.codigo;
    size_t i = 0;
    // A '#' in the first column begins the word itself, not a label.
    if (!c.empty() && c[0] != ' ' && c[0] != '#') {
        while (i < c.size() && c[i] != ' ' && c[i] != ':') ++i;
        if (i < c.size() && c[i] == ':') ++i;
    }
    while (i < c.size() && c[i] == ' ') ++i;
    if (i < c.size()) {
        d.palabra = static_cast<int>(i);
        while (i < c.size() && c[i] != ' ') ++i;
        // Holds only when no operand follows: a nop at column 8 ends at 11 and gives 16.
        d.campos = (static_cast<int>(i) / 8 + 1) * 8;  // the next tab stop
        while (i < c.size() && c[i] == ' ') ++i;
        if (i < c.size()) d.campos = static_cast<int>(i);
    }
    d.fin = static_cast<int>(recorta(c).empty() ? 0 : c.find_last_not_of(' ') + 1);
    if (!p.comentario.empty()) d.comentario = static_cast<int>(c.size());
    return d;
}

std::string reemplaza(std::string_view s, const std::map<std::string, std::string>& m) {
    if (m.empty()) return std::string(s);
    std::string r;
    // The limit is tested before each piece, so the result can pass maxlinea by one piece; what
    // remains of s is then dropped.
    for (size_t i = 0; i < s.size() && r.size() <= maxlinea;) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            const size_t fin = finentrecomillas(s, i);
            r += s.substr(i, fin - i);
            i = fin;
        } else if (iniciodenombre(c) && (i == 0 || !denombre(s[i - 1]))) {
            // The x1F of 0x1F does not get here, because the digit before it already belongs to a
            // word.
            size_t j = i;
            while (j < s.size() && denombre(s[j])) ++j;
            const std::string n(s.substr(i, j - i));
            const auto it = m.find(n);
            // The replacement is not scanned again, so a name mapped to itself cannot loop.
            r += it == m.end() ? n : it->second;
            i = j;
        } else {
            r += c;
            ++i;
        }
    }
    return r;
}

}  // namespace picaro::imp
