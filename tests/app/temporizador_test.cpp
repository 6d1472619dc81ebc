#include "tests/app/comun.h"

namespace picaro {
namespace {

using Temporizador = ConSimulador;

TEST_F(Temporizador, ReglasDelTextoDeFR) {
    struct Caso {
        const char* escrito;
        const char* queda;
        int32_t frec;
        bool tocki;
    } casos[] = {
        {"", "0", 0, true},
        {"-5", "0", 0, true},
        {"abc", "0", 0, true},
        {"2000000", "1000000", 1000000, false},
        {"1000000", "1000000", 1000000, true},  // the limit itself is kept; regen disables
        {"12.6", "12.6", 13, true},
        {"250Hz", "250Hz", 250, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.escrito);
        s.ponfr("7");
        c.TOCKI.habilitado = true;
        p.contfase = 99;
        s.ponfr(k.escrito);
        EXPECT_EQ(c.FR.texto, k.queda);
        EXPECT_EQ(p.frectocki, k.frec);
        EXPECT_EQ(c.TOCKI.habilitado, k.tocki);
        EXPECT_EQ(p.contfase, k.frec == 1000000 && !k.tocki ? 0 : 99) << "cleared by the cut to the limit";
    }
    s.regen();
    EXPECT_FALSE(c.TOCKI.habilitado) << "a generated signal leaves no room for pulses";
    s.ponfr("0");
    s.regen();
    EXPECT_TRUE(c.TOCKI.habilitado);
}

TEST_F(Temporizador, SennalGeneradaDeUnFlancoCadaMilCiclos) {
    programa({"GOTO 0"});
    s.ponfr("1000");
    desde(0);  // the reset's refresh computes the period
    EXPECT_EQ(p.ciclosflanco, 1000);
    pasos(499);  // two Timer 0 cycles per GOTO
    EXPECT_EQ(p.regfich[TMR0], 0);
    pasos(1);
    EXPECT_EQ(p.regfich[TMR0], 1);
    pasos(500);
    EXPECT_EQ(p.regfich[TMR0], 2);
}

// FR and FREC typed after the reset, before the first step: that step and
// every one after it count edges at the period of what was typed, not at a
// period left for the refresh after the step to compute.
TEST_F(Temporizador, FRYFRECEscritosAntesDelPrimerPasoCuentanDesdeElPrimerCiclo) {
    programa({"GOTO 0"});
    programa({"GOTO 0"}, 0x7FF);  // the reset vector: the first step runs an instruction
    struct Caso {
        const char *frec, *fr;
        int ciclos;  // Timer 0 cycles per edge
    } casos[] = {{"4000", "1000", 1000}, {"8000", "1000", 2000}, {"4000", "4000", 250}, {"4000", "1000000", 1}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.frec) + " " + k.fr);
        s.ponfr("0");
        s.por();
        p.contfase = 0;  // no reset clears it: each case starts a period
        s.ponfr(k.fr);
        s.ponfrec(k.frec);
        // Each GOTO is two Timer 0 cycles; the extra first cycle is none.
        for (int n = 1; n <= 1100; ++n) {
            s.eje1();
            ASSERT_EQ(p.regfich[TMR0], (2 * n / k.ciclos) & 0xFF) << "step " << n;
        }
    }
}

// The watchdog's period follows FREC as it is typed, too: a box that held no
// frequency when the watchdog was ticked no longer leaves a period of 0 for
// the first step.
TEST_F(Temporizador, FRECEscritaTrasMarcarElWatchdogCuentaEnElPrimerPaso) {
    programa({"NOP"}, 0x7FF);
    s.ponfrec("");
    s.watchdog(true);
    s.ponfrec("4000");
    s.eje1();
    EXPECT_TRUE(v.mensajes.empty());
    EXPECT_EQ(p.pc(), 0);
    EXPECT_EQ(p.periodowdt, 2'304'000);
}

TEST_F(Temporizador, PulsosDeTOCKI) {
    p.option() = 0x20;  // T0CS = 1, prescaler 1:2 to Timer 0
    s.regen();
    ASSERT_TRUE(c.TOCKI.habilitado);
    v.regens = 0;
    s.tocki();
    EXPECT_EQ(p.regfich[TMR0], 0);
    EXPECT_EQ(v.regens, 0) << "no refresh until TMR0 moves";
    s.tocki();
    EXPECT_EQ(p.regfich[TMR0], 1);
    EXPECT_EQ(v.regens, 1);
    p.dormido = true;
    s.tocki();
    s.tocki();
    EXPECT_EQ(p.regfich[TMR0], 1) << "ignored while asleep";
    p.dormido = false;
    p.option() = 0x00;  // internal clock: the button goes off
    s.regen();
    EXPECT_FALSE(c.TOCKI.habilitado);
    EXPECT_FALSE(c.FR.habilitado);
    s.tocki();
    s.tocki();
    EXPECT_EQ(p.regfich[TMR0], 1);
}

TEST_F(Temporizador, TextosSegunOPTION) {
    modelo("12C508");
    struct Caso {
        int16_t option;
        const char *sentim, *divtim, *wdt;
        bool fr, pb2;
    } casos[] = {
        {0xFF, "Ext. Des.", "1", "WDT / 128", true, false}, {0xEF, "Ext. Asc.", "1", "WDT / 128", true, false},
        {0x07, "F/4", "256", "WDT / 1", false, true},       {0x08, "F/4", "1", "WDT / 1", false, true},
        {0x0D, "F/4", "1", "WDT / 32", false, true},        {0x21, "Ext. Asc.", "4", "WDT / 1", true, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.option);
        p.option() = k.option;
        s.regen();
        const Pantalla t = texto();
        EXPECT_EQ(t.SENTIM, k.sentim);
        EXPECT_EQ(t.divtim, k.divtim);
        EXPECT_EQ(c.WATCHDOG.texto, k.wdt);
        EXPECT_EQ(c.FR.habilitado, k.fr);
        EXPECT_EQ(c.PBvisible[2], k.pb2) << "GP2 is T0CKI while T0CS is 1";
    }
    modelo("16C54");
    EXPECT_TRUE(c.PBvisible[2]) << "RB2 is always a pin";
}

TEST_F(Temporizador, PeriodoDelWatchdogYCiclosQueQuedan) {
    s.watchdog(true);
    EXPECT_EQ(p.periodowdt, 2'304'000) << "4000 kHz x 4.5 x 128";
    EXPECT_EQ(texto().contawdt, "2304000");
    EXPECT_TRUE(c.WDT.habilitado);
    programa({"MOVLW 08", "OPTION", "NOP"});
    desde(0);
    pasos(3);
    EXPECT_EQ(p.periodowdt, 18000);
    EXPECT_EQ(texto().contawdt, std::to_string(18000 - p.contwdt));
    EXPECT_EQ(p.regfich[TMR0], 2) << "Timer 0 counts every cycle without prescaler";
    s.ponfrec("1000");  // a new frequency is seen at the next refresh
    s.regen();
    EXPECT_EQ(p.periodowdt, 4500);
    s.ponfrec("3.3");
    s.regen();
    EXPECT_EQ(p.periodowdt, 15) << "14.85 rounds to 15";
    s.watchdog(false);
    EXPECT_TRUE(c.WDT.habilitado) << "locked since the first step";
    s.por();
    s.watchdog(false);
    EXPECT_EQ(texto().contawdt, "");
    EXPECT_FALSE(c.WDT.habilitado);
}

TEST_F(Temporizador, RelojExternoDel12C50x) {
    modelo("12C509");
    s.fextclick(true);
    EXPECT_TRUE(c.FREC.habilitado);
    EXPECT_FALSE(c.PBvisible[4]);
    EXPECT_FALSE(c.PBvisible[5]);
    EXPECT_EQ(c.FREC.texto, "4000");
    s.fextclick(false);
    EXPECT_FALSE(c.FREC.habilitado);
    EXPECT_TRUE(c.PBvisible[4]);
    EXPECT_TRUE(c.PBvisible[5]);
}

}  // namespace
}  // namespace picaro
