// The path of every instruction step: the step itself, the simulation side
// of the refresh, the list row that follows PC, and the batch of steps of the
// continuous run. Kept in one unit so that the compiler can inline them into
// each other: a run passes here tens of millions of times a second. The
// window side of the steps is in `sincroniza`, once per batch.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "app/simulador.h"
#include "disasm/formato.h"

namespace picaro {

namespace {

constexpr std::string_view desbordamiento = "Se ha desbordado el Watchdog.\rSe producirá un Reset.";

// Out of the row click's way: only a `direc` typed to another length gets here.
[[gnu::cold, gnu::noinline]] void asigna(std::string& d, char a, char b, char c) {
    const char t[3] = {a, b, c};
    d.assign(t, 3);
}

}  // namespace

void Simulador::eje1() {
    if (!m_.c.eje1.habilitado) return;
    const int fila = m_.filamp;
    avanzavarios(1);
    sincronizapasos();
    // A single step also reports the new `direc` as a control change; the
    // run leaves that to seleccionfila.
    if (m_.filamp != fila) sucio_ = true;
    ponatras();
    avisa();
}

// One step once prepara has run: the steps of a batch after its first find
// the editor boxes empty and the configuration locked, as only events change
// them. What most steps skip lives in cold functions, so that the common
// path stays short. The row that follows PC is only noted here (the row
// click comes to writing `direc` and enabling two buttons, whose last values
// are all anyone sees); sincroniza carries it out. False when the step
// needed the window (the watchdog's message and reset).
bool Simulador::avanzado() {
    ++pasos_;
    m_.pic.trasbreak = false;
    if (m_.pic.dormido && !m_.c.WATCHDOG.marcado) return true;
    const Paso hecho = m_.pic.paso(m_.c.WATCHDOG.marcado, [this] { desbordawdt(); });
    // Steps that touched nothing the refresh looks at skip it.
    if (m_.pic.tocado || m_.revisa) [[unlikely]]
        refresca();
    if (conplaca()) [[unlikely]]
        pasaplaca();
    // The row follows PC, which a step always leaves within the model (the
    // test is seleccionamp's).
    const int16_t pc = m_.pic.pc();
    if (pc != m_.filamp && static_cast<uint16_t>(pc) <= static_cast<uint16_t>(m_.pic.modelo.ultdir)) {
        m_.filamp = pc;
        ++m_.cambiosfila;
    }
    m_.pic.dirmarca = pc;
    m_.pendiente = true;
    return !hecho.desborde;
}

// The first cell from `desde` up to `hasta` that holds a word, or `hasta`;
// four cells a test.
static int ocupada(const Pic& p, int desde, int hasta) {
    static_assert(vacia == -1);
    int i = desde;
    for (; i + 4 <= hasta; i += 4) {
        uint64_t v;
        std::memcpy(&v, &p.memprog[static_cast<size_t>(i)], sizeof v);
        if (v != ~uint64_t{0}) break;
    }
    while (i < hasta && p.memprog[static_cast<size_t>(i)] == vacia) ++i;
    return i;
}

// Steps over empty cells take no cycle and change only PC: a program that
// runs off its end crosses the rest of memory between two instructions, so
// each crossing is one jump to the next word, not a step per cell (the fast
// run leaves empty cells to the step). The steps count as they would one by
// one; a breakpoint on an empty cell still stops the continuous run there,
// and a waveform, which sees every step, keeps them one by one.
int64_t Simulador::saltavacias(int64_t pasos, bool marcas) {
    Pic& p = m_.pic;
    if (p.memprog[static_cast<size_t>(p.pc() & 2047)] != vacia || p.primerciclo || p.dormido || p.tocado || m_.revisa ||
        mirada_ != nullptr || (vigiando() && vigia_.leepcl()))
        return 0;
    const int ud = p.modelo.ultdir;
    int pc = p.pc();
    int64_t k = 0;
    // Up to the first word or a mark, and one lap of memory at most.
    if (marcas) {
        while (k < pasos && k <= ud && p.memprog[static_cast<size_t>(pc & 2047)] == vacia) {
            pc = (pc + 1) & ud;
            ++k;
            if (p.marcasbreak[static_cast<size_t>(pc)] != 0) break;
        }
    } else {
        pc = (pc + 1) & ud;  // the step of the empty cell at PC
        k = 1;
        while (k < pasos && k <= ud) {
            const int64_t n = std::min<int64_t>(ocupada(p, pc, ud + 1) - pc, pasos - k);
            k += n;
            pc += static_cast<int>(n);
            if (pc <= ud) break;
            pc = 0;
        }
    }
    if (k == 0) return 0;
    p.regesp[RPC] = static_cast<int16_t>(pc);
    p.regfich[PCL] = static_cast<int16_t>(pc & 0xFF);
    p.trasbreak = false;
    pasos_ += k;
    m_.filamp = static_cast<int16_t>(pc);
    m_.cambiosfila += static_cast<int>(std::min<int64_t>(k, 2));
    p.dirmarca = static_cast<int16_t>(pc);
    m_.pendiente = true;
    return k;
}

// The window side of the steps since the last call, in the order a single
// step shows it: the mark leaves its place, the state is shown, the row
// follows PC and the mark is drawn there.
void Simulador::sincroniza() {
    if (m_.pendiente) {
        m_.pendiente = false;
        quitamarca();
        avisa();
        v_.regen();
        if (m_.cambiosfila != 0) {
            // Each row the steps went through had its click: all but the
            // first found another row's address in `direc`, so with two or
            // more the buttons were enabled whatever the last click finds.
            const bool varias = m_.cambiosfila > 1;
            m_.cambiosfila = 0;
            v_.seleccionfila();
            if (varias) {
                habilita(m_.c.borrarins, true);
                habilita(m_.c.brk, true);
            }
            clicmp(m_.filamp, false);
        }
        marcada_ = m_.pic.dirmarca;
        marcaquitada_ = false;
        v_.marcapc(marcada_, false);
    }
    avisa();
}

// Up to `pasos` steps of the continuous run; true when it reached a
// breakpoint, which stops it before the marked word. After the first step,
// made as a single step makes it, the core's fast run takes over, leaving
// to the step here what it does not make itself.
bool Simulador::tanda(int pasos) {
    m_.pic.tocado = true;  // events served before this batch may have changed anything
    prepara();
    arrancavigia();
    bool revisa = true;  // only events change program memory and the marks
    for (int64_t hechos = 0; hechos < pasos;) {
        if (m_.pic.marcasbreak[m_.pic.pc() & 2047] != 0 && !m_.pic.trasbreak) [[unlikely]]
            return true;
        if (m_.pic.contciclos >= topeciclos_) [[unlikely]]
            break;
        // A step that may overflow the watchdog (no step counts more than
        // maxciclospaso cycles) starts a batch of its own: its message then
        // finds the window showing the steps before it, as after a single step.
        if (hechos > 0 && m_.c.WATCHDOG.marcado && m_.pic.contwdt + maxciclospaso >= m_.pic.periodowdt) [[unlikely]]
            break;
        if (const int64_t k = saltavacias(pasos - hechos, true); k > 0) [[unlikely]] {
            hechos += k;
            continue;
        }
        // Asleep, the steps change nothing until an event wakes the chip.
        const int escrita = escrituraprevia();
        if (!avanzado() || m_.pic.dormido) [[unlikely]] {
            if (vigilado(escrita)) return true;
            break;
        }
        ++hechos;
        if (vigilado(escrita)) [[unlikely]]
            return true;
        if (hechos < pasos && !m_.pic.tocado && !m_.revisa) {
            const Recorrido r = rapido(pasos - hechos, true, revisa);
            hechos += r.pasos;
            revisa = false;
            if (r.parada == Parada::escritura && disparada_ >= 0) return true;  // a data stop fired
        }
    }
    return false;
}

// The steps go into the history in stretches of its choosing, each ended by
// the state it left; a stop inside one (the watchdog, SLEEP) ends them all.
int64_t Simulador::avanzavarios(int64_t pasos) {
    if (!grabahistoria_) {
        const int64_t antes = pasos_;
        avanzatodo(pasos);
        return pasos_ - antes;
    }
    int64_t hechos = 0;
    while (hechos < pasos) {
        grabaantes();
        const int64_t n = std::min(pasos - hechos, historia_.hueco());
        const int64_t antes = pasos_;
        avanzatodo(n);
        const int64_t h = pasos_ - antes;
        grabahechos(h);
        hechos += h;
        if (h < n) break;
    }
    ponatras();
    return hechos;
}

int64_t Simulador::avanzavarios(int64_t pasos, int64_t ciclos) {
    hastaciclo_ = ciclos > sintope - m_.pic.contciclos ? sintope : m_.pic.contciclos + ciclos;
    const int64_t hechos = avanzavarios(pasos);
    hastaciclo_ = sintope;
    return hechos;
}

int64_t Simulador::avanzatodo(int64_t pasos) {
    m_.pic.tocado = true;  // the caller may have changed anything since the last step
    prepara();
    arrancavigia();
    bool revisa = !(memoriafija_ && memoriavista_);
    int64_t hechos = 0;
    while (hechos < pasos) {
        if (m_.pic.contciclos >= hastaciclo_) [[unlikely]]
            break;
        if (const int64_t k = saltavacias(pasos - hechos, false); k > 0) [[unlikely]] {
            hechos += k;
            continue;
        }
        ++hechos;
        const int escrita = escrituraprevia();
        // A watched write by the step made here ends the batch as the fast run's does.
        const bool vigilada = vigilando_ && escribepaso();
        const bool desbordado = !avanzado();
        if (desbordado) [[unlikely]] {
            // A watchdog reset clears the count: the call ends with it.
            if (hastaciclo_ != sintope) hastaciclo_ = m_.pic.contciclos;
        } else if (mirada_) [[unlikely]] {
            mirada_->visto(m_.pic);
        }
        if (vigilado(escrita) || desbordado || m_.pic.dormido || vigilada) [[unlikely]]
            break;
        if (hechos < pasos && !m_.pic.tocado && !m_.revisa && m_.pic.contciclos < hastaciclo_) {
            const Recorrido r = rapido(pasos - hechos, false, revisa);
            hechos += r.pasos;
            revisa = false;
            memoriavista_ = memoriafija_;
            // A data stop fired, or a write for picaro-cli's board; the
            // window's own board takes its writes inside rapido.
            if (r.parada == Parada::escritura && (disparada_ >= 0 || vigilando_)) [[unlikely]]
                break;
        }
    }
    return hechos;
}

// Steps of the fast run, which also stops before a step that may overflow
// the watchdog. Entered right after a step, with the row at PC: the row then
// changed at every step but those that left PC where it was.
Recorrido Simulador::rapido(int64_t pasos, bool marcas, bool revisa) {
    if (!corredor_) corredor_ = std::make_unique<Corredor>();
    Limites l;
    l.pasos = pasos;
    if (vigilando_ && !marcas) [[unlikely]]
        l.escrituras = vigiladas_;
    l.watchdog = m_.c.WATCHDOG.marcado;
    l.marcas = marcas;
    l.revisa = revisa;
    if (topeciclos_ != sintope) l.ciclos = topeciclos_ - m_.pic.contciclos;
    if (hastaciclo_ != sintope) l.ciclos = std::min(l.ciclos, hastaciclo_ - m_.pic.contciclos);
    if (conplaca()) [[unlikely]]
        limitaplaca(l);
    l.mirada = mirada_;
    // The writes that end the run for a board (when it would notice them);
    // those the data stops and the waveform look at end it only when a stop fires.
    ajenas_ = l.escrituras;
    if (vigiando()) l.escrituras |= vigia_.escrituras();
    if (mirada_ && !mirada_->porpaso) [[unlikely]]
        miraescrituras(l);
    // The data stops are checked inside the run; the board is asked about
    // the writes after which none fired.
    if (vigiando()) [[unlikely]]
        miraparadas(l);
    if (l.pruebas != nullptr ? ajenas_.any() : l.escrituras != ajenas_ || conplaca()) {
        l.vigila = [](const Pic& p, int escrita, void* dato) -> bool {
            auto* s = static_cast<Simulador*>(dato);
            if (!s->vigiando()) s->disparada_ = -1;
            return s->ajenas_[static_cast<size_t>(escrita)] && s->cortaplaca(p, escrita);
        };
        l.dato = this;
    }
    const Recorrido r = corredor_->corre(m_.pic, l);
    if (l.pruebas != nullptr) disparada_ = r.disparo;
    pasos_ += r.pasos;
    if (conplaca() && r.pasos > 0) [[unlikely]]
        pasaplaca();
    if (r.pasos > 0) {
        const int16_t pc = m_.pic.pc();
        const int64_t cambios = r.pasos - r.quietos;
        if (cambios > 0) {
            m_.filamp = pc;
            m_.cambiosfila += static_cast<int>(std::min<int64_t>(cambios, 2));
        }
        m_.pic.dirmarca = pc;
        m_.pendiente = true;
    }
    return r;
}

void Simulador::ponparadas(std::vector<Condicion> c) {
    vigia_.pon(std::move(c), m_.pic.modelo);
    disparada_ = -1;
}

// The stops' registers follow the model chosen since they were set.
void Simulador::arrancavigia() {
    if (callado_) return;  // a replay keeps what stopped the run
    disparada_ = -1;
    if (vigia_.vacia()) return;
    if (!(vigia_.modelo() == m_.pic.modelo)) vigia_.pon(std::vector<Condicion>(vigia_.condiciones()), m_.pic.modelo);
    vigia_.arranca(m_.pic);
}

// Whether the step about to be made writes a watched address.
[[gnu::cold, gnu::noinline]] bool Simulador::escribepaso() const {
    if (m_.pic.dormido) return false;
    const int d = escribe(m_.pic, m_.pic.memprog[static_cast<size_t>(m_.pic.pc() & 2047)]);
    return d >= 0 && vigiladas_[static_cast<size_t>(d)];
}

// The data stops are checked inside the run.
[[gnu::cold, gnu::noinline]] void Simulador::miraparadas(Limites& l) {
    l.pruebas = vigia_.pruebas();
    l.npruebas = vigia_.npruebas();
}

// What watches the pins sees each write of a port or TRIS, the only steps
// of the fast run that move them.
[[gnu::cold, gnu::noinline]] void Simulador::miraescrituras(Limites& l) {
    // The ports the model has and, with a tape, whose pins it keeps: file 7
    // of the 12C50x is RAM, written at will.
    for (int i = 0; i < 3; ++i) {
        if (!tienepuerto(m_.pic.modelo, i)) continue;
        if (mirada_->cinta != nullptr && (mirada_->pines >> (8 * i) & 0xFF) == 0) continue;
        for (const int a : {PUERTO5 + i, dirtrisa + i}) {
            // Watched for nothing else, no data stop to check: the tape's alone.
            if (mirada_->cinta != nullptr && !vigiando() && !l.escrituras[static_cast<size_t>(a)])
                l.solomirada.set(static_cast<size_t>(a));
            l.escrituras.set(static_cast<size_t>(a));
        }
    }
}

// The editor boxes are emptied, and the first step after a power-on reset
// checks FREC and locks the configuration.
[[gnu::cold, gnu::noinline]] void Simulador::preparapaso() {
    if (!m_.c.INS.texto.empty()) inscambia("", false);
    ponetexto(m_.c.codop, "");
    if (!m_.c.WATCHDOG.habilitado) return;
    const double f = std::nearbyint(m_.frec);
    if (f < 32 || f > 20000) {
        ponfrectexto("4000");
        // The watchdog test of this very step uses the corrected frequency,
        // not the period of a text that was no frequency at all.
        reglasregen();
    }
    habilita(m_.c.FREC, false);
    habilita(m_.c.WATCHDOG, false);
    habilita(m_.c.CMCLR, false);
    habilita(m_.c.fext, false);
    habilita(m_.c.PIC, false);
}

// The user answers the message looking at what the steps before this one
// showed, the mark gone from where this one began; the step then resets.
[[gnu::cold, gnu::noinline]] void Simulador::desbordawdt() {
    // The board keeps the cycles the reset clears.
    if (conplaca()) tiempoplaca();
    sigueelcrono();        // the reset that follows clears the count
    if (callado_) return;  // a replay shows no message
    sincroniza();
    quitamarca();
    v_.mensaje(std::string(desbordamiento), Botones::aceptar, true);
}

void Simulador::regen() {
    refresca();
    if (conplaca()) pasaplaca();
    avisa();
    v_.regen();
}

// The simulation side of the refresh.
void Simulador::refresca() {
    m_.pic.tocado = false;
    m_.pic.ponmascaras();
    if (m_.revisa || m_.pic.option() != m_.optvisto) [[unlikely]]
        reglasregen();
    // Output pins follow their latches as if their boxes were clicked; on a
    // model that wakes on pin change a click may wake the chip.
    if (const int cambiados = m_.pic.siguelatches(); cambiados != 0 && m_.pic.modelo.despertadores != 0) [[unlikely]]
        despiertaporpines(cambiados);
    marca(m_.c.estsleep, m_.pic.dormido);
}

// The pins whose level changed, lowest first, from a pin click or from a
// refresh outside a step (a sleeping chip makes no step). The wake-up is a
// reset: the list goes to the reset vector, as after the reset buttons, so
// that the editor no longer points where SLEEP was.
[[gnu::cold, gnu::noinline]] void Simulador::despiertaporpines(int cambiados) {
    bool despierta = false;
    const int64_t antes = m_.pic.contciclos;
    for (int bit = 0; cambiados != 0; ++bit, cambiados >>= 1)
        if ((cambiados & 1) != 0) despierta = m_.pic.despiertaporpin(bit) || despierta;
    if (m_.pic.contciclos < antes) m_.cronobase -= antes - m_.pic.contciclos;
    if (despierta) seleccionamp(m_.pic.pc());
}

// A selection made by the program: runs the row click unless the row stays.
void Simulador::seleccionamp(int fila) {
    if (fila == m_.filamp || fila < -1 || fila > m_.pic.modelo.ultdir) return;
    m_.filamp = fila;
    v_.seleccionfila();
    if (fila >= 0) clicmp(fila, false);
}

// The row click. The address it writes is the row's own, so the change rule
// of `direc` comes to enabling the buttons; done here without reading the
// text back. After a selection by the program the window learns of the new
// `direc` from seleccionfila.
void Simulador::clicmp(int fila, bool avisar) {
    const char a = cifrashex[(fila >> 8) & 15], b = cifrashex[(fila >> 4) & 15], c = cifrashex[fila & 15];
    std::string& d = m_.c.direc.texto;
    if (d.size() != 3) [[unlikely]] {
        asigna(d, a, b, c);
    } else {
        char* q = d.data();
        if (q[0] == a && q[1] == b && q[2] == c) return;
        q[0] = a;
        q[1] = b;
        q[2] = c;
    }
    if (avisar) sucio_ = true;
    if (!m_.c.borrarins.habilitado || !m_.c.brk.habilitado) [[unlikely]] {
        habilita(m_.c.borrarins, true);
        habilita(m_.c.brk, true);
    }
}

}  // namespace picaro
