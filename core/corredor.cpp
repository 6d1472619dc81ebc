#include "core/corredor.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "core/instrucciones.h"
#include "core/semantica.h"

namespace picaro {

namespace {

// Timer 0 as the run finds it: what a tick does for the OPTION of the run,
// which no instruction of a fast run changes.
struct Reloj {
    enum Modo { parado, interno, externo } modo = parado;
    int desp = 0;         // the prescaler ratio is 1 << desp
    int32_t flanco = 0;   // `ciclosflanco`
    int32_t periodo = 1;  // ticks between two edges of the generated signal
};

Reloj reloj(const Pic& p) {
    Reloj r;
    const int razon = p.divisor(1);
    while ((1 << r.desp) < razon) ++r.desp;
    if ((p.option() & 0x20) == 0) r.modo = Reloj::interno;
    else if (p.frectocki != 0) r.modo = Reloj::externo;  // awake: every tick advances the signal
    r.flanco = p.ciclosflanco;
    r.periodo = std::max<int32_t>(p.ciclosflanco, 1);
    return r;
}

// `n` ticks of Timer 0 at once (n >= 1), as n calls of Pic::cuentatmr0 on a
// chip that is awake would leave it.
[[gnu::noinline]] void avanzatimer(Pic& p, Reloj r, int64_t n) {
    if (r.modo == Reloj::parado) return;
    const int64_t razon = int64_t{1} << r.desp;
    int64_t pre = p.contpre;
    int64_t tmr = p.regfich[TMR0];
    int64_t eventos = n;
    int64_t fase = p.contfase;
    if (r.modo == Reloj::externo) {
        // A count past a lowered ratio is reached at the first tick, which
        // takes that tick's edge with it.
        if (pre >= razon) {
            if (++fase >= r.flanco) fase = 0;
            ++tmr;
            pre = 0;
            --n;
        }
        eventos = 0;
        if (n > 0) {
            const int64_t primero = fase + 1 >= r.flanco ? 1 : r.flanco - fase;  // the tick of the next edge
            if (n < primero) {
                fase += n;
            } else {
                eventos = 1 + (n - primero) / r.periodo;
                fase = (n - primero) % r.periodo;
            }
        }
        p.contfase = static_cast<int32_t>(fase);
    } else if (pre >= razon) {
        ++tmr;
        pre = 0;
        --eventos;
    }
    const int64_t total = pre + eventos;
    p.regfich[TMR0] = static_cast<int16_t>((tmr + (total >> r.desp)) & 0xFF);
    p.contpre = static_cast<int16_t>(total & (razon - 1));
}

// `n` ticks held after a write to TMR0: no count, but a T0CKI signal goes on.
// Its arguments are values: a reference into the run's locals would keep
// them out of registers.
[[gnu::cold, gnu::noinline]] void pasainhibido(Pic& p, bool externo, int32_t flanco, int64_t n) {
    if (!externo) return;
    for (int64_t i = 0; i < n; ++i)
        if (++p.contfase >= flanco) p.contfase = 0;
}

// The register an operation names, by the rules it has: common RAM (R),
// banked RAM (B), INDF (I), TMR0 (T), PCL (P), STATUS (S), FSR (F), files 5
// (A), 6 (G) and 7 (C); and INDF when it may reach a watched address (V).
enum Modo { mR, mB, mI, mT, mP, mS, mF, mA, mG, mC, mV };

constexpr Modo modo(int f) {
    if (f >= 16) return mB;
    if (f >= 8) return mR;
    return static_cast<Modo>(mI + f);
}

// The count of the run: cycles above, steps in the low bits, at most
// maxronda of them between two rounds.
constexpr int bitspasos = 24;
constexpr int64_t unciclo = int64_t{1} << bitspasos;
constexpr int64_t maxronda = int64_t{1} << 23;
// The steps of one call: their cycles stay far within the count.
constexpr int64_t maxpasostotal = int64_t{1} << 36;

// Operations the run leaves to the step, which the caller follows with the
// refresh: OPTION changes what Timer 0 does, SLEEP stops the chip.
constexpr bool alpaso(Op op) { return op == Op::OPTION || op == Op::SLEEP; }

using Entrada = Corredor::Entrada;
static_assert(sizeof(Entrada) == 32);

// The chip as the run holds it, in locals: one value, so that the
// operations' code below reaches it by name and the compiler keeps it in
// registers.
struct Local {
    const Entrada* sig = nullptr;  // the entry the current step goes on to
    const Entrada* tabla = nullptr;
    int16_t* rf = nullptr;
    // The bank FSR selects, and the RAM cell INDF reaches (none for files 0..7).
    int16_t* rb = nullptr;
    int16_t* pind = nullptr;
    // The values of FSR with which INDF reaches a watched address in files
    // 8..1F: INDF is then the generic step's, as for files 0..7.
    const std::bitset<256>* indvig = nullptr;
    bool vigindf = false;  // INDF may reach a watched address, files 0..7 included
    int w = 0;
    // STATUS but for Z, which is set when zr is 0: most instructions only
    // have their result to keep for it.
    int st = 0;
    int zr = 0;
    // Cycles and steps in one count, the steps in its low bits, so that an
    // instruction counts both in one addition; the cycles are those since
    // the start. The steps are taken out of it at the end of each round.
    int64_t x = 0;
    int64_t limite = 0;
    int64_t quietos = 0;
    // Timer 0 is current up to cycle t0; the cycles since are ticks still to
    // make, but for the second cycle of a store into PCL, which shifts t0.
    int64_t t0 = 0;
    // The ticks after a write to TMR0 up to cycle `inhibe` are held.
    int64_t inhibe = 0;
    // The watchdog's count is the cycles since wbase, held at techociclos.
    int64_t wbase = 0;
    // No step starts at `limite` or past it: the cycles asked for, the
    // watchdog's count maxciclospaso short of its period, and a cycle for
    // each step still to make in this round (no step takes less).
    int64_t duro = 0, porpasos = 0, tope = 0;
    bool watchdog = false;
    Reloj rel;
    int ud = 0;
    int pagmask = 0;
    int16_t mascfsr = 0;
    int nofsr = 0;
    int bitsb = 0;
    // STATUS as the normalisation leaves it: /PD and /TO shown, bit 6 clear on the 12C50x.
    int stpone = 0, stdeja = 0;
    // A waveform's tape for the pins (`Mirada::pines`), and the pins as it
    // last saw them; CICLOS at the start of the run.
    Mirada* ojo = nullptr;
    uint32_t pinesvistos = 0;
    int64_t inicio = 0;
    // A waveform's tape for every step, and the steps this round may still
    // make, one by one.
    Mirada* grabador = nullptr;
    int64_t rondagraba = 0;

    // From a chip as the refresh leaves it.
    [[gnu::always_inline]] Local(Pic& p, const Entrada* t, const Limites& lim, int64_t maxpasos)
        : tabla(t),
          rf(p.regfich.data()),
          wbase(-static_cast<int64_t>(p.contwdt)),
          porpasos(std::min(maxpasos, maxronda)),
          tope(std::min<int64_t>(lim.ciclos, maxpasos * maxciclospaso)),
          watchdog(lim.watchdog),
          rel(reloj(p)),
          ud(p.modelo.ultdir),
          pagmask(p.modelo.mascpagina),
          mascfsr(p.modelo.mascfsr),
          nofsr(~mascfsr & 255),
          bitsb(salidasb(p.modelo)) {
        limites(p);
        normaliza(p);
        recoge(p);
    }

    [[gnu::always_inline]] int64_t ciclos() const { return x >> bitspasos; }
    [[gnu::always_inline]] int st_() const { return (st & ~4) | (zr == 0 ? 4 : 0); }
    [[gnu::always_inline]] int pagina() const { return (st & pagmask) << 4; }
    [[gnu::always_inline]] void limites(const Pic& p) {
        duro = watchdog ? std::min<int64_t>(tope, wbase + p.periodowdt - maxciclospaso) : tope;
        limite = std::min(duro, porpasos) * unciclo;
    }
    [[gnu::always_inline]] void normaliza(const Pic& p) {
        stpone = (p.valpd != 0 ? 0x08 : 0) | (p.valto != 0 ? 0x10 : 0);
        stdeja = (p.valpd != 0 ? -1 : 0xF7) & (p.valto != 0 ? -1 : 0xEF) & ~p.modelo.statusnulos;
    }
    [[gnu::always_inline]] void banco(Pic& p) {
        const int fsr = rf[FSR];
        rb = p.regbanco[static_cast<size_t>((fsr & mascfsr) >> 5)].data();
        const int ef = fsr & 31;
        pind = ef >= 16 ? rb + (ef - 16) : ef >= 8 ? rf + ef : nullptr;
    }
    // Timer 0 brought up to the current cycle. The common case, the
    // instruction clock with the count below the ratio, is made here.
    [[gnu::always_inline]] void sincroniza(Pic& p) {
        if (t0 < inhibe) [[unlikely]] {
            const int64_t n = std::min(ciclos(), inhibe) - t0;
            pasainhibido(p, rel.modo == Reloj::externo, rel.flanco, n);
            t0 += n;
        }
        if (const int64_t c = ciclos(); c != t0) {
            if (rel.modo == Reloj::interno && p.contpre < (1 << rel.desp)) {
                const int64_t total = p.contpre + (c - t0);
                rf[TMR0] = static_cast<int16_t>((rf[TMR0] + (total >> rel.desp)) & 0xFF);
                p.contpre = static_cast<int16_t>(total & ((1 << rel.desp) - 1));
            } else {
                avanzatimer(p, rel, c - t0);
            }
            t0 = c;
        }
    }
    [[gnu::always_inline]] void cuenta(int64_t c) { x += c * unciclo + 1; }
    // The chip's own registers from the locals, PC at `pc`, Timer 0 brought
    // up to date; and back.
    [[gnu::always_inline]] void devuelve(Pic& p, int pc) {
        sincroniza(p);
        p.inhibe = static_cast<int16_t>(std::max<int64_t>(0, inhibe - t0));
        p.regesp[RPC] = static_cast<int16_t>(pc);
        rf[PCL] = static_cast<int16_t>(pc & 0xFF);
        p.regesp[RW] = static_cast<int16_t>(w);
        rf[STATUS] = static_cast<int16_t>(st_());
        p.contwdt = static_cast<int32_t>(std::min<int64_t>(techociclos, ciclos() - wbase));
    }
    [[gnu::always_inline]] void recoge(Pic& p) {
        w = p.regesp[RW];
        st = rf[STATUS];
        zr = (st & 4) != 0 ? 0 : 1;
        inhibe = t0 + p.inhibe;
        banco(p);
    }
};

uint32_t pinesde(const Pic& p) {
    return static_cast<uint32_t>(p.pinesa & 0xFF) | static_cast<uint32_t>(p.pinesb & 0xFF) << 8 |
           static_cast<uint32_t>(p.pinesc & 0xFF) << 16;
}

// The chip after the step that ends at the run's cycle into a waveform's
// tape, Timer 0 brought up to it; PC at `pc`.
[[gnu::always_inline]] inline void apunta(Local& s, Pic& p, Mirada* m, int pc) {
    if (s.rel.modo == Reloj::parado) s.t0 = s.ciclos();
    else s.sincroniza(p);
    Instante* i = m->cinta++;
    i->ciclo = s.inicio + s.ciclos();
    // Each value read at its own width: a wider read of a local just
    // written would wait for the write.
    const uint8_t w = static_cast<uint8_t>(s.w), st = static_cast<uint8_t>(s.st_());
    const auto t = static_cast<uint8_t>(s.rf[TMR0]);
    i->valores = pinesde(p) | static_cast<uint64_t>(w) << 24 | static_cast<uint64_t>(static_cast<uint16_t>(pc)) << 32 |
                 static_cast<uint64_t>(st) << 48 | static_cast<uint64_t>(t) << 56;
    if (m->cinta == m->fincinta) [[unlikely]]
        m->llena();
}

// A change of the pins into the tape; its arguments are values, so that
// the run's locals stay in registers.
[[gnu::noinline]] void grabapines(Mirada* m, int64_t ciclo, uint32_t pines) {
    Instante* i = m->cinta++;
    i->ciclo = ciclo;
    i->valores = pines;
    if (m->cinta == m->fincinta) [[unlikely]]
        m->llena();
}

// After a step that may have changed the pins: into the tape when it
// changed one the waveform keeps.
[[gnu::always_inline]] inline void anotapines(Local& s, const Pic& p) {
    const uint32_t v = pinesde(p);
    if (((v ^ s.pinesvistos) & s.ojo->pines) == 0) return;
    s.pinesvistos = v;
    grabapines(s.ojo, s.inicio + s.ciclos(), v);
}

// What the operations of core/semantica.h see in the run: M is the kind of
// the register the word names, V a variant of the entry (GOTO's: whether
// STATUS may select a page, whether it may land on itself; TRIS's port).
// A read of a port takes the pins into the latch; a write keeps what the
// refresh would make of it.
enum Variante { conpagina = 1, quieto = 2 };

template <Modo M, int V>
struct Vista {
    Local& s;
    Pic& p;
    const Entrada* e;
    bool sinwdt = false;

    [[gnu::always_inline]] int16_t& celda(void* base) const {
        return *reinterpret_cast<int16_t*>(reinterpret_cast<char*>(base) + e->f);
    }

    // INDF reaching TMR0 is the step's (`generico`).
    static constexpr bool estmr0() { return M == mT; }
    [[gnu::always_inline]] int w() const { return s.w; }
    [[gnu::always_inline]] void ponw(int v) { s.w = static_cast<int16_t>(v); }
    [[gnu::always_inline]] int lee() {
        int16_t* rf = s.rf;
        const Modelo& m = p.modelo;
        if constexpr (M == mR) return celda(&p);
        else if constexpr (M == mB) return celda(s.rb);
        else if constexpr (M == mI || M == mV) return *s.pind;
        else if constexpr (M == mT) {
            s.sincroniza(p);
            return rf[TMR0];
        } else if constexpr (M == mP) return (e->dir + 1) & 0xFF;
        else if constexpr (M == mS) return s.st_();
        else if constexpr (M == mF) return rf[FSR] | s.nofsr;
        else if constexpr (M == mA) return tienepuerto(m, 0) ? (rf[PUERTO5] = p.pinesa) : rf[PUERTO5];
        else if constexpr (M == mG) return rf[PUERTO6] = p.pinesb;
        else return tienepuerto(m, 2) ? (rf[PUERTO7] = p.pinesc) : rf[PUERTO7];
    }
    [[gnu::always_inline]] void escribe(int v) {
        int16_t* rf = s.rf;
        const Modelo& m = p.modelo;
        if constexpr (M == mR) celda(&p) = static_cast<int16_t>(v);
        else if constexpr (M == mB) celda(s.rb) = static_cast<int16_t>(v);
        else if constexpr (M == mI || M == mV) *s.pind = static_cast<int16_t>(v);
        else if constexpr (M == mT) {
            s.sincroniza(p);
            p.tmr0escrito(v);
            s.inhibe = s.t0 + p.inhibe;
        } else if constexpr (M == mP) {
            // Only a store into PCL can leave PC where it was.
            s.sig = s.tabla + s.pagina() + (v & 0xFF);
            s.x += unciclo;
            s.inhibe += s.inhibe > s.t0;
            ++s.t0;
            s.quietos += s.sig == e;
        } else if constexpr (M == mS) {
            s.st = (v | s.stpone) & s.stdeja;
            s.zr = (s.st & 4) != 0 ? 0 : 1;
        } else if constexpr (M == mF) {
            rf[FSR] = static_cast<int16_t>(v & s.mascfsr);
            s.banco(p);
        } else if constexpr (M == mA) {
            rf[PUERTO5] = static_cast<int16_t>(v & m.masc5);
            p.pinesa = sigue(p.pinesa, rf[PUERTO5], p.regesp[RTRISA], 0x0F);
        } else if constexpr (M == mG) {
            rf[PUERTO6] = static_cast<int16_t>(v & m.masc6);
            p.pinesb = sigue(p.pinesb, rf[PUERTO6], p.regesp[RTRISB], s.bitsb);
        } else {
            rf[PUERTO7] = static_cast<int16_t>(v);
            p.pinesc = sigue(p.pinesc, rf[PUERTO7], p.regesp[RTRISC], 0xFF);
        }
    }
    [[gnu::always_inline]] int c() const { return s.st & 1; }
    [[gnu::always_inline]] void ponz(int r) { s.zr = r; }
    [[gnu::always_inline]] void ponc(int cy) { s.st = (s.st & ~1 & 0xFF) | cy; }
    [[gnu::always_inline]] void banderas(int cdc, int r) {
        s.st = (s.st & ~3 & 0xFF) | cdc;
        s.zr = r;
    }
    [[gnu::always_inline]] void salta() {
        ++s.sig;
        s.x += ciclosalto * unciclo;
    }
    [[gnu::always_inline]] int k() const { return e->k; }
    [[gnu::always_inline]] int bit() const { return e->k; }  // predecoded as the mask
    [[gnu::always_inline]] int pc() const { return (e->dir + 1) & s.ud; }
    [[gnu::always_inline]] std::array<int16_t, 2>& pila() { return p.pila; }
    // The target was predecoded as `destino`.
    [[gnu::always_inline]] void vea(int) {
        s.sig = e->destino + ((V & conpagina) != 0 ? s.pagina() : 0);
        if constexpr ((V & quieto) != 0) s.quietos += s.sig == e;
    }
    // In the model: checked before the step.
    [[gnu::always_inline]] void vuelve(int dir) {
        s.quietos += dir == e->dir;
        s.sig = s.tabla + dir;
    }
    // A new direction makes the pins follow their latch at once.
    [[gnu::always_inline]] void tris(int v) {
        const Modelo& m = p.modelo;
        if constexpr (V == 5) {
            p.regesp[RTRISA] = static_cast<int16_t>(v & m.puertos[0].tris);
            p.pinesa = sigue(p.pinesa, s.rf[PUERTO5], p.regesp[RTRISA], 0x0F);
        } else if constexpr (V == 6) {
            p.regesp[RTRISB] = static_cast<int16_t>((v & m.puertos[1].tris) | m.soloentrada);
            p.pinesb = sigue(p.pinesb, s.rf[PUERTO6], p.regesp[RTRISB], s.bitsb);
        } else {
            p.regesp[RTRISC] = static_cast<int16_t>(v);
            p.pinesc = sigue(p.pinesc, s.rf[PUERTO7], p.regesp[RTRISC], 0xFF);
        }
    }
    // STATUS shows /TO and /PD at once.
    [[gnu::always_inline]] void potencia(int to, int pd) {
        if (p.valto == to && p.valpd == pd) return;
        p.valto = static_cast<int16_t>(to);
        p.valpd = static_cast<int16_t>(pd);
        s.normaliza(p);
        s.st = (s.st | s.stpone) & s.stdeja;
    }
    [[gnu::always_inline]] void limpiawdt() { sinwdt = true; }
};

// What a word needs before the run can make it.
enum class Previo { sigue, generico, lento };

template <Op op, Modo M>
[[gnu::always_inline]] inline Previo previo(const Local& s, const Pic& p) {
    // INDF reaching files 0..7 is the step's routine of the word.
    if constexpr (nombraregistro(op) && (M == mI || M == mV))
        if (s.pind == nullptr) [[unlikely]]
            return Previo::generico;
    if constexpr (nombraregistro(op) && M == mV)
        if ((*s.indvig)[static_cast<size_t>(s.rf[FSR] & 0xFF)]) [[unlikely]]
            return Previo::generico;
    // A return address outside the model (a stack cell set by hand) is the
    // step's.
    if constexpr (op == Op::RETLW)
        if (static_cast<unsigned>(p.pila[0]) > static_cast<unsigned>(s.ud)) [[unlikely]]
            return Previo::lento;
    if constexpr (alpaso(op)) return Previo::lento;
    return Previo::sigue;
}

// One step of the run: the operation's effect, then its cycles and the step
// in one addition. `s.sig` is left at the next entry.
template <Op op, Modo M, int d, int V>
[[gnu::always_inline]] inline void haz(Local& s, Pic& p, const Entrada* e) {
    if constexpr (!alpaso(op)) {
        Vista<M, V> v{s, p, e};
        s.sig = e + 1;
        semantica::efecto<op>::template hace<d>(v);
        s.cuenta(ciclosde(op));
        // The watchdog's count is cleared after the instruction's cycle.
        if (v.sinwdt) {
            s.wbase = s.ciclos();
            s.limites(p);
        }
    }
}

// Whether an operation may leave PC other than at the next word: a jump, a
// skip, a store into PCL (`pcl`). Found by running its effect on a few
// values, so that a new operation is classed by what it does.
struct Sonda {
    int valor = 0, wv = 0;
    bool salto = false, escrito = false;
    std::array<int16_t, 2> celdas{};
    constexpr int w() const { return wv; }
    constexpr void ponw(int) {}
    constexpr int lee() const { return valor; }
    constexpr bool estmr0() const { return false; }
    constexpr void escribe(int) { escrito = true; }
    constexpr int c() const { return 0; }
    constexpr void ponz(int) {}
    constexpr void ponc(int) {}
    constexpr void banderas(int, int) {}
    constexpr void salta() { salto = true; }
    constexpr int k() const { return valor; }
    constexpr int bit() const { return 1; }
    constexpr int pc() const { return 0; }
    constexpr std::array<int16_t, 2>& pila() { return celdas; }
    constexpr void vea(int) { salto = true; }
    constexpr void vuelve(int) { salto = true; }
    constexpr void option(int) {}
    constexpr void tris(int) {}
    constexpr void potencia(int, int) {}
    constexpr void limpiawdt() {}
    constexpr void duerme() { salto = true; }
};

template <Op op, Modo M, int d>
constexpr bool salta() {
    if (ciclosde(op) > 1 || alpaso(op)) return true;
    for (int v : {0, 1, 0xFF})
        for (int w : {0, 0xFF}) {
            Sonda s{v, w};
            semantica::efecto<op>::template hace<d>(s);
            if (s.salto || (M == mP && s.escrito)) return true;
        }
    return false;
}

// Whether an operation may change W (1) or STATUS (2), found as `salta`
// finds its jumps.
struct SondaRegistros : Sonda {
    int cambia = 0;
    constexpr void ponw(int) { cambia |= 1; }
    constexpr void ponz(int) { cambia |= 2; }
    constexpr void ponc(int) { cambia |= 2; }
    constexpr void banderas(int, int) { cambia |= 2; }
    constexpr void potencia(int, int) { cambia |= 2; }
};

template <Op op, int d>
constexpr int registrosde() {
    int r = 0;
    for (int v : {0, 1, 0xFF})
        for (int w : {0, 0xFF}) {
            SondaRegistros s{{v, w}};
            semantica::efecto<op>::template hace<d>(s);
            r |= s.cambia;
        }
    return r;
}

constexpr int registrosde(Op op, int d) {
    switch (op) {
#define REGISTROS_OP(op, base, mascara, operando, ciclos) \
    case Op::op: return alpaso(Op::op) ? 0 : d != 0 ? registrosde<Op::op, 1>() : registrosde<Op::op, 0>();
        PICARO_INSTRUCCIONES(REGISTROS_OP)
#undef REGISTROS_OP
        case Op::Ninguna: break;
    }
    return 0;
}

// Of each code: no step (0), a step that goes on to the next word (1), one
// that may jump (2), after which the limits are checked.
enum Tipo : uint8_t { sinpaso, continua, corta };

// The entries' codes, from the instruction list: the operand kind gives
// each operation its shape (one code per register kind, and per
// destination when the word has d; per port for TRIS; GOTO's variants).
// Y(op, mode, d, variant, name) for each.
// clang-format off
#define FORMA_ninguno(Y, op) Y(op, R, 0, 0, op)
#define FORMA_literal(Y, op) \
    Y(op, R, 0, 0, op) Y(op, R, 0, quieto, op##_q) \
    Y(op, R, 0, conpagina, op##_pag) Y(op, R, 0, conpagina | quieto, op##_pag_q)
#define FORMA_puerto(Y, op) Y(op, R, 0, 5, op##_5) Y(op, R, 0, 6, op##_6) Y(op, R, 0, 7, op##_7)
#define FORMA_direccion(Y, op) \
    Y(op, R, 0, 0, op##_fijo) Y(op, R, 0, quieto, op##_fijo_q) \
    Y(op, R, 0, conpagina, op##_pag) Y(op, R, 0, conpagina | quieto, op##_pag_q)
#define FORMA_M(Y, op, M) Y(op, M, 1, 0, op##_##M)
#define FORMA_MD(Y, op, M) Y(op, M, 0, 0, op##_w_##M) Y(op, M, 1, 0, op##_f_##M)
#define FORMA_MODOS(POR, Y, op) \
    POR(Y, op, R) POR(Y, op, B) POR(Y, op, I) POR(Y, op, T) POR(Y, op, P) \
    POR(Y, op, S) POR(Y, op, F) POR(Y, op, A) POR(Y, op, G) POR(Y, op, C) POR(Y, op, V)
#define FORMA_fichero(Y, op) FORMA_MODOS(FORMA_M, Y, op)
#define FORMA_ficherob(Y, op) FORMA_MODOS(FORMA_M, Y, op)
#define FORMA_ficherod(Y, op) FORMA_MODOS(FORMA_MD, Y, op)
// A skip followed by a GOTO, run as one entry: P(op, mode, d, name, the skip alone).
#define PARES(P) \
    P(DECFSZ, R, 0, DECFSZ_w_R_goto, DECFSZ_w_R) P(DECFSZ, R, 1, DECFSZ_f_R_goto, DECFSZ_f_R) \
    P(INCFSZ, R, 0, INCFSZ_w_R_goto, INCFSZ_w_R) P(INCFSZ, R, 1, INCFSZ_f_R_goto, INCFSZ_f_R) \
    P(DECFSZ, B, 0, DECFSZ_w_B_goto, DECFSZ_w_B) P(DECFSZ, B, 1, DECFSZ_f_B_goto, DECFSZ_f_B) \
    P(INCFSZ, B, 0, INCFSZ_w_B_goto, INCFSZ_w_B) P(INCFSZ, B, 1, INCFSZ_f_B_goto, INCFSZ_f_B) \
    P(BTFSC, R, 1, BTFSC_R_goto, BTFSC_R) P(BTFSS, R, 1, BTFSS_R_goto, BTFSS_R) \
    P(BTFSC, B, 1, BTFSC_B_goto, BTFSC_B) P(BTFSS, B, 1, BTFSS_B_goto, BTFSS_B) \
    P(BTFSC, T, 1, BTFSC_T_goto, BTFSC_T) P(BTFSS, T, 1, BTFSS_T_goto, BTFSS_T) \
    P(BTFSC, S, 1, BTFSC_S_goto, BTFSC_S) P(BTFSS, S, 1, BTFSS_S_goto, BTFSS_S) \
    P(BTFSC, G, 1, BTFSC_G_goto, BTFSC_G) P(BTFSS, G, 1, BTFSS_G_goto, BTFSS_G)
// clang-format on

#define CODIGO_(op, M, d, V, nombre) c_##nombre,
#define CODIGOS_OP(op, base, mascara, operando, ciclos) FORMA_##operando(CODIGO_, op)
#define CODIGO_PAR(op, M, d, nombre, solo) c_##nombre,
enum Codigo : int { c_vuelta, c_marca, c_lento, c_vigia, PICARO_INSTRUCCIONES(CODIGOS_OP) PARES(CODIGO_PAR) ncodigos };

#define TIPO_(op, M, d, V, nombre) salta<Op::op, m##M, d>() ? corta : continua,
#define TIPOS_OP(op, base, mascara, operando, ciclos) FORMA_##operando(TIPO_, op)
#define TIPO_PAR(op, M, d, nombre, solo) corta,
constexpr Tipo tipos[] = {sinpaso, sinpaso, sinpaso, sinpaso, PICARO_INSTRUCCIONES(TIPOS_OP) PARES(TIPO_PAR)};
static_assert(std::size(tipos) == ncodigos);

// The first code of each operation.
#define PRIMERO_ninguno(op) c_##op
#define PRIMERO_literal(op) c_##op
#define PRIMERO_puerto(op) c_##op##_5
#define PRIMERO_direccion(op) c_##op##_fijo
#define PRIMERO_fichero(op) c_##op##_R
#define PRIMERO_ficherob(op) c_##op##_R
#define PRIMERO_ficherod(op) c_##op##_w_R
constexpr int primero(Op op) {
    switch (op) {
#define PRIMERO_OP(op, base, mascara, operando, ciclos) \
    case Op::op: return PRIMERO_##operando(op);
        PICARO_INSTRUCCIONES(PRIMERO_OP)
#undef PRIMERO_OP
        case Op::Ninguna: break;
    }
    return c_NOP;
}

// The pair of a skip in mode `m` with destination d, or -1.
constexpr int codigopar(Op op, Modo m, int d) {
#define CODIGO_PAR_SI(o, M, D, nombre, solo) \
    if (op == Op::o && m == m##M && d == D) return c_##nombre;
    PARES(CODIGO_PAR_SI)
#undef CODIGO_PAR_SI
    return -1;
}

// Whether the operation writes the register it names (d from the word).
constexpr bool escribef(Op op, int d) {
    switch (operandode(op)) {
        case Operando::fichero: return true;
        case Operando::ficherod: return d != 0;
        case Operando::ficherob: return op == Op::BCF || op == Op::BSF;
        default: return false;
    }
}

// The values of FSR with which INDF reaches one of `v` in files 8..1F.
std::bitset<256> indfvigilado(const Modelo& m, const Escrituras& v) {
    std::bitset<256> r;
    for (int fsr = 0; fsr < 256; ++fsr)
        if ((fsr & 31) >= 8 && v[static_cast<size_t>(dirdato(fsr & 31, (fsr & m.mascfsr) >> 5))])
            r.set(static_cast<size_t>(fsr));
    return r;
}

// Whether a step of the word naming its register may write one of `v`. A
// write through INDF is checked by the generic step, which takes INDF when
// it reaches a watched address (mV).
bool puedeescribir(const Modelo& m, const Decodificada& x, const Escrituras& v) {
    if (x.op == Op::TRIS) return v[static_cast<size_t>(dirtrisa + x.f - 5)];
    if (!nombraregistro(x.op) || !escribef(x.op, x.d) || x.f == INDF) return false;
    for (int b = 0; b < m.bancos; ++b)
        if (v[static_cast<size_t>(dirdato(x.f, b))]) return true;
    return false;
}

}  // namespace

int escribe(const Pic& p, int16_t palabra) {
    const Decodificada& x = decodifica(palabra);
    if (x.op == Op::TRIS) return dirtrisa + x.f - 5;
    if (x.op == Op::OPTION) return diroption;
    if (!nombraregistro(x.op) || !escribef(x.op, x.d)) return -1;
    const int f = x.f == INDF ? p.regfich[FSR] & 31 : x.f;
    return dirdato(f, p.banco());
}

Aparte aparte(const Pic& p) { return {p.regesp[RW], p.regfich[STATUS], p.regfich[TMR0], p.regfich[PCL]}; }

namespace {

enum Fuente : uint8_t { fcelda, fbanco, fw, fstatus, ftmr0, fpcl, fleida };

bool compara(const Prueba& t, int v) {
    return (static_cast<unsigned>(v - t.lo) <= static_cast<unsigned>(t.hi - t.lo)) != t.fuera;
}

}  // namespace

void afina(Prueba& t, const Modelo& m) {
    using L = Prueba::Lugar;
    t.desp = static_cast<uint8_t>(t.bit >= 0 ? t.bit : 0);
    t.masc = static_cast<int16_t>(t.bit >= 0 ? 1 : 0xFF);
    t.fuente = fleida;
    if (t.lugar == L::w) t.fuente = fw;
    else if (t.lugar == L::celda) {
        t.fuente = fcelda;
        t.off = static_cast<int16_t>(offsetof(Pic, regbanco) + sizeof(int16_t) * static_cast<size_t>(t.n));
    } else if (t.lugar == L::especial) {
        t.fuente = fcelda;
        t.off = static_cast<int16_t>(offsetof(Pic, regesp) + sizeof(int16_t) * static_cast<size_t>(t.n));
    } else if (t.n >= 16) {
        t.fuente = fbanco;
    } else if (t.n >= 8 || (t.n >= 5 && t.n != 6 && !tienepuerto(m, t.n - 5))) {  // RAM, or no port there
        t.fuente = fcelda;
        t.off = static_cast<int16_t>(offsetof(Pic, regfich) + sizeof(int16_t) * static_cast<size_t>(t.n));
    } else if (t.n == STATUS || t.n == TMR0 || t.n == PCL) {
        t.fuente = t.n == STATUS ? fstatus : t.n == TMR0 ? ftmr0 : fpcl;
    }
    // No value reaches 256: an empty range.
    const int v = t.valor;
    t.fuera = t.op == Prueba::Op::distinto;
    t.lo = static_cast<int16_t>(t.op == Prueba::Op::menor ? (v > 0 ? 0 : 256) : t.op == Prueba::Op::mayor ? v + 1 : v);
    t.hi = static_cast<int16_t>(t.op == Prueba::Op::menor   ? (v > 0 ? v - 1 : 256)
                                : t.op == Prueba::Op::mayor ? 255
                                                            : v);
    if (t.op == Prueba::Op::mayor && v >= t.masc) t.lo = t.hi = 256;
    if (t.op == Prueba::Op::escrito) t.lo = t.hi = 256;
}

int dispara(Prueba* t, int n, const Pic& p, int escrita, const Aparte& a) {
    int disparo = -1;
    for (int i = 0; i < n; ++i) {
        Prueba& x = t[i];
        if (x.op == Prueba::Op::escrito) [[unlikely]] {
            if (disparo < 0 && escrita >= 0 && escrita < ndirdatos && x.suyas[static_cast<size_t>(escrita)])
                disparo = i;
            continue;
        }
        int v;
        switch (x.fuente) {
            case fcelda: v = *reinterpret_cast<const int16_t*>(reinterpret_cast<const char*>(&p) + x.off); break;
            case fbanco: v = p.regbanco[static_cast<size_t>(p.banco())][static_cast<size_t>(x.n - 16)]; break;
            case fw: v = a.w; break;
            case fstatus: v = a.status; break;
            case ftmr0: v = a.tmr0; break;
            case fpcl: v = a.pcl; break;
            default: v = p.leido(x.n); break;
        }
        const bool ahora = compara(x, (v >> x.desp) & x.masc);
        if (ahora && !x.antes && disparo < 0) disparo = i;
        x.antes = ahora;
    }
    return disparo;
}

namespace {

// Out of the run's line, taking values: a reference into its locals would
// keep them out of registers.

// The first cycle at which a stop on TMR0 or PCL may find another truth
// than at cycle c: PCL at the next step; TMR0 (`v`, current) at the tick
// that first gives it a value of the other truth, no earlier than the
// prescaler allows (a tick held after a write only comes later).
[[gnu::noinline]] int64_t horizonte(const Pic& p, const Limites& l, int v, Reloj rel, int64_t c, bool tmr0, bool pcl) {
    if (pcl || (tmr0 && rel.modo == Reloj::externo)) return c + 1;
    int64_t h = std::numeric_limits<int64_t>::max();
    if (!tmr0 || rel.modo == Reloj::parado) return h;
    const int64_t razon = int64_t{1} << rel.desp, pre = p.contpre;
    for (int i = 0; i < l.npruebas; ++i) {
        const Prueba& t = l.pruebas[i];
        if (t.lugar != Prueba::Lugar::fichero || t.n != TMR0 || t.op == Prueba::Op::escrito) continue;
        auto cumple = [&](int x) { return compara(t, (x >> t.desp) & t.masc); };
        const bool ahora = cumple(v);
        for (int k = 1; k <= 256; ++k)
            if (cumple((v + k) & 0xFF) != ahora) {
                h = std::min(h, c + (pre >= razon ? (k - 1) * razon + 1 : k * razon - pre));
                break;
            }
    }
    return h;
}

// After a step that checks, the registers the run holds apart in `a`, at
// cycle c: -1 when the run ends there (a stop fired, or `vigila` said so
// of the write), `hecho` telling why; else the next `horizonte`. A change of W
// or STATUS alone leaves `escritura` at -1.
[[gnu::noinline]] int64_t compruebapruebas(const Pic& p, const Limites& l, Recorrido& hecho, const Aparte& a, int64_t c,
                                           Reloj rel, bool tmr0, bool pcl, int64_t h) {
    int d = hecho.escritura;
    if (d >= ndirdatos) d = hecho.escritura = -1;
    hecho.disparo = dispara(l.pruebas, l.npruebas, p, d, a);
    if (hecho.disparo >= 0 || (d >= 0 && l.vigila != nullptr && l.vigila(p, d, l.dato))) {
        hecho.parada = Parada::escritura;
        return -1;
    }
    // A write of TMR0 moves the tick it waits for.
    return d == TMR0 && tmr0 ? horizonte(p, l, a.tmr0, rel, c, tmr0, pcl) : h;
}

// At the cycle `horizonte`: -1 when a stop fired; else the next one.
[[gnu::noinline]] int64_t compruebahorizonte(const Pic& p, const Limites& l, Recorrido& hecho, const Aparte& a,
                                             int64_t c, Reloj rel, bool tmr0, bool pcl) {
    hecho.disparo = dispara(l.pruebas, l.npruebas, p, -1, a);
    if (hecho.disparo >= 0) {
        hecho.parada = Parada::escritura;
        return -1;
    }
    return horizonte(p, l, a.tmr0, rel, c, tmr0, pcl);
}

}  // namespace

namespace {

// The stops when they are one comparison of a RAM cell, W or STATUS, and
// nothing else ends the run.
Prueba* sololinea(const Limites& l) {
    if (l.pruebas == nullptr || l.npruebas != 1 || l.vigila != nullptr) return nullptr;
    Prueba* t = l.pruebas;
    if (t->op == Prueba::Op::escrito) return nullptr;
    return t->fuente == fcelda || t->fuente == fbanco || t->fuente == fw || t->fuente == fstatus ? t : nullptr;
}

}  // namespace

// What the data stops read apart from the writes they watch.
void Corredor::miraregistros(const Limites& l) {
    int regs = 0;
    vigtmr0_ = vigpcl_ = false;
    for (int i = 0; l.pruebas != nullptr && i < l.npruebas; ++i) {
        const Prueba& t = l.pruebas[i];
        if (t.op == Prueba::Op::escrito) continue;
        if (t.lugar == Prueba::Lugar::w) regs |= 1;
        if (t.lugar != Prueba::Lugar::fichero) continue;
        if (t.n == STATUS) regs |= 2;
        vigtmr0_ = vigtmr0_ || t.n == TMR0;
        vigpcl_ = vigpcl_ || t.n == PCL;
    }
    if (regs != vigregs_) hecha_ = false;  // the entries that change them check
    vigregs_ = regs;
}

Corredor::Entrada Corredor::entrada(const Pic& p, int dir, bool marcas, const void* const* codigos) {
    Entrada e;
    const int ud = p.modelo.ultdir;
    const auto i = static_cast<size_t>(dir);
    solo_[i] = -1;
    auto es = [&](int c) {
        e.codigo = codigos[c];
        if (tipos[c] == continua) e.cuidado = codigos[ncodigos + c];
        tipos_[i] = tipos[c];
        // The step marks what it makes itself.
        propio_[i] = static_cast<int16_t>(c > c_lento && c != c_OPTION && c != c_SLEEP ? c : -1);
        return e;
    };
    if (dir == ud + 1 || dir == ud + 2) {
        e.dir = static_cast<int16_t>(dir - ud - 1);
        e.destino = &tabla_[static_cast<size_t>(e.dir)];
        return es(c_vuelta);
    }
    e.dir = static_cast<int16_t>(dir);
    if (dir > ud) return es(c_lento);  // never reached
    const int16_t palabra = p.memprog[static_cast<size_t>(dir)];
    if (marcas && p.marcasbreak[static_cast<size_t>(dir)] != 0) return es(c_marca);
    if (palabra == vacia) return es(c_lento);
    if (static_cast<uint16_t>(palabra) > 0xFFF) return es(c_NOP);
    const Decodificada& x = tabladecodificacion[static_cast<size_t>(palabra)];
    e.k = static_cast<int16_t>(x.k);
    e.destino = &tabla_[x.k];
    const int codigo = primero(x.op);
    const Operando operando = operandode(x.op);
    // A step that may write a watched address checks first, and one that
    // may change W or STATUS when a data stop reads them.
    const bool escribevig = vigiladas_.any() && puedeescribir(p.modelo, x, vigiladas_);
    const bool regs = (vigregs_ & registrosde(x.op, x.d)) != 0;
    const bool vigila = escribevig || regs;
    auto vigilada = [&](int c) {
        es(c_vigia);
        e.cuidado = codigos[ncodigos + c];
        if (x.op == Op::TRIS) e.vigia = static_cast<int16_t>(dirtrisa + x.f - 5);
        else if (!escribevig) e.vigia = dirregistros;
        else e.vigia = static_cast<int16_t>(x.f >= 16 ? (regs ? conregistros : enbanco) + x.f : x.f);
        return e;
    };
    switch (operando) {
        case Operando::puerto: return vigila ? vigilada(codigo + (x.f - 5)) : es(codigo + (x.f - 5));
        // A jump onto itself leaves PC where it was: that is counted. Only
        // GOTO and CALL jump by their operand; for the other literals the
        // four codes do the same.
        case Operando::literal:
        case Operando::direccion: {
            const bool paginas = p.modelo.mascpagina != 0;
            const bool sobresi = paginas ? x.k == (dir & 0x1FF) : x.k == dir;
            const int c = codigo + (paginas ? 2 : 0) + (sobresi ? 1 : 0);
            return vigila ? vigilada(c) : es(c);
        }
        case Operando::fichero:
        case Operando::ficherod:
        case Operando::ficherob: break;
        default: return vigila ? vigilada(codigo) : es(codigo);
    }
    const Modo m = x.f == INDF && indvig_.any() ? mV : modo(x.f);
    // Common RAM by its byte offset in the chip, banked RAM by its byte
    // offset in the bank.
    if (m == mR) e.f = static_cast<int16_t>(offsetof(Pic, regfich) + sizeof(int16_t) * x.f);
    else if (m == mB) e.f = static_cast<int16_t>(sizeof(int16_t) * (x.f - 16));
    else e.f = static_cast<int16_t>(x.f);
    if (operando == Operando::ficherob) e.k = static_cast<int16_t>(1 << x.b);
    const int d = operando == Operando::ficherod ? x.d : 1;
    // A skip followed by a GOTO is one entry, unless the GOTO is marked or
    // may jump onto itself.
    const int sig = (dir + 1) & ud;
    const int16_t siguiente = p.memprog[static_cast<size_t>(sig)];
    const bool par = (siguiente & 0xE00) == 0xA00 && siguiente <= 0xBFF && (siguiente & 0x1FF) != (sig & 0x1FF) &&
                     !(marcas && p.marcasbreak[static_cast<size_t>(sig)] != 0);
    const int solo = codigo + (operando == Operando::ficherod ? 2 * m + d : m);
    if (const int c = codigopar(x.op, m, d); par && c >= 0 && !vigila) {
        e.destino = &tabla_[static_cast<size_t>(siguiente & 0x1FF)];
        es(c);
        solo_[i] = static_cast<int16_t>(solo);
        return e;
    }
    return vigila ? vigilada(solo) : es(solo);
}

void Corredor::ajusta(const Pic& p, int dir) {
    const auto i = static_cast<size_t>(dir);
    const int c = propio_[i];
    if (c < 0) return;
    Entrada& e = tabla_[i];
    const bool visto = p.ejecutada(dir);
    const int usa = solo_[i] >= 0 && !p.ejecutada((dir + 1) & modelo_.ultdir) ? solo_[i] : c;
    e.codigo = visto ? codigos_[usa] : nueva_;
    if (tipos_[i] == continua) e.cuidado = visto ? codigos_[ncodigos + c] : nuevacuidado_;
}

// After the chip's marks changed from outside (a power-on reset, a state
// put back), the entries follow them again.
void Corredor::ajustamarcas(const Pic& p) {
    const int ud = modelo_.ultdir;
    for (int a = 0; a <= ud; ++a) {
        const auto w = static_cast<size_t>(a >> 6);
        if (((vistas_[w] ^ p.ejecutadas[w]) >> (a & 63) & 1) == 0) continue;
        ajusta(p, a);
        ajusta(p, (a - 1) & ud);
    }
    vistas_ = p.ejecutadas;
}

// A return to an address outside the model is the step's, which marks it.
bool Corredor::primera(Pic& p, const Entrada* e) {
    const int16_t w = p.memprog[static_cast<size_t>(e->dir)];
    if ((w & 0xF00) == 0x800 && static_cast<unsigned>(p.pila[0]) > static_cast<unsigned>(modelo_.ultdir)) return false;
    vista(p, e->dir);
    return true;
}

// A word executed for the first time; a pair before it may now run whole.
void Corredor::vista(Pic& p, int dir) {
    p.marcaejecutada(dir);
    vistas_[static_cast<size_t>(dir >> 6)] |= uint64_t{1} << (dir & 63);
    ajusta(p, dir);
    ajusta(p, (dir - 1) & modelo_.ultdir);
}

void Corredor::prepara(const Pic& p, bool marcas, const Escrituras& vigiladas, const void* const* codigos) {
    const int ultima = static_cast<int>(tabla_.size()) - 1;
    if (!hecha_ || !(modelo_ == p.modelo) || marcas != conmarcas_ || vigiladas != vigiladas_) {
        hecha_ = true;
        modelo_ = p.modelo;
        conmarcas_ = marcas;
        vigiladas_ = vigiladas;
        indvig_ = indfvigilado(p.modelo, vigiladas);
        vigindf_ = false;
        for (int a = 0; a < p.modelo.bancos * 32; ++a) vigindf_ = vigindf_ || vigiladas[static_cast<size_t>(a)];
        palabras_ = p.memprog;
        marcas_ = p.marcasbreak;
        for (int a = 0; a <= ultima; ++a) tabla_[static_cast<size_t>(a)] = entrada(p, a, marcas, codigos);
        for (int a = 0; a <= ultima; ++a) ajusta(p, a);
        vistas_ = p.ejecutadas;
        rectas();
        return;
    }
    const bool mismaspalabras = std::memcmp(palabras_.data(), p.memprog.data(), sizeof palabras_) == 0;
    const bool mismasmarcas = !marcas || std::memcmp(marcas_.data(), p.marcasbreak.data(), sizeof marcas_) == 0;
    if (mismaspalabras && mismasmarcas) return;
    // An entry depends on its own cell; a pair on the next one too.
    const int ud = p.modelo.ultdir;
    auto rehace = [&](int a) {
        tabla_[static_cast<size_t>(a)] = entrada(p, a, marcas, codigos);
        ajusta(p, a);
    };
    for (int a = 0; a < static_cast<int>(palabras_.size()); ++a) {
        const auto i = static_cast<size_t>(a);
        if (palabras_[i] == p.memprog[i] && (!marcas || marcas_[i] == p.marcasbreak[i])) continue;
        rehace(a);
        rehace((a - 1) & 2047);
        rehace((a - 1) & ud);
    }
    palabras_ = p.memprog;
    marcas_ = p.marcasbreak;
    rectas();
}

// From the last address back: the steps that go on chain into the next
// one; a step that may jump ends the chain, an entry without a step ends
// it before.
void Corredor::rectas() {
    const int ud = modelo_.ultdir;
    int n = 0;  // the steps from the entry after, without a check
    for (int a = static_cast<int>(tabla_.size()) - 1; a >= 0; --a) {
        const auto i = static_cast<size_t>(a);
        const int t = a <= ud ? tipos_[i] : static_cast<int>(sinpaso);
        n = t == continua ? n + 1 : (t == corta ? 1 : 0);
        tabla_[i].margen = (n > 0 ? n - 1 : 0) * (unciclo + 1);
    }
}

// The code of the run's entries, each a label of `corre`, and their addresses.
#define DIRECCION_(op, M, d, V, nombre) &&l_##nombre,
#define DIRECCIONES_OP(op, base, mascara, operando, ciclos) FORMA_##operando(DIRECCION_, op)
#define DIRECCION_PAR(op, M, d, nombre, solo) &&l_##nombre,
#define CUIDADO_(op, M, d, V, nombre) &&lc_##nombre,
#define CUIDADOS_OP(op, base, mascara, operando, ciclos) FORMA_##operando(CUIDADO_, op)
// The limits are checked where a chain of steps starts: when all its steps
// start within them, they run without a check; otherwise each one checks
// (`cuidado`) until a chain fits again. A step that may jump has no margin.
#define SIGUE()                                         \
    do {                                                \
        if (s.x + e->margen >= s.limite) [[unlikely]] { \
            if (s.x >= s.limite) goto fuera;            \
            goto * e->cuidado;                          \
        }                                               \
        goto * e->codigo;                               \
    } while (0)
// Each entry's code: what the step needs first, then the operation, and
// the same checking the limits after it (for a step that may jump, the two
// are one).
#define PREVIO(op, M)                         \
    switch (previo<Op::op, m##M>(s, p)) {     \
        case Previo::generico: goto generico; \
        case Previo::lento: goto l_lento;     \
        case Previo::sigue: break;            \
    }
#define ROTULO_(op, M, d, V, nombre)                                         \
    l_##nombre : PREVIO(op, M) haz<Op::op, m##M, d, V>(s, p, e);             \
    e = s.sig;                                                               \
    if constexpr (tipos[c_##nombre] == corta) SIGUE();                       \
    goto * e->codigo;                                                        \
    lc_##nombre : if constexpr (tipos[c_##nombre] == corta) goto l_##nombre; \
    PREVIO(op, M) haz<Op::op, m##M, d, V>(s, p, e);                          \
    e = s.sig;                                                               \
    SIGUE();
#define ROTULOS_OP(op, base, mascara, operando, ciclos) FORMA_##operando(ROTULO_, op)
// The pair: room for both steps, else the skip alone; GOTO when it does
// not skip.
#define ROTULO_PAR(op, M, d, nombre, solo)                                      \
    l_##nombre : if (s.x + unciclo + 1 >= s.limite) [[unlikely]] goto l_##solo; \
    haz<Op::op, m##M, d, 0>(s, p, e);                                           \
    if (s.sig != e + 1) {                                                       \
        e = s.sig;                                                              \
        SIGUE();                                                                \
    }                                                                           \
    haz<Op::GOTO, mR, 0, conpagina>(s, p, e);                                   \
    e = s.sig;                                                                  \
    SIGUE();

// The core's own routine of the word, on the chip written back, its extra
// ticks made at once, then the normalisation; `e` left at the next entry.
#define PASO_GENERICO()                                          \
    do {                                                         \
        s.devuelve(p, (e->dir + 1) & ud);                        \
        p.contciclos = 0;                                        \
        p.ejecutarins(p.memprog[static_cast<size_t>(e->dir)]);   \
        p.cuentatmr0();                                          \
        if (p.tocado) {                                          \
            p.ponmascaras();                                     \
            p.siguelatches(); /* awake: no pin wakes the chip */ \
            p.tocado = false;                                    \
        }                                                        \
        s.cuenta(p.contciclos);                                  \
        s.t0 = s.ciclos();                                       \
        s.wbase = s.t0 - p.contwdt;                              \
        s.limites(p);                                            \
        s.recoge(p);                                             \
        const int destino = p.regesp[RPC];                       \
        s.quietos += destino == e->dir;                          \
        e = s.tabla + destino;                                   \
    } while (0)

Recorrido Corredor::corre(Pic& p, const Limites& lim) {
    static const void* const codigos[] = {&&l_vuelta,
                                          &&l_marca,
                                          &&l_lento,
                                          &&l_vigia,
                                          PICARO_INSTRUCCIONES(DIRECCIONES_OP) PARES(DIRECCION_PAR) && l_vuelta,
                                          &&l_marca,
                                          &&l_lento,
                                          &&l_vigia,
                                          PICARO_INSTRUCCIONES(CUIDADOS_OP) PARES(DIRECCION_PAR)};
    static_assert(std::size(codigos) == 2 * ncodigos);

    Recorrido hecho;
    const Modelo& m = p.modelo;
    const int ud = m.ultdir;
    if (lim.pasos <= 0 || lim.ciclos <= 0) {
        hecho.parada = Parada::limite;
        return hecho;
    }
    // The cycle owed after a reset, and states the locals do not hold, are
    // left to the step.
    if (p.dormido || p.primerciclo || static_cast<uint16_t>(p.pc()) > static_cast<uint16_t>(ud) || p.contciclos < 0)
        return hecho;
    codigos_ = codigos;
    nueva_ = &&l_nueva;
    nuevacuidado_ = &&lc_nueva;
    if (lim.pruebas != nullptr || vigregs_ != 0) [[unlikely]]
        miraregistros(lim);
    if (lim.revisa || !hecha_ || lim.marcas != conmarcas_ || lim.escrituras != vigiladas_)
        prepara(p, lim.marcas, lim.escrituras, codigos);
    if (std::memcmp(vistas_.data(), p.ejecutadas.data(), sizeof vistas_) != 0) ajustamarcas(p);

    const int64_t maxpasos = std::min<int64_t>(lim.pasos, maxpasostotal);
    const int64_t inicio = p.contciclos;
    int64_t pasos = 0;
    Local s(p, tabla_.data(), lim, maxpasos);
    s.vigindf = vigindf_;
    s.indvig = &indvig_;
    s.inicio = inicio;
    if (lim.mirada && lim.mirada->cinta) [[unlikely]] {
        if (lim.mirada->porpaso) {
            s.grabador = lim.mirada;
            s.rondagraba = std::min(maxpasos, maxronda);
        } else {
            s.ojo = lim.mirada;
            s.pinesvistos = pinesde(p);
        }
    }
    // Watching every step, a round is one step.
    if (lim.mirada && lim.mirada->porpaso) [[unlikely]] {
        s.porpasos = 1;
        s.limites(p);
    }
    // The entry of PC stands for PC.
    const Entrada* e = s.tabla + p.pc();
    // The next cycle at which a data stop on TMR0 or PCL may turn: no step
    // starts there without a check. It lowers the run's `tope` (apart from
    // the locals, which it would slow down).
    int64_t cambio = std::numeric_limits<int64_t>::max();
    const int64_t tope = s.tope;
    // A single comparison of a cell with its own place is checked in line.
    Prueba* const sola = sololinea(lim);
    if (lim.pruebas != nullptr && (vigtmr0_ || vigpcl_)) [[unlikely]] {
        cambio = horizonte(p, lim, s.rf[TMR0], s.rel, 0, vigtmr0_, vigpcl_);
        s.tope = std::min(tope, cambio);
        s.limites(p);
    }

    SIGUE();

// A step that may write a watched address: when it does, it is the last
// one, made by the generic step; else its own code makes it. Its chain of
// steps ends before it, so the limits are checked here.
l_vigia : {
    if (s.x >= s.limite) goto fuera;
    // The address written, as `escribe` finds it, from the entry and FSR: a
    // fixed one is watched, or the entry would not be here.
    int a = e->vigia;
    if (a >= enbanco) {
        const int d = dirdato(a & 0x1F, (s.rf[FSR] & s.mascfsr) >> 5);
        if (vigiladas_[static_cast<size_t>(d)]) a = d;
        else if (a >= conregistros) a = dirregistros;
        else goto * e->cuidado;
    }
    hecho.escritura = a;
    // Its own code, with no room left: the check after it goes to `escrita`.
    s.limite = 0;
    goto * e->cuidado;
}
escrita:
    // The registers of data memory are the chip's own during the run.
    s.limites(p);
    if (s.ojo != nullptr && static_cast<unsigned>(hecho.escritura) < ndirdatos &&
        lim.solomirada[static_cast<size_t>(hecho.escritura)]) [[unlikely]] {
        hecho.escritura = -1;
        anotapines(s, p);
        SIGUE();
    }
    if (sola != nullptr) {
        const int v = sola->fuente == fw        ? s.w
                      : sola->fuente == fstatus ? s.st_()
                      : sola->fuente == fbanco
                          ? s.rb[sola->n - 16]
                          : *reinterpret_cast<const int16_t*>(reinterpret_cast<const char*>(&p) + sola->off);
        const bool ahora = compara(*sola, (v >> sola->desp) & sola->masc);
        if (!ahora || sola->antes) {
            sola->antes = ahora;
            const bool registros = hecho.escritura >= ndirdatos;
            hecho.escritura = -1;
            if (lim.mirada == nullptr || registros) SIGUE();
            goto mira;
        }
        sola->antes = true;
        hecho.disparo = 0;
        hecho.parada = Parada::escritura;
        if (hecho.escritura >= ndirdatos) hecho.escritura = -1;
        goto salida;
    }
    if (lim.pruebas != nullptr) {
        if (vigtmr0_) s.sincroniza(p);
        const int64_t h = compruebapruebas(p, lim, hecho, Aparte{s.w, s.st_(), s.rf[TMR0], e->dir & 0xFF}, s.ciclos(),
                                           s.rel, vigtmr0_, vigpcl_, cambio);
        if (h < 0) goto salida;
        if (h != cambio) {
            cambio = h;
            s.tope = std::min(tope, cambio);
            s.limites(p);
        }
        if (hecho.escritura < 0) SIGUE();  // W or STATUS: nothing else watches them
    } else if (lim.vigila == nullptr || lim.vigila(p, hecho.escritura, lim.dato)) {
        hecho.parada = Parada::escritura;
        goto salida;
    }
    hecho.escritura = -1;
mira:
    // A write that ends nothing: what watches the pins sees it.
    if (s.ojo != nullptr) [[unlikely]] {
        anotapines(s, p);
    } else if (lim.mirada) [[unlikely]] {
        if (s.rel.modo == Reloj::parado) s.t0 = s.ciclos();
        s.devuelve(p, e->dir);
        p.contciclos = inicio + s.ciclos();
        lim.mirada->visto(p);
    }
    SIGUE();

l_vuelta : {
    e = e->destino;
    SIGUE();
}

    PICARO_INSTRUCCIONES(ROTULOS_OP)
    PARES(ROTULO_PAR)

// INDF reaching files 0..7 or a watched address: the generic step, the
// last one when it writes a watched address.
generico : {
    // A step checked before (W or STATUS) has `escritura` already.
    if (s.vigindf || hecho.escritura >= 0) [[unlikely]] {
        const int a = s.vigindf ? escribe(p, p.memprog[static_cast<size_t>(e->dir)]) : -1;
        if (a >= 0 && vigiladas_[static_cast<size_t>(a)]) hecho.escritura = a;
        if (hecho.escritura >= 0) {
            PASO_GENERICO();
            goto escrita;
        }
    }
    PASO_GENERICO();
    SIGUE();
}

fuera:
    if (hecho.escritura >= 0) [[unlikely]]
        goto escrita;
    if (s.grabador != nullptr) [[unlikely]] {
        // Each step into the tape, and the next one alone while the round
        // has room for it.
        apunta(s, p, s.grabador, e->dir);
        if (s.x < s.duro << bitspasos && (s.x & (unciclo - 1)) < s.rondagraba) {
            s.limite = s.x + 1;
            SIGUE();
        }
    }
    if (s.ciclos() >= cambio) [[unlikely]] {
        if (vigtmr0_) s.sincroniza(p);
        cambio = compruebahorizonte(p, lim, hecho, Aparte{s.w, s.st_(), s.rf[TMR0], e->dir & 0xFF}, s.ciclos(), s.rel,
                                    vigtmr0_, vigpcl_);
        if (cambio < 0) goto salida;
        s.tope = std::min(tope, cambio);
        s.limites(p);
        if (s.x < s.limite) SIGUE();
    }
    // The step budget is spent as cycles: while steps remain, the next round
    // gets one cycle for each.
    pasos += s.x & (unciclo - 1);
    s.x &= ~(unciclo - 1);
    if (lim.mirada && lim.mirada->cinta) [[unlikely]] {
    } else if (lim.mirada) [[unlikely]] {
        // A stopped Timer 0 has nothing to catch up (the call would cost more than the step).
        if (s.rel.modo == Reloj::parado) s.t0 = s.ciclos();
        s.devuelve(p, e->dir);
        p.contciclos = inicio + s.ciclos();
        lim.mirada->visto(p);
    }
    if (s.ciclos() < s.duro && pasos < maxpasos) {
        // Watching every step, a round is one step.
        s.porpasos = s.ciclos() + (lim.mirada && lim.mirada->porpaso ? 1 : std::min(maxpasos - pasos, maxronda));
        s.limites(p);
        s.rondagraba = std::min(maxpasos - pasos, maxronda);
        SIGUE();
    }
    hecho.parada = Parada::limite;
    goto salida;
l_marca:
    hecho.parada = Parada::marca;
    goto salida;
l_lento:
    hecho.parada = Parada::lento;
salida:
    pasos += s.x & (unciclo - 1);
    if (pasos > 0) {
        s.devuelve(p, e->dir);
        p.contciclos = inicio + s.ciclos();
        p.trasbreak = false;
    }
    hecho.pasos = pasos;
    hecho.ciclos = s.ciclos();
    hecho.quietos = s.quietos;
    return hecho;

// A word's first execution since the marks were cleared: cold, after the
// rest of the run's code. A step that checks the limits itself (one that
// may write a watched address) is reached without a check: past them it is
// neither made nor marked.
l_nueva:
    if (s.x >= s.limite) goto fuera;
    if (primera(p, e)) goto * e->codigo;
    goto l_lento;
lc_nueva:
    if (primera(p, e)) goto * e->cuidado;
    goto l_lento;
}

}  // namespace picaro
