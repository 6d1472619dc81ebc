#include "disasm/desensambla.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace picaro {
namespace {

// The word is held as an int so that the tables can mix hex values and negatives without casts;
// each call narrows it to int16_t, and 0x7FFF is the largest value that fits.
struct Caso {
    int palabra;
    const char* texto;
};

// The fields can be read off the rows: 0x6E4 is 0110 111 00100, so bit 7 of register 04. Bit 5
// picks the destination, as 0x0A3 against 0x083 shows, and GOTO keeps nine address bits where CALL
// keeps eight.
TEST(Desensambla, TextoDeCadaGrupo) {
    const Caso casos[] = {
        {0x000, "NOP"},
        {0x002, "OPTION"},
        {0x003, "SLEEP"},
        {0x004, "CLRWDT"},
        {0x005, "TRIS 5"},
        {0x006, "TRIS 6"},
        {0x007, "TRIS 7"},
        {0x040, "CLRW"},
        {0x020, "MOVWF 00"},
        {0x025, "MOVWF 05"},
        {0x03F, "MOVWF 1F"},
        {0x060, "CLRF 00"},
        {0x07F, "CLRF 1F"},
        {0x0A3, "SUBWF 03"},
        {0x083, "SUBWF 03,W"},
        {0x0C0, "DECF 00,W"},
        {0x0FF, "DECF 1F"},
        {0x100, "IORWF 00,W"},
        {0x15F, "ANDWF 1F,W"},
        {0x1A1, "XORWF 01"},
        {0x1C7, "ADDWF 07,W"},
        {0x1E7, "ADDWF 07"},
        {0x210, "MOVF 10,W"},
        {0x260, "COMF 00"},
        {0x28A, "INCF 0A,W"},
        {0x2FF, "DECFSZ 1F"},
        {0x30C, "RRF 0C,W"},
        {0x36D, "RLF 0D"},
        {0x38E, "SWAPF 0E,W"},
        {0x3DF, "INCFSZ 1F,W"},
        {0x400, "BCF 00,0"},
        {0x5A3, "BSF 03,5"},
        {0x6E4, "BTFSC 04,7"},
        {0x7FF, "BTFSS 1F,7"},
        {0x800, "RETLW 00"},
        {0x8FF, "RETLW FF"},
        {0x900, "CALL 000"},
        {0x9FF, "CALL 0FF"},
        {0xA00, "GOTO 000"},
        {0xAFF, "GOTO 0FF"},
        {0xB00, "GOTO 100"},
        {0xBFF, "GOTO 1FF"},
        {0xCA5, "MOVLW A5"},
        {0xD0F, "IORLW 0F"},
        {0xE80, "ANDLW 80"},
        {0xFFF, "XORLW FF"},
        // not instructions
        {0x001, "???"},
        {0x008, "???"},
        {0x00F, "???"},
        {0x010, "???"},
        {0x01F, "???"},
        {0x041, "???"},
        {0x05F, "???"},
        {-1, "???"},
        {-2, "???"},
        // beyond 12 bits
        {0x1000, ""},
        {0x7FFF, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(desensambla(static_cast<int16_t>(c.palabra)), c.texto) << std::hex << c.palabra;
}

// Exactly the holes of the code are "???", and every other word has a text of
// its own: a field taken from the wrong bits would make two words collide.
TEST(Desensambla, CadaInstruccionTieneSuTexto) {
    std::map<std::string, int> vistos;
    std::set<int> sininstruccion;
    for (int w = 0; w < 4096; ++w) {
        const std::string t = desensambla(static_cast<int16_t>(w));
        ASSERT_FALSE(t.empty()) << w;
        EXPECT_LE(std::count(t.begin(), t.end(), ' '), 1) << t;
        EXPECT_NE(t.back(), ' ') << w;
        if (t == "???") {
            sininstruccion.insert(w);
            // Many words share this text, so it must not reach the uniqueness check.
            continue;
        }
        // On a repeated text emplace keeps the earlier entry, so the message can name both words.
        auto [it, nuevo] = vistos.emplace(t, w);
        EXPECT_TRUE(nuevo) << t << " for " << w << " and " << it->second;
    }
    std::set<int> huecos{0x001};
    for (int w = 0x008; w <= 0x01F; ++w) huecos.insert(w);
    for (int w = 0x041; w <= 0x05F; ++w) huecos.insert(w);
    // Comparing whole sets catches a hole that gained a text as well as an instruction that lost
    // its own.
    EXPECT_EQ(sininstruccion, huecos);
}

TEST(Insfuente, UnLiteralQueEmpiezaPorLetraLlevaUnCeroYUnaPalabraSinInstruccionEsUnDato) {
    const Caso casos[] = {
        {0xCA5, "MOVLW 0A5"},   {0x8FF, "RETLW 0FF"}, {0xDA0, "IORLW 0A0"},  {0xEBC, "ANDLW 0BC"}, {0xFFF, "XORLW 0FF"},
        {0xC9F, "MOVLW 9F"},    {0x5A3, "BSF 03,5"},  {0x083, "SUBWF 03,W"}, {0x9FF, "CALL 0FF"},  {0xBFF, "GOTO 1FF"},
        {0x3DF, "INCFSZ 1F,W"}, {0x000, "NOP"},       {0x001, "DW 001"},     {0x05F, "DW 05F"},    {-1, "???"},
        {0x1000, ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(insfuente(static_cast<int16_t>(c.palabra)), c.texto) << std::hex << c.palabra;
}

}  // namespace
}  // namespace picaro
