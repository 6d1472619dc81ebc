/*
 * Checks the program listing one row at a time and the source text rebuilt from a whole memory.
 * Both start from an empty memory in which a test fills a few words, so gaps and limits are
 * explicit.
 */
#include "disasm/listado.h"

#include <gtest/gtest.h>

#include "tests/memoria.h"

namespace picaro {
namespace {

using prueba::vacio;

TEST(Lineaprog, Filas) {
    Pic p = vacio(2047);
    p.memprog[0x1FF] = 0xA00;
    p.marcasbreak[0x1FF] = 1;
    p.memprog[2] = 0x001;
    p.marcasbreak[5] = 1;
    p.memprog[0x7FF] = 0x5A3;
    EXPECT_EQ(lineaprog(p, 0x1FF), "1FF*\tA00\tGOTO 000");
    // An empty position has no word column, yet it still shows its breakpoint star; a space holds
    // that place otherwise.
    EXPECT_EQ(lineaprog(p, 5), "005*\t???");
    EXPECT_EQ(lineaprog(p, 6), "006 \t???");
    EXPECT_EQ(lineaprog(p, 2), "002 \t001\t???");
    EXPECT_EQ(lineaprog(p, 0x7FF), "7FF \t5A3\tBSF 03,5");
    EXPECT_EQ(lineaprog(p, -1), "");
    EXPECT_EQ(lineaprog(p, 2048), "");
}

TEST(Fuenteregenerada, BloquesOrgYSangria) {
    Pic p = vacio(511);
    p.memprog[0] = 0xC05;
    p.memprog[1] = 0x025;
    p.memprog[3] = 0xA00;
    p.memprog[4] = 0xCA5;
    p.memprog[0x1FF] = 0x8FF;
    p.memprog[0x200] = 0x000;  // above ultdir: not regenerated
    // An ORG opens the text and follows each gap: address 2 is empty, so the word at 3 needs ORG
    // 003, while 4 simply continues.
    EXPECT_EQ(fuenteregenerada(p),
              "          ORG 000\r\n"
              "          MOVLW 05\r\n"
              "          MOVWF 05\r\n"
              "          ORG 003\r\n"
              "          GOTO 000\r\n"
              "          MOVLW 0A5\r\n"
              "          ORG 1FF\r\n"
              "          RETLW 0FF\r\n");
}

TEST(Fuenteregenerada, MemoriaVaciaDaTextoVacio) {
    EXPECT_EQ(fuenteregenerada(vacio(2047)), "");
    Pic p = vacio(511);
    // 600 lies above the last address, 511, so it counts as nothing to write.
    p.memprog[600] = 0x000;
    EXPECT_EQ(fuenteregenerada(p), "");
}

TEST(Fuenteregenerada, UltimaDireccionDelModelo) {
    Pic p = vacio(2047);
    p.memprog[2047] = 0x001;
    EXPECT_EQ(fuenteregenerada(p), "          ORG 7FF\r\n          DW 001\r\n");
}

}  // namespace
}  // namespace picaro
