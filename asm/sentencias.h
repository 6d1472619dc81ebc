#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picaro {

// One source line: the 0-based offset of its first byte in the source text
// and its length without the CR LF that ends it.
struct Linea {
    size_t inicio = 0;
    size_t longitud = 0;
};

// The lines of a source text, numbered from 1 in the order given (line n is
// element n-1): the `iniciolinea` of an assembly run. Lines end with CR LF; a
// bare CR or LF is an ordinary character. A text that does not end with CR LF
// is read as if it did, so the text after the last CR LF (even when empty) is
// one more line: "" is one empty line, "NOP\r\n" and "NOP" are both one line.
std::vector<Linea> iniciolinea(std::string_view fuente);

// The same lines one at a time, for a text too large to keep a table of its
// lines: `siguiente` gives line after line, then false.
class RecorridoLineas {
public:
    explicit RecorridoLineas(std::string_view fuente) : fuente_(fuente) {}
    bool siguiente(Linea& linea);

private:
    std::string_view fuente_;
    size_t pos_ = 0;
    bool fin_ = false;
};

// One statement: a row of `sentencias`. All texts but `codigo` and
// `direccion` are upper case; those two are set by the encoding pass.
struct Sentencia {
    int numlinea = 0;
    std::string etiqueta;
    std::string mnemonico;  // mnemonic or directive; empty for a label alone
    std::string operando1;
    std::string operando2;  // "*" when a comma is followed by nothing
    std::string codigo;     // program word, 3 hexadecimal digits
    std::string direccion;  // program address, 3 hexadecimal digits
};

// The statement held by one line (its text without CR LF), or nothing for a
// blank or comment line. Does not check the shape.
std::optional<Sentencia> partelinea(std::string_view linea, int numlinea);

// The shape check of a row: which fields each word requires or forbids. For
// the byte instructions with a destination it rewrites a second operand "W"
// as "0".
bool formavalida(Sentencia& fila);

}  // namespace picaro
