#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace picaro {

// The instructions of the 12-bit core, each once: its name (the mnemonic,
// and the function of its effect in core/semantica.h), the word with every
// operand field 0, the bits that are not operand fields, how the operands sit
// (`Operando`), and its cycles without a taken skip. Op, the table below, the
// decoder, the encoder and both runners are all built from this list.
// clang-format off
#define PICARO_INSTRUCCIONES(X)                \
    X(NOP,    0x000, 0xFFF, ninguno,   1)      \
    X(OPTION, 0x002, 0xFFF, ninguno,   1)      \
    X(SLEEP,  0x003, 0xFFF, ninguno,   1)      \
    X(CLRWDT, 0x004, 0xFFF, ninguno,   1)      \
    X(TRIS,   0x000, 0xFF8, puerto,    1)      \
    X(MOVWF,  0x020, 0xFE0, fichero,   1)      \
    X(CLRW,   0x040, 0xFFF, ninguno,   1)      \
    X(CLRF,   0x060, 0xFE0, fichero,   1)      \
    X(SUBWF,  0x080, 0xFC0, ficherod,  1)      \
    X(DECF,   0x0C0, 0xFC0, ficherod,  1)      \
    X(IORWF,  0x100, 0xFC0, ficherod,  1)      \
    X(ANDWF,  0x140, 0xFC0, ficherod,  1)      \
    X(XORWF,  0x180, 0xFC0, ficherod,  1)      \
    X(ADDWF,  0x1C0, 0xFC0, ficherod,  1)      \
    X(MOVF,   0x200, 0xFC0, ficherod,  1)      \
    X(COMF,   0x240, 0xFC0, ficherod,  1)      \
    X(INCF,   0x280, 0xFC0, ficherod,  1)      \
    X(DECFSZ, 0x2C0, 0xFC0, ficherod,  1)      \
    X(RRF,    0x300, 0xFC0, ficherod,  1)      \
    X(RLF,    0x340, 0xFC0, ficherod,  1)      \
    X(SWAPF,  0x380, 0xFC0, ficherod,  1)      \
    X(INCFSZ, 0x3C0, 0xFC0, ficherod,  1)      \
    X(BCF,    0x400, 0xF00, ficherob,  1)      \
    X(BSF,    0x500, 0xF00, ficherob,  1)      \
    X(BTFSC,  0x600, 0xF00, ficherob,  1)      \
    X(BTFSS,  0x700, 0xF00, ficherob,  1)      \
    X(RETLW,  0x800, 0xF00, literal,   2)      \
    X(CALL,   0x900, 0xF00, literal,   2)      \
    X(GOTO,   0xA00, 0xE00, direccion, 2)      \
    X(MOVLW,  0xC00, 0xF00, literal,   1)      \
    X(IORLW,  0xD00, 0xF00, literal,   1)      \
    X(ANDLW,  0xE00, 0xF00, literal,   1)      \
    X(XORLW,  0xF00, 0xF00, literal,   1)
// clang-format on

// One per instruction of the list, in its order. Ninguna is an unassigned
// word, executed as a one-cycle no-operation.
#define PICARO_OP(op, base, mascara, operando, ciclos) op,
enum class Op : uint8_t { PICARO_INSTRUCCIONES(PICARO_OP) Ninguna };
#undef PICARO_OP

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
#define PICARO_FILA(op, base, mascara, operando, ciclos) {#op, Op::op, base, mascara, Operando::operando, ciclos},
inline constexpr std::array<Instruccion, static_cast<size_t>(Op::Ninguna)> instrucciones{
    {PICARO_INSTRUCCIONES(PICARO_FILA)}};
#undef PICARO_FILA

// A taken skip adds this many cycles to its instruction's.
inline constexpr int ciclosalto = 1;

// The row of `op`, at compile time; Op::Ninguna is a one-cycle word with no
// operand.
constexpr Instruccion filade(Op op) {
    return op == Op::Ninguna ? Instruccion{"", Op::Ninguna, 0, 0, Operando::ninguno, 1}
                             : instrucciones[static_cast<size_t>(op)];
}
constexpr int ciclosde(Op op) { return filade(op).ciclos; }
constexpr Operando operandode(Op op) { return filade(op).operando; }
// Whether the word names a register (f), and whether it takes d from the word.
constexpr bool nombraregistro(Op op) {
    const Operando o = operandode(op);
    return o == Operando::fichero || o == Operando::ficherod || o == Operando::ficherob;
}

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
