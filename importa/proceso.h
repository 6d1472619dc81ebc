#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "importa/importa.h"

namespace picaro::imp {

// An operand as Picaro will write it: a symbol whose value is the field, a
// fixed text ("W"), or else the number.
struct Campo {
    int valor = 0;
    int simbolo = -1;
    std::string texto;
};

// One line of the converted source, before the names of the symbols are
// chosen.
struct Salida {
    enum class Tipo : unsigned char { texto, sentencia, dispositivo };
    Tipo tipo = Tipo::texto;
    std::string texto;    // texto: the whole line
    int etiqueta = -1;    // sentencia: the symbol its label defines
    std::string palabra;  // mnemonic or directive; empty for a label alone
    std::vector<Campo> campos;
    // Columns of the word, the operands and the comment, as in the source.
    int coletiqueta = 0, colpalabra = 0, colcampos = 0, colcomentario = 0;
    std::string comentario;     // from its ';', or empty
    std::vector<int> simbolos;  // dispositivo: the device names defined here
};

// A symbol of the converted source.
struct SimboloSalida {
    std::string nombre;  // as the source writes it
    int valor = 0;
    bool definido = false;     // a line of the output defines it
    bool dispositivo = false;  // from a device file: defined only when used
    bool usado = false;        // an operand writes it
    long orden = 0;            // order of definition
};

struct Proceso {
    std::vector<Salida> lineas;
    std::vector<SimboloSalida> simbolos;
    std::vector<MensajeImportacion> errores;
    int modelo = -1;
    bool modelodefuente = false;
    std::optional<int> configuracion;
    std::vector<int> idlocs;
    std::array<int16_t, 2048> memoria{};
};

// Both passes over the source: what each line becomes, with its symbols.
Proceso procesa(std::string_view fuente, const std::string& nombre, int modelo, const LectorInclusion& lee);

// The text of the converted source: the names chosen, the lines laid out.
std::string escribe(const Proceso& p);

// A number as Picaro reads it: upper-case hexadecimal beginning with a
// decimal digit.
std::string hexpicaro(int valor);

}  // namespace picaro::imp
