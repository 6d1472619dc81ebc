/*
 * Splits the text of a user's file into lines and words, reads its numbers and words its messages.
 * `partelineas` returns views into the text it was given, which must outlive them, while
 * `palabras` copies each word out. The number readers return nullopt for anything but digits from
 * end to end.
 */
#include "prueba/texto.h"

#include <cctype>

namespace picaro {

std::vector<std::string_view> partelineas(std::string_view texto) {
    if (texto.starts_with("\xEF\xBB\xBF")) texto.remove_prefix(3);
    std::vector<std::string_view> lineas;
    size_t desde = 0;
    while (desde < texto.size()) {
        // An empty line between two ends is kept: "a\n\nb" gives three lines. An end at the very
        // end of the text adds none, as the loop stops there.
        size_t fin = texto.find_first_of("\r\n", desde);
        if (fin == std::string_view::npos) {
            lineas.push_back(texto.substr(desde));
            break;
        }
        lineas.push_back(texto.substr(desde, fin - desde));
        desde = fin + 1;
        if (texto[fin] == '\r' && desde < texto.size() && texto[desde] == '\n') ++desde;
    }
    return lineas;
}

std::vector<Palabra> palabras(std::string_view linea, bool* abierta) {
    std::vector<Palabra> r;
    if (abierta) *abierta = false;
    size_t i = 0;
    auto blanco = [](char c) { return c == ' ' || c == '\t'; };
    while (i < linea.size()) {
        if (blanco(linea[i])) {
            ++i;
            continue;
        }
        if (linea[i] == '#') break;
        Palabra p;
        // A quote opens a quoted word only at the start of a word; inside one, as in F10="x", it
        // is an ordinary character. An unclosed quote takes the rest of the line, "#" included.
        if (linea[i] == '"') {
            const size_t fin = linea.find('"', i + 1);
            p.citada = true;
            if (fin == std::string_view::npos) {
                if (abierta) *abierta = true;
                p.texto = linea.substr(i + 1);
                r.push_back(std::move(p));
                break;
            }
            p.texto = linea.substr(i + 1, fin - i - 1);
            i = fin + 1;
        } else {
            const size_t desde = i;
            while (i < linea.size() && !blanco(linea[i]) && linea[i] != '#') ++i;
            p.texto = linea.substr(desde, i - desde);
        }
        r.push_back(std::move(p));
    }
    return r;
}

std::optional<int64_t> leecuenta(std::string_view t) {
    // Eighteen nines are below the int64_t limit of about 9.2e18, so the sum below cannot
    // overflow.
    if (t.empty() || t.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<int> leehex(std::string_view t) {
    if (t.empty() || t.size() > 4) return std::nullopt;
    int v = 0;
    for (char c : t) {
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                      : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                                                                  : -1;
        if (d < 0) return std::nullopt;
        // "1F" gives 1, then 1 * 16 + 15 = 31.
        v = v * 16 + d;
    }
    return v;
}

std::string ciclos(int64_t n) { return std::to_string(n) + (n == 1 ? " ciclo" : " ciclos"); }

std::string cita(std::string_view t) {
    constexpr size_t maximo = 40;
    std::string s;
    for (size_t i = 0; i < t.size() && i < maximo; ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        // UTF-8 sequences pass whole; control bytes do not.
        s += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    if (t.size() > maximo) {
        // Do not end inside a UTF-8 sequence.
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
        if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
        s += "...";
    }
    return s;
}

}  // namespace picaro
