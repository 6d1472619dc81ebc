/*
 * Runs small PIC programs in the simulator, by single steps with eje1() and by continuous runs
 * with ejecutar(), and checks the chip, the controls and what the window recorded. A run does not
 * return until it stops, so a test looks into it through the alprocesar callback, which is reached
 * after each executed instruction. Calling ejecutar() again from that callback is how a test
 * presses the stop button. Programs are loaded first and the program counter is placed afterwards,
 * with desde() or por(). Cycle counts include the extra cycle that the first step after a reset
 * adds.
 */
#include <string>
#include <utility>
#include <vector>

#include "tests/app/comun.h"

namespace picaro {
namespace {

using Ejecucion = ConSimulador;
using Marcas = std::vector<std::pair<int, bool>>;

// A NOP takes one cycle, so the first one leaves both counters at 1 + 1 = 2 and the second adds
// just its own, giving 3.
TEST_F(Ejecucion, ElPrimerPasoTrasUnResetCuentaUnCicloMas) {
    programa({"NOP", "NOP"});
    desde(0);
    s.eje1();
    EXPECT_EQ(p.contciclos, 2);
    EXPECT_EQ(p.contwdt, 2);
    s.eje1();
    EXPECT_EQ(p.contciclos, 3);
    EXPECT_EQ(texto().ciclos, "3");
}

TEST_F(Ejecucion, PasoSobreCeldaVaciaAvanzaSinCiclo) {
    programa({"NOP"});
    desde(0);
    s.eje1();
    // Drops what the first step recorded, so the marks and the single redraw below belong to the
    // step over the empty cell alone.
    v.marcas.clear();
    v.regens = 0;
    s.eje1();  // address 1 is empty
    EXPECT_EQ(p.pc(), 2);
    // Still the 2 cycles of the first NOP: the empty cell moved PC from 1 to 2 without costing
    // any.
    EXPECT_EQ(p.contciclos, 2);
    EXPECT_EQ(p.dirmarca, 2);
    EXPECT_EQ(s.filamp(), 2);
    EXPECT_EQ(c.direc.texto, "002");
    EXPECT_EQ(v.marcas, (Marcas{{1, true}, {2, false}}));
    EXPECT_EQ(v.regens, 1);
}

TEST_F(Ejecucion, ElPasoMueveLaMarcaYLaFilaAlNuevoPC) {
    programa({"GOTO 5"});
    desde(0);
    s.eje1();
    EXPECT_EQ(p.pc(), 5);
    EXPECT_EQ(s.filamp(), 5);
    EXPECT_EQ(v.seleccionadasmp.back(), 5);
    EXPECT_EQ(c.direc.texto, "005");
    EXPECT_EQ(v.marcas, (Marcas{{0, true}, {5, false}})) << "the mark of dirmarca, then the new one";
}

TEST_F(Ejecucion, ElPasoVaciaLaInstruccionYElCodigo) {
    s.poneins("MOVLW 5");
    ASSERT_EQ(c.codop.texto, "C05");
    ASSERT_TRUE(c.Entrarins.habilitado);
    s.eje1();
    EXPECT_EQ(c.INS.texto, "");
    EXPECT_EQ(c.codop.texto, "");
    EXPECT_FALSE(c.Entrarins.habilitado);
}

TEST_F(Ejecucion, ElPrimerPasoBloqueaLaConfiguracionYCorrigeFREC) {
    // Left is the text typed, right the text after the first step. The limits 32 and 20000 apply
    // to the rounded value: 31.4 rounds to 31 and is replaced by 4000, while 31.6 rounds to 32 and
    // keeps its text as typed.
    const std::pair<const char*, const char*> casos[] = {
        {"10", "4000"},    {"30000", "4000"}, {"32", "32"},           {"20000", "20000"},
        {"31.4", "4000"},  {"31.6", "31.6"},  {"20000.5", "20000.5"},  // halves to even
        {"20001", "4000"}, {"", "4000"},      {"abc", "4000"},        {"8000x", "8000x"},
    };
    for (const auto& [escrito, queda] : casos) {
        SCOPED_TRACE(escrito);
        // The power-on reset makes the next step a first step again; without it the boxes would
        // stay locked and FREC would not be corrected for this case.
        s.por();
        s.ponfrec(escrito);
        s.eje1();
        EXPECT_EQ(c.FREC.texto, queda);
        for (const Control* k : {&c.FREC, &c.WATCHDOG, &c.CMCLR, &c.fext, &c.PIC}) EXPECT_FALSE(k->habilitado);
        // 5 is below the lower limit, so its survival shows that the correction belongs to the
        // first step only.
        s.ponfrec("5");  // later steps leave it alone
        s.eje1();
        EXPECT_EQ(c.FREC.texto, "5");
    }
    s.por();
    for (const Control* k : {&c.FREC, &c.WATCHDOG, &c.CMCLR, &c.fext, &c.PIC}) EXPECT_TRUE(k->habilitado);
}

// FREC holding no frequency when the watchdog is ticked gave it a period of
// 0 cycles: the first step overflowed before its correction to 4000 counted.
TEST_F(Ejecucion, ElPrimerPasoConFRECIncorrectaYWatchdogNoDesborda) {
    programa({"NOP"}, 0x7FF);  // the reset vector of the 16C57
    for (const char* escrito : {"", "abc", "10"}) {
        SCOPED_TRACE(escrito);
        s.por();
        s.ponfrec(escrito);
        s.watchdog(true);
        v.mensajes.clear();
        s.eje1();
        EXPECT_TRUE(v.mensajes.empty());
        // The NOP sits at 7FF, the last address, so PC wraps round to 0.
        EXPECT_EQ(p.pc(), 0);
        // The corrected 4000 gives 4000 x 4.5 = 18000 cycles, and the 1:128 prescaler in force
        // after power-on stretches them to 2304000.
        EXPECT_EQ(p.periodowdt, 4000 * 128 * 9 / 2);
        s.watchdog(false);
    }
}

TEST_F(Ejecucion, DormidoElPasoNoHaceNada) {
    programa({"SLEEP", "MOVLW 1"});
    desde(0);
    s.eje1();
    ASSERT_TRUE(p.dormido);
    EXPECT_TRUE(texto().dormido);
    EXPECT_TRUE(c.estsleep.marcado);
    // A copy of the whole chip while asleep, against which the two further steps are compared.
    Pic antes = p;
    v.marcas.clear();
    s.eje1();
    s.eje1();
    EXPECT_EQ(p.pc(), antes.pc());
    EXPECT_EQ(p.contciclos, antes.contciclos);
    EXPECT_EQ(p.w(), antes.w());
    EXPECT_EQ(p.regfich, antes.regfich);
    EXPECT_TRUE(v.marcas.empty());
}

TEST_F(Ejecucion, UnaEjecucionArrancadaSobreUnBreakParaSinEjecutarlo) {
    programa({"NOP", "GOTO 1"});
    desde(0);
    p.marcasbreak[0] = 1;
    s.ejecutar();
    EXPECT_EQ(p.contciclos, 0);
    EXPECT_EQ(p.pc(), 0);
    EXPECT_TRUE(p.trasbreak);
    EXPECT_FALSE(p.ejecutando);
    EXPECT_EQ(c.ejecutar.texto, "Ejecu&tar");
    EXPECT_TRUE(c.eje1.habilitado);
    // The break is looked at before the instruction executes, so the run ended without reaching
    // the callback.
    EXPECT_EQ(v.eventos, 0);
    // The second run executes the marked instruction and goes on.
    int vistos = 0;
    v.alprocesar = [&] {
        EXPECT_EQ(c.ejecutar.texto, "&Parar");
        EXPECT_FALSE(c.eje1.habilitado);
        // Five callbacks mean five instructions, the NOP at 0 and four GOTOs at 1, which is where
        // the 10 cycles below come from.
        if (++vistos == 5) s.ejecutar();  // the stop click
    };
    s.ejecutar();
    EXPECT_EQ(vistos, 5);
    EXPECT_FALSE(p.ejecutando);
    EXPECT_EQ(p.pc(), 1);
    EXPECT_EQ(p.contciclos, 2 + 2 * 4) << "NOP with the first cycle, then four GOTOs";
    EXPECT_EQ(c.ejecutar.texto, "Ejecu&tar");
    EXPECT_TRUE(c.eje1.habilitado);
    EXPECT_FALSE(p.trasbreak);
    EXPECT_EQ(c.INS.texto, "GOTO 001") << "the stop reads the selected address into the editor";
    EXPECT_EQ(c.codop.texto, "A01");
}

TEST_F(Ejecucion, UnPasoSobreUnBreakYLuegoEjecutarParaEnseguida) {
    programa({"NOP", "NOP", "GOTO 0"});
    desde(0);
    p.marcasbreak[1] = 1;
    v.alprocesar = [&] { ADD_FAILURE() << "no step should run"; };
    // Arriving at a break by a single step does not count as having stopped on it, so the run that
    // follows stops at once and only then sets trasbreak.
    s.eje1();
    ASSERT_EQ(p.pc(), 1);
    s.ejecutar();
    EXPECT_EQ(p.pc(), 1);
    EXPECT_TRUE(p.trasbreak);
    // Running again from the break passes it and stops there next time round.
    v.alprocesar = nullptr;
    s.ejecutar();
    EXPECT_EQ(p.pc(), 1);
    EXPECT_EQ(p.contciclos, 2 + 1 + 2 + 1) << "one round: 1, 2, 0, then stop before 1";
    EXPECT_EQ(v.eventos, 3);
}

TEST_F(Ejecucion, ElDesbordamientoDelWatchdogEnUnaEjecucionSigueDesdeElVectorDeReset) {
    // OPTION 08: internal clock, prescaler to the watchdog at 1:1, so the period
    // is FREC x 4.5 = 18000 cycles.
    programa({"MOVLW 08", "OPTION", "GOTO 2"});
    // Both a power-on and a watchdog reset start at 7FF; this GOTO leads back to the program at 0.
    programa({"GOTO 0"}, 0x7FF);
    s.por();
    s.watchdog(true);
    int32_t antes = 0;
    bool visto = false, volvio = false;
    v.alprocesar = [&] {
        if (!visto && !v.mensajes.empty()) {
            visto = true;
            // antes is still the count from before the overflowing step. The loop is a GOTO of two
            // cycles, so that count must be 17998 or 17999 for the step to reach 18000.
            EXPECT_LT(antes, 18000);
            EXPECT_GE(antes + 2, 18000);
            EXPECT_EQ(p.pc(), 0x7FF);
            EXPECT_EQ(p.valto, 0);
            EXPECT_EQ(p.regfich[STATUS] & 0x18, 0x08) << "/TO = 0, /PD = 1";
        } else if (visto && p.pc() == 2) {
            // PC is 2 again once MOVLW and OPTION have been repeated after the reset, so the run
            // did survive the message; it is stopped here because the loop has no end of its own.
            volvio = true;
            s.ejecutar();
        }
        antes = p.contciclos;
    };
    s.ejecutar();
    ASSERT_TRUE(visto);
    EXPECT_TRUE(volvio) << "the run went on after the message";
    ASSERT_EQ(v.mensajes.size(), 1u);
    EXPECT_EQ(v.mensajes[0].texto, "Se ha desbordado el Watchdog.\rSe producirá un Reset.");
    EXPECT_EQ(v.mensajes[0].botones, Botones::aceptar);
    EXPECT_TRUE(v.mensajes[0].derecha);
}

TEST_F(Ejecucion, ElWatchdogApagadoNoDesborda) {
    programa({"MOVLW 08", "OPTION", "GOTO 2"});
    desde(0);
    // Nearly all of these steps are GOTOs of two cycles, about 40000 cycles in all, over twice the
    // 18000 of the period.
    pasos(20000);
    EXPECT_TRUE(v.mensajes.empty());
    EXPECT_EQ(p.pc(), 2);
}

TEST_F(Ejecucion, SleepNoParaLaEjecucion) {
    programa({"SLEEP"});
    desde(0);
    int vistos = 0;
    v.alprocesar = [&] {
        // The sleeping chip does not end the run, so the callback has to; PC and the cycles stay
        // as SLEEP left them.
        if (++vistos == 100) s.ejecutar();
    };
    s.ejecutar();
    EXPECT_EQ(vistos, 100);
    EXPECT_TRUE(p.dormido);
    EXPECT_EQ(p.pc(), 1);
    EXPECT_EQ(p.contciclos, 2);
}

TEST_F(Ejecucion, UnResetDuranteLaEjecucionSeAtiendeYLaEjecucionSigue) {
    programa({"MOVLW 1", "GOTO 0"});
    programa({"GOTO 0"}, 5);
    programa({"GOTO 5"}, 0x7FF);
    desde(0);
    int vistos = 0;
    std::vector<int> pcs;
    v.alprocesar = [&] {
        pcs.push_back(p.pc());
        ++vistos;
        // The reset is asked for with PC at 1. The next callback sees 5, not 7FF, because the GOTO
        // 5 at the reset vector has executed by then.
        if (vistos == 3) s.mclr();
        if (vistos == 6) s.ejecutar();
    };
    s.ejecutar();
    EXPECT_EQ(pcs, (std::vector<int>{1, 0, 1, 5, 0, 1}));
}

TEST_F(Ejecucion, CerrarLaVentanaTerminaLaEjecucion) {
    programa({"GOTO 0"});
    desde(0);
    // Clears the flag directly instead of going through ejecutar(), and the run must end after
    // this same event.
    v.alprocesar = [&] { p.ejecutando = false; };  // what closing the window does first
    s.ejecutar();
    EXPECT_EQ(v.eventos, 1);
}

TEST_F(Ejecucion, BreakConmutaLaMarcaYRehaceSuFila) {
    s.ponedirec("012");
    v.filas.clear();
    v.mapas = 0;
    v.seleccionadasmp.clear();
    s.breakclick();
    EXPECT_EQ(p.marcasbreak[0x12], 1);
    EXPECT_EQ(v.filas, std::vector<int>{0x12});
    EXPECT_EQ(v.seleccionadasmp, std::vector<int>{0x12}) << "the fresh row is selected again";
    EXPECT_EQ(v.mapas, 1);
    s.breakclick();
    EXPECT_EQ(p.marcasbreak[0x12], 0);
    // From here the window reports two selected rows, so the third click must neither toggle the
    // mark nor redo a row: filas keeps the two entries of the earlier clicks.
    v.seleccionadas = 2;
    s.breakclick();
    EXPECT_EQ(p.marcasbreak[0x12], 0) << "two rows selected: only a beep";
    EXPECT_EQ(v.pitidos, 1);
    EXPECT_EQ(v.filas.size(), 2u);
}

TEST_F(Ejecucion, BorrarCiclosNoTocaElWatchdog) {
    programa({"NOP", "NOP"});
    desde(0);
    pasos(2);
    s.cicloscero();
    EXPECT_EQ(p.contciclos, 0);
    // The two NOPs count 2 + 1 = 3, and clearing the visible counter leaves the watchdog's own
    // count there.
    EXPECT_EQ(p.contwdt, 3);
    EXPECT_EQ(texto().ciclos, "0");
}

}  // namespace
}  // namespace picaro
