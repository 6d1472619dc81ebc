/*
 * Checks the Intel HEX text made from program memory, down to the checksum digits, and the
 * conversion of 12-bit words to the 14-bit ones of the 16C84. textohex builds the whole text,
 * crealin and crealinhxx one record from a Bufferhex, and conv84 one word; salva and salvahxx put
 * the plain and the converted text in a file.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "carpeta_temporal.h"
#include "files/hex.h"

namespace picaro {
namespace {

// Cells not listed hold vacia, which textohex takes as a gap. ultdir is the last word address, and
// a word may be placed above it to show that it is left out.
Pic memoria(int ultdir, const std::map<int, int>& palabras) {
    Pic p;
    p.modelo.ultdir = static_cast<int16_t>(ultdir);
    p.memprog.fill(vacia);
    for (auto [dir, w] : palabras) p.memprog[static_cast<size_t>(dir)] = static_cast<int16_t>(w);
    return p;
}

TEST(Textohex, Registros) {
    struct Caso {
        int ultdir;
        std::map<int, int> palabras;
        std::string esperado;
        const char* por;
    };
    std::map<int, int> diez;
    for (int i = 0; i < 10; ++i) diez[i] = 0xC00 + i;
    // Byte addresses are twice the word address and the low byte goes first: word 511 holding
    // 0x8FF gives address 03FE and bytes FF 08. The checksum is the two's complement of the byte
    // sum: 04+05+0C+25 is 3A, so C6.
    const Caso casos[] = {
        {2047, {}, "", "empty memory: end record alone"},
        {2047, {{0, 0xC05}, {1, 0x025}}, ":04000000050C2500C6\r\n", "two words"},
        {2047, diez, ":10000000000C010C020C030C040C050C060C070C74\r\n:04001000080C090CC3\r\n", "8 + 2 words"},
        {2047, {{0, 0xA00}, {2, 0x025}}, ":02000000000AF4\r\n:020004002500D5\r\n", "a gap splits records"},
        {511, {{511, 0x8FF}, {512, 0x000}}, ":0203FE00FF08F6\r\n", "ultdir written, above it not"},
        {2047, {{2047, 0x5A3}}, ":020FFE00A30549\r\n", "last cell of 2K"},
        {2047,
         {{0, 0xC05}, {1, 0xFFF}, {2, 0x025}, {3, 0x000}},
         ":08000000050CFF0F25000000B4\r\n",
         "NOP and XORLW FF are words like any other"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(textohex(memoria(c.ultdir, c.palabras)), c.esperado + ":00000001FF\r\n") << c.por;
}

TEST(Textohex, Exportacion16C84) {
    EXPECT_EQ(textohex(memoria(2047, {{0, 0xC05}, {1, 0x025}}), true), ":040000000530850042\r\n:00000001FF\r\n");
}

TEST(Crealin, TraduceElBufferEnSuSitio) {
    // crealin has to run before crealinhxx here, because crealinhxx overwrites the buffer with the
    // converted words up to the first vacia.
    Bufferhex b{0xC05, 0x025, vacia, 0x5A3, vacia, vacia, vacia, vacia};
    EXPECT_EQ(crealin(0, b), ":04000000050C2500C6");
    EXPECT_EQ(crealinhxx(0, b), ":040000000530850042");
    EXPECT_EQ(b[0], 0x3005);
    EXPECT_EQ(b[1], 0x0085);
    EXPECT_EQ(b[3], 0x5A3) << "words after the first -1 are not part of the record";
    EXPECT_EQ(crealin(0, Bufferhex{vacia, 0, 0, 0, 0, 0, 0, 0}), ":0000000000");
}

TEST(Conv84, Palabras) {
    // In 0x025 the low five bits stay and bit 5 moves to bit 7, giving 0x0085; in 0xCA5 the low
    // byte stays and the top changes, giving 0x30A5.
    const std::pair<int, int> casos[] = {
        {0x000, 0x0000}, {0x002, 0x0062}, {0x003, 0x0063}, {0x004, 0x0064}, {0x006, 0x0066}, {0x001, 0x0061},
        {0x00F, 0x006F}, {0x010, 0x0010}, {0x01F, 0x001F}, {0x025, 0x0085}, {0x040, 0x0100}, {0x04F, 0x010F},
        {0x050, 0x0050}, {0x05F, 0x005F}, {0x07F, 0x019F}, {0x083, 0x0203}, {0x0A3, 0x0283}, {0x0C0, 0x0300},
        {0x1E7, 0x0787}, {0x21F, 0x081F}, {0x2C0, 0x0B00}, {0x3FF, 0x0F9F}, {0x400, 0x1000}, {0x5A3, 0x1683},
        {0x6E4, 0x1B84}, {0x7FF, 0x1F9F}, {0x8FF, 0x34FF}, {0x9FF, 0x20FF}, {0xA00, 0x2800}, {0xBFF, 0x29FF},
        {0xCA5, 0x30A5}, {0xD12, 0x3812}, {0xE34, 0x3934}, {0xF56, 0x3A56}, {-1, -1},
    };
    for (auto [w, esperado] : casos) EXPECT_EQ(conv84(static_cast<int16_t>(w)), esperado) << std::hex << w;
}

// Distinct 12-bit words stay distinct: no field is lost or moved over another.
TEST(Conv84, NingunaPalabraSeConfunde) {
    std::set<int> vistas;
    for (int w = 0; w < 4096; ++w) {
        const int c = conv84(static_cast<int16_t>(w));
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 0x3FFF);
        EXPECT_TRUE(vistas.insert(c).second) << std::hex << w;
    }
}

TEST(Salva, EscribeElFicheroYAvisaDelFallo) {
    prueba::CarpetaTemporal dir;
    const Pic p = memoria(511, {{0, 0xC05}, {1, 0x025}});
    const std::string ruta = dir / "p.hex";
    EXPECT_TRUE(salva(ruta, p).completo);
    EXPECT_EQ(prueba::lee(ruta), ":04000000050C2500C6\r\n:00000001FF\r\n");
    EXPECT_TRUE(salvahxx(ruta, p).completo);
    EXPECT_EQ(prueba::lee(ruta), ":040000000530850042\r\n:00000001FF\r\n");

    // The failure says why, in the message the caller shows.
    for (auto escritor : {salva, salvahxx}) {
        const Informe r = escritor(dir / "falta/p.hex", p);
        EXPECT_FALSE(r.completo);
        EXPECT_EQ(r.mensajes, (std::vector<Mensaje>{{"Error en escritura (no existe la carpeta)", false}}));
        EXPECT_EQ(escritor("/dev/full", p).mensajes,
                  (std::vector<Mensaje>{{"Error en escritura (no queda espacio)", false}}));
    }
}

}  // namespace
}  // namespace picaro
