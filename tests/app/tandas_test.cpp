// A continuous run and picaro-cli step in batches that skip the refresh when
// a step touched nothing it looks at; the chip and the display must end as
// after the same steps made one by one with the button.
#include <algorithm>
#include <random>
#include <sstream>
#include <string>

#include "tests/app/comun.h"

namespace picaro {
namespace {

std::string volcado(const Pic& p) {
    std::ostringstream o;
    auto lista = [&](const char* nombre, const auto& celdas) {
        o << nombre << ':';
        for (int v : celdas) o << ' ' << v;
        o << '\n';
    };
    lista("F", p.regfich);
    for (const auto& b : p.regbanco) lista("B", b);
    lista("E", p.regesp);
    lista("PILA", p.pila);
    o << "pd " << p.valpd << " to " << p.valto << " gpwuf " << p.valgpwuf << " dormido " << p.dormido << " primer "
      << p.primerciclo << "\nciclos " << p.contciclos << " wdt " << p.contwdt << " periodo " << p.periodowdt << " pre "
      << p.contpre << " fase " << p.contfase << " flanco " << p.ciclosflanco << "\npines " << p.pinesa << ' '
      << p.pinesb << ' ' << p.pinesc << " marca " << p.dirmarca << '\n';
    return o.str();
}

std::string volcado(const Pantalla& t) {
    std::ostringstream o;
    for (const auto& x : t.MDP) o << x << ' ';
    for (const auto& b : t.MD)
        for (const auto& x : b) o << x << ' ';
    for (const auto& x : t.RE) o << x << ' ';
    o << t.PIL[0] << ' ' << t.PIL[1] << ' ' << t.INDF << ' ' << t.STATUS << ' ' << t.OPT << ' ' << t.DIRFSR << ' '
      << t.PAGFSR << ' ' << t.BPA << ' ' << t.BPB << ' ' << t.BPC << ' ' << t.TRISA << ' ' << t.TRISB << ' ' << t.TRISC
      << ' ' << t.ciclos << ' ' << t.contawdt << ' ' << t.divtim << ' ' << t.SENTIM << ' ' << t.bancoactivo << ' '
      << t.dormido;
    for (bool b : t.PAmarcado) o << b;
    for (bool b : t.PBmarcado) o << b;
    for (bool b : t.PCmarcado) o << b;
    for (bool b : t.PAhabilitado) o << b;
    for (bool b : t.PBhabilitado) o << b;
    for (bool b : t.PChabilitado) o << b;
    return o.str();
}

// A window that serves events after batches of up to 997 steps and stops the
// run once `restantes` steps are made.
struct VentanaTandas : VentanaPrueba {
    Simulador* sim = nullptr;
    long restantes = 0;
    int pedidos = 0;
    int pasosentreeventos() override { return pedidos = static_cast<int>(std::min(997L, restantes)); }
    void procesaeventos() override {
        VentanaPrueba::procesaeventos();
        if ((restantes -= pedidos) <= 0) sim->ejecutar();
    }
};

struct Caso {
    int modelo;
    bool watchdog;
    unsigned semilla;
};

struct Maquina {
    VentanaTandas v;
    Simulador s{v};
    Maquina(const Caso& k, const std::array<int16_t, 2048>& memoria, int pines) {
        v.s = &s;
        v.sim = &s;
        s.arranque();
        s.eligemodelo(k.modelo);
        s.pic().memprog = memoria;
        s.por();
        s.ponfr("1000");  // T0CKI edges once a program selects them
        if (k.watchdog) s.watchdog(true);
        // Input levels for the port reads: every pin box, as a user clicks them.
        for (int bit = 0; bit < 8; ++bit) {
            s.pinclick('B', bit, ((pines >> bit) & 1) != 0);
            s.pinclick('C', bit, ((pines >> (4 + bit)) & 1) != 0);
        }
        for (int bit = 0; bit < 4; ++bit) s.pinclick('A', bit, ((pines >> (8 + bit)) & 1) != 0);
    }
};

TEST(Tandas, LosPasosEnTandaDejanElChipYLaPantallaComoUnoAUno) {
    constexpr long pasos = 30000;
    // Some cells empty, or nearly all: a program with gaps, or one that
    // runs off its end into the rest of memory.
    for (int modelo = 0; modelo < static_cast<int>(modelos.size()); ++modelo) {
        for (int vacias : {1, 62}) {
            for (bool watchdog : {false, true}) {
                const Caso k{modelo, watchdog, static_cast<unsigned>(modelo * 2 + watchdog + vacias)};
                SCOPED_TRACE(std::string(modelos[static_cast<size_t>(modelo)].nombre) + (watchdog ? " WDT" : "") +
                             " empty " + std::to_string(vacias) + "/64");
                std::mt19937 azar(k.semilla);
                std::array<int16_t, 2048> memoria{};
                // A third of the words name files 0..7, where the refresh has work,
                // the rest RAM; TRIS and OPTION are frequent, SLEEP rare so that
                // the runs go on.
                for (auto& w : memoria) {
                    const unsigned r = azar();
                    if (static_cast<int>((r >> 24) % 64) < vacias) {
                        w = vacia;
                        continue;
                    }
                    switch (r % 16) {
                        case 0: w = vacia; break;
                        case 1:
                            w = static_cast<int16_t>(std::array{0x002, 0x005, 0x006, 0x007}[(r >> 4) % 4]);
                            break;  // OPTION, TRIS
                        case 2: w = static_cast<int16_t>((r >> 4) % 97 == 0 ? 0x003 : 0x004); break;
                        default: {
                            w = static_cast<int16_t>((r >> 8) & 0xFFF);
                            if (w == 0x003) w = 0;
                            if (w < 0x800 && r % 16 > 6) w = static_cast<int16_t>(w | 0x08);  // f 8..31
                        }
                    }
                }
                const int pines = static_cast<int>(azar() & 0xFFF);

                Maquina uno(k, memoria, pines), dos(k, memoria, pines), tres(k, memoria, pines);
                // Batches of any length, the chips compared after each.
                long hechos = 0;
                while (hechos < pasos) {
                    const int64_t n = dos.s.avanzavarios(1 + azar() % 300);
                    for (int64_t i = 0; i < n; ++i) uno.s.eje1();
                    hechos += n;
                    ASSERT_EQ(volcado(dos.s.pic()), volcado(uno.s.pic())) << "after " << hechos << " steps";
                }
                dos.s.sincroniza();
                // The continuous run counts its steps by batches: exact only when
                // no watchdog overflow cuts one short.
                if (!watchdog) {
                    tres.v.restantes = hechos;
                    tres.s.ejecutar();
                    EXPECT_EQ(volcado(tres.s.pic()), volcado(uno.s.pic()));
                    EXPECT_EQ(volcado(pantalla(tres.s.pic(), tres.s.controles())),
                              volcado(pantalla(uno.s.pic(), uno.s.controles())));
                    EXPECT_EQ(tres.s.filamp(), uno.s.filamp());
                    EXPECT_EQ(tres.v.marcas.back(), uno.v.marcas.back());
                }
                EXPECT_EQ(volcado(dos.s.pic()), volcado(uno.s.pic()));
                EXPECT_EQ(volcado(pantalla(dos.s.pic(), dos.s.controles())),
                          volcado(pantalla(uno.s.pic(), uno.s.controles())));
                EXPECT_EQ(dos.s.controles().direc.texto, uno.s.controles().direc.texto);
                EXPECT_EQ(dos.v.mensajes.size(), uno.v.mensajes.size());
            }
        }
    }
}

// A program that runs off its end crosses empty memory in no time, and a
// breakpoint on an empty cell still stops the continuous run there.
TEST_F(ConSimulador, LaMemoriaVaciaSeCruzaYUnBreakEnEllaLaDetiene) {
    programa({"INCF 10,1"});
    desde(0);
    s.seleccionamp(300);
    s.breakclick();
    s.ejecutar();
    EXPECT_FALSE(p.ejecutando);
    EXPECT_EQ(p.pc(), 300);
    EXPECT_EQ(p.regfich[PCL], 300 & 0xFF);
    EXPECT_EQ(p.regfich[0x10], 1);
    // Past the mark, each lap is one instruction.
    s.seleccionamp(300);
    s.breakclick();
    const int64_t vueltas = 200000;
    s.avanzavarios(vueltas * (p.modelo.ultdir + 1));
    EXPECT_EQ(p.regfich[0x10], (1 + vueltas) & 0xFF);
    EXPECT_EQ(p.pc(), 300);
}

// Steps that leave PC where it was (a jump, a call or a store into PCL onto
// its own address) leave the row where it is: in batches, as one by one, the
// window is asked to select it once, when the run first reaches it.
TEST(Tandas, UnSaltoSobreSiMismoNoVuelveASeleccionarLaFila) {
    const std::initializer_list<const char*> programas[] = {
        {"NOP", "GOTO 1"}, {"NOP", "CALL 1"}, {"MOVLW 1", "MOVWF 2"}};
    for (const char* modelo : {"16C54", "16C57"})
        for (const auto& programa : programas)
            for (int tanda : {1, 1000}) {
                SCOPED_TRACE(std::string(modelo) + " " + *programa.begin() + " " + std::to_string(tanda));
                struct Ventana : VentanaPrueba {
                    int tanda = 1, vistos = 0;
                    int pasosentreeventos() override { return tanda; }
                } v;
                v.tanda = tanda;
                Simulador s{v};
                v.s = &s;
                s.arranque();
                s.eligemodelo(buscamodelo(modelo));
                int dir = 0;
                for (const char* l : programa) s.pic().memprog[static_cast<size_t>(dir++)] = ensamblarins(l);
                s.pic().memprog[static_cast<size_t>(s.pic().modelo.ultdir)] = ensamblarins("GOTO 0");
                s.por();
                v.seleccionadasmp.clear();
                v.alprocesar = [&] {
                    if (++v.vistos == 5) s.ejecutar();
                };
                s.ejecutar();
                ASSERT_FALSE(v.seleccionadasmp.empty());
                EXPECT_EQ(v.seleccionadasmp.back(), 1);
                EXPECT_EQ(std::count(v.seleccionadasmp.begin(), v.seleccionadasmp.end(), 1), 1);
            }
}

}  // namespace
}  // namespace picaro
