#pragma once
// The pins a board is wired to, named as --pin names them, and the levels
// that pass between the chip and the board at one moment.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/modelos.h"

namespace picaro {

// A pin: port 0 = A, 1 = B or GPIO, 2 = C; bit 0..7.
struct PinPlaca {
    uint8_t puerto = 0;
    uint8_t bit = 0;
    bool operator==(const PinPlaca&) const = default;
    int indice() const { return puerto * 8 + bit; }
};

inline constexpr int puertosplaca = 3;
inline constexpr int pinesplaca = puertosplaca * 8;

// The pins of each port a model has (bit n = pin n): 0 for a port it lacks.
// The one place that reads port widths from the model table.
std::array<uint8_t, puertosplaca> pinesdelmodelo(const Modelo& m);

// A pin by its name, in any case: A0..A3, B0..B7, C0..C7, GP0..GP5 or
// GPIO0..GPIO5 (port B's); nullopt when the text is no pin name.
std::optional<PinPlaca> leepinplaca(std::string_view texto);

// The pin's name on the model: GP0..GP5 on the 12C50x, A0.., B0.., C0.. else.
std::string nombrepinplaca(const Modelo& m, PinPlaca p);

// What the chip puts on its pins: per port, the pins it drives (TRIS bit 0)
// and their levels; the levels of the pins it does not drive are ignored.
struct Pines {
    std::array<uint8_t, puertosplaca> salidas{};
    std::array<uint8_t, puertosplaca> niveles{};
    bool operator==(const Pines&) const = default;

    bool conduce(PinPlaca p) const { return (salidas[p.puerto] >> p.bit) & 1; }
    bool nivel(PinPlaca p) const { return (niveles[p.puerto] >> p.bit) & 1; }
};

// What the board puts on the chip's pins: the pins whose level it sets and
// that level. A pin it does not set keeps whatever the user gave it.
struct Entradas {
    std::array<uint8_t, puertosplaca> fijados{};
    std::array<uint8_t, puertosplaca> niveles{};
    bool operator==(const Entradas&) const = default;

    bool fija(PinPlaca p) const { return (fijados[p.puerto] >> p.bit) & 1; }
    bool nivel(PinPlaca p) const { return (niveles[p.puerto] >> p.bit) & 1; }
};

}  // namespace picaro
