// Output pins following their latches, and the wake-up on pin change.
#include "tests/core/comun.h"

namespace picaro::prueba {
namespace {

TEST(Pines, LasSalidasTomanElLatch) {
    Pic p = chip("16C57");
    p.pinesb = 0xA0;  // the user's input levels
    p.regfich[6] = 0x05;
    p.regesp[RTRISB] = 0xF0;
    EXPECT_EQ(p.siguelatches(), 0x05);
    EXPECT_EQ(p.pinesb, 0xA5);
    EXPECT_EQ(p.siguelatches(), 0) << "nothing more to change";

    p.regfich[6] = 0x0A;
    EXPECT_EQ(p.siguelatches(), 0x0F);
    EXPECT_EQ(p.pinesb, 0xAA);

    p.pinesa = 0x0C;
    p.regfich[5] = 0x03;
    p.regesp[RTRISA] = 0x0C;  // RA0, RA1 outputs
    p.pinesc = 0x00;
    p.regfich[7] = 0xFF;
    p.regesp[RTRISC] = 0x7F;  // RC7 output
    EXPECT_EQ(p.siguelatches(), 0) << "the mask is port B's";
    EXPECT_EQ(p.pinesa, 0x0F);
    EXPECT_EQ(p.pinesc, 0x80);
}

// Even with its TRIS bit clear (before the normalisation sets it), GP3 keeps
// the level it has: its latch never drives it.
TEST(Pines, GP3NoSigueASuLatch) {
    Pic p = chip("12C508");
    p.regesp[RTRISB] = 0x00;
    p.regfich[6] = 0x3F;
    EXPECT_EQ(p.siguelatches(), 0x37);
    EXPECT_EQ(p.pinesb, 0x37);
    p.pinesb = 0x3F;  // the user's level
    p.regfich[6] = 0x00;
    EXPECT_EQ(p.siguelatches(), 0x37);
    EXPECT_EQ(p.pinesb, 0x08);
}

TEST(Pines, TodoEntradasNoCambiaNada) {
    Pic p = chip("16C57");
    p.pinesa = 0x05;
    p.pinesb = 0x5A;
    p.pinesc = 0xC3;
    p.regfich[5] = 0x0A;
    p.regfich[6] = 0xA5;
    p.regfich[7] = 0x3C;
    EXPECT_EQ(p.siguelatches(), 0);
    EXPECT_EQ(p.pinesa, 0x05);
    EXPECT_EQ(p.pinesb, 0x5A);
    EXPECT_EQ(p.pinesc, 0xC3);
}

TEST(Pines, DespertarPorCambioDePin) {
    struct {
        const char* modelo;
        bool dormir;
        int option, bit;
        bool despierta;
    } casos[] = {
        {"12C508", true, 0x7F, 0, true},   {"12C508", true, 0x7F, 1, true},
        {"12C508", true, 0x7F, 3, true},   {"12C508", true, 0x7F, 2, false},
        {"12C508", true, 0x7F, 4, false},  {"12C508", true, 0xFF, 0, false},  // /GPWU set
        {"12C508", false, 0x7F, 0, false}, {"12C509", true, 0x00, 1, true},
        {"16C57", true, 0x00, 0, false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.modelo) + " bit " + std::to_string(k.bit));
        Pic p = chip(k.modelo);
        if (k.dormir) {
            ejecuta(p, 0x003);  // SLEEP
            p.pc() = 0x55;
        }
        p.option() = static_cast<int16_t>(k.option);
        EXPECT_EQ(p.despiertaporpin(k.bit), k.despierta);
        if (k.despierta) {
            EXPECT_FALSE(p.dormido);
            EXPECT_EQ(p.pc(), p.modelo.ultdir);
            EXPECT_EQ(p.valgpwuf, 1);
            EXPECT_EQ(p.regfich[STATUS] & 0x98, 0x90);  // GPWUF, /TO = 1, /PD = 0
        } else {
            EXPECT_EQ(p.dormido, k.dormir);
        }
    }
}

// A latch change on an output GPIO pin while asleep reaches the wake-up rule
// through the returned mask.
TEST(Pines, CambioDeSalidaDormido) {
    Pic p = chip("12C508");
    p.memprog[p.modelo.ultdir] = 0xA00;  // GOTO 0
    // MOVLW 7F, OPTION (/GPWU = 0), MOVLW 3E, TRIS GPIO (GP0 output),
    // MOVLW 01, MOVWF GPIO, SLEEP
    carga(p, 0, {0xC7F, 0x002, 0xC3E, 0x006, 0xC01, 0x026, 0x003});
    for (int i = 0; i < 8; ++i) {
        paso(p);
        const int m = p.siguelatches();
        for (int b = 0; b < 8; ++b) {
            if ((m >> b) & 1) {
                EXPECT_FALSE(p.despiertaporpin(b)) << "awake: no reset";
            }
        }
    }
    ASSERT_TRUE(p.dormido);
    EXPECT_EQ(p.pinesb & 1, 1);
    p.regfich[6] = 0;  // the latch edited by hand while asleep
    EXPECT_EQ(p.siguelatches(), 1);
    EXPECT_TRUE(p.despiertaporpin(0));
    EXPECT_FALSE(p.dormido);
    EXPECT_EQ(p.valgpwuf, 1);
    EXPECT_EQ(p.regfich[STATUS] & 0x98, 0x90);
}

}  // namespace
}  // namespace picaro::prueba
