// The watchdog check, a whole overflow, and the held count.
#include "tests/core/comun.h"

namespace picaro::prueba {
namespace {

TEST(Watchdog, SoloDesbordaDespiertoYEnElPeriodo) {
    Pic p = chip();
    p.periodowdt = 100;
    p.contwdt = 99;
    EXPECT_FALSE(p.wdtdesborda());
    EXPECT_EQ(p.contwdt, 99);
    p.contwdt = 100;
    p.dormido = true;
    EXPECT_FALSE(p.wdtdesborda());
    p.dormido = false;
    EXPECT_TRUE(p.wdtdesborda());
    EXPECT_EQ(p.contwdt, 0);
}

// OPTION 0x08 at 4000 kHz: 18000 cycles without CLRWDT reset the chip with
// /TO = 0, and the program starts again at the reset vector.
TEST(Watchdog, DesbordamientoEnUnaEjecucion) {
    Pic p = chip();
    p.memprog[p.modelo.ultdir] = 0xA00;  // GOTO 0
    carga(p, 0, {0xC08, 0x002, 0xA02});  // MOVLW 08, OPTION, GOTO 2
    refresca(p, true);
    EXPECT_EQ(p.periodowdt, 2'304'000);
    pasos(p, 3, true);
    ASSERT_EQ(p.periodowdt, 18000);
    int32_t antes = 0;
    for (int i = 0; i < 20000 && p.valto == 1; ++i) {
        antes = p.contwdt;
        paso(p, true);
    }
    EXPECT_EQ(antes, 17999);  // 17999 + the GOTO's two cycles reach the period
    EXPECT_EQ(p.valto, 0);
    EXPECT_EQ(p.pc(), 0x7FF);
    EXPECT_EQ(p.regfich[STATUS] & 0x18, 0x08);
    EXPECT_EQ(p.contciclos, 0);
    EXPECT_EQ(p.contwdt, 0);
    EXPECT_EQ(p.option(), 0x3F);
}

TEST(Watchdog, ClrwdtLoEvita) {
    Pic p = chip();
    p.memprog[p.modelo.ultdir] = 0xA00;
    carga(p, 0, {0xC08, 0x002, 0x004, 0xA02});  // ... CLRWDT, GOTO 2
    refresca(p, true);
    for (int i = 0; i < 30000; ++i) paso(p, true);
    EXPECT_EQ(p.valto, 1);
    EXPECT_LT(p.contwdt, 4);
}

// With the watchdog off the count is held at its ceiling, whatever the run's
// length; a period is always far below it.
TEST(Watchdog, LaCuentaSeDetieneEnElTecho) {
    Pic p = chip();
    p.memprog[p.modelo.ultdir] = 0xA00;
    carga(p, 0, {0x000, 0x2E8, 0xA00});  // NOP, DECFSZ 08, GOTO 0 (and the skip)
    paso(p);
    p.contwdt = techociclos - 3;
    for (int i = 0; i < 2000; ++i) paso(p);
    EXPECT_EQ(p.contwdt, techociclos);
    EXPECT_GT(techociclos, 20000 * 128 * 5);

    p.calculaperiodos(20000, true, 0);  // the longest period
    EXPECT_LT(p.periodowdt, techociclos);
    EXPECT_TRUE(p.wdtdesborda());
}

}  // namespace
}  // namespace picaro::prueba
