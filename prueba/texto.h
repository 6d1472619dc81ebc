#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picaro {

// A message about one line of a file the user wrote (from 1; 0 for the
// file as a whole), shown as "fichero:línea: mensaje".
struct ErrorLinea {
    int64_t linea = 0;
    std::string mensaje;
};

// The lines of a text: CR LF, LF and a lone CR end a line, the last needs
// no end, and a UTF-8 byte-order mark before the first is skipped.
std::vector<std::string_view> partelineas(std::string_view texto);

// The words of a line up to a "#" comment, blanks and tabs between them; a
// text between double quotes is one word, given without its quotes, and may
// hold blanks and "#". `abierta` tells a quote left open at the end.
struct Palabra {
    std::string texto;
    bool citada = false;  // written between quotes
};
std::vector<Palabra> palabras(std::string_view linea, bool* abierta = nullptr);

// A decimal count of at most 18 digits (no sign, no point).
std::optional<int64_t> leecuenta(std::string_view t);

// A hexadecimal number of at most four digits.
std::optional<int> leehex(std::string_view t);

// "1 ciclo", "N ciclos".
std::string ciclos(int64_t n);

// A word as messages quote it: cut to a readable length, and bytes that are
// no printable text shown as "?".
std::string cita(std::string_view t);

}  // namespace picaro
