/*
 * Puts the simulated chip in a known state, resets it by /MCLR, watchdog or power-on, and compares
 * its registers and the window's controls with what that reset should leave. The tests share one
 * order of work: load a program, set the start address, step, reset, look. A step locks
 * configuration boxes such as FREC and the watchdog's, and a power-on unlocks them, so options are
 * changed before the first step or after por().
 */
#include "tests/app/comun.h"

namespace picaro {
namespace {

using Reset = ConSimulador;

TEST_F(Reset, CausasYBitsDeEstado) {
    struct Caso {
        const char* nombre;
        bool dormido, wdt;
        int to, pd;
    } casos[] = {
        {"MCLR despierto", false, false, 1, 1},
        {"MCLR dormido", true, false, 1, 0},
        {"WDT despierto", false, true, 0, 1},
        {"WDT dormido", true, true, 0, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // The two BSF set the page bits, STATUS 5 and 6, so the check further down can tell a
        // cleared page from a kept one: 0 for /MCLR while awake, 0x60 for the other three cases.
        programa({"BSF 3,5", "BSF 3,6", k.dormido ? "SLEEP" : "NOP"});
        desde(0);
        // It has to come before the steps, which lock the box; with the watchdog off, wdt() would
        // do nothing.
        s.watchdog(true);
        pasos(3);
        ASSERT_EQ(p.dormido, k.dormido);
        // Nonzero marks: W and the files must come through the reset, while the stack must end at
        // zero.
        p.w() = 0x33;
        p.regfich[FSR] = 0x12;
        p.regfich[TMR0] = 0x44;
        p.regbanco[0][0] = 0x55;
        p.pila = {0x123, 0x456};
        k.wdt ? s.wdt() : s.mclr();
        EXPECT_FALSE(p.dormido);
        EXPECT_EQ(p.pc(), 0x7FF);
        EXPECT_EQ(p.contciclos, 0);
        EXPECT_EQ(p.regfich[PCL], 0xFF);
        EXPECT_EQ(p.pila, (std::array<int16_t, 2>{0, 0}));
        EXPECT_EQ(valbit(p.regfich[STATUS], 4), k.to);
        EXPECT_EQ(valbit(p.regfich[STATUS], 3), k.pd);
        EXPECT_EQ(p.regfich[STATUS] & 0x60, k.to == 1 && k.pd == 1 ? 0 : 0x60) << "page bits";
        EXPECT_EQ(p.w(), 0x33);
        EXPECT_EQ(p.regfich[FSR], 0x12);
        EXPECT_EQ(p.regfich[TMR0], 0x44);
        EXPECT_EQ(p.regbanco[0][0], 0x55);
        EXPECT_EQ(s.filamp(), 0x7FF);
        // The text runs from bit 7 down, so characters 3 and 4 are bits 4 and 3, /TO and /PD.
        EXPECT_EQ(texto().STATUS.substr(3, 2), std::to_string(k.to) + std::to_string(k.pd));
    }
}

TEST_F(Reset, PowerOnBorraRegistrosYDesbloquea) {
    programa({"NOP"});
    desde(0);
    s.eje1();
    p.w() = 0x33;
    p.regbanco[3][15] = 0x99;
    p.regfich[TMR0] = 7;
    v.mapas = 0;
    s.por();
    EXPECT_EQ(p.w(), 0);
    EXPECT_EQ(p.regbanco[3][15], 0);
    EXPECT_EQ(p.regfich[TMR0], 0);
    // 0x18 is /TO and /PD both at 1, with page and flags at 0.
    EXPECT_EQ(p.regfich[STATUS], 0x18);
    EXPECT_EQ(p.option(), 63);
    EXPECT_EQ(v.mapas, 1);
    EXPECT_EQ(p.memprog[0], 0x000) << "program memory stays";
    for (const Control* k : {&c.FREC, &c.WATCHDOG, &c.CMCLR, &c.fext, &c.PIC}) EXPECT_TRUE(k->habilitado);
}

TEST_F(Reset, FRECDel12C50xTrasPowerOnSigueAlRelojExterno) {
    modelo("12C509");
    s.eje1();
    s.por();
    EXPECT_FALSE(c.FREC.habilitado);
    s.fextclick(true);
    s.eje1();
    EXPECT_FALSE(c.FREC.habilitado) << "locked by the step";
    s.por();
    EXPECT_TRUE(c.FREC.habilitado);
    EXPECT_EQ(p.regfich[PUERTO5], 0x70);
}

TEST_F(Reset, MCLRDel12C50xSoloConSuCasilla) {
    modelo("12C508");
    programa({"SLEEP"});
    desde(0);
    s.eje1();
    ASSERT_TRUE(p.dormido);
    EXPECT_FALSE(c.MCLR.habilitado);
    s.mclr();
    EXPECT_TRUE(p.dormido) << "the button is off";
    s.por();
    s.cmclr(true);
    EXPECT_TRUE(c.MCLR.habilitado);
    EXPECT_FALSE(c.PBvisible[3]) << "GP3 is /MCLR";
    // The power-on left PC at the reset vector, so SLEEP has to be reached again from 0.
    desde(0);
    s.eje1();
    s.mclr();
    EXPECT_FALSE(p.dormido);
    EXPECT_EQ(p.pc(), 0x1FF);
    s.por();
    s.cmclr(false);
    EXPECT_FALSE(c.MCLR.habilitado);
    EXPECT_TRUE(c.PBvisible[3]);
}

TEST_F(Reset, WDTSoloConElWatchdogActivo) {
    // No step is made in this test, so the watchdog's box stays free to switch both ways.
    p.regfich[STATUS] = 0x18;
    s.wdt();
    EXPECT_EQ(p.valto, 1) << "the button is off";
    s.watchdog(true);
    EXPECT_TRUE(c.WDT.habilitado);
    s.wdt();
    EXPECT_EQ(p.valto, 0);
    s.watchdog(false);
    EXPECT_FALSE(c.WDT.habilitado);
}

}  // namespace
}  // namespace picaro
