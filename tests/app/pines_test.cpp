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
        {0, 0x00, true}, {1, 0x00, true}, {3, 0x00, true}, {2, 0x00, false},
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

}  // namespace
}  // namespace picaro
