// The board in the window's logic: the run's batches against single steps,
// the user's actions at the chip's time, going back, the board's document.
#include <string>

#include "tests/app/comun.h"
#include "tests/files/carpeta_temporal.h"

namespace picaro {
namespace {

struct ConPlaca : ConSimulador {
    void monta(const std::string& texto) {
        const LecturaPlaca l = leeplaca(texto, p.modelo);
        ASSERT_FALSE(l.error) << l.error->mensaje;
        s.ponesquema(l.esquema, {});
    }
};

// Port A copied to port B, then a delay: long stretches without a port write.
void eco(ConSimulador& t) {
    t.programa({"MOVLW 0", "TRIS 6", "MOVF 5,W", "MOVWF 6", "DECFSZ 10,1", "GOTO 4", "GOTO 2"});
    t.desde(0);
}

// A count written to ports B and C at every turn, read back from C: the
// keypad's rows and the LCD's data lines and RS move all the time, mostly
// while the board does not look at them (no key held, E low). Every eighth
// turn port A counts: E rises or falls, the LED blinks; E falls on other
// data than it rose on.
void cuenta(ConSimulador& t) {
    t.modelo("16C57");
    t.programa({"MOVLW 0F0", "TRIS 7", "MOVLW 0", "TRIS 6", "MOVLW 0C", "TRIS 5", "INCF 10,1", "MOVF 10,W", "MOVWF 6",
                "MOVWF 7", "MOVF 7,W", "MOVWF 11", "ANDLW 7", "BTFSC 3,2", "INCF 5,1", "GOTO 6"});
    t.desde(0);
}

// A count as port B's TRIS and latch at every turn, read back: the pins go
// in and out against the contacts, pulled when open, shorted when closed.
void entraysale(ConSimulador& t) {
    t.programa({"INCF 10,1", "MOVF 10,W", "TRIS 6", "MOVWF 6", "MOVF 6,W", "MOVWF 11", "GOTO 0"});
    t.desde(0);
}

// The batches of the run stop where the board needs them (a port write it
// would notice, a bounce edge, an RX bit): step by step and in batches the
// chip and the board are the same at every point, user actions included.
TEST(PlacaEnLaVentana, LasTandasDanLoMismoQueLosPasos) {
    struct Caso {
        void (*programa)(ConSimulador&);
        const char* tablero;
        void (*actua)(Simulador&, int parte);
    } casos[] = {
        {eco,
         "boton PULSA A0 cierra 0 rebote 5\n"
         "serie TERM tx=B1 rx=A1 9600\n"
         "led L B0\n"
         "lcd LCD 16x2 rs=A2 e=A3 d4=B4 d5=B5 d6=B6 d7=B7\n",
         [](Simulador& s, int k) {
             if (k == 1) s.placapulsa("PULSA");
             if (k == 2) s.placaescribe("TERM", "OK");
             if (k == 3) s.placasuelta("PULSA");
         }},
        {cuenta,
         "teclado TEC filas=C0,C1,C2,C3 columnas=C4,C5,C6,C7\n"
         "lcd LCD 16x2 rs=B3 e=A0 d4=B4 d5=B5 d6=B6 d7=B7\n"
         "led L A1\n",
         [](Simulador& s, int k) {
             if (k == 1) s.placatecla("TEC", '5', true);
             if (k == 2) s.placatecla("TEC", 'D', true);
             if (k == 3) s.placatecla("TEC", '5', false);
             if (k == 4) s.placatecla("TEC", 'D', false);
         }},
        {entraysale, "boton PULSA B0 cierra 0\ninterruptor SW B2 cierra 1\n",
         [](Simulador& s, int k) {
             if (k == 1) s.placapulsa("PULSA");
             if (k == 2) s.placaconmuta("SW");
             if (k == 3) s.placasuelta("PULSA");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tablero);
        struct Uno : ConPlaca {
            void TestBody() override {}
        } a, b;
        for (ConPlaca* t : {&a, &b}) {
            c.programa(*t);
            t->monta(c.tablero);
        }
        for (int k = 0; k < 6; ++k) {
            c.actua(a.s, k);
            c.actua(b.s, k);
            constexpr int tramo = 20000;
            for (int i = 0; i < tramo; ++i) a.s.eje1();
            EXPECT_EQ(b.s.avanzavarios(tramo), tramo);
            b.s.sincroniza();
            ASSERT_EQ(a.p, b.p) << "after part " << k;
            EXPECT_EQ(textoplaca(*a.s.placa()), textoplaca(*b.s.placa())) << "after part " << k;
            // Each part's record too: the edges it saw, at the times it saw them.
            EXPECT_TRUE(*a.s.placa() == *b.s.placa()) << "after part " << k;
        }
        // The bytes went out on RX.
        if (c.programa == eco) {
            EXPECT_EQ(b.s.placa()->terminal(1)->pendiente, "");
        }
    }
}

// A closed button against a pin the chip drives is a short: the board shows
// it, and the chip reads its latch there, as picaro-cli and the tests do.
TEST_F(ConPlaca, UnCortoEnUnaSalidaSeLeeComoSuLatch) {
    programa({"MOVLW 0FE", "TRIS 6", "BSF 6,0", "MOVF 6,W", "MOVWF 10", "GOTO 3"});
    desde(0);
    monta("boton PULSA B0 cierra 0\n");
    pasos(6);
    s.placapulsa("PULSA");
    pasos(12);
    EXPECT_EQ(s.placa()->conflictos(), std::vector<std::string>{"Cortocircuito en B0"});
    EXPECT_EQ(p.regfich[16] & 1, 1);
    EXPECT_EQ(p.pinesb & 1, 1);
}

// A switch closed is seen by the program; going back to a point after it
// replays it, going back before it takes the board back too.
TEST_F(ConPlaca, AtrasDevuelveLaPlacaYLaRepeticionLaReencuentra) {
    programa({"MOVLW 0", "TRIS 6", "MOVF 5,W", "MOVWF 6", "GOTO 2"});
    desde(0);
    monta("interruptor SW A0 cierra 0\n");
    pasos(10);
    EXPECT_EQ(p.regfich[6] & 1, 1);
    s.placaconmuta("SW");
    pasos(10);
    EXPECT_EQ(p.regfich[6] & 1, 0);
    // Back to a point after the click: replayed from the click's stretch.
    s.vuelve(15);
    EXPECT_TRUE(s.placa()->cerrado(0));
    EXPECT_EQ(p.regfich[6] & 1, 0);
    s.vuelve(5);
    EXPECT_FALSE(s.placa()->cerrado(0));
    EXPECT_EQ(p.pinesa & 1, 1);
    EXPECT_EQ(p.regfich[6] & 1, 1);
}

// The board is the third document: its changes raise the save question
// before they are lost, and a bad file is named with its line.
TEST_F(ConPlaca, ElDocumentoDeLaPlaca) {
    prueba::CarpetaTemporal dir;
    const std::string mala = dir / "mala.placa", buena = dir / "buena.placa";
    prueba::escribe(mala, "led ROJO B0\nled AZUL B0 azul\nzumbador Z Q7\n");
    prueba::escribe(buena, "led ROJO B0\n# sitio ROJO 40 50\n");
    v.rutasabrir.push_back(mala);
    s.cargarplaca();
    ASSERT_FALSE(v.mensajes.empty());
    EXPECT_EQ(v.mensajes.back().texto.rfind("mala.placa:3: ", 0), 0u) << v.mensajes.back().texto;
    EXPECT_EQ(s.placa(), nullptr);
    v.rutasabrir.push_back(buena);
    s.cargarplaca();
    ASSERT_NE(s.placa(), nullptr);
    EXPECT_EQ(s.sitios(), (std::vector<Simulador::Sitio>{{"ROJO", 40, 50}}));
    EXPECT_EQ(c.FILPLACA.texto, "buena.placa");
    s.ponsitio("ROJO", 60, 70);
    EXPECT_TRUE(s.modplaca());
    // Cancel keeps it; closing asks too.
    v.respuestas.push_back(Respuesta::cancelar);
    EXPECT_FALSE(s.cierre());
    EXPECT_EQ(v.mensajes.back().texto, buena + " (PLACA)\rHa sido modificado.\r¿Desea salvarlo?");
    v.respuestas.push_back(Respuesta::si);
    v.rutasguardar.push_back(buena);
    s.borrarplaca();
    EXPECT_EQ(s.placa(), nullptr);
    EXPECT_EQ(prueba::lee(buena), "led ROJO B0\n# sitio ROJO 60 70\n");
}

}  // namespace
}  // namespace picaro
