/*
 * Checks how a register value is edited by hand: a click on a row chooses the register, the typed
 * text is checked against its limit, and entering it stores it in the chip. The tests call the
 * handlers of Simulador directly: mdpclick, mdclick or reclick to choose, ponedat for the text,
 * and entrardatclick or datintro to store. A register must be chosen before the text is given,
 * because name, width and limit depend on the register and the model. Within a test the choice,
 * the model and the memory carry over from one step to the next.
 */
#include <functional>
#include <string>

#include "tests/app/comun.h"

namespace picaro {
namespace {

using Datos = ConSimulador;

TEST_F(Datos, NombresDeLosRegistrosDeFichero) {
    // The register number is the index, so the empty entry fills place 0, which the loop skips.
    // From 8 on the name is the address in hex: index 10 holds 0A.
    const char* n5x[] = {"",   "TMR0", "PCL", "STATUS", "FSR", "PA", "PB", "PC",
                         "08", "09",   "0A",  "0B",     "0C",  "0D", "0E", "0F"};
    for (int r = 1; r < 16; ++r) {
        s.mdpclick(r);
        EXPECT_EQ(c.dirdat.texto, n5x[r]) << r;
        EXPECT_EQ(c.codigo, r);
        EXPECT_TRUE(c.dat.habilitado);
        // The button is enabled before anything is typed, since the value shown on choosing is
        // itself valid.
        EXPECT_TRUE(c.entrardat.habilitado);
        EXPECT_EQ(v.enfoco, "dat");
    }
    modelo("12C508");
    // Row 5 was PA on the starting model; the name depends on the model chosen, not on the row
    // alone.
    s.mdpclick(5);
    EXPECT_EQ(c.dirdat.texto, "OSCCAL");
    EXPECT_EQ(c.dat.texto, "70");
    s.mdpclick(6);
    EXPECT_EQ(c.dirdat.texto, "GPIO");
    s.mdpclick(7);
    EXPECT_EQ(c.dirdat.texto, "PC") << "named so on every model";
    // A refused click does not clear the choice: the name and code of row 7 stay.
    s.mdpclick(0);  // INDF cannot be edited
    EXPECT_EQ(c.dirdat.texto, "PC");
    EXPECT_EQ(c.codigo, 7);
}

TEST_F(Datos, LimitesPorModeloYRegistro) {
    using Clic = std::function<void(Simulador&)>;
    const Clic pa = [](Simulador& x) { x.mdpclick(5); };
    const Clic fsr = [](Simulador& x) { x.mdpclick(4); };
    const Clic pc = [](Simulador& x) { x.reclick(0); };
    const Clic w = [](Simulador& x) { x.reclick(1); };
    const Clic opt = [](Simulador& x) { x.reclick(2); };
    const Clic tris3 = [](Simulador& x) { x.reclick(3); };
    const Clic trisb = [](Simulador& x) { x.reclick(4); };
    // The arguments are bank and row, so row 4 of bank 0 is the cell named 14.0.
    const Clic ram = [](Simulador& x) { x.mdclick(0, 4); };
    // The PC limit is the model's last address, 1FF or 7FF. OSCCAL is limited by bits as well: 70
    // and FC pass, 71 and FD have bit 0 set and fail. The long texts guard against a value cut or
    // turned negative on conversion: FFFF is -1 in a signed 16-bit word, and 100001FF cut to 16
    // bits would be a valid 1FF.
    struct Caso {
        const char* modelo;
        const char* registro;
        Clic clic;
        const char* texto;
        bool vale;
    } casos[] = {
        {"16C57", "PA", pa, "F", true},
        {"16C57", "PA", pa, "10", false},
        {"12C508", "OSCCAL", pa, "70", true},
        {"12C508", "OSCCAL", pa, "FC", true},
        {"12C508", "OSCCAL", pa, "71", false},
        {"12C508", "OSCCAL", pa, "FD", false},
        {"16C54", "PC", pc, "1FF", true},
        {"16C54", "PC", pc, "200", false},
        {"16C57", "PC", pc, "7FF", true},
        {"16C57", "PC", pc, "800", false},
        {"16C54", "TRISA", tris3, "F", true},
        {"16C54", "TRISA", tris3, "10", false},
        {"12C508", "TRIS", tris3, "3F", true},
        {"12C508", "TRIS", tris3, "40", false},
        {"16C57", "TRISB", trisb, "FF", true},
        {"16C57", "TRISB", trisb, "100", false},
        {"16C54", "FSR", fsr, "1F", true},
        {"16C54", "FSR", fsr, "20", false},
        {"12C509", "FSR", fsr, "3F", true},
        {"12C509", "FSR", fsr, "40", false},
        {"16C57", "FSR", fsr, "7F", true},
        {"16C57", "FSR", fsr, "80", false},
        {"16C57", "OPTION", opt, "3F", true},
        {"16C57", "OPTION", opt, "40", false},
        {"12C508", "OPTION", opt, "FF", true},
        {"12C508", "OPTION", opt, "100", false},
        // Registers without a limit of their own still hold only a byte.
        {"16C57", "W", w, "FF", true},
        {"16C57", "W", w, "100", false},
        {"16C57", "14.0", ram, "0a", true},
        {"16C57", "14.0", ram, "FFFF", false},
        {"16C57", "14.0", ram, "8000", false},
        {"16C57", "14.0", ram, "12345", false},
        {"16C54", "PC", pc, "FFFF", false},
        {"16C54", "PC", pc, "00000001FF", true},  // leading zeros are no overflow
        {"16C57", "W", w, "G", false},
        {"16C57", "W", w, "", false},
        {"16C57", "W", w, " 1", false},
        {"16C54", "PC", pc, "100001FF", false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.modelo) + " " + k.registro + " " + k.texto);
        // The model goes first, because the click takes the register's name and limit from it.
        modelo(k.modelo);
        k.clic(s);
        // Two characters are enough, as the label of a bank cell says more than the table does,
        // for example "13.1 (33)".
        EXPECT_EQ(c.dirdat.texto.substr(0, 2), std::string(k.registro).substr(0, 2));
        s.ponedat(k.texto);
        EXPECT_EQ(c.entrardat.habilitado, k.vale);
    }
}

// The number of digits follows the size of the register: three for PC, one for the four-bit TRISA
// and two for the six-bit TRIS.
TEST_F(Datos, AnchoDelValorMostrado) {
    modelo("16C54");
    s.reclick(0);
    EXPECT_EQ(c.dat.texto, "1FF");
    s.reclick(3);
    EXPECT_EQ(c.dirdat.texto, "TRISA");
    EXPECT_EQ(c.dat.texto, "F");
    s.mdpclick(5);
    EXPECT_EQ(c.dat.texto, "0");
    s.reclick(5);  // no TRISC row on this model
    EXPECT_EQ(c.dirdat.texto, "PA");
    modelo("12C508");
    s.reclick(3);
    EXPECT_EQ(c.dirdat.texto, "TRIS");
    EXPECT_EQ(c.codigo, 132);
    EXPECT_EQ(c.dat.texto, "3F");
    // A click past the last row is ignored and leaves TRIS chosen, with its code.
    s.reclick(4);  // four rows only
    EXPECT_EQ(c.codigo, 132);
}

TEST_F(Datos, EntrarEnUnBancoYVolverAReposo) {
    s.mdclick(1, 3);
    // 13.1 is row 3 of bank 1, and the number in brackets is the full address: 0x10 + 0x20 * 1 + 3
    // = 0x33.
    EXPECT_EQ(c.dirdat.texto, "13.1 (33)");
    EXPECT_EQ(c.codigo, 0x33);
    EXPECT_EQ(c.dat.texto, "00");
    s.ponedat("5A");
    ASSERT_TRUE(c.entrardat.habilitado);
    // Counting from zero here shows that one entry redraws once, and that the second press further
    // down redraws nothing.
    v.regens = 0;
    s.entrardatclick();
    EXPECT_EQ(p.regbanco[1][3], 0x5A);
    EXPECT_EQ(texto().MD[1][3], "5A");
    EXPECT_EQ(v.regens, 1);
    EXPECT_EQ(c.dirdat.texto, "");
    EXPECT_EQ(c.dat.texto, "");
    EXPECT_FALSE(c.dat.habilitado);
    EXPECT_FALSE(c.entrardat.habilitado);
    s.entrardatclick();  // idle: nothing to enter
    EXPECT_EQ(v.regens, 1);
}

// After storing, the focus goes back to the list the register was chosen
// from, before the editor it leaves is disabled.
TEST_F(Datos, EntrarDevuelveElFocoALaLista) {
    struct Caso {
        std::function<void(Simulador&)> clic;
        const char* lista;
    } casos[] = {
        {[](Simulador& x) { x.mdpclick(0x0C); }, "MDP"},
        {[](Simulador& x) { x.mdclick(2, 3); }, "MD2"},
        {[](Simulador& x) { x.reclick(1); }, "RE"},
        {[](Simulador& x) { x.reclick(5); }, "RE"},
    };
    for (const Caso& k : casos) {
        k.clic(s);
        s.ponedat("1");
        // Choosing the register has already put the focus on "dat", so the record is emptied to
        // see just what the entry does.
        v.enfoco.clear();
        s.datintro();
        EXPECT_EQ(v.enfoco, k.lista);
    }
}

TEST_F(Datos, IntroYNormalizacion) {
    s.mdpclick(6);
    s.ponedat("A5");
    s.datintro();
    EXPECT_EQ(p.regfich[PUERTO6], 0xA5);
    EXPECT_EQ(c.dat.texto, "");
    EXPECT_EQ(c.dirdat.texto, "");
    // Enter on a refused value only empties the box.
    s.reclick(1);
    s.ponedat("G");
    s.datintro();
    EXPECT_EQ(p.w(), 0);
    EXPECT_EQ(c.dat.texto, "");
    EXPECT_EQ(c.dirdat.texto, "W");
    // GPIO is cut to six bits by the normalisation after the entry.
    modelo("12C508");
    s.mdpclick(6);
    // FF is accepted as a byte, and of its eight bits the low six stay: 0x3F.
    s.ponedat("FF");
    s.entrardatclick();
    EXPECT_EQ(p.regfich[PUERTO6], 0x3F);
    // An edited PC does not move the list's selection.
    s.reclick(0);
    s.ponedat("5");
    s.entrardatclick();
    EXPECT_EQ(p.pc(), 5);
    EXPECT_EQ(s.filamp(), 0x1FF);
}

TEST_F(Datos, UnPasoEntreLaEleccionYEntrarNoCambiaElDato) {
    programa({"MOVLW 7"});
    desde(0);
    s.reclick(1);
    // The step changes W to 7 behind the editor, which keeps the 00 it read when W was chosen.
    // Entering writes that 00 back.
    s.eje1();
    EXPECT_EQ(p.w(), 7);
    EXPECT_EQ(c.dat.texto, "00");
    s.entrardatclick();
    EXPECT_EQ(p.w(), 0);
}

// Waking a 12C508 with a pin click moves the list and the word editor to
// the reset vector, as the reset buttons do.
TEST_F(Datos, DespertarConUnPinLlevaLaListaAlVectorDeReset) {
    modelo("12C508");
    // OPTION is loaded with 0, and on this chip a clear bit 7 enables the wake-up on a pin change.
    // SLEEP is at address 1, so the list rests on row 2.
    duerme();
    ASSERT_EQ(s.filamp(), 2);
    s.pinclick('B', 2, true);  // GP2 does not wake the chip: the row stays
    EXPECT_EQ(s.filamp(), 2);
    s.pinclick('B', 0, true);
    ASSERT_FALSE(p.dormido);
    EXPECT_EQ(s.filamp(), 0x1FF);
    EXPECT_EQ(c.direc.texto, "1FF");
    EXPECT_EQ(v.seleccionadasmp.back(), 0x1FF);
}

}  // namespace
}  // namespace picaro
