// Results and STATUS flags of the byte, bit and literal operations, each run
// on every kind of register an instruction can name: plain RAM, banked RAM,
// and both through INDF.
#include "tests/core/comun.h"

namespace picaro::prueba {
namespace {

struct Lugar {
    const char* nombre;
    int f;    // the address in the word
    int fsr;  // FSR before the instruction
    int dir;  // the cell reached: 0x08..0x0F common, 0x10..0x1F of the bank FSR selects
};

constexpr Lugar lugares[] = {
    {"comun", 0x0A, 0x00, 0x0A},      {"banco1", 0x1A, 0x20, 0x1A},      {"banco3", 0x15, 0x60, 0x15},
    {"indf_comun", 0x00, 0x0A, 0x0A}, {"indf_banco2", 0x00, 0x5A, 0x1A},
};

int16_t& celda(Pic& p, const Lugar& l) {
    if (l.dir < 16) return p.regfich[l.dir];
    return p.regbanco[(l.fsr & 0x7F) >> 5][l.dir - 16];
}

struct Caso {
    const char* nombre;
    int base;   // the word with d = 0 and f = 0
    int w, v;   // W and the register before
    int st, r;  // STATUS bits 2..0 (Z DC C) before; the result
    int stfin;  // STATUS bits 2..0 after
};

constexpr Caso casos[] = {
    {"ADDWF medio acarreo", 0x1C0, 0x0F, 0x01, 0, 0x10, 2},
    {"ADDWF todo a cero", 0x1C0, 0xFF, 0x01, 0, 0x00, 7},
    {"ADDWF acarreo sin medio", 0x1C0, 0x80, 0x80, 0, 0x00, 5},
    {"ADDWF sin nada borra", 0x1C0, 0x10, 0x20, 7, 0x30, 0},
    {"SUBWF iguales", 0x080, 0x05, 0x05, 0, 0x00, 7},
    {"SUBWF 10-01", 0x080, 0x01, 0x10, 0, 0x0F, 1},
    {"SUBWF prestamo", 0x080, 0x02, 0x01, 7, 0xFF, 0},
    {"SUBWF cero menos cero", 0x080, 0x00, 0x00, 0, 0x00, 7},
    {"SUBWF medio prestamo", 0x080, 0x11, 0x20, 0, 0x0F, 1},
    {"DECF a cero", 0x0C0, 0x00, 0x01, 3, 0x00, 7},
    {"DECF desde cero", 0x0C0, 0x00, 0x00, 4, 0xFF, 0},
    {"INCF desde FF", 0x280, 0x00, 0xFF, 0, 0x00, 4},
    {"INCF 7F", 0x280, 0x00, 0x7F, 7, 0x80, 3},
    {"IORWF", 0x100, 0x0F, 0xF0, 4, 0xFF, 0},
    {"IORWF cero", 0x100, 0x00, 0x00, 3, 0x00, 7},
    {"ANDWF cero", 0x140, 0x0F, 0xF0, 0, 0x00, 4},
    {"ANDWF", 0x140, 0x3C, 0x0F, 4, 0x0C, 0},
    {"XORWF cero", 0x180, 0xAA, 0xAA, 0, 0x00, 4},
    {"XORWF", 0x180, 0xFF, 0x0F, 0, 0xF0, 0},
    {"MOVF cero", 0x200, 0x33, 0x00, 0, 0x00, 4},
    {"MOVF", 0x200, 0x33, 0x80, 7, 0x80, 3},
    {"COMF a cero", 0x240, 0x00, 0xFF, 0, 0x00, 4},
    {"COMF", 0x240, 0x00, 0x5A, 4, 0xA5, 0},
    {"RRF saca C", 0x300, 0x00, 0x01, 0, 0x00, 1},  // Z not touched
    {"RRF mete C", 0x300, 0x00, 0x80, 5, 0xC0, 4},
    {"RLF 80 sin C", 0x340, 0x00, 0x80, 0, 0x00, 1},  // Z not touched
    {"RLF mete C", 0x340, 0x00, 0x01, 5, 0x03, 4},
    {"SWAPF sin banderas", 0x380, 0x00, 0xA5, 7, 0x5A, 7},
    {"SWAPF cero", 0x380, 0x00, 0x00, 0, 0x00, 0},
};

void PrintTo(const Lugar& l, std::ostream* os) { *os << l.nombre; }
void PrintTo(const Caso& k, std::ostream* os) { *os << k.nombre; }

class Banderas : public ::testing::TestWithParam<std::tuple<Caso, Lugar, int>> {};

TEST_P(Banderas, ResultadoYBanderas) {
    const auto& [k, l, d] = GetParam();
    Pic p = chip();
    p.regfich[FSR] = static_cast<int16_t>(l.fsr);
    p.w() = static_cast<int16_t>(k.w);
    celda(p, l) = static_cast<int16_t>(k.v);
    p.regfich[STATUS] = static_cast<int16_t>(0x18 | k.st);
    const int32_t ciclos = p.contciclos;
    ejecuta(p, k.base | (d << 5) | l.f);
    EXPECT_EQ(status(p) & 7, k.stfin);
    EXPECT_EQ(status(p) & 0xF8, 0x18) << "other STATUS bits untouched";
    if (d == 0) {
        EXPECT_EQ(p.w(), k.r);
        EXPECT_EQ(celda(p, l), k.v);
    } else {
        EXPECT_EQ(celda(p, l), k.r);
        EXPECT_EQ(p.w(), k.w);
    }
    EXPECT_EQ(p.regfich[FSR], l.fsr);
    EXPECT_EQ(p.contciclos - ciclos, 1);
    EXPECT_EQ(p.pc(), 0x101);
}

std::string nombre(const ::testing::TestParamInfo<Banderas::ParamType>& i) {
    std::string s = std::get<0>(i.param).nombre;
    s += std::string("_") + std::get<1>(i.param).nombre + (std::get<2>(i.param) ? "_F" : "_W");
    for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Todas, Banderas,
                         ::testing::Combine(::testing::ValuesIn(casos), ::testing::ValuesIn(lugares),
                                            ::testing::Values(0, 1)),
                         nombre);

// MOVWF and CLRF: no read; CLRF always sets Z, MOVWF touches no flag.
TEST(Banderas, MovwfYClrfEnCadaLugar) {
    for (const Lugar& l : lugares) {
        SCOPED_TRACE(l.nombre);
        Pic p = chip();
        p.regfich[FSR] = static_cast<int16_t>(l.fsr);
        p.w() = 0;
        p.regfich[STATUS] = 0x18;
        ejecuta(p, 0x020 | l.f);  // MOVWF with W = 0 leaves Z clear
        EXPECT_EQ(celda(p, l), 0);
        EXPECT_EQ(z(p), 0);
        p.w() = 0x5C;
        ejecuta(p, 0x020 | l.f);
        EXPECT_EQ(celda(p, l), 0x5C);
        ejecuta(p, 0x060 | l.f);  // CLRF
        EXPECT_EQ(celda(p, l), 0);
        EXPECT_EQ(z(p), 1);
        EXPECT_EQ(p.w(), 0x5C);
    }
}

TEST(Banderas, BitsEnCadaLugar) {
    for (const Lugar& l : lugares) {
        SCOPED_TRACE(l.nombre);
        Pic p = chip();
        p.regfich[FSR] = static_cast<int16_t>(l.fsr);
        p.regfich[STATUS] = 0x1F;
        celda(p, l) = 0x00;
        ejecuta(p, 0x560 | l.f);  // BSF f,3
        EXPECT_EQ(celda(p, l), 0x08);
        ejecuta(p, 0x5E0 | l.f);  // BSF f,7
        EXPECT_EQ(celda(p, l), 0x88);
        ejecuta(p, 0x460 | l.f);  // BCF f,3
        EXPECT_EQ(celda(p, l), 0x80);
        EXPECT_EQ(status(p), 0x1F) << "no flags";

        const int32_t ciclos = p.contciclos;
        ejecuta(p, 0x6E0 | l.f, 0x200);  // BTFSC f,7: set, no skip
        EXPECT_EQ(p.pc(), 0x201);
        ejecuta(p, 0x600 | l.f, 0x200);  // BTFSC f,0: clear, skip
        EXPECT_EQ(p.pc(), 0x202);
        EXPECT_EQ(p.regfich[PCL], 0x02);
        ejecuta(p, 0x7E0 | l.f, 0x200);  // BTFSS f,7: set, skip
        EXPECT_EQ(p.pc(), 0x202);
        ejecuta(p, 0x700 | l.f, 0x200);  // BTFSS f,0: clear, no skip
        EXPECT_EQ(p.pc(), 0x201);
        EXPECT_EQ(p.contciclos - ciclos, 6);
        EXPECT_EQ(celda(p, l), 0x80) << "tests store nothing";
    }
}

struct Literal {
    const char* nombre;
    int palabra, w, st, wfin, stfin;
};

constexpr Literal literales[] = {
    {"MOVLW sin banderas", 0xC00, 0x12, 7, 0x00, 7},
    {"MOVLW", 0xCA5, 0x00, 0, 0xA5, 0},
    {"IORLW cero", 0xD00, 0x00, 3, 0x00, 7},
    {"IORLW", 0xD0F, 0xF0, 4, 0xFF, 0},
    {"ANDLW cero", 0xE0F, 0xF0, 0, 0x00, 4},
    {"ANDLW", 0xEFF, 0x81, 4, 0x81, 0},
    {"XORLW cero", 0xFFF, 0xFF, 0, 0x00, 4},
    {"XORLW", 0xF0F, 0xFF, 4, 0xF0, 0},
    {"CLRW", 0x040, 0x77, 3, 0x00, 7},
    {"RETLW sin banderas", 0x8FF, 0x00, 0, 0xFF, 0},
};

TEST(Banderas, Literales) {
    for (const Literal& k : literales) {
        SCOPED_TRACE(k.nombre);
        Pic p = chip();
        p.w() = static_cast<int16_t>(k.w);
        p.regfich[STATUS] = static_cast<int16_t>(0x18 | k.st);
        ejecuta(p, k.palabra);
        EXPECT_EQ(p.w(), k.wfin);
        EXPECT_EQ(status(p), 0x18 | k.stfin);
    }
}

// The flags are stored first, so a result sent to STATUS replaces them; /TO
// and /PD come back with the normalisation.
TEST(Banderas, ElResultadoEnStatusGanaALasBanderas) {
    Pic p = chip();
    p.regfich[STATUS] = 0x18;
    p.w() = 0xE7;                       // 0x18 + 0xE7 = 0xFF: flags would be all clear
    ejecuta(p, 0x1C0 | 0x20 | STATUS);  // ADDWF STATUS,F
    EXPECT_EQ(status(p), 0xFF);
    p.ponmascaras();
    EXPECT_EQ(status(p), 0xFF);  // valpd = valto = 1

    p.regfich[STATUS] = 0x1B;
    ejecuta(p, 0x060 | STATUS);  // CLRF STATUS: Z set, then 0 stored
    EXPECT_EQ(status(p), 0x00);
    p.ponmascaras();
    EXPECT_EQ(status(p), 0x18);

    p.regfich[STATUS] = 0x18;
    ejecuta(p, 0x2A0 | STATUS);  // INCF STATUS,F: 0x19, Z cleared then replaced
    EXPECT_EQ(status(p), 0x19);
    p.valpd = 0;
    ejecuta(p, 0x0E0 | STATUS);  // DECF STATUS,F
    p.ponmascaras();
    EXPECT_EQ(status(p), 0x10);
}

}  // namespace
}  // namespace picaro::prueba
