// The board's words in the test files and the stimuli: what each line
// becomes, and the messages of the lines refused.
#include <gtest/gtest.h>

#include "prueba/pruebas.h"

namespace picaro {
namespace {

// A stimulus line holds a cycle, an action word and its arguments, and leelineaestimulo turns it
// into one event. The rows fix what is folded and what is kept: PULSA and MS are read in capitals
// too, and the key d becomes D, but the piece name b stays as typed.
TEST(PalabrasDePlaca, CadaAccionLeida) {
    struct Caso {
        const char* linea;
        Accion accion;
        const char* pieza;
        // The text expected once the quotes are gone and the escapes resolved. The C++ literal
        // doubles each backslash, so the reader sees \x7E in the last row and must give the single
        // character ~.
        const char* texto;
        // A time left out depends on the action: 0 for pulsa, msdetecla for tecla.
        double ms;
        bool nivel;
    } casos[] = {
        {"10 pulsa PULSA", Accion::pulsa, "PULSA", "", 0, false},
        {"10 PULSA b 50 ms", Accion::pulsa, "b", "", 50, false},
        {"10 suelta PULSA", Accion::suelta, "PULSA", "", 0, false},
        {"10 tecla TEC 5", Accion::tecla, "TEC", "5", msdetecla, true},
        {"10 tecla TEC d 20 MS", Accion::tecla, "TEC", "D", 20, true},
        {"10 tecla TEC \"#\"", Accion::tecla, "TEC", "#", msdetecla, true},
        {"10 escribe TERM \"OK\\r\\n\\t\\\\\\x7E\"", Accion::escribe, "TERM", "OK\r\n\t\\~", 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        const LineaEstimulo l = leelineaestimulo(c.linea);
        // The lines below dereference the event, so the test must end here without one. The
        // message is evaluated only on failure.
        ASSERT_TRUE(l.evento) << l.error.value_or("");
        EXPECT_EQ(l.evento->ciclo, 10);
        EXPECT_EQ(l.evento->accion, c.accion);
        EXPECT_EQ(l.evento->pieza, c.pieza);
        EXPECT_EQ(l.evento->texto, c.texto);
        EXPECT_EQ(l.evento->ms, c.ms);
        EXPECT_EQ(l.evento->nivel, c.nivel);
    }
}

TEST(PalabrasDePlaca, CadaLineaMalaConSuMensaje) {
    const std::string caso = "programa p.asm\ncaso \"c\"\n";
    struct Caso {
        std::string texto;
        int64_t linea;
        const char* mensaje;
    } casos[] = {
        {"placa\n", 1, "falta el fichero de la placa"},
        {"placa a.placa b\n", 1, "sobra b"},
        {"placa a.placa\nplaca b.placa\n", 2, "placa ya se dio en la línea 1"},
        {caso + "ejecuta 5 ciclos\nplaca a.placa\n", 4, "placa va antes del primer ejecuta del caso"},
        {"suelta B\n", 1, "suelta va dentro de un caso (tras caso \"nombre\")"},
        {caso + "pulsa\n", 3, "pulsa va seguido de T0CKI, MCLR, WDT, POR o un botón de la placa"},
        {caso + "pulsa B 5\n", 3, "se espera el tiempo en ms tras el nombre (por ejemplo 50 ms): 5"},
        {caso + "pulsa B 0 ms\n", 3, "tiempo no válido: 0 (de 1 a 3600000 ms)"},
        {caso + "pulsa B 5 ms ya\n", 3, "sobra ya"},
        {caso + "suelta\n", 3, "falta el nombre de la pieza tras suelta"},
        {caso + "suelta B C\n", 3, "sobra C"},
        {caso + "tecla T\n", 3, "falta la tecla (por ejemplo tecla T 5)"},
        {caso + "tecla T 55\n", 3, "tecla no válida: 55 (0..9, A..D, * o #)"},
        {caso + "tecla T E\n", 3, "tecla no válida: E (0..9, A..D, * o #)"},
        {caso + "escribe T hola\n", 3, "falta el texto entre comillas (por ejemplo escribe T \"HOLA\\r\")"},
        {caso + "escribe T \"a\\q\"\n", 3, "texto no válido: a\\q (\\r, \\n, \\t, \\\\ o \\xNN)"},
        {caso + "escribe T \"\\x4\"\n", 3, "texto no válido: \\x4 (\\r, \\n, \\t, \\\\ o \\xNN)"},
        {caso + "espera LCD \"HOLA\"\n", 3, "espera LCD va seguido de la línea (1 a 4) y el texto entre comillas"},
        {caso + "espera LCD 5 \"HOLA\"\n", 3, "espera LCD va seguido de la línea (1 a 4) y el texto entre comillas"},
        {caso + "espera LCD 1 HOLA\n", 3, "falta el texto entre comillas tras LCD"},
        {caso + "espera SERIE\n", 3, "falta el texto entre comillas tras SERIE"},
        {caso + "espera DISPLAY \"1\" \"2\"\n", 3, "sobra 2"},
        {caso + "espera LED\n", 3, "falta el LED (por ejemplo espera LED ROJO=1)"},
        {caso + "espera LED ROJO\n", 3, "se espera LED=0 o LED=1, como ROJO=1: ROJO"},
        {caso + "espera LED ROJO=2\n", 3, "se espera LED=0 o LED=1, como ROJO=1: ROJO=2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const LecturaPruebas l = leepruebas(c.texto);
        ASSERT_TRUE(l.error);
        EXPECT_EQ(l.error->linea, c.linea);
        // The whole message is compared, with its accents and the word it quotes, so rewording one
        // in the reader means changing its row here.
        EXPECT_EQ(l.error->mensaje, c.mensaje);
    }
    // The chip's buttons stay the chip's.
    const LecturaPruebas l = leepruebas(caso + "pulsa mclr\npulsa BOTON\n");
    ASSERT_FALSE(l.error) << l.error->mensaje;
    const auto& pasos = l.pruebas.casos[0].pasos;
    // The word after pulsa decides the kind of step: mclr, even in lower case, is a button of the
    // chip, while BOTON, not being one of its names, becomes a board step.
    EXPECT_EQ(pasos[0].tipo, PasoCaso::Tipo::pulsa);
    EXPECT_EQ(pasos[1].tipo, PasoCaso::Tipo::placa);
}

}  // namespace
}  // namespace picaro
