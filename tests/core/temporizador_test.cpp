// Timer 0 through the prescaler, from the instruction clock, the generated
// T0CKI signal and the pulse button; the periods computed at refresh.
#include <cmath>
#include <limits>

#include "tests/core/comun.h"

namespace picaro::prueba {
namespace {

TEST(Divisor, CadaCombinacionDePsYPsa) {
    Pic p = chip();
    for (int ps = 0; ps < 8; ++ps) {
        p.option() = static_cast<int16_t>(ps);  // PSA = 0: prescaler to Timer 0
        EXPECT_EQ(p.divisor(1), 2 << ps);
        EXPECT_EQ(p.divisor(0), 1);
        p.option() = static_cast<int16_t>(8 | ps);  // PSA = 1: to the watchdog
        EXPECT_EQ(p.divisor(1), 1);
        EXPECT_EQ(p.divisor(0), 1 << ps);
    }
}

// TMR0 grows once per `ratio` events, for every ratio: from the instruction
// clock (one event per cycle) and from generated T0CKI edges (one event per
// `ciclosflanco` cycles, here 3).
TEST(Timer0, CadaDivisorConCadaReloj) {
    for (int t0cs : {0x00, 0x20}) {
        for (int ps : {0x08, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}) {
            SCOPED_TRACE(t0cs | ps);
            Pic p = chip();
            p.option() = static_cast<int16_t>(t0cs | ps);
            p.frectocki = 1;
            p.ciclosflanco = 3;
            const int ciclos = p.divisor(1) * (t0cs != 0 ? 3 : 1);
            p.regfich[TMR0] = 0xFE;
            for (int i = 1; i < ciclos; ++i) p.cuentatmr0();
            EXPECT_EQ(p.regfich[TMR0], 0xFE);
            p.cuentatmr0();
            EXPECT_EQ(p.regfich[TMR0], 0xFF);
            EXPECT_EQ(p.contpre, 0);
            for (int i = 0; i < ciclos; ++i) p.cuentatmr0();
            EXPECT_EQ(p.regfich[TMR0], 0x00) << "255 wraps to 0";
        }
    }
}

// OPTION = 0x00, ratio 1:2: GOTO and CALL count two cycles, so each advances
// TMR0 by one with the step's own tick.
TEST(Timer0, LosCiclosExtraCuentan) {
    Pic p = chip();
    p.memprog[p.modelo.ultdir] = 0xA00;  // GOTO 0
    carga(p, 0, {0x900 | 0x10});         // CALL 10
    carga(p, 0x10, {0x000, 0x000});
    paso(p);
    p.option() = 0x00;
    p.regfich[TMR0] = 0;
    p.contpre = 0;
    paso(p);  // CALL
    EXPECT_EQ(p.regfich[TMR0], 1);
    paso(p);  // NOP
    EXPECT_EQ(p.regfich[TMR0], 1);
    paso(p);  // NOP
    EXPECT_EQ(p.regfich[TMR0], 2);
}

TEST(Timer0, EscribirTmr0ReiniciaLaCuenta) {
    Pic p = chip();
    p.option() = 0x01;  // 1:4
    p.cuentatmr0();
    p.cuentatmr0();
    p.w() = 0x10;
    ejecuta(p, 0x020 | TMR0);  // MOVWF TMR0
    EXPECT_EQ(p.contpre, 0);
    // The two ticks after the write are held, then four make one increment.
    for (int i = 0; i < 5; ++i) p.cuentatmr0();
    EXPECT_EQ(p.regfich[TMR0], 0x10);
    EXPECT_EQ(p.contpre, 3);
    p.cuentatmr0();
    EXPECT_EQ(p.regfich[TMR0], 0x11);
}

// A program that lowers the ratio below a count already made: the count is
// taken as reached at the next event, and never runs away.
TEST(Timer0, CuentaYaPorEncimaDelNuevoDivisor) {
    Pic p = chip();
    p.option() = 0x07;  // 1:256
    for (int i = 0; i < 100; ++i) p.cuentatmr0();
    EXPECT_EQ(p.contpre, 100);
    p.option() = 0x00;  // 1:2
    p.cuentatmr0();
    EXPECT_EQ(p.regfich[TMR0], 1);
    EXPECT_EQ(p.contpre, 0);
    p.cuentatmr0();
    EXPECT_EQ(p.regfich[TMR0], 1);
    p.cuentatmr0();
    EXPECT_EQ(p.regfich[TMR0], 2);

    // The same for T0CKI edges: reached at the next tick.
    Pic q = chip();
    q.option() = 0x27;  // T0CKI, 1:256
    q.contpre = 200;
    q.frectocki = 1000;
    q.ciclosflanco = 1000;
    q.option() = 0x20;
    q.cuentatmr0();
    EXPECT_EQ(q.regfich[TMR0], 1);
    EXPECT_EQ(q.contpre, 0);
}

TEST(Timer0, FlancosDeT0ckiGenerados) {
    Pic p = chip();  // OPTION 0x3F: T0CKI, prescaler to the watchdog
    p.frectocki = 1000;
    p.calculaperiodos(4000, false, 1000);
    EXPECT_EQ(p.ciclosflanco, 1000);
    for (int i = 0; i < 999; ++i) p.cuentatmr0();
    EXPECT_EQ(p.regfich[TMR0], 0);
    p.cuentatmr0();
    EXPECT_EQ(p.regfich[TMR0], 1);
    for (int i = 0; i < 1000; ++i) p.cuentatmr0();
    EXPECT_EQ(p.regfich[TMR0], 2);

    p.option() = 0x20;  // T0CKI through 1:2
    for (int i = 0; i < 1000; ++i) p.cuentatmr0();
    EXPECT_EQ(p.regfich[TMR0], 2);
    for (int i = 0; i < 1000; ++i) p.cuentatmr0();
    EXPECT_EQ(p.regfich[TMR0], 3);
}

TEST(Timer0, SinSenalNiDormidoNoHayFlancos) {
    Pic p = chip();
    p.ciclosflanco = 1;
    for (int i = 0; i < 10; ++i) p.cuentatmr0();  // frectocki 0
    EXPECT_EQ(p.regfich[TMR0], 0);
    EXPECT_EQ(p.contfase, 0);
    p.frectocki = 4000;
    p.dormido = true;
    for (int i = 0; i < 10; ++i) p.cuentatmr0();
    EXPECT_EQ(p.regfich[TMR0], 0);
    EXPECT_EQ(p.contfase, 0);
    p.dormido = false;
    p.cuentatmr0();
    EXPECT_EQ(p.regfich[TMR0], 1);
}

// Long periods of the generated signal: FREC 20000 kHz and FR 1 Hz give five
// million cycles per edge, beyond what a 16-bit count could hold.
TEST(Timer0, PeriodosLargosDeT0cki) {
    Pic p = chip();
    p.frectocki = 1;
    p.calculaperiodos(20000, false, 1);
    EXPECT_EQ(p.ciclosflanco, 5'000'000);
    for (int i = 0; i < 4'999'999; ++i) p.cuentatmr0();
    EXPECT_EQ(p.regfich[TMR0], 0);
    EXPECT_EQ(p.contfase, 4'999'999);
    p.cuentatmr0();
    EXPECT_EQ(p.regfich[TMR0], 1);
    EXPECT_EQ(p.contfase, 0);
}

// The pulse button: one event whatever T0CS holds.
TEST(Timer0, PulsosDelBoton) {
    Pic p = chip();
    p.option() = 0x20;  // T0CKI, 1:2
    EXPECT_FALSE(p.cuentaevento());
    EXPECT_TRUE(p.cuentaevento());
    EXPECT_EQ(p.regfich[TMR0], 1);
    p.option() = 0x08;  // internal clock, 1:1
    EXPECT_TRUE(p.cuentaevento());
    EXPECT_EQ(p.regfich[TMR0], 2);
}

TEST(Periodos, Watchdog) {
    struct {
        double frec;
        int opt;
        int32_t periodo;
    } casos[] = {
        {4000, 0x08, 18'000}, {4000, 0x0F, 2'304'000}, {4000, 0x00, 18'000}, {20000, 0x0F, 11'520'000}, {32, 0x09, 288},
        {1, 0x08, 4},   // 4.5: the even neighbour
        {3, 0x08, 14},  // 13.5
        {1, 0x09, 9},   // 9.0
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::to_string(k.frec) + " " + std::to_string(k.opt));
        Pic p = chip();
        p.option() = static_cast<int16_t>(k.opt);
        p.calculaperiodos(k.frec, true, 0);
        EXPECT_EQ(p.periodowdt, k.periodo);
    }
    Pic p = chip();
    p.periodowdt = 123;
    p.calculaperiodos(4000, false, 0);
    EXPECT_EQ(p.periodowdt, 123) << "watchdog off: left alone";
}

TEST(Periodos, T0cki) {
    struct {
        double frec, fr;
        int32_t ciclos;
    } casos[] = {
        {4000, 1000, 1000}, {4000, 1'000'000, 1},   {4000, 400'000, 2},  // 2.5 to even
        {4000, 3, 333'333}, {4000, 0.5, 2'000'000}, {32, 1'000'000, 0},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::to_string(k.frec) + " " + std::to_string(k.fr));
        Pic p = chip();
        p.calculaperiodos(k.frec, false, k.fr);
        EXPECT_EQ(p.ciclosflanco, k.ciclos);
    }
    Pic p = chip();
    p.ciclosflanco = 77;
    p.calculaperiodos(4000, false, 0);
    EXPECT_EQ(p.ciclosflanco, 77) << "FR 0: the button counts instead";
    p.option() = 0x08;
    p.calculaperiodos(4000, false, 1000);
    EXPECT_EQ(p.ciclosflanco, 1000) << "internal clock: ready for a switch to T0CKI";
}

// Typed frequencies can be anything; the periods stay counts in range.
TEST(Periodos, ValoresAbsurdos) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        double frec, fr;
        int32_t wdt, flanco;
    } casos[] = {
        {nan, 1000, 0, 0},
        {-4000, 1000, 0, 0},
        {1e12, 1, techociclos, techociclos},
        {inf, 1000, techociclos, techociclos},
        {4000, 1e-300, 2'304'000, techociclos},
        {4000, -5, 2'304'000, 9},
        {4000, nan, 2'304'000, 9},
        {4000, inf, 2'304'000, 9},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::to_string(k.frec) + " " + std::to_string(k.fr));
        Pic p = chip();
        p.ciclosflanco = 9;
        p.calculaperiodos(k.frec, true, k.fr);
        EXPECT_EQ(p.periodowdt, k.wdt);
        EXPECT_EQ(p.ciclosflanco, k.flanco);
    }
}

}  // namespace
}  // namespace picaro::prueba
