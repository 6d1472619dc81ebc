// The stimulus file: its lines, its order, and the checks against the model.
#include <gtest/gtest.h>

#include "core/modelos.h"
#include "prueba/estimulos.h"

namespace picaro {
namespace {

// Returns a Pic with the named model set, which is what compruebaeventos takes. The name goes
// through buscamodelo without a check, so it must be a known one.
Pic modelo(const char* nombre) {
    Pic p;
    p.ponmodelo(buscamodelo(nombre));
    return p;
}

TEST(Estimulos, CadaLineaDaSuSuceso) {
    // puerto, bit and nivel count only when accion is pin; the other rows fill them with 'A', 0
    // and false. GP names are stored as port B, so GP3 becomes B3. "mclr" alone is a reset action,
    // but "mclr=0" is a level on a pin whose port is 'M'. The cycle of eighteen nines is accepted,
    // and one more is refused in the next test.
    struct Caso {
        const char* linea;
        int64_t ciclo;
        Accion accion;
        char puerto;
        int bit;
        bool nivel;
    } casos[] = {
        {"100 B0=1", 100, Accion::pin, 'B', 0, true},
        {"0 a3=0", 0, Accion::pin, 'A', 3, false},
        {"  7\tC7=1  # comentario", 7, Accion::pin, 'C', 7, true},
        {"5 GP3=1", 5, Accion::pin, 'B', 3, true},
        {"5 gpio5=0", 5, Accion::pin, 'B', 5, false},
        {"12 T0CKI", 12, Accion::t0cki, 'A', 0, false},
        {"12 mclr", 12, Accion::mclr, 'A', 0, false},
        {"999999999999999999 Wdt", 999999999999999999, Accion::wdt, 'A', 0, false},
        {"3 POR#sin espacio", 3, Accion::por, 'A', 0, false},
        {"4 mclr=0", 4, Accion::pin, 'M', 0, false},
        {"6 b1=1#sin espacio", 6, Accion::pin, 'B', 1, true},
        {"8 \"B2=1\"", 8, Accion::pin, 'B', 2, true},
    };
    for (const Caso& c : casos) {
        // Adds the line being tried to each failure message in this round of the loop.
        SCOPED_TRACE(c.linea);
        const LineaEstimulo l = leelineaestimulo(c.linea);
        ASSERT_FALSE(l.error) << *l.error;
        ASSERT_TRUE(l.evento);
        EXPECT_EQ(l.evento->ciclo, c.ciclo);
        EXPECT_EQ(l.evento->accion, c.accion);
        if (c.accion == Accion::pin) {
            // The parentheses stop the macro from taking the comma inside the braces as one
            // between arguments.
            EXPECT_EQ(l.evento->pin, (NombrePin{c.puerto, c.bit}));
            EXPECT_EQ(l.evento->nivel, c.nivel);
        }
    }
    // A blank or comment line gives neither an error nor an event, so a caller has to test evento
    // before using it.
    for (const char* vacia : {"", "   ", "\t", "# solo un comentario", "   # sangrado"}) {
        const LineaEstimulo l = leelineaestimulo(vacia);
        EXPECT_FALSE(l.error) << vacia;
        EXPECT_FALSE(l.evento) << vacia;
    }
}

TEST(Estimulos, UnaLineaMalaDiceQueLeFalta) {
    // The first word is taken as the cycle, so "B0=1" alone is a bad number and not a missing
    // cycle. B8=1 fails on its pin, B0=2 on its level, and B0 without "=" is looked up as an
    // action.
    struct Caso {
        const char* linea;
        const char* mensaje;
    } casos[] = {
        {"100", "falta la acción tras el ciclo"},
        {"B0=1", "el ciclo no es un número decimal: B0=1"},
        {"-5 B0=1", "el ciclo no es un número decimal: -5"},
        {"1.5 B0=1", "el ciclo no es un número decimal: 1.5"},
        {"0x10 MCLR", "el ciclo no es un número decimal: 0x10"},
        {"1000000000000000000 MCLR", "el ciclo es demasiado grande: 1000000000000000000"},
        {"10 B0=1 B1=0", "sobra B1=0 (una acción por línea)"},
        {"10 B8=1", "pin desconocido: B8"},
        {"10 GP6=1", "pin desconocido: GP6"},
        {"10 D0=1", "pin desconocido: D0"},
        {"10 B0=2", "nivel no válido: B0=2 (el nivel es 0 o 1)"},
        {"10 B0=", "nivel no válido: B0= (el nivel es 0 o 1)"},
        {"10 RESET", "acción desconocida: RESET (PIN=0, PIN=1, T0CKI, MCLR, WDT, POR, pulsa, suelta, tecla o escribe)"},
        {"10 B0", "acción desconocida: B0 (PIN=0, PIN=1, T0CKI, MCLR, WDT, POR, pulsa, suelta, tecla o escribe)"},
    };
    for (const Caso& c : casos) {
        const LineaEstimulo l = leelineaestimulo(c.linea);
        ASSERT_TRUE(l.error) << c.linea;
        EXPECT_EQ(*l.error, c.mensaje) << c.linea;
    }
}

// Sorting by cycle has to be stable: two levels for one pin in the same cycle would otherwise
// swap, and the pin would end at the wrong one.
TEST(Estimulos, SeOrdenanPorCicloYLosDeUnCicloSegunSusLineas) {
    const Estimulos e = leeestimulos("\xEF\xBB\xBF# orden\r\n300 B0=0\r200 B0=1\n\n200 B1=1\r\n100 MCLR\n200 B1=0");
    ASSERT_FALSE(e.error);
    // The loop indexes five events, so a wrong count must stop the test here.
    ASSERT_EQ(e.eventos.size(), 5u);
    const int64_t ciclos[] = {100, 200, 200, 200, 300};
    const int64_t lineas[] = {6, 3, 5, 7, 2};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(e.eventos[i].ciclo, ciclos[i]) << i;
        EXPECT_EQ(e.eventos[i].linea, lineas[i]) << i;
    }
    EXPECT_TRUE(e.eventos[2].nivel) << "B1=1 before B1=0, as written";
    EXPECT_FALSE(e.eventos[3].nivel);
}

TEST(Estimulos, LaPrimeraLineaMalaParaLaLectura) {
    const Estimulos e = leeestimulos("10 B0=1\n# bien\n20 B0=x\n30 nada\n");
    ASSERT_TRUE(e.error);
    EXPECT_EQ(e.error->linea, 3);
    EXPECT_TRUE(e.eventos.empty());
}

TEST(Estimulos, ElModeloYLosAjustesDecidenQuePuedePulsarse) {
    // entorno names only the settings a case needs and leaves the others at their defaults. The
    // same text can pass or fail by them: "1 WDT" is refused until watchdog is set.
    struct Caso {
        const char* modelo;
        const char* texto;
        Permisos entorno;
        int64_t linea;  // 0: accepted
        const char* mensaje;
    } casos[] = {
        {"16C57", "1 C7=1\n2 A3=1\n3 B7=0", {}, 0, ""},
        {"16C54", "1 B7=1\n2 C0=1", {}, 2, "el 16C54 no tiene el pin C0"},
        {"12C508", "1 GP5=1\n2 B6=1", {}, 2, "el 12C508 no tiene el pin B6"},
        {"12C509", "5 A0=1", {}, 1, "el 12C509 no tiene el pin A0"},
        {"12C508", "1 GP4=1", {.relojexterno = true}, 1, "con reloj externo, el pin GP4 del 12C508 es del oscilador"},
        {"16C56", "1 B4=1", {.relojexterno = true}, 0, ""},
        {"12C508", "9 GP3=0", {.mclr = true}, 1, "el pin GP3 es /MCLR cuando se pulsa MCLR"},
        {"16C54", "1 WDT", {}, 1, "WDT solo actúa con el watchdog activado"},
        {"16C54", "1 WDT", {.watchdog = true}, 0, ""},
        {"16C54", "1 T0CKI", {.t0ckigenerada = true}, 1, "T0CKI no actúa mientras se genera una señal de T0CKI"},
        // The earliest line, not the earliest cycle.
        {"16C54", "900 C1=1\n5 WDT", {}, 1, "el 16C54 no tiene el pin C1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + ": " + c.texto);
        const Estimulos e = leeestimulos(c.texto);
        // Reading knows nothing of the model, so C0=1 is read without error and only
        // compruebaeventos refuses it for the 16C54.
        ASSERT_FALSE(e.error);
        const auto r = compruebaeventos(e.eventos, modelo(c.modelo), c.entorno);
        if (c.linea == 0) {
            // On success r is empty; its message is only evaluated if the check fails.
            EXPECT_FALSE(r) << r->mensaje;
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->linea, c.linea);
        EXPECT_EQ(r->mensaje, c.mensaje);
    }
    // An MCLR action counts as a press, while POR, though also a reset, does not.
    EXPECT_TRUE(pulsamclr(leeestimulos("1 B0=1\n2 MCLR").eventos));
    EXPECT_FALSE(pulsamclr(leeestimulos("1 B0=1\n2 POR").eventos));
}

}  // namespace
}  // namespace picaro
