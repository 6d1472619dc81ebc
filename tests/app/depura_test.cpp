// Debugging at the source without a toolkit: the line of PC, breakpoints
// from source lines, the user's names, the chip's time and the stopwatch.
#include <string>
#include <utility>
#include <vector>

#include "tests/app/comun.h"

namespace picaro {
namespace {

// Line numbers from 1, as the window counts them.
const char* const fuente =
    "; contador\r\n"             // 1
    "CUENTA: EQU 10\r\n"         // 2
    "BIT:    EQU 2\r\n"          // 3
    "PUERTO: EQU 6\r\n"          // 4
    "INICIO: MOVLW 05\r\n"       // 5  000
    "        MOVWF CUENTA\r\n"   // 6  001
    "\r\n"                       // 7
    "LAZO:   INCF CUENTA,1\r\n"  // 8  002
    "        BTFSC 3,BIT\r\n"    // 9  003
    "        MOVWF PUERTO\r\n"   // 10 004
    "        GOTO LAZO\r\n"      // 11 005
    "; fin\r\n";                 // 12

struct Depura : ConSimulador {
    void SetUp() override {
        v.textofuente = fuente;
        s.ensamblar();
        ASSERT_TRUE(s.ultimoensamblado().correcto);
        desde(0);
    }
};

TEST_F(Depura, LaLineaDelPCSigueLosPasosYSeApagaAlEditar) {
    EXPECT_EQ(s.lineapc(), 5);
    std::vector<int> lineas;
    for (int i = 0; i < 7; ++i) {
        s.eje1();
        lineas.push_back(s.lineapc());
    }
    EXPECT_EQ(lineas, (std::vector<int>{6, 8, 9, 11, 8, 9, 11}));
    s.atras();
    EXPECT_EQ(s.lineapc(), 9) << "back one step, back one line";
    // A word changed by hand is no longer the source's; the others still are.
    s.mpclick(2);
    s.poneins("NOP");
    s.entrarins();
    p.pc() = 2;
    EXPECT_EQ(s.lineapc(), 0);
    p.pc() = 3;
    EXPECT_EQ(s.lineapc(), 9);
    // Any edit of the source ends it until the next assembly.
    v.textofuente += "  NOP\r\n";
    s.fuentecambia();
    EXPECT_EQ(s.lineapc(), 0);
    s.ensamblar();
    p.pc() = 3;
    EXPECT_EQ(s.lineapc(), 9);
    // Memory from elsewhere ties to no line.
    v.respuestas.push_back(Respuesta::no);
    s.borrar();
    EXPECT_EQ(s.lineapc(), 0);
}

// A line without a word gives its breakpoint to the next line with one;
// the mark is the same as the `*` of the address, both ways.
TEST_F(Depura, ElBreakDeUnaLineaEsElDeSuDireccion) {
    const std::pair<int, int> casos[] = {
        {5, 0}, {6, 1}, {1, 0}, {2, 0}, {7, 2}, {8, 2}, {11, 5},
    };
    for (const auto& [linea, dir] : casos) {
        v.filas.clear();
        s.breaklinea(linea);
        EXPECT_EQ(p.marcasbreak[static_cast<size_t>(dir)], 1) << "line " << linea;
        EXPECT_EQ(v.filas, std::vector<int>{dir}) << "the row shows the *";
        s.breaklinea(linea);
        EXPECT_EQ(p.marcasbreak[static_cast<size_t>(dir)], 0) << "line " << linea;
    }
    EXPECT_TRUE(v.mensajes.empty());
    // The break button at that address clears what the line set.
    s.breaklinea(9);
    s.ponedirec("003");
    s.breakclick();
    EXPECT_EQ(p.marcasbreak[3], 0);
    // After the last word, and past the text: a clear no.
    for (int linea : {12, 40}) {
        v.mensajes.clear();
        s.breaklinea(linea);
        ASSERT_EQ(v.mensajes.size(), 1u);
        EXPECT_EQ(v.mensajes[0].texto, "No hay ninguna instrucción en esta línea ni en las siguientes.");
    }
    // A word changed by hand is no longer its line's: the next line takes it.
    s.mpclick(2);
    s.poneins("NOP");
    s.entrarins();
    s.breaklinea(8);
    EXPECT_EQ(p.marcasbreak[2], 0);
    EXPECT_EQ(p.marcasbreak[3], 1);
    // An edited source says so, and marks nothing.
    v.mensajes.clear();
    s.fuentecambia();
    s.breaklinea(5);
    ASSERT_EQ(v.mensajes.size(), 1u);
    EXPECT_NE(v.mensajes[0].texto.find("ha cambiado"), std::string::npos);
    EXPECT_EQ(p.marcasbreak[0], 0);
}

TEST_F(Depura, UnaCarreraParaEnElBreakDeUnaLinea) {
    s.breaklinea(10);
    s.ejecutar();
    EXPECT_EQ(p.pc(), 4);
    EXPECT_EQ(s.lineapc(), 10);
    EXPECT_FALSE(p.ejecutando);
}

TEST_F(Depura, LosNombresDelUsuario) {
    const Origen& o = s.origen();
    EXPECT_EQ(o.nombredato(0x10), "CUENTA");
    EXPECT_EQ(o.nombredato(6), "PUERTO");
    EXPECT_EQ(o.nombredato(2), "") << "BIT names a bit, not file 2";
    EXPECT_EQ(o.etiqueta(0), "INICIO");
    EXPECT_EQ(o.etiqueta(2), "LAZO");
    EXPECT_EQ(o.etiqueta(1), "");
    EXPECT_EQ(o.registros(), (std::vector<std::pair<int, std::string>>{{6, "PUERTO"}, {0x10, "CUENTA"}}));
    // Two names of one register, and a label alone on its line.
    v.textofuente = "A: EQU 11\r\nB: EQU 11\r\nX:\r\nY: CLRF A\r\n INCF B,1\r\n";
    s.ensamblar();
    EXPECT_EQ(o.nombredato(0x11), "A/B");
    EXPECT_EQ(o.etiqueta(0), "X/Y");
    v.respuestas.push_back(Respuesta::no);
    s.borrar();
    EXPECT_EQ(o.nombredato(0x11), "");
    EXPECT_EQ(o.etiqueta(0), "");
}

TEST(Tiempo, CiclosPorCuatroEntreLaFrecuencia) {
    const struct {
        int64_t ciclos;
        double frec;
        const char* texto;
    } casos[] = {
        {0, 4000, "0,000 µs"},      {1, 4000, "1,000 µs"},
        {999, 4000, "999,000 µs"},  {1000, 4000, "1,000 ms"},
        {1500000, 4000, "1,500 s"}, {1, 32, "125,000 µs"},
        {3, 3579.545, "3,352 µs"},  {INT64_MAX, 20000, "1844674407370,955 s"},
    };
    for (const auto& c : casos) EXPECT_EQ(textotiempo(c.ciclos, c.frec), c.texto) << c.ciclos << " at " << c.frec;
}

// The stopwatch follows the count, the sleep and going back, and only its
// own button resets it.
TEST_F(Depura, ElCronometroSeReiniciaSolo) {
    pasos(3);
    EXPECT_EQ(s.tiempo(), "4,000 µs") << "the first step after a reset counts one cycle more";
    s.cronocero();
    EXPECT_EQ(s.crono(), "0,000 µs");
    pasos(2);  // BTFSC skipping, GOTO: two cycles each
    EXPECT_EQ(s.crono(), "4,000 µs");
    s.cicloscero();
    EXPECT_EQ(s.tiempo(), "0,000 µs");
    EXPECT_EQ(s.crono(), "4,000 µs");
    desde(0);  // a power-on reset
    EXPECT_EQ(s.crono(), "4,000 µs") << "a reset clears the count, not the stopwatch";
    pasos(1);
    EXPECT_EQ(s.crono(), "6,000 µs");
    s.atras();
    EXPECT_EQ(s.crono(), "4,000 µs");
}

}  // namespace
}  // namespace picaro
