/*
 * Checks the two hex helpers: one tells whether a text is made of hex digits, plus some extra
 * characters the caller allows, and the other reads its value. An empty text passes the first and
 * reads as 0 in the second.
 */
#include "asm/numeros.h"

#include <gtest/gtest.h>

namespace picaro {
namespace {

TEST(Numeros, eshexAceptaCifrasEnCualquierCajaYLosExtra) {
    struct Caso {
        const char* texto;
        const char* extra;
        bool esperado;
    };
    const Caso casos[] = {
        {"", "", true},     {"0123456789", "", true}, {"abcdefABCDEF", "", true}, {"G", "", false},
        {"1 2", "", false}, {"W", "", false},         {"W", "W", true},           {"w", "W", true},
        {"1\t", "", false}, {"\xC3\xA1", "", false},  // UTF-8 letter
    };
    for (const Caso& c : casos) EXPECT_EQ(eshex(c.texto, c.extra), c.esperado) << c.texto;
}

// Up to four significant digits are read as a signed 16-bit number, so 8000 gives -32768. Reading
// stops at the first character that is no digit: 12Z gives 12 hex.
TEST(Numeros, valorhexLeeLasCifrasInicialesEnDieciseisBits) {
    struct Caso {
        const char* texto;
        int esperado;
    };
    const Caso casos[] = {
        {"7FFF", 32767}, {"FFFF", -1}, {"8000", -32768}, {"12Z", 0x12},
        {"XYZ", 0},      {"", 0},      {"0ff", 255},     {"0000FFFF", -1},  // leading zeros are not digits that count
    };
    for (const Caso& c : casos) EXPECT_EQ(valorhex(c.texto), c.esperado) << c.texto;
}

TEST(Numeros, masDeCuatroCifrasSignificativasNoSeEnrollan) {
    // 10005 must not read as 5: the value stays out of every 16-bit range.
    EXPECT_EQ(valorhex("10005"), 0x10005);
    // Very long numbers stop at a fixed ceiling instead of overflowing.
    EXPECT_EQ(valorhex("FFFFFFFFFFFFFFFFFFFF"), hexdesbordado);
    EXPECT_GT(valorhex("123456789ABCDEF"), 0xFFFF);
}

}  // namespace
}  // namespace picaro
