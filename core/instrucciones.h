#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace picaro {

// The 33 instructions of the 12-bit core. Ninguna is an unassigned word,
// executed as a one-cycle no-operation.
enum class Op : uint8_t {
    NOP,
    OPTION,
    SLEEP,
    CLRWDT,
    TRIS,
    MOVWF,
    CLRW,
    CLRF,
    SUBWF,
    DECF,
    IORWF,
    ANDWF,
    XORWF,
    ADDWF,
    MOVF,
    COMF,
    INCF,
    DECFSZ,
    RRF,
    RLF,
    SWAPF,
    INCFSZ,
    BCF,
    BSF,
    BTFSC,
    BTFSS,
    RETLW,
    CALL,
    GOTO,
    MOVLW,
    IORLW,
    ANDLW,
    XORLW,
    Ninguna
};

// How the operand fields sit in the word.
enum class Operando : uint8_t {
    ninguno,   // no operand
    puerto,    // TRIS: bits 2..0, only 5, 6, 7
    fichero,   // f in bits 4..0
    ficherod,  // f in bits 4..0, d in bit 5
    ficherob,  // f in bits 4..0, b in bits 7..5
    literal,   // k in bits 7..0 (also CALL's address)
    direccion  // GOTO: k in bits 8..0
};

struct Instruccion {
    std::string_view mnemonico;
    Op op;
    uint16_t base;     // word with every operand field 0
    uint16_t mascara;  // bits that are not operand fields
    Operando operando;
    uint8_t ciclos;  // cycles without a taken skip
};

// The one table: encoder, decoder and execution all read it.
inline constexpr std::array<Instruccion, 33> instrucciones{{
    {"NOP", Op::NOP, 0x000, 0xFFF, Operando::ninguno, 1},
    {"OPTION", Op::OPTION, 0x002, 0xFFF, Operando::ninguno, 1},
    {"SLEEP", Op::SLEEP, 0x003, 0xFFF, Operando::ninguno, 1},
    {"CLRWDT", Op::CLRWDT, 0x004, 0xFFF, Operando::ninguno, 1},
    {"TRIS", Op::TRIS, 0x000, 0xFF8, Operando::puerto, 1},
    {"MOVWF", Op::MOVWF, 0x020, 0xFE0, Operando::fichero, 1},
    {"CLRW", Op::CLRW, 0x040, 0xFFF, Operando::ninguno, 1},
    {"CLRF", Op::CLRF, 0x060, 0xFE0, Operando::fichero, 1},
    {"SUBWF", Op::SUBWF, 0x080, 0xFC0, Operando::ficherod, 1},
    {"DECF", Op::DECF, 0x0C0, 0xFC0, Operando::ficherod, 1},
    {"IORWF", Op::IORWF, 0x100, 0xFC0, Operando::ficherod, 1},
    {"ANDWF", Op::ANDWF, 0x140, 0xFC0, Operando::ficherod, 1},
    {"XORWF", Op::XORWF, 0x180, 0xFC0, Operando::ficherod, 1},
    {"ADDWF", Op::ADDWF, 0x1C0, 0xFC0, Operando::ficherod, 1},
    {"MOVF", Op::MOVF, 0x200, 0xFC0, Operando::ficherod, 1},
    {"COMF", Op::COMF, 0x240, 0xFC0, Operando::ficherod, 1},
    {"INCF", Op::INCF, 0x280, 0xFC0, Operando::ficherod, 1},
    {"DECFSZ", Op::DECFSZ, 0x2C0, 0xFC0, Operando::ficherod, 1},
    {"RRF", Op::RRF, 0x300, 0xFC0, Operando::ficherod, 1},
    {"RLF", Op::RLF, 0x340, 0xFC0, Operando::ficherod, 1},
    {"SWAPF", Op::SWAPF, 0x380, 0xFC0, Operando::ficherod, 1},
    {"INCFSZ", Op::INCFSZ, 0x3C0, 0xFC0, Operando::ficherod, 1},
    {"BCF", Op::BCF, 0x400, 0xF00, Operando::ficherob, 1},
    {"BSF", Op::BSF, 0x500, 0xF00, Operando::ficherob, 1},
    {"BTFSC", Op::BTFSC, 0x600, 0xF00, Operando::ficherob, 1},
    {"BTFSS", Op::BTFSS, 0x700, 0xF00, Operando::ficherob, 1},
    {"RETLW", Op::RETLW, 0x800, 0xF00, Operando::literal, 2},
    {"CALL", Op::CALL, 0x900, 0xF00, Operando::literal, 2},
    {"GOTO", Op::GOTO, 0xA00, 0xE00, Operando::direccion, 2},
    {"MOVLW", Op::MOVLW, 0xC00, 0xF00, Operando::literal, 1},
    {"IORLW", Op::IORLW, 0xD00, 0xF00, Operando::literal, 1},
    {"ANDLW", Op::ANDLW, 0xE00, 0xF00, Operando::literal, 1},
    {"XORLW", Op::XORLW, 0xF00, 0xF00, Operando::literal, 1},
}};

// A word split into what execution and the decoder need.
struct Decodificada {
    Op op = Op::Ninguna;
    uint8_t f = 0;   // file register, or TRIS port
    uint8_t d = 0;   // destination bit
    uint8_t b = 0;   // bit number
    uint16_t k = 0;  // literal, or GOTO's 9-bit address
};

// The decode of one word 0..0xFFF from `instrucciones`; Op::Ninguna for the
// unassigned words.
constexpr Decodificada calculadecodificacion(int w) {
    Decodificada d;
    d.f = static_cast<uint8_t>(w & 0x1F);
    d.d = static_cast<uint8_t>((w >> 5) & 1);
    d.b = static_cast<uint8_t>((w >> 5) & 7);
    d.k = static_cast<uint16_t>(w & 0xFF);
    for (const Instruccion& ins : instrucciones) {
        if ((w & ins.mascara) != ins.base) continue;
        if (ins.operando == Operando::puerto && (w & 7) < 5) continue;  // TRIS 5..7 only
        d.op = ins.op;
        if (ins.operando == Operando::direccion) d.k = static_cast<uint16_t>(w & 0x1FF);
        if (ins.operando == Operando::puerto) d.f = static_cast<uint8_t>(w & 7);
        break;
    }
    return d;
}

// Every word 0..0xFFF decoded from `instrucciones`, built at compile time so
// that execution reads it without a call or an initialisation guard.
extern const std::array<Decodificada, 4096> tabladecodificacion;
inline constexpr Decodificada decodificadaninguna{};

// Decode of a word 0..0xFFF. Any other value (empty cell -1, words above
// 0xFFF) gives Op::Ninguna.
inline const Decodificada& decodifica(int palabra) {
    return static_cast<unsigned>(palabra) <= 0xFFFu ? tabladecodificacion[palabra] : decodificadaninguna;
}

// The table row of an operation; nullptr for Op::Ninguna.
const Instruccion* instruccion(Op op);

// The row whose mnemonic is exactly `mnemonico` (upper case), or nullptr.
const Instruccion* buscamnemonico(std::string_view mnemonico);

}  // namespace picaro
