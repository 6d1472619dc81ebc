// Control flow, stack, cycles and the special instructions, through the step.
#include "core/ejecucion.h"
#include "core/instrucciones.h"
#include "tests/core/comun.h"

namespace picaro::prueba {
namespace {

// Checks how the emulated chip moves through a program: where PC goes, how many cycles are
// charged, and what the stack, watchdog count and sleep flags hold afterwards. Some tests load
// words and call paso, which fetches from PC, adds the first step's extra cycle and refreshes the
// registers. Others call ejecuta, which sets PC past the chosen address and runs one word without
// a refresh, so a test that needs normalised STATUS or OPTION must call ponmascaras itself. Cycles
// are compared as differences wherever start-up has already spent some.
constexpr int GOTO = 0xA00, CALL = 0x900, RETLW = 0x800, NOP = 0x000;

// A chip whose reset vector jumps to 0, stepped past that jump.
Pic arrancado(const char* modelo = "16C57") {
    Pic p = chip(modelo);
    p.memprog[p.modelo.ultdir] = GOTO;
    // This step also uses up the extra cycle charged after a reset, so tests that start from here
    // count just their own instructions.
    paso(p);
    return p;
}

// The NOP costs 1 cycle and the first step adds 1, giving 2. The empty cell met next leaves the
// total alone.
TEST(Paso, PrimerPasoTrasElResetPagaUnCicloMas) {
    Pic p = chip();
    carga(p, 0x7FF, {NOP});
    paso(p);
    EXPECT_EQ(p.contciclos, 2);
    EXPECT_EQ(p.pc(), 0);  // 2047 + 1 wraps to 0
    EXPECT_EQ(p.regfich[PCL], 0);
    paso(p);  // empty cell at 0
    EXPECT_EQ(p.contciclos, 2);
}

// With primerciclo cleared, the extra cycle after a reset stays out of the count. At ratio 1 even
// a single counted cycle would show in TMR0, so its 0 confirms that no time passed.
TEST(Paso, CeldaVaciaAvanzaPcSinContar) {
    Pic p = chip();
    p.primerciclo = false;
    p.option() = 0x08;  // internal clock, ratio 1
    p.pc() = 0x10;
    EXPECT_FALSE(paso(p));
    EXPECT_EQ(p.pc(), 0x11);
    EXPECT_EQ(p.regfich[PCL], 0x11);
    EXPECT_EQ(p.contciclos, 0);
    EXPECT_EQ(p.contwdt, 0);
    EXPECT_EQ(p.regfich[TMR0], 0);
}

TEST(Paso, ElPcDaLaVueltaPorUltdir) {
    for (const char* m : {"16C54", "16C56", "16C57"}) {
        SCOPED_TRACE(m);
        Pic p = chip(m);
        p.memprog[p.modelo.ultdir] = NOP;
        paso(p);
        EXPECT_EQ(p.pc(), 0);
    }
    // Words above the model's last address are never reached.
    Pic p = chip("16C54");
    // The 16C54 ends at 511. If PC ran on to 512 instead of wrapping, it would stop matching the
    // expected 0.
    p.memprog[512] = 0xC55;  // MOVLW 55
    p.memprog[511] = NOP;
    paso(p);
    EXPECT_EQ(p.pc(), 0);
}

// Unlike an empty cell, such a word makes the step return true and costs a cycle. Even the
// negative -2 is treated this way, so not every negative value means an empty cell.
TEST(Paso, PalabrasQueNoSonInstruccionUnCicloSinEfecto) {
    for (int palabra : {0x001, 0x008, 0x01F, 0x041, 0x05F, 0x1000, 0x7FFF, -2}) {
        SCOPED_TRACE(palabra);
        Pic p = arrancado();
        p.memprog[0] = static_cast<int16_t>(palabra);
        p.w() = 0x12;
        Pic antes = p;
        const int32_t ciclos = p.contciclos;
        EXPECT_TRUE(paso(p));
        EXPECT_EQ(p.contciclos - ciclos, 1);
        EXPECT_EQ(p.pc(), 1);
        EXPECT_EQ(p.regfich[STATUS], antes.regfich[STATUS]);
        EXPECT_EQ(p.w(), 0x12);
        // The whole array is compared with just its RPC cell moved to 1, which also catches a
        // stray write to the TRIS cells kept there.
        EXPECT_EQ(p.regesp, [&] {
            auto r = antes.regesp;
            r[RPC] = 1;
            return r;
        }());
    }
}

// f is the low five bits even where the operation takes no register. k is eight bits wide, nine
// for GOTO: 0xBFF gives 0x1FF while 0x9FF gives 0xFF. Values outside 0..0xFFF must not be reduced
// to twelve bits, or 0x1000 would decode as NOP.
TEST(Decodificacion, PalabrasFrontera) {
    struct {
        int palabra;
        Op op;
        int f, k;
    } casos[] = {
        {0x000, Op::NOP, 0, 0},      {0x001, Op::Ninguna, 1, 1},   {0x002, Op::OPTION, 2, 2},
        {0x005, Op::TRIS, 5, 5},     {0x006, Op::TRIS, 6, 6},      {0x007, Op::TRIS, 7, 7},
        {0x008, Op::Ninguna, 8, 8},  {0x040, Op::CLRW, 0, 0x40},   {0x041, Op::Ninguna, 1, 0x41},
        {0x9FF, Op::CALL, 31, 0xFF}, {0xBFF, Op::GOTO, 31, 0x1FF}, {0xFFF, Op::XORLW, 31, 0xFF},
        {-1, Op::Ninguna, 0, 0},     {0x1000, Op::Ninguna, 0, 0},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.palabra);
        const Decodificada& x = decodifica(k.palabra);
        EXPECT_EQ(x.op, k.op);
        EXPECT_EQ(x.f, k.f);
        EXPECT_EQ(x.k, k.k);
    }
}

// Execution keeps a table of its own, built from the same decode.
TEST(Decodificacion, LaTablaDeEjecucionCoincideConLaDecodificacion) {
    // The word itself is the index, so every 12-bit value needs its own entry and a routine,
    // including those that decode to Ninguna.
    for (int w = 0; w < 4096; ++w) {
        const Decodificada& a = decodifica(w);
        const Decodificada& b = nucleo::rutinas[w].x;
        ASSERT_EQ(a.op, b.op) << w;
        ASSERT_EQ(a.f, b.f) << w;
        ASSERT_EQ(a.d, b.d) << w;
        ASSERT_EQ(a.b, b.b) << w;
        ASSERT_EQ(a.k, b.k) << w;
        ASSERT_NE(nucleo::rutinas[w].ejecuta, nullptr) << w;
    }
}

// STATUS bits 5 and 6 become address bits 9 and 10, and the result is cut to the model's size. On
// the 16C56, 0x60 with GOTO 0x100 gives 0x700, and masking with 0x3FF leaves 0x300. CALL carries
// eight bits, so bit 8 of its target is 0.
TEST(Saltos, GotoYCallUsanLaPagina) {
    struct {
        const char* modelo;
        int status, palabra, destino;
    } casos[] = {
        {"16C57", 0x20, CALL | 0x85, 0x285},  {"16C57", 0x20, GOTO | 0x185, 0x385},
        {"16C57", 0x60, CALL | 0xFF, 0x6FF},  {"16C57", 0x60, GOTO | 0x1FF, 0x7FF},
        {"16C57", 0x80, GOTO | 0x010, 0x010},  // PA2 takes no part
        {"16C56", 0x60, GOTO | 0x100, 0x300}, {"16C56", 0x40, CALL | 0x10, 0x010},
        {"16C54", 0x60, GOTO | 0x1FF, 0x1FF}, {"12C509", 0x20, CALL | 0x01, 0x201},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.modelo) + " " + std::to_string(k.palabra));
        Pic p = chip(k.modelo);
        p.regfich[STATUS] = static_cast<int16_t>(k.status);
        const int32_t ciclos = p.contciclos;
        ejecuta(p, k.palabra, 0x40);
        EXPECT_EQ(p.pc(), k.destino);
        EXPECT_EQ(p.regfich[PCL], k.destino & 0xFF);
        EXPECT_EQ(p.contciclos - ciclos, 2);
    }
}

TEST(Saltos, CadaDestinoDeGotoYCall) {
    Pic p = chip("16C57");
    for (int pagina = 0; pagina < 4; ++pagina) {
        p.regfich[STATUS] = static_cast<int16_t>(0x18 | (pagina << 5));
        for (int k = 0; k < 512; ++k) {
            // Jumping from 0x7FE, in the last page, shows that the page comes from STATUS and not
            // from the current PC.
            ejecuta(p, GOTO | k, 0x7FE);
            ASSERT_EQ(p.pc(), pagina * 512 + k) << k;
            ASSERT_EQ(p.regfich[PCL], k & 0xFF) << k;
            if (k < 256) {
                ejecuta(p, CALL | k, 0x123);
                ASSERT_EQ(p.pc(), pagina * 512 + k) << k;
                ASSERT_EQ(p.pila[0], 0x124);
            }
        }
    }
}

// The stack has two cells, with the newest address in cell 0. After A, B and C it holds 0x021 and
// 0x011, and A's 0x001 has been pushed out. A return copies cell 1 into cell 0 and keeps cell 1,
// so the third RETLW goes to 0x011 again.
TEST(Pila, TresCallsPierdenLaMasAntiguaYLosRetornosDeMasRepitenLaCelda1) {
    Pic p = arrancado();
    carga(p, 0x000, {CALL | 0x10});  // A
    carga(p, 0x010, {CALL | 0x20});  // B
    carga(p, 0x020, {CALL | 0x30});  // C
    carga(p, 0x030, {RETLW | 1});
    carga(p, 0x021, {RETLW | 2});
    carga(p, 0x011, {RETLW | 3});
    pasos(p, 3);
    EXPECT_EQ(p.pc(), 0x30);
    EXPECT_EQ(p.pila[0], 0x021);
    EXPECT_EQ(p.pila[1], 0x011);
    paso(p);
    EXPECT_EQ(p.pc(), 0x021);
    EXPECT_EQ(p.w(), 1);
    paso(p);
    EXPECT_EQ(p.pc(), 0x011);
    EXPECT_EQ(p.w(), 2);
    paso(p);
    EXPECT_EQ(p.pc(), 0x011) << "A's return address was lost";
    EXPECT_EQ(p.w(), 3);
}

TEST(Pila, RetlwSinCallVaACeroTrasElReset) {
    Pic p = chip();
    p.memprog[p.modelo.ultdir] = RETLW | 0x42;
    paso(p);
    EXPECT_EQ(p.pc(), 0);
    EXPECT_EQ(p.w(), 0x42);
    EXPECT_EQ(p.contciclos, 3);  // two cycles and the first step's extra one
}

// The return address is taken whole: the page bits do not matter.
TEST(Pila, RetlwIgnoraLosBitsDePagina) {
    Pic p = chip();
    // 0x6A5 lies in page 3 while STATUS selects page 0, so applying the page bits would give a
    // different address.
    p.pila = {0x6A5, 0x123};
    p.regfich[STATUS] = 0x18;
    ejecuta(p, RETLW | 7);
    EXPECT_EQ(p.pc(), 0x6A5);
    EXPECT_EQ(p.regfich[PCL], 0xA5);
    EXPECT_EQ(p.pila[0], 0x123);
    EXPECT_EQ(p.pila[1], 0x123);
}

// The skip depends on the result being 0 and costs one more cycle. Decrementing 0 wraps to 0xFF
// and does not skip, whereas incrementing 0xFF wraps to 0 and does.
TEST(Omisiones, DecfszEIncfsz) {
    struct {
        const char* nombre;
        int palabra, v, r, pc, ciclos;
    } casos[] = {
        {"DECFSZ 1", 0x2E8, 1, 0, 0x102, 2}, {"DECFSZ 0", 0x2E8, 0, 0xFF, 0x101, 1},
        {"DECFSZ 5", 0x2E8, 5, 4, 0x101, 1}, {"INCFSZ FF", 0x3E8, 0xFF, 0, 0x102, 2},
        {"INCFSZ 0", 0x3E8, 0, 1, 0x101, 1},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        Pic p = chip();
        p.regfich[8] = static_cast<int16_t>(k.v);
        p.regfich[STATUS] = 0x18;
        const int32_t ciclos = p.contciclos;
        ejecuta(p, k.palabra, 0x100);
        EXPECT_EQ(p.regfich[8], k.r);
        EXPECT_EQ(p.pc(), k.pc);
        EXPECT_EQ(p.contciclos - ciclos, k.ciclos);
        EXPECT_EQ(p.regfich[STATUS], 0x18) << "no flags";
    }
    Pic p = chip();
    p.regfich[8] = 1;
    // The result goes to W and the register keeps its 1, yet the skip still happens: the result is
    // tested, not the stored cell.
    ejecuta(p, 0x2C8, 0x100);  // DECFSZ 08,W
    EXPECT_EQ(p.w(), 0);
    EXPECT_EQ(p.regfich[8], 1);
    EXPECT_EQ(p.pc(), 0x102);
}

// A skip adds 2 to the address before the wrap: 510 + 2 = 512 becomes 0, and 511 + 2 = 513 becomes
// 1.
TEST(Omisiones, AlFinalDeLaMemoriaSigueEnCero) {
    Pic p = arrancado("16C54");
    p.regfich[STATUS] = 0x18;
    carga(p, 510, {0x643});  // BTFSC STATUS,Z (Z = 0: skip)
    p.pc() = 510;
    paso(p);
    EXPECT_EQ(p.pc(), 0);
    EXPECT_EQ(p.regfich[PCL], 0);

    p.pc() = 511;
    p.memprog[511] = 0x743;  // BTFSS STATUS,Z: no skip
    paso(p);
    EXPECT_EQ(p.pc(), 0);
    // 0x1C sets Z, so the same BTFSS that did not skip a moment ago now does.
    p.regfich[STATUS] = 0x1C;
    p.pc() = 511;
    paso(p);  // skip from 511 continues at 1
    EXPECT_EQ(p.pc(), 1);
}

// ejecuta leaves PCL at 1, the low byte of the next address, so the decrement gives 0. The skip
// must move PC before the store into PCL replaces it with page 1 plus 0, or PC would end past
// 0x200. The cost is 1 for the instruction, 1 for the skip and 1 for the jump.
TEST(Omisiones, DecfszSobrePclOmiteYLuegoSalta) {
    Pic p = chip();
    p.regfich[STATUS] = 0x38;  // page 1
    const int32_t ciclos = p.contciclos;
    ejecuta(p, 0x2E2, 0x000);  // DECFSZ PCL,F with PCL = 1: the skip, then PCL = 0
    EXPECT_EQ(p.pc(), 0x200);
    EXPECT_EQ(p.contciclos - ciclos, 3);
}

TEST(Especiales, SleepYClrwdt) {
    Pic p = arrancado();
    p.contwdt = 500;
    carga(p, 0, {0x003, NOP});  // SLEEP
    const int32_t ciclos = p.contciclos;
    paso(p);
    EXPECT_TRUE(p.dormido);
    EXPECT_EQ(p.valpd, 0);
    EXPECT_EQ(p.valto, 1);
    EXPECT_EQ(p.regfich[STATUS] & 0x18, 0x10);
    EXPECT_EQ(p.contwdt, 0);
    EXPECT_EQ(p.pc(), 1);
    // Asleep, the step changes nothing at all.
    const Pic dormido = p;
    // The watchdog is off in these steps, so it cannot end the sleep. The total stays at the one
    // cycle SLEEP itself took.
    pasos(p, 5);
    EXPECT_EQ(p.contciclos, ciclos + 1);
    EXPECT_EQ(p.pc(), dormido.pc());
    EXPECT_EQ(p.contwdt, dormido.contwdt);

    Pic q = chip();
    // Both flags and the count start at values CLRWDT has to change, since the ones left by
    // power-on could hide a missing write.
    q.valpd = 0;
    q.valto = 0;
    q.contwdt = 77;
    ejecuta(q, 0x004);  // CLRWDT
    EXPECT_EQ(q.contwdt, 0);
    EXPECT_EQ(q.valpd, 1);
    EXPECT_EQ(q.valto, 1);
    // ejecuta does not refresh, so valpd and valto reach STATUS bits 3 and 4 only through this
    // call.
    q.ponmascaras();
    EXPECT_EQ(q.regfich[STATUS] & 0x18, 0x18);
}

// OPTION takes W whole, and ponmascaras later drops the top two bits: 0xC7 becomes 0x07.
TEST(Especiales, OptionYTris) {
    Pic p = chip("16C54");  // no port C, yet TRIS 7 writes the cell
    p.w() = 0xC7;
    ejecuta(p, 0x002);
    EXPECT_EQ(p.option(), 0xC7);
    p.ponmascaras();
    EXPECT_EQ(p.option(), 0x07);
    p.w() = 0x01;
    ejecuta(p, 0x005);
    ejecuta(p, 0x006);
    ejecuta(p, 0x007);
    EXPECT_EQ(p.regesp[RTRISA], 0x01);
    EXPECT_EQ(p.regesp[RTRISB], 0x01);
    EXPECT_EQ(p.regesp[RTRISC], 0x01);
}

// The count is 64-bit and never wraps: past 1,000,000,000 and past 2^32.
TEST(Ciclos, ElContadorNoDaLaVuelta) {
    // Each row starts close enough to a limit for its own cost to reach or cross it. DECFSZ on PCL
    // costs 3, because PCL is 1 when run from address 0, so 2,147,483,646 becomes 2,147,483,649.
    struct {
        const char* nombre;
        int palabra;
        int64_t antes, despues;
    } casos[] = {
        {"NOP al mil millones", NOP, 999'999'999, 1'000'000'000},
        {"GOTO cruza", GOTO | 0x10, 999'999'999, 1'000'000'001},
        {"MOVWF PCL cruza", 0x022, 999'999'999, 1'000'000'001},
        {"DECFSZ PCL cruza 2^31", 0x2E2, 2'147'483'646, 2'147'483'649},
        {"SLEEP pasado 2^32", 0x003, 4'294'967'295, 4'294'967'296},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        Pic p = chip();
        p.regfich[STATUS] = 0x18;
        p.contciclos = k.antes;
        ejecuta(p, k.palabra, 0);
        EXPECT_EQ(p.contciclos, k.despues);
    }
    // The first step's extra cycle too.
    Pic p = chip();
    // GOTO costs 2 and the first step adds 1, so the total passes 2^31 here as well.
    p.memprog[p.modelo.ultdir] = GOTO;
    p.contciclos = 2'147'483'646;
    paso(p);
    EXPECT_EQ(p.contciclos, 2'147'483'649);
}

// A small program run to the end: cycles, timer and flags as counted by hand.
TEST(Programa, BucleDeRetardo) {
    Pic p = arrancado();
    p.option() = 0x08;  // internal clock, ratio 1
    carga(p, 0,
          {
              0xC05,  // 000 MOVLW 5
              0x028,  // 001 MOVWF 08
              0x2E8,  // 002 DECFSZ 08,F
              0xA02,  // 003 GOTO 002
              0x003,  // 004 SLEEP
          });
    const int32_t inicio = p.contciclos;
    p.regfich[TMR0] = 0;
    // The program needs 12 steps. The limit of 100 makes a loop that never reaches SLEEP fail the
    // checks below instead of hanging the test.
    for (int i = 0; i < 100 && !p.dormido; ++i) paso(p);
    // 1 + 1 + 4 x (1 + 2) + 2 + 1
    EXPECT_EQ(p.contciclos - inicio, 17);
    // At ratio 1 the timer follows the cycles one for one, counting the extra ones of the jumps
    // and of the final skip, and that of SLEEP too.
    EXPECT_EQ(p.regfich[TMR0], 17);
    EXPECT_EQ(p.pc(), 5);
    EXPECT_EQ(p.regfich[8], 0);
}

}  // namespace
}  // namespace picaro::prueba
