#include <array>

#include "files/hex.h"

namespace picaro {

namespace {

// How a range of 12-bit words becomes 14-bit words.
enum class Forma : uint8_t {
    base,       // base alone
    bajos4,     // base + bits 3..0
    igual,      // unchanged (no instruction)
    fichero,    // base + f
    ficherod,   // (4 x bits 11..8 + bits 7..6) x 0x100 + d x 0x80 + f
    ficherob,   // base + bits 9..8 x 0x400 + b x 0x80 + f
    literal,    // base + k
    direccion,  // base + bits 8..0
};

struct Tramo {
    int hasta;  // last word of the range
    int base;
    Forma forma;
};

constexpr std::array<Tramo, 16> tramos{{
    {0x000, 0x0000, Forma::base},    // NOP
    {0x00F, 0x0060, Forma::bajos4},  // OPTION, SLEEP, CLRWDT, TRIS
    {0x01F, 0, Forma::igual},
    {0x03F, 0x0080, Forma::fichero},  // MOVWF
    {0x04F, 0x0100, Forma::bajos4},   // CLRW
    {0x05F, 0, Forma::igual},
    {0x07F, 0x0180, Forma::fichero},    // CLRF
    {0x3FF, 0, Forma::ficherod},        // SUBWF .. INCFSZ
    {0x7FF, 0x1000, Forma::ficherob},   // BCF, BSF, BTFSC, BTFSS
    {0x8FF, 0x3400, Forma::literal},    // RETLW
    {0x9FF, 0x2000, Forma::literal},    // CALL
    {0xBFF, 0x2800, Forma::direccion},  // GOTO
    {0xCFF, 0x3000, Forma::literal},    // MOVLW
    {0xDFF, 0x3800, Forma::literal},    // IORLW
    {0xEFF, 0x3900, Forma::literal},    // ANDLW
    {0xFFF, 0x3A00, Forma::literal},    // XORLW
}};

}  // namespace

int16_t conv84(int16_t palabra) {
    if (palabra < 0 || palabra > 0xFFF) return palabra;
    const int w = palabra;
    const int f = w & 0x1F;
    const int d = (w >> 5) & 1;
    const int b = (w >> 5) & 7;
    const int k = w & 0xFF;
    for (const Tramo& t : tramos) {
        if (w > t.hasta) continue;
        switch (t.forma) {
            case Forma::base: return static_cast<int16_t>(t.base);
            case Forma::bajos4: return static_cast<int16_t>(t.base + (w & 0xF));
            case Forma::igual: return palabra;
            case Forma::fichero: return static_cast<int16_t>(t.base + f);
            case Forma::ficherod: return static_cast<int16_t>((4 * (w >> 8) + ((w >> 6) & 3)) * 0x100 + d * 0x80 + f);
            case Forma::ficherob: return static_cast<int16_t>(t.base + ((w >> 8) & 3) * 0x400 + b * 0x80 + f);
            case Forma::literal: return static_cast<int16_t>(t.base + k);
            case Forma::direccion: return static_cast<int16_t>(t.base + (w & 0x1FF));
        }
    }
    return palabra;
}

}  // namespace picaro
