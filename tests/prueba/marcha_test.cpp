// A run with stimuli against the window: the same program and the same
// actions, the window stepping with its step button and acting through its
// controls at the first instruction boundary at or after each action's
// cycle. The run goes in batches (or one by one with a waveform) and must
// stop at every boundary in the state the window shows there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/simulador.h"
#include "asm/ensamblador.h"
#include "core/modelos.h"
#include "disasm/formato.h"
#include "prueba/marcha.h"
#include "prueba/ventanamuda.h"

namespace picaro {
namespace {

// Everything of the chip that a step or an action changes.
std::string estado(const Pic& p) {
    std::string s;
    auto h = [&](const char* n, int v) { s += std::string(n) + "=" + hexa(v, 3) + " "; };
    for (int i = 0; i < 16; ++i) h("F", p.regfich[static_cast<size_t>(i)]);
    for (const auto& b : p.regbanco)
        for (int16_t v : b) h("B", v);
    for (int16_t v : p.regesp) h("E", v);
    h("PILA", p.pila[0]);
    h("PILA", p.pila[1]);
    h("PA", p.pinesa);
    h("PB", p.pinesb);
    h("PC", p.pinesc);
    h("PRE", p.contpre);
    h("PD", p.valpd);
    h("TO", p.valto);
    h("GPWUF", p.valgpwuf);
    s += "CICLOS=" + std::to_string(p.contciclos) + " WDT=" + std::to_string(p.contwdt) +
         " DORMIDO=" + std::to_string(p.dormido) + " PRIMERO=" + std::to_string(p.primerciclo);
    return s;
}

// A program for any model: B0 is copied to B2, B1 at 1 sends the chip to
// sleep, a counter runs, and with the watchdog on nothing clears it.
std::string programa(const Pic& p) {
    return "INICIO: MOVLW 08\r\n"  // OPTION: wake-up on change, T0CKI, prescaler to the watchdog 1:1
           "        OPTION\r\n"
           "        MOVLW 0B\r\n"
           "        TRIS 6\r\n"
           "LAZO:   BTFSC 6,0\r\n"
           "        BSF 6,2\r\n"
           "        BTFSS 6,0\r\n"
           "        BCF 6,2\r\n"
           "        BTFSC 6,1\r\n"
           "        SLEEP\r\n"
           "        INCF 10,1\r\n"
           "        MOVF 1,W\r\n"
           "        GOTO LAZO\r\n"
           "        ORG " +
           hexa(p.modelo.ultdir, 3) +
           "\r\n"
           "        GOTO INICIO\r\n";
}

Evento pin(int64_t ciclo, int bit, bool nivel) {
    Evento e;
    e.ciclo = ciclo;
    e.pin = {'B', bit};
    e.nivel = nivel;
    return e;
}
Evento boton(int64_t ciclo, Accion a) {
    Evento e;
    e.ciclo = ciclo;
    e.accion = a;
    return e;
}

// Pin changes while awake and asleep (on the 12C50x GP0 and GP1 wake it),
// the T0CKI button, MCLR in SLEEP, the WDT button in SLEEP, POR, and the
// watchdog's own overflows (every 18000 cycles) in between.
std::vector<Evento> sucesos() {
    return {pin(100, 0, true),        boton(137, Accion::t0cki), boton(138, Accion::t0cki),   pin(201, 0, false),
            pin(300, 1, true),        pin(400, 0, true),         pin(500, 1, false),          boton(601, Accion::mclr),
            pin(700, 1, true),        boton(803, Accion::mclr),  boton(1000, Accion::wdt),    pin(1100, 1, false),
            boton(1250, Accion::por), pin(1251, 0, false),       boton(20000, Accion::t0cki), pin(30000, 1, true),
            pin(30500, 1, false),     boton(47000, Accion::wdt)};
}

struct Chip {
    VentanaMuda v;
    Simulador s{v};
    Pic& p = s.pic();

    explicit Chip(int modelo) {
        v.pic = &p;
        s.arranque();
        s.eligemodelo(modelo);
        const Ensamblado e = ensambla(programa(p), p.modelo.ultdir);
        EXPECT_TRUE(e.correcto());
        std::copy(e.memoria.begin(), e.memoria.end(), p.memprog.begin());
        s.listaprog();
        s.por();
        s.watchdog(true);
        if (p.modelo.pinmclr >= 0) s.cmclr(true);  // so that the MCLR button acts
    }
};

// The window's run: one click of the step button at a time, the actions at
// the boundaries; while asleep the clock goes on to the next action.
struct Frontera {
    int64_t reloj;
    bool dormia;        // the time before it was spent asleep
    std::string antes;  // before the actions due here
    std::string despues;
};

// Asleep, the clock also stops at each of `paradas`, where the state then
// shows the time slept so far.
std::vector<Frontera> ventana(int modelo, const std::vector<Evento>& ev, int64_t hasta,
                              const std::vector<int64_t>& paradas) {
    Chip c(modelo);
    std::vector<Frontera> f;
    int64_t reloj = 0;
    size_t i = 0;
    bool dormia = false;
    for (;;) {
        Frontera b{reloj, dormia, estado(c.p), ""};
        while (i < ev.size() && ev[i].ciclo <= reloj) {
            const Evento& e = ev[i++];
            switch (e.accion) {
                case Accion::pin: c.s.pinclick(e.pin.puerto, e.pin.bit, e.nivel); break;
                case Accion::t0cki: c.s.tocki(); break;
                case Accion::mclr: c.s.mclr(); break;
                case Accion::wdt: c.s.wdt(); break;
                case Accion::por: c.s.por(); break;
                default: break;  // no board here
            }
        }
        b.despues = estado(c.p);
        f.push_back(b);
        if (reloj >= hasta) return f;
        dormia = c.p.dormido;
        // Asleep, the watchdog (on here) goes on: time passes to the next
        // action unless its overflow comes first, at the step that wakes it.
        if (c.p.dormido) {
            int64_t t = std::min(i == ev.size() ? hasta : ev[i].ciclo, hasta);
            if (const auto q = std::upper_bound(paradas.begin(), paradas.end(), reloj); q != paradas.end())
                t = std::min(t, *q);
            if (t - reloj < c.p.faltawdt()) {
                c.p.duerme(t - reloj);
                reloj = t;
                continue;
            }
        }
        const int64_t antes = c.p.contciclos;
        const int64_t d = c.v.desbordes;
        c.s.eje1();
        reloj += c.v.desbordes != d ? c.v.ciclosdesborde - antes + c.p.contciclos : c.p.contciclos - antes;
    }
}

class ContraLaVentana : public ::testing::TestWithParam<int> {};

TEST_P(ContraLaVentana, CadaParadaEsElEstadoDeLaVentanaEnEsaFrontera) {
    const int modelo = GetParam();
    const std::vector<Evento> ev = sucesos();
    constexpr int64_t fin = 70000;
    // Stops at many cycles, some inside instructions and sleeps, some
    // right at an action; then one long stretch.
    std::vector<int64_t> paradas;
    for (int64_t t = 0; t < 2000; t += 7) paradas.push_back(t);
    for (const Evento& e : ev) paradas.push_back(e.ciclo);
    paradas.push_back(fin);
    std::sort(paradas.begin(), paradas.end());
    const std::vector<Frontera> ref = ventana(modelo, ev, fin, paradas);

    // The first boundary at or after `t`, and the state a stop there shows.
    auto esperado = [&](int64_t t, int64_t& reloj) -> std::string {
        for (const Frontera& b : ref) {
            if (b.reloj < t) continue;
            // Stopped in the middle of a sleep: the actions due later wait.
            if (b.dormia && b.reloj > t) {
                reloj = t;
                return b.antes;
            }
            reloj = b.reloj;
            return b.despues;
        }
        reloj = -1;
        return "más allá";
    };

    for (bool conondas : {false, true}) {
        SCOPED_TRACE(conondas ? "one by one, with a waveform" : "in batches");
        Chip c(modelo);
        Marcha m(c.s, Avisos{&c.v.desbordes, &c.v.ciclosdesborde});
        m.estimulos(ev);
        std::string ondas;
        Vcd vcd(c.p, 4000, [&](std::string_view d) {
            ondas.append(d);
            return true;
        });
        if (conondas) m.vcd(&vcd);
        for (int64_t t : paradas) {
            if (t < m.reloj()) continue;
            Meta meta;
            meta.ciclo = t;
            const Detencion parada = m.avanza(meta);
            int64_t reloj;
            const std::string e = esperado(t, reloj);
            ASSERT_EQ(estado(c.p), e) << "stop at " << t;
            if (parada == Detencion::limite) {
                ASSERT_EQ(m.reloj(), reloj) << "stop at " << t;
            }
        }
        EXPECT_GE(c.v.desbordes, 2) << "the watchdog overflowed in between";
        if (conondas) {
            EXPECT_TRUE(m.termina());
            EXPECT_NE(ondas.find("$enddefinitions"), std::string::npos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modelos, ContraLaVentana, ::testing::Range(0, static_cast<int>(modelos.size())),
                         [](const auto& i) { return std::string(modelos[static_cast<size_t>(i.param)].nombre); });

struct UnaMarcha : ::testing::Test {
    std::unique_ptr<Chip> c;
    std::unique_ptr<Marcha> m;
    void prepara(const char* modelo, std::vector<Evento> ev) {
        c = std::make_unique<Chip>(buscamodelo(modelo));
        m = std::make_unique<Marcha>(c->s, Avisos{&c->v.desbordes, &c->v.ciclosdesborde});
        m->estimulos(std::move(ev));
    }
    Detencion hastaciclo(int64_t t) {
        Meta meta;
        meta.ciclo = t;
        return m->avanza(meta);
    }
};

TEST_F(UnaMarcha, DespertaresYSusBitsDeEstado) {
    struct Caso {
        const char* modelo;
        Evento despierta;
        bool despierto;
        int status;  // bits 7, 4 and 3 (GPWUF, /TO, /PD) after it
    } casos[] = {
        {"16C54", boton(5000, Accion::mclr), true, 0x10},  // MCLR in SLEEP: /TO = 1, /PD = 0
        {"16C57", boton(5000, Accion::wdt), true, 0x00},   // the WDT button in SLEEP: both 0
        {"12C508", pin(5000, 0, true), true, 0x90},        // GP0: a wake-up on change
        {"12C509", pin(5000, 3, true), true, 0x90},        // GP3 too, here not /MCLR
        {"12C508", pin(5000, 2, true), false, 0x10},       // GP2 does not wake it
        {"16C55", pin(5000, 0, true), false, 0x10},        // nor a pin of the 16C5x
        {"12C509", boton(5000, Accion::por), true, 0x18},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.modelo);
        c = std::make_unique<Chip>(buscamodelo(k.modelo));
        if (k.despierta.accion == Accion::pin && c->p.modelo.pinmclr >= 0) c->s.cmclr(false);
        m = std::make_unique<Marcha>(c->s, Avisos{&c->v.desbordes, &c->v.ciclosdesborde});
        m->estimulos({pin(10, 1, true), k.despierta});
        Meta meta;
        meta.dormido = true;
        ASSERT_EQ(m->avanza(meta), Detencion::meta);
        const int64_t dormido = m->reloj();
        EXPECT_LT(dormido, 100);
        // Asleep, time passes until the action, which comes at its cycle.
        EXPECT_EQ(hastaciclo(5000), Detencion::limite);
        EXPECT_EQ(m->reloj(), 5000);
        EXPECT_EQ(c->p.dormido, !k.despierto);
        EXPECT_EQ(c->p.regfich[STATUS] & 0x98, k.status);
        if (k.despierto) {
            EXPECT_EQ(c->p.pc(), c->p.modelo.ultdir);
            EXPECT_EQ(c->p.contciclos, 0);
        }
        // No stimulus left: asleep, time goes on towards the watchdog's
        // overflow (on here), 2,304,000 cycles after SLEEP.
        if (!k.despierto) {
            EXPECT_EQ(hastaciclo(9000), Detencion::limite);
            EXPECT_TRUE(c->p.dormido);
            // Woken, the program sleeps again at once; the count spans the sleep.
            EXPECT_EQ(hastaciclo(2'400'000), Detencion::limite);
            EXPECT_GT(c->p.contciclos, 2'304'000);
        }
    }
}

// The board's time is the run's clock, cycles x 4 / FREC: across the
// watchdog's resets, asleep with the watchdog and without it (time passes
// to the next action), across MCLR and POR.
TEST_F(UnaMarcha, LaPlacaVaConElRelojDeLaMarcha) {
    for (const char* modelo : {"16C54", "12C508"})
        for (const bool watchdog : {true, false}) {
            SCOPED_TRACE(std::string(modelo) + (watchdog ? " con watchdog" : " sin watchdog"));
            prepara(modelo, sucesos());
            c->s.watchdog(watchdog);
            const LecturaPlaca l = leeplaca("led L B2\n", c->p.modelo);
            ASSERT_FALSE(l.error);
            m->placa(l.esquema);
            for (const int64_t t : {150, 450, 650, 900, 1200, 5000, 19000, 40000, 60000, 100000}) {
                hastaciclo(t);
                EXPECT_NEAR(c->s.placa()->ahora(), static_cast<double>(m->reloj()) * 1e-6, 1e-9) << t;
            }
            if (watchdog) {
                EXPECT_GE(c->v.desbordes, 2);
            }
        }
}

TEST_F(UnaMarcha, LaAccionLlegaEnLaPrimeraFronteraDesdeSuCiclo) {
    // GOTO LAZO takes two cycles: an action due in its middle waits for it.
    prepara("16C54", {pin(101, 0, true)});
    c->s.watchdog(false);
    ASSERT_EQ(hastaciclo(101), Detencion::limite);
    EXPECT_GE(m->reloj(), 101);
    EXPECT_LE(m->reloj(), 102);
    EXPECT_EQ(c->p.pinesb & 1, 1);
    EXPECT_FALSE(m->quedan());
}

TEST_F(UnaMarcha, PasosYDirecciones) {
    prepara("16C56", {});
    Meta pasos;
    pasos.pasos = 5;
    EXPECT_EQ(m->avanza(pasos), Detencion::limite);
    EXPECT_EQ(m->pasos(), 5);
    // An address as a breakpoint: at once when PC is there, but not twice
    // in a row.
    Meta lazo;
    lazo.direccion = 4;
    lazo.ciclo = m->reloj() + 1000;
    ASSERT_EQ(m->avanza(lazo), Detencion::meta);
    EXPECT_EQ(c->p.pc(), 4);
    const int64_t pasos1 = m->pasos();
    ASSERT_EQ(m->avanza(lazo), Detencion::meta);
    EXPECT_EQ(c->p.pc(), 4);
    EXPECT_GT(m->pasos(), pasos1) << "went round the loop";
    // An address never reached ends at the limit.
    Meta nunca;
    nunca.direccion = 0x300;
    nunca.ciclo = m->reloj() + 1000;
    EXPECT_EQ(m->avanza(nunca), Detencion::limite);
    EXPECT_EQ(m->reloj(), nunca.ciclo);
}

TEST_F(UnaMarcha, SinInstruccionesNoPasaElTiempoYLaMarchaLoDice) {
    prepara("16C58", {pin(1000, 0, true)});
    c->p.memprog.fill(vacia);
    EXPECT_EQ(hastaciclo(1'000'000), Detencion::vacio);
    EXPECT_EQ(m->reloj(), 1) << "the first cycle after the reset";
    EXPECT_TRUE(m->quedan());
}

TEST_F(UnaMarcha, UnaBanderaLevantadaParaLaMarcha) {
    prepara("16C54", {});
    volatile std::sig_atomic_t bandera = 0;
    m->interrupcion(&bandera);
    Meta meta;
    meta.ciclo = 1000;
    EXPECT_EQ(m->avanza(meta), Detencion::limite);
    bandera = 1;
    meta.ciclo = 2000;
    EXPECT_EQ(m->avanza(meta), Detencion::interrumpida);
    EXPECT_LT(m->reloj(), 1010);
}

}  // namespace
}  // namespace picaro
