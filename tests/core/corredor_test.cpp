// The fast run against the reference step: random programs on every model,
// run by the reference one step at a time and by the fast run in batches of
// random length (the first step of each, and what the fast run leaves, by
// Pic::paso and the refresh, as the window's run does), with the user acting
// between batches. The whole machine is compared after every batch and
// after random single steps. Some batches watch a few data addresses: they
// end right after the first step that writes one, as the reference finds.
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>

#include "core/corredor.h"
#include "tests/core/comun.h"

namespace picaro::prueba {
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
      << p.primerciclo << " trasbreak " << p.trasbreak << "\nciclos " << p.contciclos << " wdt " << p.contwdt
      << " periodo " << p.periodowdt << " pre " << p.contpre << " fase " << p.contfase << " flanco " << p.ciclosflanco
      << " frec " << p.frectocki << "\npines " << p.pinesa << ' ' << p.pinesb << ' ' << p.pinesc << '\n';
    o << "ejecutadas:";
    for (int a = 0; a < 2048; ++a)
        if (p.ejecutada(a)) o << ' ' << a;
    o << '\n';
    return o.str();
}

// Words that reach what the fast run treats apart: files 0..7 directly and
// through INDF, FSR pointing at them and across banks, TMR0 and OPTION
// written at any count, skips, jumps, calls and returns, stores into PCL,
// CLRWDT, TRIS, a rare SLEEP, empty cells and words above 0xFFF; and jumps
// and calls onto their own address `dir`.
int16_t palabra(std::mt19937& azar, int ultdir, int dir) {
    const unsigned r = azar();
    if (r % 64 == 0) return static_cast<int16_t>(((r >> 6) % 2 == 0 ? 0xA00 : 0x900) | (dir & 0x1FF));
    const int f = r % 3 == 0 ? static_cast<int>((r >> 2) % 8) : static_cast<int>((r >> 2) % 32);
    const int k = static_cast<int>((r >> 8) & 0xFF);
    switch ((r >> 16) % 32) {
        case 0: return (r >> 21) % 8 == 0 ? vacia : static_cast<int16_t>(0x1000 | (r >> 21));
        case 1: return static_cast<int16_t>(0x002);                                               // OPTION
        case 2: return static_cast<int16_t>(0x004);                                               // CLRWDT
        case 3: return static_cast<int16_t>((r >> 21) % 8 == 0 ? 0x003 : 0x005 + (r >> 21) % 3);  // SLEEP, TRIS
        case 4: return static_cast<int16_t>(0xC00 | (k & 0x3F));  // MOVLW: FSR values, OPTION values
        case 5: return static_cast<int16_t>(0x020 | ((r >> 21) % 3 == 0 ? 4 : (r >> 21) % 8));  // MOVWF 0..7
        case 6: return static_cast<int16_t>(0x800 | k);                                         // RETLW
        case 7: return static_cast<int16_t>(0x900 | k);                                         // CALL
        case 8:
        case 9: return static_cast<int16_t>(0xA00 | ((r >> 8) % (ultdir + 1) & 0x1FF));  // GOTO
        case 10: return static_cast<int16_t>(0x1C0 | 0x20 | 2);                          // ADDWF PCL,F
        case 11:
            return static_cast<int16_t>(0x400 | ((r >> 21) % 0x400 & 0x3E0) |
                                        (r % 2 == 0 ? 3 : 4));  // bits of STATUS, FSR
        default: break;
    }
    // Any operation on a register, or a literal one.
    if ((r >> 21) % 4 == 0) return static_cast<int16_t>(0xC00 + ((r >> 8) & 0x3FF));
    const int base = 0x020 + static_cast<int>((r >> 8) % 0x7E0);
    return static_cast<int16_t>((base & ~0x1F) | f);
}

// The data address a word writes on `p`, read from the word's bits, apart
// from the core's own decoding: -1 for none.
int escrita(const Pic& p, int w) {
    if (w < 0 || w > 0xFFF) return -1;
    if (w >= 5 && w <= 7) return dirtrisa + w - 5;
    if (w == 2) return diroption;
    const bool escribe = (w & 0xFE0) == 0x020 || (w & 0xFE0) == 0x060 || (w >= 0x080 && w < 0x400 && (w & 0x20) != 0) ||
                         (w >= 0x400 && w < 0x600);
    if (!escribe) return -1;
    int f = w & 31;
    if (f == 0) f = p.regfich[FSR] & 31;
    return f < 16 ? f : ((p.regfich[FSR] & p.modelo.mascfsr) >> 5) * 32 + f;
}

// A few addresses to watch, or none: ports, TRIS, OPTION, FSR, PCL and any
// cell of any bank.
Escrituras vigiladas(std::mt19937& azar) {
    Escrituras v;
    if (azar() % 2 == 0) return v;
    for (unsigned i = 0, n = 1 + azar() % 3; i < n; ++i) {
        const int candidatas[] = {5,
                                  6,
                                  7,
                                  4,
                                  2,
                                  1,
                                  dirtrisa,
                                  dirtrisb,
                                  dirtrisc,
                                  diroption,
                                  0x10 + static_cast<int>(azar() % 16),
                                  static_cast<int>(azar() % 0x80)};
        v.set(static_cast<size_t>(candidatas[azar() % std::size(candidatas)]));
    }
    return v;
}

struct Caso {
    int modelo;
    bool watchdog;
    double frec;
    unsigned semilla;
    const Modelo* fila = nullptr;  // a row of its own instead of the table's
};

// The run as the window makes it: a step, then the fast run for the rest,
// a step for what it leaves; or the fast run first. Returns the steps made,
// never more than `n`, and fewer when it stopped at a mark; `quietos` counts
// those that left PC where it was.
// With addresses to watch, it also ends right after a step that writes
// one (`escrita`), which the step made here sees by itself; `filtrada`,
// only a write that `filtro` lets end it.
int paradasrapidas = 0;  // of the fast run
// A filter of the writes that end a run: the others let it go on.
bool filtro(const Pic&, int escrita, void*) { return escrita % 3 != 0; }
int64_t tanda(Pic& p, Corredor& c, const Ajustes& e, int64_t n, bool marcas, int64_t& quietos,
              bool rapidoprimero = false, const Escrituras& v = {}, int* escrita = nullptr, bool filtrada = false) {
    int64_t hechos = 0;
    bool revisa = true;
    while (hechos < n) {
        if (!rapidoprimero) {
            const int16_t pc = p.pc();
            const int a = p.dormido ? -1 : escribe(p, p.memprog[static_cast<size_t>(pc & 2047)]);
            p.paso(e.watchdog);
            refresca(p, e);
            quietos += p.pc() == pc;
            ++hechos;
            if (a >= 0 && v[static_cast<size_t>(a)] && (!filtrada || filtro(p, a, nullptr))) {
                *escrita = a;
                break;
            }
            if (hechos == n || p.dormido) break;
        }
        rapidoprimero = false;
        Limites l;
        l.pasos = n - hechos;
        l.watchdog = e.watchdog;
        l.marcas = marcas;
        l.revisa = revisa;
        l.escrituras = v;
        if (filtrada) l.vigila = filtro;
        revisa = false;
        const Recorrido r = c.corre(p, l);
        EXPECT_LE(r.pasos, l.pasos);
        hechos += r.pasos;
        quietos += r.quietos;
        if (r.parada == Parada::marca) break;
        if (r.parada == Parada::escritura) {
            EXPECT_TRUE(v[static_cast<size_t>(r.escritura)]);
            *escrita = r.escritura;
            ++paradasrapidas;
            break;
        }
    }
    return hechos;
}

// `n` reference steps; returns those that left PC where it was. With
// addresses to watch, `primera` is the step (from 1) that first wrote one
// and what it wrote, or 0 and -1.
struct Primera {
    int64_t paso = 0;
    int dir = -1;
};
int64_t pasos(Pic& p, const Ajustes& e, int64_t n, const Escrituras& v = {}, Primera* primera = nullptr,
              bool filtrada = false) {
    int64_t quietos = 0;
    for (int64_t i = 0; i < n; ++i) {
        const int16_t pc = p.pc();
        const int a = p.dormido ? -1 : escrita(p, p.memprog[static_cast<size_t>(pc & 2047)]);
        if (primera != nullptr && primera->dir < 0 && a >= 0 && v[static_cast<size_t>(a)] && (!filtrada || a % 3 != 0))
            *primera = {i + 1, a};
        paso(p, e);
        quietos += p.pc() == pc;
    }
    return quietos;
}

void prueba(const Caso& k) {
    std::mt19937 azar(k.semilla);
    Pic r = chip(k.modelo);
    if (k.fila != nullptr) {
        r.modelo = *k.fila;
        r.poweron();
    }
    const int ud = r.modelo.ultdir;
    for (int a = 0; a <= ud; ++a) r.memprog[static_cast<size_t>(a)] = palabra(azar, ud, a);
    // Two marks, moved from time to time.
    r.marcasbreak[azar() % (ud + 1)] = 1;
    r.marcasbreak[azar() % (ud + 1)] = 1;
    Ajustes e{k.frec, k.watchdog, 0};
    refresca(r, e);
    Pic q = r;
    Pic guardado = r;
    Corredor c;
    int escrituras = 0;  // batches ended by a write
    for (int vuelta = 0; vuelta < 400; ++vuelta) {
        SCOPED_TRACE("vuelta " + std::to_string(vuelta));
        // The user, between batches: the same on both chips.
        switch (azar() % 12) {
            case 0: {
                const char puerto = "ABC"[azar() % 3];
                const int bit = static_cast<int>(azar() % 8);
                const bool nivel = azar() % 2 == 0;
                pulsapin(r, e, puerto, bit, nivel);
                pulsapin(q, e, puerto, bit, nivel);
                break;
            }
            case 1:
                pulsatocki(r, e);
                pulsatocki(q, e);
                break;
            case 2: {
                const double fr = std::array{0.0, 1000.0, 77777.0, 250000.0, 1000000.0}[azar() % 5];
                ponfr(r, e, fr);
                ponfr(q, e, fr);
                break;
            }
            case 3: {
                const auto a = static_cast<size_t>(azar() % (ud + 1));
                r.marcasbreak[a] = q.marcasbreak[a] = static_cast<int16_t>(1 - r.marcasbreak[a]);
                break;
            }
            case 4: {
                const auto a = static_cast<size_t>(azar() % (ud + 1));
                r.memprog[a] = q.memprog[a] = palabra(azar, ud, static_cast<int>(a));
                break;
            }
            // PC typed in the register editor: the programs leave their loops.
            case 5:
            case 6:
            case 7: {
                const auto a = static_cast<int16_t>(azar() % (ud + 1));
                r.pc() = q.pc() = a;
                refresca(r, e);
                refresca(q, e);
                break;
            }
            // A power-on reset clears the marks of executed words, and a state
            // put back (going back) brings back its own.
            case 8:
                pulsapor(r, e);
                pulsapor(q, e);
                break;
            case 9:
                if (azar() % 2 == 0) {
                    guardado = r;
                } else {
                    r = guardado;
                    q = guardado;
                }
                break;
            default: break;
        }
        // Every wake-up: a pin (12C50x), MCLR, the forced overflow, power-on.
        if (r.dormido) {
            switch (azar() % 4) {
                case 0:
                    for (int bit : {0, 1, 3}) {
                        pulsapin(r, e, 'B', bit, !valbit(r.pinesb, bit));
                        pulsapin(q, e, 'B', bit, !valbit(q.pinesb, bit));
                    }
                    break;
                case 1:
                    pulsamclr(r, e);
                    pulsamclr(q, e);
                    break;
                case 2:
                    pulsawdt(r, e);
                    pulsawdt(q, e);
                    break;
                default:
                    pulsapor(r, e);
                    pulsapor(q, e);
                    break;
            }
        }
        ASSERT_EQ(volcado(q), volcado(r));
        if (azar() % 8 == 0) {
            paso(r, e);
            q.paso(e.watchdog);
            refresca(q, e);
            ASSERT_EQ(volcado(q), volcado(r)) << "after a single step";
            continue;
        }
        const int64_t n = 1 + static_cast<int64_t>(azar() % (azar() % 4 == 0 ? 20000 : 300));
        const Escrituras v = vigiladas(azar);
        int64_t quietos = 0;
        int parada = -1;
        const bool filtrada = azar() % 2 == 0;
        const int64_t hechos = tanda(q, c, e, n, azar() % 2 == 0, quietos, false, v, &parada, filtrada);
        Primera primera;
        ASSERT_EQ(quietos, pasos(r, e, hechos, v, &primera, filtrada)) << "steps that left PC where it was";
        ASSERT_EQ(volcado(q), volcado(r)) << "after " << hechos << " steps of " << n;
        ASSERT_EQ(parada, primera.dir) << "the write that ends the batch";
        if (parada >= 0) {
            ASSERT_EQ(primera.paso, hechos) << "the batch ends right after the write";
            ++escrituras;
        }
    }
    // The program's words write watched addresses often enough.
    EXPECT_GT(escrituras, 4);
}

TEST(Corredor, ComoElPasoDeReferenciaEnCadaModelo) {
    unsigned semilla = 1;
    for (int modelo = 0; modelo < static_cast<int>(modelos.size()); ++modelo)
        for (bool watchdog : {false, true})
            for (double frec : {32.0, 4000.0}) {
                const Caso k{modelo, watchdog, frec, semilla++};
                SCOPED_TRACE(std::string(modelos[static_cast<size_t>(modelo)].nombre) + (watchdog ? " WDT " : " ") +
                             std::to_string(static_cast<int>(frec)) + " kHz");
                prueba(k);
                if (HasFatalFailure()) return;
            }
    EXPECT_GT(paradasrapidas, 100) << "writes that ended a fast run";
}

// A row that mixes what the table's models have (port C and four banks with
// OSCCAL, GPWUF, an input-only pin and wake-up pins): both runs must take
// each capability from the row, not from which family it resembles.
TEST(Corredor, ComoElPasoDeReferenciaConUnaFilaMezclada) {
    Modelo m = modelos[modelo16C57];
    m.nombre = "mezcla";
    m.mascopt = 255;
    m.statusnulos = 0x40;
    m.congpwuf = true;
    m.masc5 = 252;
    m.inicio5 = 0x70;
    m.ficheros = {"OSCCAL", "PB", "PC"};
    m.puertos[0] = sinpuertoa;
    m.soloentrada = 0x08;
    m.despertadores = 0x0B;
    ASSERT_TRUE(coherente(m));
    unsigned semilla = 100;
    for (bool watchdog : {false, true}) {
        SCOPED_TRACE(watchdog ? "WDT" : "");
        prueba(Caso{modelo16C57, watchdog, 4000.0, semilla++, &m});
        if (HasFatalFailure()) return;
    }
}

// States no program reaches by itself, set by hand, each with a program
// that meets it: the fast run must still end where the reference does.
TEST(Corredor, EstadosPuestosAMano) {
    struct {
        const char* nombre;
        const char* modelo;
        std::initializer_list<int> programa;  // from 0; 0x7FF of 2K models, else the last address, jumps to 0
        void (*pon)(Pic&, Ajustes&);
        bool watchdog;
    } casos[] = {
        // OPTION 0x00 (1:2) with the count already past the ratio, read by MOVF TMR0.
        {"cuenta sobre la razón, reloj interno",
         "16C54",
         {0x201, 0x201, 0xA00},
         [](Pic& p, Ajustes&) {
             p.option() = 0x00;
             p.contpre = 200;
         },
         false},
        {"cuenta sobre la razón, T0CKI",
         "16C54",
         {0x201, 0x000, 0xA00},
         [](Pic& p, Ajustes& e) {
             p.option() = 0x20;
             p.contpre = 200;
             p.contfase = 7;
             ponfr(p, e, 250000);
         },
         false},
        {"fase pasada del periodo",
         "12C509",
         {0x201, 0xA00},
         [](Pic& p, Ajustes& e) {
             ponfr(p, e, 1000);
             p.option() = 0x28;
             p.contfase = 5000;
         },
         false},
        {"periodo largo",
         "16C57",
         {0x201, 0x2A8, 0xA00},
         [](Pic& p, Ajustes& e) {
             e.frec = 20000;
             ponfr(p, e, 1);
             p.option() = 0x20;
         },
         false},
        // RETLW to a return address outside the model.
        {"pila fuera del modelo",
         "16C54",
         {0x800, 0xA00},
         [](Pic& p, Ajustes&) {
             p.pila = {0x9FF, 0x7FE};
         },
         false},
        {"cuenta de ciclos al mil millones",
         "16C56",
         {0x2E8, 0xA00, 0xA00},
         [](Pic& p, Ajustes&) { p.contciclos = 1'000'000'000 - 5; },
         false},
        {"cuenta de ciclos pasado 2^32",
         "16C56",
         {0x2E8, 0xA00, 0xA00},
         [](Pic& p, Ajustes&) { p.contciclos = (int64_t{1} << 32) - 3; },
         false},
        {"cuenta del watchdog en su techo",
         "12C508",
         {0x2A8, 0xA00},
         [](Pic& p, Ajustes&) { p.contwdt = techociclos - 3; },
         false},
        {"watchdog a punto", "16C58", {0x2A8, 0xA00}, [](Pic& p, Ajustes&) { p.contwdt = p.periodowdt - 6; }, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        Pic r = chip(k.modelo);
        carga(r, 0, k.programa);
        r.memprog[static_cast<size_t>(r.modelo.ultdir)] = 0xA00;  // GOTO 0
        r.pc() = 0;
        r.primerciclo = false;
        Ajustes e{4000, k.watchdog, 0};
        refresca(r, e);
        k.pon(r, e);
        Pic q = r;
        Corredor c;
        for (int n : {1, 2, 3, 5, 100, 3000}) {
            int64_t quietos = 0;
            const int64_t hechos = tanda(q, c, e, n, false, quietos, true);
            ASSERT_EQ(quietos, pasos(r, e, hechos));
            ASSERT_EQ(volcado(q), volcado(r)) << "after " << hechos << " steps";
        }
    }
}

}  // namespace
}  // namespace picaro::prueba
