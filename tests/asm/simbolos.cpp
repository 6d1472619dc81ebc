/*
 * Checks which strings are refused as labels, and how an operand becomes hexadecimal text, either
 * directly or through a symbol table filled first.
 */
#include "asm/simbolos.h"

#include <gtest/gtest.h>

namespace picaro {
namespace {

TEST(Simbolos, etiquetamala) {
    // A lone W is refused, yet WW below passes.
    for (const char* mala : {"1ABC", "0", "A,B", ",", "W"}) EXPECT_TRUE(etiquetamala(mala)) << mala;
    for (const char* buena : {"LOOP 2", "NOP", "WW", "A\tB", "_1", "\xC3\x91U"})
        EXPECT_FALSE(etiquetamala(buena)) << buena;
}

TEST(Simbolos, valorsimbolo) {
    Simbolos t;
    ASSERT_TRUE(t.define("DOCE", 12));
    ASSERT_TRUE(t.define("MENOSUNO", -1));
    // This is -32768, whose low 16 bits print as 8000.
    ASSERT_TRUE(t.define("ABC", 0x8000 - 0x10000));
    ASSERT_TRUE(t.define("ANCHO", 0x12345));
    EXPECT_FALSE(t.define("DOCE", 5));  // names are unique, the first value stays
    struct Caso {
        const char* operando;
        const char* esperado;
    };
    // FF lacks a leading digit, so it is looked up as a name and yields nothing.
    const Caso casos[] = {
        {"0FF", "0FF"},  {"0ff", "0ff"},     {"DOCE", "C"}, {"FF", ""}, {"MENOSUNO", "FFFF"},
        {"ABC", "8000"}, {"ANCHO", "12345"}, {"doce", ""},  {"1G", ""}, {"", ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(valorsimbolo(c.operando, t), c.esperado) << c.operando;
    // Five defines leave four entries: the refused duplicate adds none.
    ASSERT_EQ(t.lista().size(), 4u);
    EXPECT_EQ(t.lista()[0].nombre, "DOCE");
    EXPECT_EQ(t.lista()[0].valor, 12);
}

}  // namespace
}  // namespace picaro
