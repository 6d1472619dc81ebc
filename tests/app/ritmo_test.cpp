// The continuous run at a chosen pace, against a clock of the test's own:
// the cycles made by each moment of that clock, whatever the window's
// waits and delays.
#include <cstdint>
#include <functional>

#include "app/ritmo.h"
#include "tests/app/comun.h"

namespace picaro {
namespace {

struct RelojFalso : Reloj {
    int64_t t = 0;
    int64_t ahora() override { return t; }
};

constexpr int64_t ms = 1'000'000;
constexpr int64_t s1 = 1000 * ms;

// A window on the fake clock: a wait takes the time asked, serving events
// takes `coste`; `al` runs inside each, at the time reached (a test's way
// to act during the run), and the run is stopped once the clock reaches
// `fin`.
struct VentanaReloj : VentanaPrueba {
    RelojFalso* r = nullptr;
    Simulador* sim = nullptr;
    int64_t fin = 0;
    int64_t coste = 0;
    int64_t esperamaxima = 0;  // the longest wait asked for, ns
    int esperas = 0;
    std::function<void()> al;
    void sirve() {
        if (al) al();
        if (r->t >= fin && sim->pic().ejecutando) sim->ejecutar();
    }
    void procesaeventos() override {
        VentanaPrueba::procesaeventos();
        r->t += coste;
        sirve();
    }
    void espera(int64_t us) override {
        ++esperas;
        esperamaxima = std::max(esperamaxima, us * 1000);
        r->t += us * 1000;
        sirve();
    }
};

struct Ritmo : ::testing::Test {
    RelojFalso reloj;
    VentanaReloj v;
    Simulador s{v};
    Pic& p = s.pic();

    Ritmo() {
        v.s = &s;
        v.r = &reloj;
        v.sim = &s;
        s.arranque();
        s.ponreloj(reloj);
    }
    // INCF 10,1 and GOTO 0: three cycles a turn.
    void lazo(const char* frec) {
        p.memprog[0] = ensamblarins("INCF 10,1");
        p.memprog[1] = ensamblarins("GOTO 000");
        s.ponfrec(frec);
        s.por();
        p.pc() = 0;
    }
    // A run stopped at `fin` on the clock; the cycles it made.
    int64_t corre(Velocidad vel, int64_t fin) {
        s.ponvelocidad(static_cast<int>(vel));
        v.fin = reloj.t + fin;
        const int64_t antes = p.contciclos;
        s.ejecutar();
        EXPECT_FALSE(p.ejecutando);
        return p.contciclos - antes;
    }
};

// Cycles per second: FREC / 4 times the speed, within a millisecond's
// cycles (the slice that was under way at the stop); a stop is served within
// 50 ms at every speed and frequency, as no wait is longer.
TEST_F(Ritmo, CadaVelocidadHaceSusCiclosPorSegundo) {
    struct Caso {
        const char* frec;
        Velocidad vel;
        int64_t tiempo;
        int64_t ciclos;
    } casos[] = {
        {"4000", Velocidad::tiemporeal, 10 * s1, 10'000'000}, {"20000", Velocidad::tiemporeal, 10 * s1, 50'000'000},
        {"32", Velocidad::tiemporeal, 10 * s1, 80'000},       {"4000", Velocidad::decima, 10 * s1, 1'000'000},
        {"4000", Velocidad::centesima, 10 * s1, 100'000},     {"32", Velocidad::centesima, 100 * s1, 8000},
        {"4000", Velocidad::diez, 2 * s1, 20'000'000},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.frec) + " " + std::string(velocidades[static_cast<size_t>(k.vel)]));
        lazo(k.frec);
        v.esperamaxima = 0;
        const int64_t hechos = corre(k.vel, k.tiempo);
        const double porms = static_cast<double>(k.ciclos) * ms / static_cast<double>(k.tiempo);
        EXPECT_NEAR(static_cast<double>(hechos), static_cast<double>(k.ciclos), porms + 3);
        EXPECT_LE(v.esperamaxima, 50 * ms);
        EXPECT_GT(v.esperas, 0);
    }
}

// Events that took long (a repaint of 30 ms) are made up by the next slices
// and the pace does not drift; a pause of seconds (a message box waiting
// for its answer) is not rushed through afterwards.
TEST_F(Ritmo, SeRecuperaDeUnRetrasoPeroNoDeUnaPausa) {
    lazo("4000");
    bool una = false;
    v.al = [&] {
        if (!una && reloj.t >= 2 * s1) {
            una = true;
            reloj.t += 30 * ms;
        }
    };
    EXPECT_NEAR(static_cast<double>(corre(Velocidad::tiemporeal, 4 * s1)), 4'000'000, 1000 + 3);

    una = false;
    const int64_t t0 = reloj.t;
    v.al = [&, t0] {
        if (!una && reloj.t >= t0 + 2 * s1) {
            una = true;
            reloj.t += 5 * s1;
        }
    };
    // 9 s of clock with 5 of them in the box: 4 s of cycles, and at most
    // the lag the pace allows before counting afresh.
    const double hechos = static_cast<double>(corre(Velocidad::tiemporeal, 9 * s1));
    EXPECT_GE(hechos, 4'000'000 - 2000);
    EXPECT_LE(hechos, 4'000'000 + 1'000'000.0 * ::picaro::Ritmo::retrasomaximo / s1 + 1000);
}

// The speed chosen during a run applies from that moment.
TEST_F(Ritmo, LaVelocidadCambiaEnMitadDeLaEjecucion) {
    lazo("4000");
    bool cambiada = false;
    v.al = [&] {
        if (!cambiada && reloj.t >= 2 * s1) {
            cambiada = true;
            s.ponvelocidad(static_cast<int>(Velocidad::decima));
        }
    };
    EXPECT_NEAR(static_cast<double>(corre(Velocidad::tiemporeal, 4 * s1)), 2'000'000 + 200'000, 1000 + 3);
    EXPECT_EQ(s.velocidad(), Velocidad::decima);
}

// Asleep with the watchdog on, the chip wakes when the watchdog's period has
// passed on the clock; the sleep's cycles are counted, so the count follows
// the clock across the wake-ups. With the watchdog off it waits for events.
TEST_F(Ritmo, ElSuenoDuraLoQueElWatchdog) {
    // The prescaler to Timer 0, so that the period is 18 ms at 4 MHz.
    p.memprog[0] = ensamblarins("CLRW");
    p.memprog[1] = ensamblarins("OPTION");
    p.memprog[2] = ensamblarins("SLEEP");
    s.ponfrec("4000");
    s.watchdog(true);
    s.por();
    p.pc() = 0;
    int despertares = 0;
    bool dormia = false;
    v.al = [&] {
        if (dormia && !p.dormido) ++despertares;
        dormia = p.dormido;
    };
    const int64_t periodo = 18000;
    const int64_t hechos = corre(Velocidad::tiemporeal, 1 * s1);
    EXPECT_NEAR(static_cast<double>(hechos), 1'000'000, static_cast<double>(periodo) + 3);
    EXPECT_NEAR(despertares, 1'000'000 / periodo, 2);

    s.por();
    s.watchdog(false);
    p.pc() = 0;
    v.coste = ms;  // the window waits for an event
    const int64_t antes = v.eventos;
    EXPECT_EQ(corre(Velocidad::tiemporeal, 1 * s1), 4);  // the cycle after the reset, CLRW, OPTION, SLEEP
    EXPECT_GT(v.eventos, antes);
}

// A breakpoint stops a paced run before its word, as at full speed.
TEST_F(Ritmo, ElPuntoDeParadaDetieneLaEjecucionAcompasada) {
    lazo("4000");
    p.memprog[2] = ensamblarins("GOTO 002");
    p.memprog[1] = ensamblarins("GOTO 002");
    p.marcasbreak[2] = 1;
    corre(Velocidad::tiemporeal, 10 * s1);
    EXPECT_EQ(p.pc(), 2);
    EXPECT_TRUE(p.trasbreak);
    EXPECT_LT(reloj.t, s1);
}

}  // namespace
}  // namespace picaro
