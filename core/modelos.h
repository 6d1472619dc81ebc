#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace picaro {

// One row of the device model table, in the order of the PIC combo box.
struct Modelo {
    std::string_view nombre;
    int16_t ultdir;   // last program address, also the reset vector
    int16_t mascfsr;  // implemented FSR bits: 31 one bank, 63 two, 127 four
    int16_t mascopt;  // implemented OPTION bits, and OPTION's reset value
    int16_t masc5;    // file 5 and TRISA mask (port A or OSCCAL)
    int16_t masc6;    // file 6 and TRISB mask (port B or GPIO)
    bool conportc;    // port C at file 7
    bool serie5x;     // 16C5x family; false for 12C50x

    bool operator==(const Modelo&) const = default;
};

inline constexpr std::array<Modelo, 7> modelos{{
    {"16C58", 2047, 127, 63, 15, 255, false, true},
    {"16C57", 2047, 127, 63, 15, 255, true, true},
    {"16C56", 1023, 31, 63, 15, 255, false, true},
    {"16C55", 511, 31, 63, 15, 255, true, true},
    {"16C54", 511, 31, 63, 15, 255, false, true},
    {"12C509", 1023, 63, 255, 252, 63, false, false},
    {"12C508", 511, 31, 255, 252, 63, false, false},
}};

inline constexpr int modelo16C57 = 1;

// Position in the table of a model name ("16C54", ...), or -1.
constexpr int buscamodelo(std::string_view nombre) {
    for (int i = 0; i < static_cast<int>(modelos.size()); ++i)
        if (modelos[i].nombre == nombre) return i;
    return -1;
}

}  // namespace picaro
