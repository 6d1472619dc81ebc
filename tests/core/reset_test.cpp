// Every reset cause, what a reset keeps and clears, and the power-on reset.
#include "tests/core/comun.h"

namespace picaro::prueba {
namespace {

// The causes as the window applies them.
enum class Causa { mclr, wdtboton, desbordamiento };

// Both buttons and the overflow end in resetpic, and what sets them apart is the /TO argument:
// MCLR hands back the current valto, so the bit survives, while the two watchdog causes pass 0.
// /PD and GPWUF are passed through unchanged in all three.
void aplica(Pic& p, Causa c) {
    switch (c) {
        case Causa::mclr:
            p.dormido = false;
            p.resetpic(p.valpd, p.valto, p.valgpwuf);
            break;
        case Causa::wdtboton:
            p.dormido = false;
            p.resetpic(p.valpd, 0, p.valgpwuf);
            break;
        case Causa::desbordamiento:
            // A count equal to the period must already be an overflow. If it is not, ASSERT_TRUE
            // leaves only this function, so the caller goes on without a reset.
            p.contwdt = p.periodowdt;
            ASSERT_TRUE(p.wdtdesborda());
            p.resetpic(p.valpd, 0, p.valgpwuf);
            break;
    }
}

// The chip starts at its last address, so one SLEEP word there and one step are enough. The check
// is EXPECT because ASSERT cannot be used in a function that returns a value.
Pic dormido(const char* modelo = "16C57") {
    Pic p = chip(modelo);
    p.memprog[p.modelo.ultdir] = 0x003;  // SLEEP
    paso(p);
    EXPECT_TRUE(p.dormido);
    return p;
}

// The expected bits follow from the state before the reset: SLEEP leaves /TO = 1 and /PD = 0, so
// MCLR keeps 0x10 and the watchdog gives 0x00. Awake, both are 1, so the same causes give 0x18 and
// 0x08.
TEST(Reset, BitsToYPdSegunLaCausa) {
    struct {
        const char* nombre;
        bool dormir;
        Causa causa;
        int bits43;  // STATUS bits 4 and 3 after: /TO /PD
    } casos[] = {
        {"MCLR en SLEEP", true, Causa::mclr, 0x10},
        {"WDT en SLEEP", true, Causa::wdtboton, 0x00},
        {"WDT despierto", false, Causa::wdtboton, 0x08},
        {"MCLR despierto", false, Causa::mclr, 0x18},
        {"desbordamiento despierto", false, Causa::desbordamiento, 0x08},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        Pic p = k.dormir ? dormido() : chip();
        // Not zero, so that the 0 expected below can only come from the reset.
        p.contciclos = 1234;
        aplica(p, k.causa);
        EXPECT_EQ(p.regfich[STATUS] & 0x18, k.bits43);
        p.ponmascaras();
        EXPECT_EQ(p.regfich[STATUS] & 0x18, k.bits43) << "held by valpd, valto";
        EXPECT_FALSE(p.dormido);
        EXPECT_EQ(p.pc(), 0x7FF);
        EXPECT_EQ(p.contciclos, 0);
        EXPECT_TRUE(p.primerciclo);
    }
}

TEST(Reset, LosBitsDePaginaSoloSeBorranConToYPdAUno) {
    Pic p = chip();
    p.regfich[STATUS] = 0xF8;
    aplica(p, Causa::mclr);  // /PD = /TO = 1
    EXPECT_EQ(p.regfich[STATUS], 0x18);

    // The three resets share one chip and their order matters: this one leaves valto at 0. The
    // last MCLR passes that 0 on, so the bit 4 set by hand in 0xF8 is lost and the page bits stay:
    // 0xE0 + 0x08 = 0xE8.
    p.regfich[STATUS] = 0xF8;
    aplica(p, Causa::wdtboton);  // /TO = 0: the program's page bits stay
    EXPECT_EQ(p.regfich[STATUS], 0xE8);
    p.regfich[STATUS] = 0xF8;
    aplica(p, Causa::mclr);  // /TO still 0
    EXPECT_EQ(p.regfich[STATUS], 0xE8);
}

TEST(Reset, QueGuardaYQueReinicia) {
    Pic p = chip("16C57");
    // Each field gets a value other than the one a reset would give it, so that keeping and
    // clearing can be told apart.
    p.w() = 0x11;
    p.regfich[FSR] = 0x35;
    p.regfich[TMR0] = 0x22;
    p.regfich[6] = 0x33;
    p.regfich[9] = 0x44;
    p.regbanco[2][5] = 0x55;
    p.pinesb = 0x66;
    p.contpre = 3;
    p.contfase = 99;
    p.memprog[5] = 0x123;
    p.marcasbreak[5] = 1;
    p.regesp[RTRISA] = 0;
    p.regesp[RTRISB] = 0;
    p.regesp[RTRISC] = 0;
    p.option() = 0;
    p.pila = {0x100, 0x200};
    p.regfich[PCL] = 0x12;
    p.trasbreak = true;
    p.contwdt = 500;
    p.primerciclo = false;
    p.resetpic(1, 1, 0);
    EXPECT_EQ(p.w(), 0x11);
    EXPECT_EQ(p.regfich[FSR], 0x35);
    EXPECT_EQ(p.regfich[TMR0], 0x22);
    EXPECT_EQ(p.regfich[6], 0x33);
    EXPECT_EQ(p.regfich[9], 0x44);
    EXPECT_EQ(p.regbanco[2][5], 0x55);
    EXPECT_EQ(p.pinesb, 0x66);
    EXPECT_EQ(p.contpre, 3);
    EXPECT_EQ(p.contfase, 99);
    EXPECT_EQ(p.memprog[5], 0x123);
    EXPECT_EQ(p.marcasbreak[5], 1);

    EXPECT_EQ(p.regesp[RTRISA], 0x0F);
    EXPECT_EQ(p.regesp[RTRISB], 0xFF);
    EXPECT_EQ(p.regesp[RTRISC], 0xFF);
    EXPECT_EQ(p.option(), 0x3F);
    EXPECT_EQ(p.pila[0], 0);
    EXPECT_EQ(p.pila[1], 0);
    // The low byte of the reset address 0x7FF, not 0.
    EXPECT_EQ(p.regfich[PCL], 0xFF);
    EXPECT_FALSE(p.trasbreak);
    EXPECT_EQ(p.contwdt, 0);
    EXPECT_TRUE(p.primerciclo);
}

TEST(Reset, PowerOnPorModelo) {
    struct {
        const char* modelo;
        int pc, option, trisa, trisb, f5;
    } casos[] = {
        {"16C57", 0x7FF, 0x3F, 0x0F, 0xFF, 0x00},  {"16C56", 0x3FF, 0x3F, 0x0F, 0xFF, 0x00},
        {"16C54", 0x1FF, 0x3F, 0x0F, 0xFF, 0x00},  {"12C509", 0x3FF, 0xFF, 0xFC, 0x3F, 0x70},
        {"12C508", 0x1FF, 0xFF, 0xFC, 0x3F, 0x70},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.modelo);
        Pic p = chip(k.modelo);
        // 0x5A is none of the values expected below, so a cell that power-on skips shows up.
        for (auto& c : p.regfich) c = 0x5A;
        for (auto& b : p.regbanco) b.fill(0x5A);
        p.regesp.fill(0x5A);
        p.valgpwuf = 1;
        p.dormido = true;
        p.poweron();
        EXPECT_EQ(p.regfich[STATUS], 0x18);
        EXPECT_EQ(p.w(), 0);
        EXPECT_EQ(p.regfich[FSR], 0);
        EXPECT_EQ(p.regfich[TMR0], 0);
        EXPECT_EQ(p.regfich[5], k.f5);
        EXPECT_EQ(p.regfich[6], 0);
        EXPECT_EQ(p.regfich[PCL], 0xFF);
        EXPECT_EQ(p.regbanco[3][15], 0);
        EXPECT_EQ(p.pc(), k.pc);
        EXPECT_EQ(p.option(), k.option);
        EXPECT_EQ(p.regesp[RTRISA], k.trisa);
        EXPECT_EQ(p.regesp[RTRISB], k.trisb);
        EXPECT_EQ(p.regesp[RTRISC], 0xFF);
        EXPECT_FALSE(p.dormido);
        EXPECT_EQ(p.valpd, 1);
        EXPECT_EQ(p.valto, 1);
        // On the other models the field is not checked, as their STATUS bit 7 is a page bit.
        if (p.modelo.congpwuf) {
            EXPECT_EQ(p.valgpwuf, 0);
        }
    }
}

TEST(Reset, Gpwuf) {
    Pic p = dormido("12C508");
    // Set after the sleep, because power-on leaves OPTION at 0xFF, where /GPWU = 1 blocks the
    // wake-up.
    p.option() = 0x7F;  // /GPWU = 0
    EXPECT_TRUE(p.despiertaporpin(0));
    EXPECT_EQ(p.valgpwuf, 1);
    EXPECT_EQ(p.regfich[STATUS] & 0x98, 0x90);  // GPWUF, /TO = 1, /PD = 0
    aplica(p, Causa::mclr);                     // GPWUF unchanged
    EXPECT_EQ(p.regfich[STATUS] & 0x80, 0x80);
    // The flag lasts until a reset is given 0 for it.
    p.resetpic(1, 1, 0);
    EXPECT_EQ(p.regfich[STATUS], 0x18);

    // On the 16C5x bit 7 is PA2 and the reset's GPWUF is ignored.
    Pic q = chip("16C57");
    q.resetpic(1, 1, 1);
    EXPECT_EQ(q.regfich[STATUS], 0x18);
    // File 5 keeps its power-on 0 here; 0x70 is the start value of the 12C50x only.
    EXPECT_EQ(q.regfich[5], 0);
}

}  // namespace
}  // namespace picaro::prueba
