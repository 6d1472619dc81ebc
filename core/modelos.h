#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace picaro {

// One port of a model: port A at file 5, B (or GPIO) at file 6, C at file 7.
struct Puerto {
    int16_t pines;             // implemented pins, bit n = pin n; 0: the model has no such port
    int16_t tris;              // its TRIS register's mask, and its reset value
    std::string_view nomtris;  // the TRIS register's name in the window ("TRISA", "TRIS")
    // A pin's name without its number ("A", "GP"), as --pin, the stimuli and
    // the VCD write it.
    std::string_view prefijo;

    bool operator==(const Puerto&) const = default;
};

// One row of the device model table, in the order of the PIC combo box. The
// code asks a row what the model has, never which model it is: a part that
// fits these fields is one more row.
struct Modelo {
    std::string_view nombre;

    // Program memory.
    int16_t ultdir;      // last program address; the fetch wraps by AND with it
    int16_t vector;      // where every reset puts PC
    int16_t mascpagina;  // STATUS bits that select the program page: 0, PA0 (0x20) or PA1:PA0 (0x60)

    // Data memory.
    int16_t mascfsr;  // implemented FSR bits: 31 one bank, 63 two, 127 four
    int16_t bancos;   // RAM banks of 16 registers at 0x10..0x1F

    // Registers.
    int16_t mascopt;                           // implemented OPTION bits, and OPTION's reset value
    int16_t statusnulos;                       // STATUS bits that do not exist, read as 0 between instructions
    bool congpwuf;                             // STATUS bit 7 is GPWUF, which every reset writes
    int16_t masc5;                             // implemented bits of file 5 (port A or OSCCAL)
    int16_t masc6;                             // implemented bits of file 6 (port B or GPIO)
    int16_t inicio5 = -1;                      // the value file 5 takes at every reset (OSCCAL), -1 none
    std::array<std::string_view, 3> ficheros;  // files 5..7 as the window names them (7 is "PC" also as RAM)
    std::array<Puerto, 3> puertos;             // A, B, C

    // Pins of port B with a second role.
    int16_t soloentrada;    // input only, whatever their TRIS bit (GP3, also /MCLR)
    int16_t despertadores;  // a change wakes the sleeping chip while /GPWU (OPTION bit 7) is clear
    // Taken by an external clock. Not 0: the chip runs on an internal 4 MHz
    // oscillator unless the external clock is chosen (the box `fext`).
    int16_t pinesreloj;
    int8_t pinmclr = -1;   // the pin that is /MCLR when MCLR is enabled (`CMCLR`); -1: a pin of its own, always MCLR
    int8_t pintocki = -1;  // the pin that T0CKI takes while OPTION's T0CS is set; -1: a pin of its own

    bool operator==(const Modelo&) const = default;
};

// A row whose fields contradict each other does not compile.
constexpr bool coherente(const Modelo& m) {
    const auto dentro = [](int v, int mascara) { return (v & ~mascara) == 0; };
    const Puerto& b = m.puertos[1];
    return (m.ultdir == 511 || m.ultdir == 1023 || m.ultdir == 2047) && m.vector >= 0 && m.vector <= m.ultdir &&
           m.mascpagina == ((m.ultdir >> 4) & 0x60) && m.bancos == (m.mascfsr >> 5) + 1 &&
           (m.mascfsr == 31 || m.mascfsr == 63 || m.mascfsr == 127) && dentro(m.mascopt, 0xFF) &&
           (m.congpwuf ? dentro(0x80, m.mascopt) : true) &&
           dentro(m.soloentrada | m.despertadores | m.pinesreloj, b.pines) && m.pinmclr < 8 && m.pintocki < 8 &&
           (m.pinmclr < 0 || dentro(1 << m.pinmclr, m.soloentrada)) &&
           (m.pintocki < 0 || dentro(1 << m.pintocki, b.pines)) &&
           (m.puertos[0].pines == 0 || m.puertos[0].pines == m.masc5) && dentro(b.pines, m.masc6) &&
           (m.puertos[2].pines == 0 || m.puertos[2].pines == 0xFF);
}

// clang-format off
inline constexpr Puerto puertoa{0x0F, 15, "TRISA", "A"};
inline constexpr Puerto puertob{0xFF, 255, "TRISB", "B"};
inline constexpr Puerto puertoc{0xFF, 255, "TRISC", "C"};
inline constexpr Puerto sinpuertoc{0, 255, "TRISC", "C"};
inline constexpr Puerto gpio{0x3F, 63, "TRIS", "GP"};
// Without port A, TRISA keeps OSCCAL's mask: the register still exists in the window's state.
inline constexpr Puerto sinpuertoa{0, 252, "TRISA", "A"};

// Name; last address, vector, page bits; FSR, banks; OPTION, missing STATUS
// bits, GPWUF; masks of files 5 and 6, file 5 at reset; names of files 5..7;
// ports A, B, C; pins of port B: input only, wake-up, clock, MCLR, T0CKI.
inline constexpr auto modelos = std::to_array<Modelo>({
    {"16C58",  2047, 2047, 0x60, 127, 4,  63, 0x00, false,  15, 255,   -1, {"PA", "PB", "PC"},     {puertoa, puertob, sinpuertoc}, 0x00, 0x00, 0x00, -1, -1},
    {"16C57",  2047, 2047, 0x60, 127, 4,  63, 0x00, false,  15, 255,   -1, {"PA", "PB", "PC"},     {puertoa, puertob, puertoc},    0x00, 0x00, 0x00, -1, -1},
    {"16C56",  1023, 1023, 0x20,  31, 1,  63, 0x00, false,  15, 255,   -1, {"PA", "PB", "PC"},     {puertoa, puertob, sinpuertoc}, 0x00, 0x00, 0x00, -1, -1},
    {"16C55",   511,  511, 0x00,  31, 1,  63, 0x00, false,  15, 255,   -1, {"PA", "PB", "PC"},     {puertoa, puertob, puertoc},    0x00, 0x00, 0x00, -1, -1},
    {"16C54",   511,  511, 0x00,  31, 1,  63, 0x00, false,  15, 255,   -1, {"PA", "PB", "PC"},     {puertoa, puertob, sinpuertoc}, 0x00, 0x00, 0x00, -1, -1},
    {"12C509", 1023, 1023, 0x20,  63, 2, 255, 0x40, true,  252,  63, 0x70, {"OSCCAL", "GPIO", "PC"}, {sinpuertoa, gpio, sinpuertoc}, 0x08, 0x0B, 0x30,  3,  2},
    {"12C508",  511,  511, 0x00,  31, 1, 255, 0x40, true,  252,  63, 0x70, {"OSCCAL", "GPIO", "PC"}, {sinpuertoa, gpio, sinpuertoc}, 0x08, 0x0B, 0x30,  3,  2},
});
// clang-format on

static_assert([] {
    for (const Modelo& m : modelos)
        if (!coherente(m)) return false;
    return true;
}());

// Position in the table of a model name ("16C54", ...), or -1.
constexpr int buscamodelo(std::string_view nombre) {
    for (int i = 0; i < static_cast<int>(modelos.size()); ++i)
        if (modelos[i].nombre == nombre) return i;
    return -1;
}

// The model a first start selects.
inline constexpr int modelo16C57 = buscamodelo("16C57");

// Whether the model has port A, B or C (0, 1, 2).
constexpr bool tienepuerto(const Modelo& m, int puerto) { return m.puertos[static_cast<size_t>(puerto)].pines != 0; }
// Whether pin `bit` of port `puerto` exists.
constexpr bool tienepin(const Modelo& m, int puerto, int bit) {
    return bit >= 0 && bit < 8 && (m.puertos[static_cast<size_t>(puerto)].pines >> bit & 1) != 0;
}

}  // namespace picaro
