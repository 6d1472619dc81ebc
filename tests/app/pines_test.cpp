#include "tests/app/comun.h"

namespace picaro {
namespace {

using Pines = ConSimulador;

TEST_F(Pines, UnaEntradaMarcadaSeLeeDesdeElPrograma) {
    programa({"MOVF 6,W"});
    desde(0);
    v.regens = 0;
    s.pinclick('B', 0, true);
    EXPECT_EQ(p.pinesb, 1);
    EXPECT_EQ(v.regens, 1);
    s.eje1();
    EXPECT_EQ(p.w(), 1);
    s.pinclick('A', 3, true);
    s.pinclick('C', 7, true);
    EXPECT_EQ(p.pinesa, 8);
    EXPECT_EQ(p.pinesc, 0x80);
    s.pinclick('A', 3, false);
    EXPECT_EQ(p.pinesa, 0);
    s.pinclick('A', 4, true);  // port A has four pins
    s.pinclick('D', 0, true);
    EXPECT_EQ(p.pinesa, 0);
}

TEST_F(Pines, LasSalidasSiguenASuLatchEnCadaRefresco) {
    s.pinclick('B', 7, true);
    s.pinclick('B', 1, true);
    p.regesp[RTRISB] = 0xF0;
    p.regfich[PUERTO6] = 0x05;
    s.regen();
    const Pantalla t = texto();
    const bool marcados[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(t.PBhabilitado[i]) << i;
        EXPECT_EQ(t.PBmarcado[i], marcados[i]) << i;
    }
    for (int i = 4; i < 8; ++i) EXPECT_TRUE(t.PBhabilitado[i]) << i;
    EXPECT_EQ(p.pinesb, 0x85) << "inputs keep the user's level";
    s.pinclick('B', 0, false);  // an output pin's box cannot be clicked
    EXPECT_EQ(p.pinesb, 0x85);
}

TEST_F(Pines, DespertarPorCambioEnGPIO) {
    modelo("12C508");
    struct Caso {
        int bit;
        int16_t option;
        bool despierta;
    } casos[] = {
        {0, 0x00, true},  {1, 0x00, true},  {3, 0x00, true},  {2, 0x00, false},
        {4, 0x00, false}, {5, 0x00, false}, {0, 0x80, false}, {3, 0x80, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.bit);
        duerme(k.option);
        s.pinclick('B', k.bit, true);
        EXPECT_EQ(p.dormido, !k.despierta);
        if (!k.despierta) continue;
        EXPECT_EQ(p.pc(), 0x1FF);
        EXPECT_EQ(p.valgpwuf, 1);
        EXPECT_EQ(p.regfich[STATUS] & 0x98, 0x90) << "GPWUF = 1, /TO = 1, /PD = 0";
    }
    // Any change of level counts, also a release.
    programa({"OPTION", "SLEEP"});
    desde(0);
    p.w() = 0;
    s.pinclick('B', 1, true);
    pasos(2);
    s.pinclick('B', 1, false);
    EXPECT_FALSE(p.dormido);
}

TEST_F(Pines, UnaSalidaQueCambiaAlRefrescarTambienDespierta) {
    modelo("12C508");
    duerme();
    p.regesp[RTRISB] = 0x3E;  // GP0 an output, its latch high
    p.regfich[PUERTO6] = 0x01;
    s.regen();
    EXPECT_FALSE(p.dormido);
    EXPECT_EQ(p.valgpwuf, 1);
    // A reset: the list and the word editor go to the reset vector.
    EXPECT_EQ(s.filamp(), 0x1FF);
    EXPECT_EQ(c.direc.texto, "1FF");
}

// GP3 is an input only pin, also /MCLR: a TRIS with bit 3 clear, from the
// program or typed in the register editor, leaves it an input whose box the
// user sets, and its latch never reaches it.
TEST_F(Pines, GP3EsSoloEntrada) {
    modelo("12C508");
    programa({"MOVLW DF", "OPTION", "CLRW", "TRIS 6", "MOVLW 3F", "MOVWF 6", "MOVF 6,W"});
    desde(0);
    pasos(7);
    EXPECT_EQ(p.w(), 0x37) << "every pin but GP3 follows its latch";
    EXPECT_EQ(p.regesp[RTRISB], 0x08);
    Pantalla t = texto();
    EXPECT_EQ(t.TRISB, "--001000") << "TRIS shows GP3 as the input it is";
    EXPECT_TRUE(t.PBhabilitado[3]);
    EXPECT_FALSE(t.PBmarcado[3]);
    for (int i : {0, 1, 2, 4, 5}) EXPECT_FALSE(t.PBhabilitado[i]) << i;

    s.pinclick('B', 3, true);
    EXPECT_EQ(p.pinesb, 0x3F);
    p.pc() = 6;
    pasos(1);
    EXPECT_EQ(p.w(), 0x3F) << "GPIO reads the level the user set";
    p.regfich[PUERTO6] = 0x00;  // the latch low does not pull it down
    s.regen();
    EXPECT_EQ(p.pinesb, 0x08);

    // TRIS typed by hand: the same rule.
    s.reclick(3);
    s.ponedat("00");
    s.entrardatclick();
    EXPECT_EQ(p.regesp[RTRISB], 0x08);
    EXPECT_EQ(texto().TRISB, "--001000");

    // Asleep with the wake-up on, a click on GP3 wakes the chip whatever
    // TRIS was given.
    programa({"MOVLW 0", "TRIS 6", "OPTION", "SLEEP"}, 0x10);
    desde(0x10);
    pasos(4);
    ASSERT_TRUE(p.dormido);
    s.pinclick('B', 3, false);
    EXPECT_FALSE(p.dormido);
    EXPECT_EQ(p.valgpwuf, 1);
}

}  // namespace
}  // namespace picaro
