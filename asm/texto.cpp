/*
 * Trims by narrowing a view, and upper-cases a copy byte by byte.
 */
#include "asm/texto.h"

namespace picaro {

std::string_view recorta(std::string_view s) {
    const size_t a = s.find_first_not_of(' ');
    // Empty or all-blank text ends here, so b below always exists.
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(' ');
    // Still points into the caller's text, which must outlive it.
    return s.substr(a, b - a + 1);
}

char mayuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string mayusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = mayuscula(c);
    return r;
}

// Plain comparisons also accept negative char values, unlike std::isdigit.
bool esdigito(char c) { return c >= '0' && c <= '9'; }

}  // namespace picaro
