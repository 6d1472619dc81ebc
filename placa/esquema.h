#pragma once
// What a board is made of and how it is wired: the contents of a .placa
// file, read and written here.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modelos.h"
#include "placa/pines.h"

namespace picaro {

enum class TipoPieza : uint8_t { led, boton, interruptor, display, lcd, teclado, serie, zumbador };

// The word that starts the part's line ("led", "boton", ...).
std::string_view palabrapieza(TipoPieza t);

inline constexpr std::array<std::string_view, 6> coloresled{"rojo", "verde", "amarillo", "azul", "blanco", "naranja"};

// One part. Each kind uses the fields under its name; the others keep their
// defaults, so that two equal parts compare equal.
struct Pieza {
    TipoPieza tipo = TipoPieza::led;
    std::string nombre;

    // led, boton, interruptor, zumbador: the one pin.
    PinPlaca pin;
    // led
    std::string color = "rojo";
    bool activo = true;  // lit at 1
    // boton, interruptor: the level a closed contact gives (the pull
    // resistor gives the other), and the bounce after each change, in ms.
    bool cierra = false;
    int rebote = 0;

    // display: segments a..g and dp (dp optional), digit-select pins from
    // the leftmost digit (none: one digit, always selected).
    bool catodo = true;
    std::array<std::optional<PinPlaca>, 8> segmentos{};
    std::vector<PinPlaca> digitos;

    // lcd: 16x2 or 20x4; d0..d7 all for 8 bits, d4..d7 only for 4 bits.
    int columnas = 16;
    int filas = 2;
    PinPlaca rs, e;
    std::optional<PinPlaca> rw;
    std::array<std::optional<PinPlaca>, 8> datos{};

    // teclado: 4 rows and 4 columns; the columns rest at `reposo` through
    // pull resistors.
    std::array<PinPlaca, 4> filaspin{}, columnaspin{};
    bool reposo = true;

    // serie: the chip's TX (read by the terminal) and RX (driven by it).
    std::optional<PinPlaca> tx, rx;
    int baudios = 9600;

    bool operator==(const Pieza&) const = default;

    bool cuatrobits() const { return !datos[0]; }
};

struct Esquema {
    std::vector<Pieza> piezas;
    bool operator==(const Esquema&) const = default;

    // The part of that name (names are compared without case), or null.
    const Pieza* busca(std::string_view nombre) const;
};

// A bad line of a .placa file: its number (from 1) and the message.
struct ErrorPlaca {
    int64_t linea = 0;
    std::string mensaje;
    bool operator==(const ErrorPlaca&) const = default;
};

struct LecturaPlaca {
    Esquema esquema;                  // empty when there is an error
    std::optional<ErrorPlaca> error;  // the first bad line
};

// A .placa text for a model: one part a line, "#" starts a comment. A pin
// the model lacks, a name used twice or a pin whose level two parts set is
// refused.
LecturaPlaca leeplaca(std::string_view texto, const Modelo& m);

// "fichero:línea: mensaje".
std::string textoerrorplaca(std::string_view fichero, const ErrorPlaca& e);

// The text of a board, which leeplaca reads back into the same board.
std::string escribeplaca(const Esquema& e, const Modelo& m);

// The pins whose level the part sets (those that two parts may not share).
std::vector<PinPlaca> pinesfijados(const Pieza& p);

// Every pin the part is wired to, in the order of its line.
std::vector<PinPlaca> pinesdepieza(const Pieza& p);

}  // namespace picaro
