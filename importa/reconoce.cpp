#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "importa/importa.h"
#include "importa/texto.h"

namespace picaro {

namespace {

// Words that only gpasm's language has in the place of a mnemonic: a source
// in Picaro's own language that holds one does not assemble anyway.
constexpr std::array<std::string_view, 38> directivas{
    "LIST",     "NOLIST",    "PROCESSOR",  "RADIX",   "INCLUDE",  "#INCLUDE", "__CONFIG", "__IDLOCS",
    "__MAXRAM", "__BADRAM",  "CBLOCK",     "ENDC",    "MACRO",    "ENDM",     "EXITM",    "LOCAL",
    "#DEFINE",  "#UNDEFINE", "ERRORLEVEL", "BANKSEL", "PAGESEL",  "BANKISEL", "IFDEF",    "IFNDEF",
    "ENDIF",    "WHILE",     "ENDW",       "TITLE",   "SUBTITLE", "MESSG",    "CONSTANT", "VARIABLE",
    "DT",       "EXPAND",    "NOEXPAND",   "#IFDEF",  "#IFNDEF",  "#ENDIF",
};

bool directiva(const std::string& palabra) {
    const std::string m = imp::mayusculas(palabra);
    for (std::string_view d : directivas)
        if (m == d) return true;
    return false;
}

// 0x1F, H'1F', D'250', B'0101', O'17', A'c' and .200: none is a number in
// Picaro's language, where every number is bare hexadecimal.
bool numerogpasm(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const bool inicio = i == 0 || !imp::denombre(s[i - 1]);
        if (!inicio) continue;
        const char c = s[i];
        if (c == '0' && i + 2 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X') &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2])))
            return true;
        if (std::string_view("HhDdBbOoAa").find(c) != std::string_view::npos && i + 2 < s.size() && s[i + 1] == '\'')
            return true;
        if (c == '.' && i + 1 < s.size() && imp::cifra(s[i + 1])) return true;
    }
    return false;
}

std::vector<std::string> palabras(std::string_view codigo) {
    std::vector<std::string> r;
    size_t i = 0;
    while (i < codigo.size()) {
        while (i < codigo.size() && imp::blanco(codigo[i])) ++i;
        const size_t desde = i;
        while (i < codigo.size() && !imp::blanco(codigo[i])) ++i;
        if (i > desde) r.emplace_back(codigo.substr(desde, i - desde));
    }
    return r;
}

}  // namespace

bool esgpasm(std::string_view fuente) {
    size_t inicio = 0;
    while (inicio < fuente.size()) {
        size_t fin = fuente.find('\n', inicio);
        if (fin == std::string_view::npos) fin = fuente.size();
        const std::string codigo = imp::parte(fuente.substr(inicio, fin - inicio)).codigo;
        inicio = fin + 1;
        const std::vector<std::string> p = palabras(codigo);
        if (p.empty()) continue;
        // The mnemonic's place: after a label with a colon, or after a label
        // in the first column, which gpasm takes without one.
        const bool etiqueta = p[0].back() == ':' || !imp::blanco(codigo[0]);
        if (directiva(p[0]) || (etiqueta && p.size() > 1 && directiva(p[1]))) return true;
        // A line of code in Picaro's own language that holds one of these
        // does not assemble: only gpasm reads it.
        if (numerogpasm(codigo)) return true;
    }
    return false;
}

}  // namespace picaro
