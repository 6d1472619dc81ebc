/*
 * Checks how the simulator starts up and what a change of chip model resets, keeps or refuses. The
 * tests act on the simulator `s`, then read the chip `p`, the controls `c`, the test window `v`
 * and the display strings that texto() returns. The fixture has already started the simulator when
 * a test body begins, so the first test makes no call before its checks. A model is normally
 * chosen through modelo(); one test writes its own row straight into `p.modelo` to try a mixture
 * the table lacks.
 */
#include <string>
#include <vector>

#include "tests/app/comun.h"

namespace picaro {
namespace {

using Arranque = ConSimulador;
using V = std::vector<std::string>;

TEST_F(Arranque, PrimerArranqueEsUn16C57VacioEnElVectorDeReset) {
    EXPECT_EQ(c.PIC.texto, "16C57");
    EXPECT_EQ(p.modelo.ultdir, 2047);
    // The range is the whole 2048 words of a 16C57. ASSERT stops at the first wrong address, which
    // the message gives, instead of reporting thousands of failures.
    for (int a = 0; a < 2048; ++a) {
        ASSERT_EQ(p.memprog[a], vacia) << a;
        ASSERT_EQ(p.marcasbreak[a], 0) << a;
    }
    // 0x7FF is 2047, the last address, where this chip begins after a reset; the list row, the
    // selection and the address box must agree on it.
    EXPECT_EQ(s.filamp(), 0x7FF);
    EXPECT_EQ(v.seleccionadasmp, std::vector<int>{0x7FF});
    EXPECT_EQ(c.direc.texto, "7FF");
    EXPECT_TRUE(c.borrarins.habilitado);
    EXPECT_TRUE(c.brk.habilitado);
    EXPECT_FALSE(c.Entrarins.habilitado);
    EXPECT_FALSE(s.modhex());
    EXPECT_FALSE(s.modasm());
    // Comparing the whole vector fixes the order as well as the calls: the window takes the
    // model's form before its list is rebuilt, and the map comes last.
    EXPECT_EQ(v.llamadas, (V{"adaptamodelo", "rehacelista", "pintamapa"}));
    EXPECT_GE(v.regens, 1);
}

TEST_F(Arranque, TextosDeUn16C57TrasElReset) {
    s.por();
    const Pantalla t = texto();
    // The rows are PC, W, OPTION, TRISA, TRISB and TRISC. OPTION has six bits here, so all ones
    // reads 3F, and the four bits of TRISA fill one digit, with a dash for the other.
    EXPECT_EQ(t.RE, (V{"7FF", " 00", " 3F", " -F", " FF", " FF"}));
    EXPECT_EQ(t.OPT, "--111111");
    EXPECT_EQ(t.STATUS, "00011000");
    EXPECT_EQ(t.TRISA, "----1111");
    EXPECT_EQ(t.TRISB, "11111111");
    EXPECT_EQ(t.TRISC, "11111111");
    EXPECT_EQ(t.BPA, "----0000");
    EXPECT_EQ(t.BPB, "00000000");
    EXPECT_EQ(t.BPC, "00000000");
    EXPECT_EQ(t.DIRFSR, "00");
    EXPECT_EQ(t.PAGFSR, "0");
    EXPECT_EQ(t.INDF, "00");
    // OPTION is all ones after reset, so PSA gives the prescaler to the watchdog: TMR0 divides by
    // 1 and the watchdog by 128.
    EXPECT_EQ(t.divtim, "1");
    EXPECT_EQ(t.SENTIM, "Ext. Des.");
    EXPECT_EQ(t.ciclos, "0");
    EXPECT_EQ(t.contawdt, "");
    EXPECT_EQ(t.PIL, (std::array<std::string, 2>{"000", "000"}));
    // MDP is indexed by file address. INDF has no value of its own and shows asterisks, PCL shows
    // the low byte of 7FF, STATUS shows 18 for /TO and /PD set, and port A has a single digit.
    EXPECT_EQ(t.MDP[0], "**");
    EXPECT_EQ(t.MDP[5], "-0");
    EXPECT_EQ(t.MDP[3], "18");
    EXPECT_EQ(t.MDP[2], "FF");
    EXPECT_EQ(t.bancoactivo, 0);
    EXPECT_FALSE(t.dormido);
    EXPECT_EQ(c.WATCHDOG.texto, "WDT / 128");
    EXPECT_EQ(c.FR.texto, "0");
    EXPECT_TRUE(c.FR.habilitado);
    EXPECT_TRUE(c.TOCKI.habilitado);
    EXPECT_FALSE(c.WDT.habilitado);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(t.PBhabilitado[i]) << "all pins are inputs";
        EXPECT_FALSE(t.PBmarcado[i]);
    }
}

// What one model should look like. `nombres` are the file registers and `nomre` the rows of the
// special register list; the l... strings hold one character per bit, with a dash where the bit
// does not exist.
struct CasoModelo {
    const char* nombre;
    V nombres, nomre;
    const char *lstatus, *loption, *lpB;
    bool filaPA, filaPC;
    int bancos;
    bool PAGFSR;
};

TEST_F(Arranque, AdaptacionDeCadaModelo) {
    const V n5x{"INDF", "TMR0", "PCL", "STATUS", "FSR", "PA", "PB"};
    const V n5xc{"INDF", "TMR0", "PCL", "STATUS", "FSR", "PA", "PB", "PC"};
    const V n50x{"INDF", "TMR0", "PCL", "STATUS", "FSR", "OSCCAL", "GPIO"};
    const V r5x{"PC", "W", "OPTION", "TRISA", "TRISB"};
    const V r5xc{"PC", "W", "OPTION", "TRISA", "TRISB", "TRISC"};
    const V r50x{"PC", "W", "OPTION", "TRIS"};
    const CasoModelo casos[] = {
        {"16C58", n5x, r5x, "210odZDC", "--CSA210", "PB", true, false, 4, true},
        {"16C57", n5xc, r5xc, "210odZDC", "--CSA210", "PB", true, true, 4, true},
        {"16C56", n5x, r5x, "210odZDC", "--CSA210", "PB", true, false, 1, false},
        {"16C55", n5xc, r5xc, "210odZDC", "--CSA210", "PB", true, true, 1, false},
        {"16C54", n5x, r5x, "210odZDC", "--CSA210", "PB", true, false, 1, false},
        {"12C509", n50x, r50x, "G-0odZDC", "WPCSA210", "GPIO", false, false, 2, true},
        {"12C508", n50x, r50x, "G-0odZDC", "WPCSA210", "GPIO", false, false, 1, false},
    };
    for (const CasoModelo& k : casos) {
        SCOPED_TRACE(k.nombre);
        modelo(k.nombre);
        const Adaptacion a = adaptacion(p);
        // In this table the 16C5x models are exactly those with a port A row, so the flag doubles
        // as the family. A new row that breaks this match needs a field of its own.
        const bool s5 = k.filaPA;
        EXPECT_EQ(a.nombres, k.nombres);
        EXPECT_EQ(a.nomre, k.nomre);
        EXPECT_EQ(a.lstatus, k.lstatus);
        EXPECT_EQ(a.loption, k.loption);
        EXPECT_EQ(a.lstatustip, s5 ? "PS2-PS1-PS0-/TO-/PD-Z-D-C" : "GPWUF-*-PS0-/TO-/PD-Z-D-C");
        EXPECT_EQ(a.loptiontip, s5 ? "*-*-TOCS-TOSE-PSA-PS2-PS1-PS0" : "/GPWU-/GPPU-TOCS-TOSE-PSA-PS2-PS1-PS0");
        EXPECT_EQ(a.lpB, k.lpB);
        EXPECT_EQ(a.filaPA, k.filaPA);
        EXPECT_EQ(a.filaPC, k.filaPC);
        EXPECT_EQ(a.PB67, s5);
        EXPECT_EQ(a.trisbarriba, !s5);
        EXPECT_EQ(a.bancos, k.bancos);
        EXPECT_EQ(a.PAGFSR, k.PAGFSR);
        EXPECT_EQ(a.filasnombres, static_cast<int>(k.nombres.size()));
        EXPECT_EQ(a.filasnomre, static_cast<int>(k.nomre.size()));
        // The same visibility reaches the pin boxes and the family controls.
        EXPECT_EQ(c.PAvisible[0], s5);
        EXPECT_EQ(c.PBvisible[7], s5);
        // Port C depends on the model and not the family: the 16C55 and 16C57 have it, the other
        // 16C5x do not.
        EXPECT_EQ(c.PCvisible[0], k.filaPC);
        EXPECT_EQ(c.fext.visible, !s5);
        EXPECT_EQ(c.CMCLR.visible, !s5);
        EXPECT_EQ(c.MCLR.habilitado, s5);
        EXPECT_EQ(c.FREC.habilitado, s5);
        EXPECT_EQ(texto().RE.size(), k.nomre.size());
        EXPECT_EQ(c.PIC.texto, k.nombre);
        EXPECT_EQ(c.direc.texto, hexa(p.modelo.ultdir, 3)) << "the reset vector's row";
    }
}

// A row that no table model has: port C and four banks, but OSCCAL at file
// 5, GPWUF and GPIO's OPTION bits. The window's form and the register editor
// follow the row, field by field.
TEST_F(Arranque, UnaFilaMezcladaDaSuPropiaForma) {
    // A copy, so the shared table stays intact for the other tests.
    Modelo m = modelos[modelo16C57];
    // With all eight OPTION bits present, the label gains W and P where a 16C57 has dashes.
    m.mascopt = 255;
    // 0x40 is bit 6, the second character from the left in the STATUS label, hence the dash in
    // "G-0odZDC".
    m.statusnulos = 0x40;
    m.congpwuf = true;
    m.masc5 = 252;
    m.ficheros = {"OSCCAL", "PB", "PC"};
    m.puertos[0] = sinpuertoa;
    ASSERT_TRUE(coherente(m));
    p.modelo = m;
    const Adaptacion a = adaptacion(p);
    EXPECT_EQ(a.nombres, (V{"INDF", "TMR0", "PCL", "STATUS", "FSR", "OSCCAL", "PB", "PC"}));
    EXPECT_EQ(a.nomre, (V{"PC", "W", "OPTION", "TRISB", "TRISC"}));
    EXPECT_EQ(a.lstatus, "G-0odZDC");
    EXPECT_EQ(a.loption, "WPCSA210");
    EXPECT_FALSE(a.filaPA);
    EXPECT_TRUE(a.filaPC);
    EXPECT_TRUE(a.PB67);
    EXPECT_EQ(a.bancos, 4);
    EXPECT_EQ(texto().RE.size(), a.nomre.size());
    // The rows of RE past OPTION are the TRIS of the ports the row has.
    p.regesp[RTRISB] = 0xA5;
    p.regesp[RTRISC] = 0x3C;
    // Rows 0 to 2 are PC, W and OPTION. Without port A, row 3 is TRISB, where a plain 16C57 has
    // TRISA; a fixed row-to-register mapping would show the wrong value.
    s.reclick(3);
    EXPECT_EQ(c.dirdat.texto, "TRISB");
    EXPECT_EQ(c.dat.texto, "A5");
    s.reclick(4);
    EXPECT_EQ(c.dirdat.texto, "TRISC");
    EXPECT_EQ(c.dat.texto, "3C");
}

TEST_F(Arranque, CambioDeModeloConservaMemoriaYRegistros) {
    p.memprog[0] = 0xC05;
    // Address 600 lies past the 16C54's last word, 511, so it shows that a smaller model does not
    // trim the memory.
    p.memprog[600] = 0xA00;
    p.marcasbreak[3] = 1;
    p.w() = 0x42;
    p.regfich[FSR] = 0x13;
    p.regfich[TMR0] = 0x77;
    p.regfich[10] = 0x5A;
    p.regbanco[0][2] = 0x66;
    p.valpd = 0;
    modelo("16C54");
    EXPECT_EQ(p.modelo.ultdir, 511);
    EXPECT_EQ(p.memprog[600], 0xA00) << "words beyond the model survive";
    EXPECT_EQ(p.memprog[0], 0xC05);
    EXPECT_EQ(p.marcasbreak[3], 1);
    EXPECT_EQ(p.w(), 0x42);
    EXPECT_EQ(p.regfich[FSR], 0x13);
    EXPECT_EQ(p.regfich[TMR0], 0x77);
    EXPECT_EQ(p.regfich[10], 0x5A);
    EXPECT_EQ(p.regbanco[0][2], 0x66);
    // PC is the exception among the registers: it moves to the new model's reset vector.
    EXPECT_EQ(p.pc(), 511);
    EXPECT_EQ(p.regfich[STATUS] & 0x18, 0x18) << "power-on style /PD = /TO = 1";
}

// After reset PC is 511, which holds a NOP. The first step must wrap to 0 and the second runs
// MOVLW 07, leaving PC at 1. Word 512 holds MOVLW 99, so a missing wrap would show as 99 in W.
TEST_F(Arranque, El16C54DaLaVueltaDe511ACero) {
    modelo("16C54");
    p.memprog[0] = 0xC07;  // MOVLW 07
    s.por();
    p.memprog[511] = 0x000;
    p.memprog[512] = 0xC99;
    pasos(2);
    EXPECT_EQ(p.w(), 7);
    EXPECT_EQ(p.pc(), 1);
}

TEST_F(Arranque, El12C508TieneSusValoresDeReset) {
    modelo("12C508");
    EXPECT_EQ(p.option(), 255);
    EXPECT_EQ(p.regfich[PUERTO5], 0x70);
    // 63 is six ones, one for each GPIO pin, all inputs.
    EXPECT_EQ(p.regesp[RTRISB], 63);
    const Pantalla t = texto();
    EXPECT_EQ(t.OPT, "11111111");
    EXPECT_EQ(t.MDP[5], "70");
    EXPECT_EQ(t.RE, (V{"1FF", " 00", " FF", " 3F"}));
    EXPECT_EQ(t.TRISB, "--111111");
    EXPECT_EQ(c.FREC.texto, "4000");
    EXPECT_FALSE(c.FREC.habilitado);
    EXPECT_FALSE(c.PBvisible[2]) << "GP2 is T0CKI while T0CS is 1";
}

TEST_F(Arranque, CambioDeFamiliaRestauraLosControles) {
    // A frequency other than 4000, so the next check proves that changing family replaces it.
    s.ponfrec("8000");
    modelo("12C509");
    EXPECT_EQ(c.FREC.texto, "4000");
    s.fextclick(true);
    s.cmclr(true);
    EXPECT_TRUE(c.FREC.habilitado);
    EXPECT_TRUE(c.MCLR.habilitado);
    // GP3 gives way to the reset input and GP4 to the external clock, which the two calls above
    // switched on.
    EXPECT_FALSE(c.PBvisible[3]);
    EXPECT_FALSE(c.PBvisible[4]);
    modelo("16C56");
    EXPECT_FALSE(c.fext.marcado);
    EXPECT_FALSE(c.CMCLR.marcado);
    EXPECT_FALSE(c.fext.visible);
    EXPECT_TRUE(c.FREC.habilitado);
    EXPECT_TRUE(c.MCLR.habilitado);
    // Pins 2, 3 and 4 were hidden on the 12C509 by T0CKI, the reset input and the external clock;
    // none of that may carry over to port B.
    for (int b : {2, 3, 4, 5}) EXPECT_TRUE(c.PBvisible[b]) << b;
}

TEST_F(Arranque, CambioDeModeloVaciaElEditorYVuelveASeleccionarLaFila) {
    s.reclick(1);
    ASSERT_EQ(c.dirdat.texto, "W");
    ASSERT_TRUE(c.dat.habilitado);
    s.ponedirec("7F");  // not an address: the buttons go off
    ASSERT_FALSE(c.brk.habilitado);
    // Forgets earlier selections, so the later comparison sees just those made by the model
    // change.
    v.seleccionadasmp.clear();
    modelo("16C58");  // same last address: the row is still 7FF
    EXPECT_EQ(c.dirdat.texto, "");
    EXPECT_EQ(c.dat.texto, "");
    EXPECT_FALSE(c.dat.habilitado);
    EXPECT_FALSE(c.entrardat.habilitado);
    EXPECT_EQ(v.seleccionadasmp, std::vector<int>{0x7FF}) << "the rebuilt list gets its row again";
    EXPECT_EQ(c.direc.texto, "7FF");
    EXPECT_TRUE(c.brk.habilitado);
}

TEST_F(Arranque, CambioDeModeloConservaLasModificacionesSinGuardar) {
    s.ponedirec("000");
    s.poneins("NOP");
    s.entrarins();
    // The test window holds the source text itself, so the simulator learns of the edit through
    // fuentecambia().
    v.textofuente = "NOP";
    s.fuentecambia();
    ASSERT_TRUE(s.modhex());
    ASSERT_TRUE(s.modasm());
    modelo("12C508");
    EXPECT_TRUE(s.modhex());
    EXPECT_TRUE(s.modasm());
    // The answer must be queued before fin() asks. Cancelling keeps the program open; had the
    // change lost the modified flags, there would be no question and it would end.
    v.respuestas = {Respuesta::cancelar};
    s.fin();
    EXPECT_FALSE(v.terminado) << "the save question still comes";
}

TEST_F(Arranque, ElModeloNoCambiaTrasElPrimerPaso) {
    s.eje1();
    EXPECT_FALSE(c.PIC.habilitado);
    // The chip has run a step, so this request must leave the 16C57 in place; por() then lifts the
    // lock and the same request succeeds.
    modelo("16C54");
    EXPECT_EQ(p.modelo.ultdir, 2047);
    s.por();
    modelo("16C54");
    EXPECT_EQ(p.modelo.ultdir, 511);
}

}  // namespace
}  // namespace picaro
