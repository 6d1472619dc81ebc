#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace picaro::imp {

// The text of gpasm's lines.

// The longest line handled, once macro arguments and #define texts are in.
inline constexpr size_t maxlinea = 65536;

// Blanks separate fields; any other byte is part of one.
inline bool blanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
inline bool letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool cifra(char c) { return c >= '0' && c <= '9'; }
// gpasm takes any byte above 127 as a letter of a name (UTF-8 or Latin-1).
inline bool alto(char c) { return static_cast<unsigned char>(c) >= 0x80; }
// A local label of a macro expansion carries byte 1 and the expansion's number.
inline bool denombre(char c) {
    return letra(c) || cifra(c) || alto(c) || c == '_' || c == '?' || c == '.' || c == '\x01';
}
inline bool iniciodenombre(char c) { return letra(c) || alto(c) || c == '_' || c == '?'; }

std::string recorta(std::string_view s);
std::string mayusculas(std::string_view s);
std::string minusculas(std::string_view s);

// The end of a quoted run that starts at s[i] (a ' or "), past its closing
// quote; escapes skipped.
size_t finentrecomillas(std::string_view s, size_t i);

// A line cut at its comment: the ';' outside strings and characters.
struct Partes {
    std::string codigo;
    std::string comentario;  // from the ';', or empty
};

Partes parte(std::string_view linea);

// Tabs to the next multiple of 8, other control characters to blanks.
std::string sintabs(std::string_view s);

// The statement text as a comment shows it: blanks outside quotes reduced
// to one.
std::string normaliza(std::string_view s);

// Where the fields of a source line stand, in columns with tabs expanded.
struct Disposicion {
    int palabra = 8;
    int campos = 16;
    int comentario = -1;  // -1: no comment
    int fin = 0;          // end of the code
};

Disposicion disposicion(std::string_view crudo);

// Text with the names replaced that `m` maps; strings and characters left.
// It stops growing past maxlinea.
std::string reemplaza(std::string_view s, const std::map<std::string, std::string>& m);

}  // namespace picaro::imp
