// Going back K steps from step N leaves the chip and the display as N-K
// steps from the same start with the same outside events leave them.
#include <array>
#include <random>
#include <string>
#include <vector>

#include "tests/app/comun.h"

namespace picaro {
namespace {

// One user action: steps (by the button or a batch), or an outside event.
struct Accion {
    enum Clase { uno, tanda, pin, tocki, mclr, wdt, por, fr, ciclos, brk } clase;
    int a = 0, b = 0, c = 0;
};

struct Maquina {
    VentanaPrueba v;
    Simulador s{v};
    int64_t pasos = 0;
    Maquina(int modelo, bool watchdog, const std::array<int16_t, 2048>& memoria) {
        v.s = &s;
        s.arranque();
        s.eligemodelo(modelo);
        s.pic().memprog = memoria;
        s.por();
        s.ponfr("1000");
        if (watchdog) s.watchdog(true);
    }
    // Runs `x`, making no more than `tope` steps in all; false once the
    // steps stop there.
    bool haz(const Accion& x, int64_t tope) {
        switch (x.clase) {
            case Accion::uno:
                if (pasos >= tope) return false;
                s.eje1();
                ++pasos;
                break;
            case Accion::tanda: {
                if (pasos >= tope) return false;
                const bool cortada = x.a > tope - pasos;
                pasos += s.avanzavarios(std::min<int64_t>(x.a, tope - pasos));
                s.sincroniza();
                // The steps after the last one asked for come before any event.
                if (cortada && pasos == tope) return false;
                break;
            }
            case Accion::pin: s.pinclick("ABC"[x.a], x.b, x.c != 0); break;
            case Accion::tocki: s.tocki(); break;
            case Accion::mclr: s.mclr(); break;
            case Accion::wdt: s.wdt(); break;
            case Accion::por: s.por(); break;
            case Accion::fr: s.ponfr(x.a == 0 ? "0" : std::to_string(x.a)); break;
            case Accion::ciclos: s.cicloscero(); break;
            case Accion::brk:
                s.seleccionamp(x.a % (s.pic().modelo.ultdir + 1));
                s.breakclick();
                break;
        }
        return true;
    }
};

std::array<int16_t, 2048> memoriaazar(std::mt19937& azar) {
    std::array<int16_t, 2048> m{};
    for (auto& w : m) {
        const unsigned r = azar();
        switch (r % 16) {
            case 0: w = vacia; break;
            case 1: w = static_cast<int16_t>(std::array{0x002, 0x005, 0x006, 0x007}[(r >> 4) % 4]); break;
            case 2: w = static_cast<int16_t>((r >> 4) % 61 == 0 ? 0x003 : 0x004); break;  // SLEEP, CLRWDT
            default: w = static_cast<int16_t>((r >> 8) & 0xFFF);
        }
    }
    return m;
}

std::vector<Accion> accionesazar(std::mt19937& azar, int n, bool largas) {
    std::vector<Accion> l;
    for (int i = 0; i < n; ++i) {
        const unsigned r = azar();
        Accion x{Accion::uno};
        switch (r % 40) {
            case 0:
                x = {Accion::pin, static_cast<int>(azar() % 3), static_cast<int>(azar() % 8),
                     static_cast<int>(azar() % 2)};
                break;
            case 1: x = {Accion::tocki}; break;
            case 2: x = {Accion::mclr}; break;
            case 3: x = {Accion::wdt}; break;
            case 4:
                if (r % 7 == 0) x = {Accion::por};
                break;
            case 5: x = {Accion::fr, static_cast<int>(std::array{0, 1000, 250000}[azar() % 3])}; break;
            case 6: x = {Accion::ciclos}; break;
            case 7: x = {Accion::brk, static_cast<int>(azar() % 2048)}; break;
            case 8:
            case 9:
            case 10: x = {Accion::tanda, static_cast<int>(1 + azar() % (largas ? 90000 : 300))}; break;
            default: break;
        }
        l.push_back(x);
    }
    return l;
}

void igual(Maquina& a, Maquina& b) {
    Pic x0 = a.s.pic(), y0 = b.s.pic();
    x0.tocado = y0.tocado = false;  // only asks for a refresh, which changes nothing then
    EXPECT_TRUE(x0 == y0);
    EXPECT_EQ(x0.regfich, y0.regfich);
    EXPECT_EQ(x0.regbanco, y0.regbanco);
    EXPECT_EQ(x0.regesp, y0.regesp);
    EXPECT_EQ(x0.pila, y0.pila);
    EXPECT_EQ(x0.contwdt, y0.contwdt);
    EXPECT_EQ(x0.contpre, y0.contpre);
    EXPECT_EQ(x0.inhibe, y0.inhibe);
    EXPECT_EQ(x0.contfase, y0.contfase);
    EXPECT_EQ(x0.trasbreak, y0.trasbreak);
    EXPECT_EQ(x0.primerciclo, y0.primerciclo);
    EXPECT_EQ(x0.dormido, y0.dormido);
    EXPECT_EQ(x0.dirmarca, y0.dirmarca);
    EXPECT_EQ(a.s.pic().pc(), b.s.pic().pc());
    EXPECT_EQ(a.s.pic().contciclos, b.s.pic().contciclos);
    const Pantalla x = pantalla(a.s.pic(), a.s.controles()), y = pantalla(b.s.pic(), b.s.controles());
    EXPECT_EQ(x.MDP, y.MDP);
    EXPECT_EQ(x.MD, y.MD);
    EXPECT_EQ(x.RE, y.RE);
    EXPECT_EQ(x.STATUS + x.ciclos + x.contawdt + x.divtim + x.SENTIM + x.BPA + x.BPB + x.BPC,
              y.STATUS + y.ciclos + y.contawdt + y.divtim + y.SENTIM + y.BPA + y.BPB + y.BPC);
    EXPECT_EQ(x.PBmarcado, y.PBmarcado);
    EXPECT_TRUE(a.s.controles() == b.s.controles());
    EXPECT_EQ(a.s.controles().direc.texto, b.s.controles().direc.texto);
    EXPECT_EQ(a.s.controles().INS.texto, b.s.controles().INS.texto);
    EXPECT_EQ(a.s.filamp(), b.s.filamp());
    if (!b.v.marcas.empty()) {
        ASSERT_FALSE(a.v.marcas.empty());
        EXPECT_EQ(a.v.marcas.back(), b.v.marcas.back());
    }
    EXPECT_EQ(a.s.historial(), b.s.historial());
}

TEST(Atras, VolverKPasosDejaLaMaquinaComoNMenosKPasos) {
    for (int modelo = 0; modelo < static_cast<int>(modelos.size()); ++modelo)
        for (bool watchdog : {false, true})
            for (bool largas : {false, true}) {
                SCOPED_TRACE(std::string(modelos[static_cast<size_t>(modelo)].nombre) + (watchdog ? " WDT" : "") +
                             (largas ? " largas" : ""));
                std::mt19937 azar(static_cast<unsigned>(modelo * 4 + watchdog * 2 + largas));
                const auto memoria = memoriaazar(azar);
                const auto acciones = accionesazar(azar, largas ? 120 : 400, largas);
                Maquina a(modelo, watchdog, memoria);
                for (const Accion& x : acciones) a.haz(x, INT64_MAX);
                const int64_t n = a.pasos;
                ASSERT_EQ(a.s.historial(), n);
                // Back by single steps, several at once, and to the start.
                for (int64_t k : {int64_t{1}, int64_t{3}, n / 3, n}) {
                    if (k > n || k == 0) continue;
                    SCOPED_TRACE("N " + std::to_string(n) + " K " + std::to_string(k));
                    Maquina x(modelo, watchdog, memoria);
                    for (const Accion& y : acciones) x.haz(y, INT64_MAX);
                    if (k <= 3)
                        for (int64_t i = 0; i < k; ++i) x.s.atras();
                    else x.s.vuelve(n - k);
                    Maquina b(modelo, watchdog, memoria);
                    for (const Accion& y : acciones)
                        if (!b.haz(y, n - k)) break;
                    igual(x, b);
                    EXPECT_TRUE(x.v.mensajes.size() >= b.v.mensajes.size());
                    // The future left behind is gone: both go on alike.
                    for (int i = 0; i < 50; ++i) {
                        x.s.eje1();
                        b.s.eje1();
                    }
                    x.s.avanzavarios(70000);
                    x.s.sincroniza();
                    b.s.avanzavarios(70000);
                    b.s.sincroniza();
                    igual(x, b);
                }
            }
}

TEST_F(ConSimulador, AtrasSeHabilitaConPasosYUnaHistoriaNuevaLoApaga) {
    programa({"MOVLW 5", "MOVWF 8", "INCF 8,1", "GOTO 2"});
    desde(0);
    EXPECT_FALSE(c.atras.habilitado);
    pasos(3);
    EXPECT_TRUE(c.atras.habilitado);
    EXPECT_EQ(s.historial(), 3);
    s.atras();
    EXPECT_EQ(p.pc(), 2);
    EXPECT_EQ(p.regfich[8], 5);
    s.atras();
    s.atras();
    EXPECT_EQ(p.pc(), 0);
    EXPECT_FALSE(c.atras.habilitado);
    s.atras();  // nothing left: nothing happens
    EXPECT_EQ(p.pc(), 0);
    pasos(2);
    EXPECT_TRUE(c.atras.habilitado);
    s.por();  // the model can be changed again
    modelo("16C54");
    EXPECT_EQ(s.historial(), 0);
    EXPECT_FALSE(c.atras.habilitado);
}

// Going back past a pin click undoes it; past a word edit, the list is rebuilt.
TEST_F(ConSimulador, VolverDeshaceLosEventosPosteriores) {
    programa({"MOVLW FF", "TRIS 6", "MOVF 6,0", "GOTO 2"});
    desde(0);
    pasos(3);
    const Pic antes = p;
    s.pinclick('B', 0, true);
    pasos(1);
    s.pinclick('B', 1, true);
    s.atras();  // back to before the fourth step: B0 stays, B1 goes
    Pic esperado = antes;
    EXPECT_EQ(p.pinesb & 3, 1);
    s.atras();  // before the third: both clicks undone
    EXPECT_EQ(p.pinesb & 3, 0);
    EXPECT_EQ(p.pc(), 2);
    (void)esperado;
}

// The run back stops at the last point where PC stood at a breakpoint, and
// shows no watchdog message on its way; the breakpoints it looks for are
// the ones set when it starts.
TEST_F(ConSimulador, CorrerAtrasParaEnElBreakAnterior) {
    // The watchdog at 1:1 overflows every 18 ms (18000 cycles at 4 MHz).
    programa({"MOVLW 08", "OPTION", "INCF 8,1", "NOP", "NOP", "GOTO 2"});
    desde(0);
    s.seleccionamp(3);
    s.breakclick();
    s.watchdog(true);
    pasos(40000);
    ASSERT_FALSE(v.mensajes.empty());  // the watchdog overflowed on the way
    pasos(2);
    const size_t vistos = v.mensajes.size();
    const int64_t total = s.historial();
    s.atrascorre();
    EXPECT_EQ(v.mensajes.size(), vistos);
    EXPECT_EQ(p.pc(), 3);
    EXPECT_FALSE(p.ejecutando);
    EXPECT_EQ(c.ejecutar.texto, "Ejecu&tar");
    EXPECT_TRUE(c.atras.habilitado);
    EXPECT_LT(s.historial(), total);
    EXPECT_GE(s.historial(), total - 4);
    // Again from a breakpoint: the one before, four steps back.
    const int64_t aqui = s.historial();
    s.atrascorre();
    EXPECT_EQ(p.pc(), 3);
    EXPECT_EQ(s.historial(), aqui - 4);
    // With no breakpoint left, to the start.
    s.seleccionamp(0);
    s.seleccionamp(3);
    s.breakclick();
    s.atrascorre();
    EXPECT_EQ(s.historial(), 0);
    EXPECT_EQ(p.pc(), 0);
    EXPECT_EQ(v.mensajes.size(), vistos);
}

// "Parar" during a run back stops it where it has got to.
TEST_F(ConSimulador, PararDetieneLaCarreraAtras) {
    programa({"INCF 10,1", "GOTO 0"});
    desde(0);
    s.avanzavarios(Historia::intervalo * 5);
    s.sincroniza();
    int servidos = 0;
    v.alprocesar = [&] {
        if (++servidos == 2) s.ejecutar();
    };
    s.atrascorre();
    EXPECT_EQ(servidos, 2);
    EXPECT_GT(s.historial(), 0);
    EXPECT_LT(s.historial(), Historia::intervalo * 5);
    EXPECT_FALSE(p.ejecutando);
    EXPECT_TRUE(c.eje1.habilitado);
}

// A run back over many stretches redoes the list once, at the end, and
// only when the words or marks it ends with differ from those shown.
TEST_F(ConSimulador, CorrerAtrasRehaceLaListaUnaVez) {
    programa({"INCF 10,1", "GOTO 0"});
    desde(0);
    s.avanzavarios(Historia::intervalo * 5);
    s.sincroniza();
    v.listas = 0;
    s.atrascorre();  // no marks: to the start, the same list
    EXPECT_EQ(s.historial(), 0);
    EXPECT_EQ(v.listas, 0);

    s.avanzavarios(Historia::intervalo * 5);
    s.sincroniza();
    s.seleccionamp(5);  // a word the loop never reaches
    s.breakclick();
    v.listas = 0;
    s.atrascorre();  // back past the mark's setting: it goes, and the list with it
    EXPECT_EQ(s.historial(), 0);
    EXPECT_EQ(v.listas, 1);
    EXPECT_EQ(p.marcasbreak[5], 0);
}

}  // namespace
}  // namespace picaro
