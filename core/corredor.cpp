#include "core/corredor.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/instrucciones.h"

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
[[gnu::noinline]] void avanzatimer(Pic& p, const Reloj& r, int64_t n) {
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
[[gnu::cold, gnu::noinline]] void pasainhibido(Pic& p, const Reloj& r, int64_t n) {
    if (r.modo != Reloj::externo) return;
    for (int64_t i = 0; i < n; ++i)
        if (++p.contfase >= r.flanco) p.contfase = 0;
}

// The register an operation names, by the rules it has: common RAM (R),
// banked RAM (B), INDF (I), TMR0 (T), PCL (P), STATUS (S), FSR (F), files 5
// (A), 6 (G) and 7 (C).
enum Modo { mR, mB, mI, mT, mP, mS, mF, mA, mG, mC };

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

// Operations on a register, in the order of Op with the destination W
// before f; bit operations have none.
constexpr int opsreg = 34;
constexpr int indice(Op op, int d) {
    if (op == Op::MOVWF) return 0;
    if (op == Op::CLRF) return 1;
    if (op >= Op::SUBWF && op <= Op::INCFSZ) return 2 + (static_cast<int>(op) - static_cast<int>(Op::SUBWF)) * 2 + d;
    return 30 + (static_cast<int>(op) - static_cast<int>(Op::BCF));
}

// clang-format off
#define OPSREG(X, M) \
    X(movwf_##M) X(clrf_##M) \
    X(subwf_w_##M) X(subwf_f_##M) X(decf_w_##M) X(decf_f_##M) X(iorwf_w_##M) X(iorwf_f_##M) \
    X(andwf_w_##M) X(andwf_f_##M) X(xorwf_w_##M) X(xorwf_f_##M) X(addwf_w_##M) X(addwf_f_##M) \
    X(movf_w_##M) X(movf_f_##M) X(comf_w_##M) X(comf_f_##M) X(incf_w_##M) X(incf_f_##M) \
    X(decfsz_w_##M) X(decfsz_f_##M) X(rrf_w_##M) X(rrf_f_##M) X(rlf_w_##M) X(rlf_f_##M) \
    X(swapf_w_##M) X(swapf_f_##M) X(incfsz_w_##M) X(incfsz_f_##M) \
    X(bcf_##M) X(bsf_##M) X(btfsc_##M) X(btfss_##M)

#define CODIGOS(X) \
    X(vuelta) X(marca) X(lento) X(nada) X(clrw) X(clrwdt) X(tris5) X(tris6) X(tris7) \
    X(movlw) X(iorlw) X(andlw) X(xorlw) X(retlw) X(call) \
    X(goto_fijo) X(goto_fijo_q) X(goto_pag) X(goto_pag_q) \
    OPSREG(X, R) OPSREG(X, B) OPSREG(X, I) OPSREG(X, T) OPSREG(X, P) \
    OPSREG(X, S) OPSREG(X, F) OPSREG(X, A) OPSREG(X, G) OPSREG(X, C) \
    PARCUENTA(X, R) PARCUENTA(X, B) \
    PARBIT(X, R) PARBIT(X, B) PARBIT(X, T) PARBIT(X, S) PARBIT(X, G)
// Pairs of a skip and the GOTO after it, run as one entry.
#define PARCUENTA(X, M) X(decfsz_w_##M##_goto) X(decfsz_f_##M##_goto) X(incfsz_w_##M##_goto) X(incfsz_f_##M##_goto)
#define PARBIT(X, M) X(btfsc_##M##_goto) X(btfss_##M##_goto)
// clang-format on

#define ENUMERA(n) c_##n,
enum Codigo : int { CODIGOS(ENUMERA) ncodigos };
#undef ENUMERA

static_assert(c_bcf_R - c_movwf_R == 30 && c_movwf_B - c_movwf_R == opsreg);

}  // namespace

Corredor::Entrada Corredor::entrada(const Pic& p, int dir, bool marcas, const void* const* codigos) const {
    Entrada e;
    const int ud = p.modelo.ultdir;
    auto es = [&](int c) {
        e.codigo = codigos[c];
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
    e.palabra = palabra;
    if (marcas && p.marcasbreak[static_cast<size_t>(dir)] != 0) return es(c_marca);
    if (palabra == vacia) return es(c_lento);
    if (static_cast<uint16_t>(palabra) > 0xFFF) return es(c_nada);
    const Decodificada& x = tabladecodificacion[static_cast<size_t>(palabra)];
    e.k = static_cast<int16_t>(x.k);
    e.destino = &tabla_[x.k];
    const bool paginas = p.modelo.mascpagina != 0;
    switch (x.op) {
        case Op::NOP:
        case Op::Ninguna: return es(c_nada);
        case Op::OPTION:
        case Op::SLEEP: return es(c_lento);
        case Op::CLRWDT: return es(c_clrwdt);
        case Op::TRIS: return es(c_tris5 + (x.f - 5));
        case Op::CLRW: return es(c_clrw);
        case Op::RETLW: return es(c_retlw);
        case Op::CALL: return es(c_call);
        // A jump onto itself leaves PC where it was: that is counted.
        case Op::GOTO:
            if (!paginas) return es(x.k == dir ? c_goto_fijo_q : c_goto_fijo);
            return es(x.k == (dir & 0x1FF) ? c_goto_pag_q : c_goto_pag);
        case Op::MOVLW: return es(c_movlw);
        case Op::IORLW: return es(c_iorlw);
        case Op::ANDLW: return es(c_andlw);
        case Op::XORLW: return es(c_xorlw);
        default: break;
    }
    const Modo m = modo(x.f);
    // Common RAM by its byte offset in the chip, banked RAM by its byte
    // offset in the bank.
    if (m == mR) e.f = static_cast<int16_t>(offsetof(Pic, regfich) + sizeof(int16_t) * x.f);
    else if (m == mB) e.f = static_cast<int16_t>(sizeof(int16_t) * (x.f - 16));
    else e.f = static_cast<int16_t>(x.f);
    if (x.op >= Op::BCF) e.k = static_cast<int16_t>(1 << x.b);
    const int d = x.op >= Op::SUBWF && x.op <= Op::INCFSZ ? x.d : 0;
    // A skip followed by a GOTO is one entry, unless the GOTO is marked or
    // may jump onto itself.
    const int sig = (dir + 1) & ud;
    const int16_t siguiente = p.memprog[static_cast<size_t>(sig)];
    const bool par = (siguiente & 0xE00) == 0xA00 && siguiente <= 0xBFF && (siguiente & 0x1FF) != (sig & 0x1FF) &&
                     !(marcas && p.marcasbreak[static_cast<size_t>(sig)] != 0);
    if (par) {
        e.destino = &tabla_[static_cast<size_t>(siguiente & 0x1FF)];
        const bool cuenta = x.op == Op::DECFSZ || x.op == Op::INCFSZ;
        const bool bit = x.op == Op::BTFSC || x.op == Op::BTFSS;
        const int n = (x.op == Op::INCFSZ ? 2 : 0) + d;
        if (cuenta && m == mR) return es(c_decfsz_w_R_goto + n);
        if (cuenta && m == mB) return es(c_decfsz_w_B_goto + n);
        if (bit) {
            const int b = x.op == Op::BTFSS ? 1 : 0;
            switch (m) {
                case mR: return es(c_btfsc_R_goto + b);
                case mB: return es(c_btfsc_B_goto + b);
                case mT: return es(c_btfsc_T_goto + b);
                case mS: return es(c_btfsc_S_goto + b);
                case mG: return es(c_btfsc_G_goto + b);
                default: break;
            }
        }
    }
    return es(c_movwf_R + m * opsreg + indice(x.op, d));
}

void Corredor::prepara(const Pic& p, bool marcas, const void* const* codigos) {
    const int ultima = static_cast<int>(tabla_.size()) - 1;
    if (!hecha_ || !(modelo_ == p.modelo) || marcas != conmarcas_) {
        hecha_ = true;
        modelo_ = p.modelo;
        conmarcas_ = marcas;
        palabras_ = p.memprog;
        marcas_ = p.marcasbreak;
        for (int a = 0; a <= ultima; ++a) tabla_[static_cast<size_t>(a)] = entrada(p, a, marcas, codigos);
        return;
    }
    const bool mismaspalabras = std::memcmp(palabras_.data(), p.memprog.data(), sizeof palabras_) == 0;
    const bool mismasmarcas = !marcas || std::memcmp(marcas_.data(), p.marcasbreak.data(), sizeof marcas_) == 0;
    if (mismaspalabras && mismasmarcas) return;
    // An entry depends on its own cell; a pair on the next one too.
    const int ud = p.modelo.ultdir;
    auto rehace = [&](int a) { tabla_[static_cast<size_t>(a)] = entrada(p, a, marcas, codigos); };
    for (int a = 0; a < static_cast<int>(palabras_.size()); ++a) {
        const auto i = static_cast<size_t>(a);
        if (palabras_[i] == p.memprog[i] && (!marcas || marcas_[i] == p.marcasbreak[i])) continue;
        rehace(a);
        rehace((a - 1) & 2047);
        rehace((a - 1) & ud);
    }
    palabras_ = p.memprog;
    marcas_ = p.marcasbreak;
}

Recorrido Corredor::corre(Pic& p, const Limites& lim) {
#define ETIQUETA(n) &&l_##n,
    static const void* const codigos[] = {CODIGOS(ETIQUETA)};
#undef ETIQUETA
    static_assert(sizeof codigos / sizeof codigos[0] == ncodigos);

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
    if (lim.revisa || !hecha_ || lim.marcas != conmarcas_) prepara(p, lim.marcas, codigos);

    int16_t* const rf = p.regfich.data();
    const Entrada* const tabla = tabla_.data();
    // The entry of PC stands for PC.
    const Entrada* e = tabla + p.pc();
    int w = p.regesp[RW];
    // STATUS but for Z, which is set when zr is 0: most instructions only
    // have their result to keep for it.
    int st = rf[STATUS];
    int zr = (st & 4) != 0 ? 0 : 1;
    // Cycles and steps in one count, the steps in its low bits, so that an
    // instruction counts both in one addition; the cycles are those since
    // the start. The steps are taken out of it at the end of each round.
    int64_t x = 0;
    int64_t pasos = 0, quietos = 0;
    const int64_t inicio = p.contciclos;
    // Timer 0 is current up to cycle t0; the cycles since are ticks still to
    // make, but for the second cycle of a store into PCL, which shifts t0.
    int64_t t0 = 0;
    // The ticks after a write to TMR0 up to cycle `inhibe` are held.
    int64_t inhibe = p.inhibe;
    const Reloj rel = reloj(p);
    // The watchdog's count is the cycles since wbase, held at techociclos.
    int64_t wbase = -static_cast<int64_t>(p.contwdt);
    const int64_t maxpasos = std::min<int64_t>(lim.pasos, maxpasostotal);
    const int64_t tope = std::min<int64_t>(lim.ciclos, maxpasos * maxciclospaso);
    // No step starts at `limite` or past it: the cycles asked for, the
    // watchdog's count maxciclospaso short of its period, and a cycle for
    // each step still to make in this round (no step takes less).
    int64_t duro = 0, porpasos = std::min(maxpasos, maxronda), limite = 0;
    const bool watchdog = lim.watchdog;
#define LIMITES()                                                                               \
    do {                                                                                        \
        duro = watchdog ? std::min<int64_t>(tope, wbase + p.periodowdt - maxciclospaso) : tope; \
        limite = std::min(duro, porpasos) * unciclo;                                            \
    } while (0)
    LIMITES();

    const int pagmask = (ud >> 4) & 0x60;
    const int16_t mascfsr = m.mascfsr;
    const int nofsr = ~mascfsr & 255;
    const int bitsb = salidasb(m);
    // STATUS as the normalisation leaves it: /PD and /TO shown, the bits the model lacks clear.
    int stpone = 0, stdeja = 0;
#define NORMALIZA()                                                                        \
    do {                                                                                   \
        stpone = (p.valpd != 0 ? 0x08 : 0) | (p.valto != 0 ? 0x10 : 0);                    \
        stdeja = (p.valpd != 0 ? -1 : 0xF7) & (p.valto != 0 ? -1 : 0xEF) & ~m.statusnulos; \
    } while (0)
    NORMALIZA();
    // The bank FSR selects, and the RAM cell INDF reaches (none for files 0..7).
    int16_t* rb = nullptr;
    int16_t* pind = nullptr;
#define BANCO()                                                            \
    do {                                                                   \
        const int fsr = rf[FSR];                                           \
        rb = p.regbanco[static_cast<size_t>((fsr & mascfsr) >> 5)].data(); \
        const int ef = fsr & 31;                                           \
        pind = ef >= 16 ? rb + (ef - 16) : ef >= 8 ? rf + ef : nullptr;    \
    } while (0)
    BANCO();

#define CICLOS() (x >> bitspasos)
#define CUENTA(c) (x += (c)*unciclo + 1)
#define SIGUE()                       \
    do {                              \
        if (x >= limite) [[unlikely]] \
            goto fuera;               \
        goto * e->codigo;             \
    } while (0)
// The common case, the instruction clock with the count below the ratio,
// is made here.
#define SINCRONIZA()                                                                      \
    do {                                                                                  \
        if (t0 < inhibe) [[unlikely]] {                                                   \
            const int64_t s = std::min(CICLOS(), inhibe) - t0;                            \
            pasainhibido(p, rel, s);                                                      \
            t0 += s;                                                                      \
        }                                                                                 \
        if (const int64_t c = CICLOS(); c != t0) {                                        \
            if (rel.modo == Reloj::interno && p.contpre < (1 << rel.desp)) {              \
                const int64_t total = p.contpre + (c - t0);                               \
                rf[TMR0] = static_cast<int16_t>((rf[TMR0] + (total >> rel.desp)) & 0xFF); \
                p.contpre = static_cast<int16_t>(total & ((1 << rel.desp) - 1));          \
            } else {                                                                      \
                avanzatimer(p, rel, c - t0);                                              \
            }                                                                             \
            t0 = c;                                                                       \
        }                                                                                 \
    } while (0)
#define PAGINA() ((st & pagmask) << 4)
#define BANDERAS(mascara, valores) (st = (st & ~(mascara)&0xFF) | (valores))
#define ST() ((st & ~4) | (zr == 0 ? 4 : 0))

// Reading and writing each kind of register. A read of a port takes the
// pins into the latch; a write keeps what the refresh would make of it.
#define PREP_R
#define CELDA(base) (*reinterpret_cast<int16_t*>(reinterpret_cast<char*>(base) + e->f))
#define LEE_R (CELDA(&p))
#define ESC_R(v) (CELDA(&p) = static_cast<int16_t>(v))
#define PREP_B
#define LEE_B (CELDA(rb))
#define ESC_B(v) (CELDA(rb) = static_cast<int16_t>(v))
#define PREP_I                        \
    if (pind == nullptr) [[unlikely]] \
        goto generico;
#define LEE_I (*pind)
#define ESC_I(v) (*pind = static_cast<int16_t>(v))
#define PREP_T SINCRONIZA();
#define LEE_T (rf[TMR0])
#define ESC_T(v)                            \
    do {                                    \
        SINCRONIZA();                       \
        rf[TMR0] = static_cast<int16_t>(v); \
        p.contpre = 0;                      \
        inhibe = t0 + 2;                    \
    } while (0)
#define PREP_P
#define LEE_P ((e->dir + 1) & 0xFF)
#define ESC_P(v)                             \
    do {                                     \
        sig = tabla + PAGINA() + ((v)&0xFF); \
        x += unciclo;                        \
        inhibe += inhibe > t0;               \
        ++t0;                                \
    } while (0)
#define PREP_S
#define LEE_S (ST())
#define ESC_S(v)                      \
    do {                              \
        st = ((v) | stpone) & stdeja; \
        zr = (st & 4) != 0 ? 0 : 1;   \
    } while (0)
#define PREP_F
#define LEE_F (rf[FSR] | nofsr)
#define ESC_F(v)                                     \
    do {                                             \
        rf[FSR] = static_cast<int16_t>((v)&mascfsr); \
        BANCO();                                     \
    } while (0)
#define PREP_A
#define LEE_A (tienepuerto(m, 0) ? (rf[PUERTO5] = p.pinesa) : rf[PUERTO5])
#define ESC_A(v)                                                         \
    do {                                                                 \
        rf[PUERTO5] = static_cast<int16_t>((v)&m.masc5);                 \
        p.pinesa = sigue(p.pinesa, rf[PUERTO5], p.regesp[RTRISA], 0x0F); \
    } while (0)
#define PREP_G
#define LEE_G (rf[PUERTO6] = p.pinesb)
#define ESC_G(v)                                                          \
    do {                                                                  \
        rf[PUERTO6] = static_cast<int16_t>((v)&m.masc6);                  \
        p.pinesb = sigue(p.pinesb, rf[PUERTO6], p.regesp[RTRISB], bitsb); \
    } while (0)
#define PREP_C
#define LEE_C (tienepuerto(m, 2) ? (rf[PUERTO7] = p.pinesc) : rf[PUERTO7])
#define ESC_C(v)                                                         \
    do {                                                                 \
        rf[PUERTO7] = static_cast<int16_t>(v);                           \
        p.pinesc = sigue(p.pinesc, rf[PUERTO7], p.regesp[RTRISC], 0xFF); \
    } while (0)
// Whether DECFSZ and INCFSZ store before their skip: only into TMR0.
#define ANTES_Rw 0
#define ANTES_Rf 0
#define ANTES_Bw 0
#define ANTES_Bf 0
#define ANTES_Iw 0
#define ANTES_If 0
#define ANTES_Tw 0
#define ANTES_Tf 1
#define ANTES_Pw 0
#define ANTES_Pf 0
#define ANTES_Sw 0
#define ANTES_Sf 0
#define ANTES_Fw 0
#define ANTES_Ff 0
#define ANTES_Aw 0
#define ANTES_Af 0
#define ANTES_Gw 0
#define ANTES_Gf 0
#define ANTES_Cw 0
#define ANTES_Cf 0
#define GUARDA_w(M, v) (w = static_cast<int16_t>(v))
#define GUARDA_f(M, v) ESC_##M(v)
// A skip counts its cycle at once: a store into TMR0 after it sees its tick.
#define SALTA()       \
    do {              \
        ++sig;        \
        x += unciclo; \
    } while (0)
// Only a store into PCL can leave PC where it was.
#define QUIETO_P() quietos += sig == e;
#define QUIETO_R()
#define QUIETO_B()
#define QUIETO_I()
#define QUIETO_T()
#define QUIETO_S()
#define QUIETO_F()
#define QUIETO_A()
#define QUIETO_G()
#define QUIETO_C()
#define FIN(M)                  \
    do {                        \
        QUIETO_##M() CUENTA(1); \
        e = sig;                \
        SIGUE();                \
    } while (0)

#define CONZ(M, D, expr)                \
    {                                   \
        const Entrada* sig = e + 1;     \
        PREP_##M const int v = LEE_##M; \
        const int r = (expr)&0xFF;      \
        zr = r;                         \
        GUARDA_##D(M, r);               \
        FIN(M);                         \
    }
// DC is the carry into bit 4 (the borrow, inverted, for SUBWF), which
// depends only on the low nibbles.
#define SUBWF(M, D)                                                    \
    {                                                                  \
        const Entrada* sig = e + 1;                                    \
        PREP_##M const int v = LEE_##M;                                \
        const int r = (v - w) & 0xFF;                                  \
        BANDERAS(3, (~(v ^ w ^ (v - w)) >> 3 & 2) | (v >= w ? 1 : 0)); \
        zr = r;                                                        \
        GUARDA_##D(M, r);                                              \
        FIN(M);                                                        \
    }
#define ADDWF(M, D)                                                    \
    {                                                                  \
        const Entrada* sig = e + 1;                                    \
        PREP_##M const int v = LEE_##M;                                \
        const int suma = w + v;                                        \
        const int r = suma & 0xFF;                                     \
        BANDERAS(3, ((v ^ w ^ suma) >> 3 & 2) | (suma > 255 ? 1 : 0)); \
        zr = r;                                                        \
        GUARDA_##D(M, r);                                              \
        FIN(M);                                                        \
    }
#define RRF(M, D)                                 \
    {                                             \
        const Entrada* sig = e + 1;               \
        PREP_##M const int v = LEE_##M & 0xFF;    \
        const int r = ((st & 1) << 7) | (v >> 1); \
        BANDERAS(1, v & 1);                       \
        GUARDA_##D(M, r);                         \
        FIN(M);                                   \
    }
#define RLF(M, D)                              \
    {                                          \
        const Entrada* sig = e + 1;            \
        PREP_##M const int v = LEE_##M & 0xFF; \
        const int r = (v << 1) | (st & 1);     \
        BANDERAS(1, r >> 8);                   \
        GUARDA_##D(M, r & 0xFF);               \
        FIN(M);                                \
    }
#define SWAPF(M, D)                                         \
    {                                                       \
        const Entrada* sig = e + 1;                         \
        PREP_##M const int v = LEE_##M;                     \
        GUARDA_##D(M, ((v & 15) << 4) | ((v & 0xF0) >> 4)); \
        FIN(M);                                             \
    }
// DECFSZ, INCFSZ: the skip comes before the store, but for a store into
// TMR0, which holds the skip's cycle.
#define CAMBIASALTA(M, D, paso)                           \
    {                                                     \
        const Entrada* sig = e + 1;                       \
        PREP_##M const int r = (LEE_##M + (paso)) & 0xFF; \
        if (ANTES_##M##D) {                               \
            GUARDA_##D(M, r);                             \
            if (r == 0) SALTA();                          \
        } else {                                          \
            if (r == 0) SALTA();                          \
            GUARDA_##D(M, r);                             \
        }                                                 \
        FIN(M);                                           \
    }
#define PONBIT(M, estado)                                                                          \
    {                                                                                              \
        const Entrada* sig = e + 1;                                                                \
        PREP_##M const int v = LEE_##M;                                                            \
        ESC_##M(estado ? static_cast<int16_t>(v | e->k) : static_cast<int16_t>(v & (255 - e->k))); \
        FIN(M);                                                                                    \
    }
#define PRUEBABIT(M, saltacon)                                     \
    {                                                              \
        const Entrada* sig = e + 1;                                \
        PREP_##M if (((LEE_##M & e->k) != 0) == saltacon) SALTA(); \
        FIN(M);                                                    \
    }
// The pair: room for both steps, else the skip alone; GOTO when it does
// not skip.
#define JUNTOS(solo)                            \
    if (x + unciclo + 1 >= limite) [[unlikely]] \
        goto solo;
#define ALGOTO()                   \
    do {                           \
        e = e->destino + PAGINA(); \
        x += 3 * unciclo + 2;      \
        SIGUE();                   \
    } while (0)
#define CAMBIASALTAGOTO(M, D, paso, solo)                 \
    {                                                     \
        JUNTOS(solo)                                      \
        const Entrada* sig = e + 1;                       \
        PREP_##M const int r = (LEE_##M + (paso)) & 0xFF; \
        if (r != 0) {                                     \
            GUARDA_##D(M, r);                             \
            ALGOTO();                                     \
        }                                                 \
        SALTA();                                          \
        GUARDA_##D(M, r);                                 \
        FIN(M);                                           \
    }
#define PRUEBABITGOTO(M, saltacon, solo)                            \
    {                                                               \
        JUNTOS(solo)                                                \
        const Entrada* sig = e + 1;                                 \
        PREP_##M if (((LEE_##M & e->k) != 0) != saltacon) ALGOTO(); \
        SALTA();                                                    \
        FIN(M);                                                     \
    }
#define PARESCUENTA(M)                                                                      \
    l_decfsz_w_##M##_goto : CAMBIASALTAGOTO(M, w, -1, l_decfsz_w_##M) l_decfsz_f_##M##_goto \
        : CAMBIASALTAGOTO(M, f, -1, l_decfsz_f_##M) l_incfsz_w_##M##_goto                   \
        : CAMBIASALTAGOTO(M, w, 1, l_incfsz_w_##M) l_incfsz_f_##M##_goto : CAMBIASALTAGOTO(M, f, 1, l_incfsz_f_##M)
#define PARESBIT(M) \
    l_btfsc_##M##_goto : PRUEBABITGOTO(M, false, l_btfsc_##M) l_btfss_##M##_goto : PRUEBABITGOTO(M, true, l_btfss_##M)
#define MODO(M)                                                                                               \
    l_movwf_##M : {                                                                                           \
        const Entrada* sig = e + 1;                                                                           \
        PREP_##M ESC_##M(w);                                                                                  \
        FIN(M);                                                                                               \
    }                                                                                                         \
    l_clrf_##M : {                                                                                            \
        const Entrada* sig = e + 1;                                                                           \
        PREP_##M zr = 0;                                                                                      \
        ESC_##M(0);                                                                                           \
        FIN(M);                                                                                               \
    }                                                                                                         \
    l_subwf_w_##M : SUBWF(M, w) l_subwf_f_##M : SUBWF(M, f) l_decf_w_##M : CONZ(M, w, v - 1) l_decf_f_##M     \
        : CONZ(M, f, v - 1) l_iorwf_w_##M : CONZ(M, w, w | v) l_iorwf_f_##M : CONZ(M, f, w | v) l_andwf_w_##M \
        : CONZ(M, w, w& v) l_andwf_f_##M : CONZ(M, f, w& v) l_xorwf_w_##M : CONZ(M, w, w ^ v) l_xorwf_f_##M   \
        : CONZ(M, f, w ^ v) l_addwf_w_##M : ADDWF(M, w) l_addwf_f_##M : ADDWF(M, f) l_movf_w_##M              \
        : CONZ(M, w, v) l_movf_f_##M : CONZ(M, f, v) l_comf_w_##M : CONZ(M, w, ~v) l_comf_f_##M               \
        : CONZ(M, f, ~v) l_incf_w_##M : CONZ(M, w, v + 1) l_incf_f_##M : CONZ(M, f, v + 1) l_decfsz_w_##M     \
        : CAMBIASALTA(M, w, -1) l_decfsz_f_##M : CAMBIASALTA(M, f, -1) l_rrf_w_##M : RRF(M, w) l_rrf_f_##M    \
        : RRF(M, f) l_rlf_w_##M : RLF(M, w) l_rlf_f_##M : RLF(M, f) l_swapf_w_##M : SWAPF(M, w) l_swapf_f_##M \
        : SWAPF(M, f) l_incfsz_w_##M : CAMBIASALTA(M, w, 1) l_incfsz_f_##M : CAMBIASALTA(M, f, 1) l_bcf_##M   \
        : PONBIT(M, false) l_bsf_##M : PONBIT(M, true) l_btfsc_##M : PRUEBABIT(M, false) l_btfss_##M          \
        : PRUEBABIT(M, true)

    SIGUE();

l_vuelta : {
    e = e->destino;
    goto * e->codigo;
}

    MODO(R)
    MODO(B)
    MODO(I)
    MODO(T)
    MODO(P)
    MODO(S)
    MODO(F)
    MODO(A)
    MODO(G)
    MODO(C)
    PARESCUENTA(R)
    PARESCUENTA(B)
    PARESBIT(R)
    PARESBIT(B)
    PARESBIT(T)
    PARESBIT(S)
    PARESBIT(G)

l_nada : {
    ++e;
    CUENTA(1);
    SIGUE();
}
l_clrw : {
    zr = 0;
    w = 0;
    ++e;
    CUENTA(1);
    SIGUE();
}
// The watchdog's count is cleared after the instruction's cycle; STATUS
// shows /TO and /PD at once.
l_clrwdt : {
    if (p.valto != 1 || p.valpd != 1) {
        p.valto = 1;
        p.valpd = 1;
        NORMALIZA();
        st = (st | stpone) & stdeja;
    }
    CUENTA(1);
    wbase = CICLOS();
    LIMITES();
    ++e;
    SIGUE();
}
// A new direction makes the pins follow their latch at once.
l_tris5 : {
    p.regesp[RTRISA] = static_cast<int16_t>(w & m.puertos[0].tris);
    p.pinesa = sigue(p.pinesa, rf[PUERTO5], p.regesp[RTRISA], 0x0F);
    ++e;
    CUENTA(1);
    SIGUE();
}
l_tris6 : {
    p.regesp[RTRISB] = static_cast<int16_t>((w & m.puertos[1].tris) | m.soloentrada);
    p.pinesb = sigue(p.pinesb, rf[PUERTO6], p.regesp[RTRISB], bitsb);
    ++e;
    CUENTA(1);
    SIGUE();
}
l_tris7 : {
    p.regesp[RTRISC] = static_cast<int16_t>(w);
    p.pinesc = sigue(p.pinesc, rf[PUERTO7], p.regesp[RTRISC], 0xFF);
    ++e;
    CUENTA(1);
    SIGUE();
}
l_movlw : {
    w = e->k;
    ++e;
    CUENTA(1);
    SIGUE();
}
l_iorlw : {
    w = (w | e->k) & 0xFF;
    zr = w;
    ++e;
    CUENTA(1);
    SIGUE();
}
l_andlw : {
    w = (w & e->k) & 0xFF;
    zr = w;
    ++e;
    CUENTA(1);
    SIGUE();
}
l_xorlw : {
    w = (w ^ e->k) & 0xFF;
    zr = w;
    ++e;
    CUENTA(1);
    SIGUE();
}
// A return address outside the model (a stack cell set by hand) is the
// step's.
l_retlw : {
    const int destino = p.pila[0];
    if (static_cast<unsigned>(destino) > static_cast<unsigned>(ud)) [[unlikely]]
        goto l_lento;
    p.pila[0] = p.pila[1];
    w = e->k;
    quietos += destino == e->dir;
    e = tabla + destino;
    CUENTA(2);
    SIGUE();
}
l_call : {
    p.pila[1] = p.pila[0];
    p.pila[0] = static_cast<int16_t>((e->dir + 1) & ud);
    const Entrada* destino = e->destino + PAGINA();
    quietos += destino == e;
    e = destino;
    CUENTA(2);
    SIGUE();
}
l_goto_fijo : {
    e = e->destino;
    CUENTA(2);
    SIGUE();
}
l_goto_fijo_q : {
    ++quietos;
    e = e->destino;
    CUENTA(2);
    SIGUE();
}
l_goto_pag : {
    e = e->destino + PAGINA();
    CUENTA(2);
    SIGUE();
}
l_goto_pag_q : {
    const Entrada* destino = e->destino + PAGINA();
    quietos += destino == e;
    e = destino;
    CUENTA(2);
    SIGUE();
}

// INDF reaching files 0..7: the core's own routine of the word, on the chip
// written back, its extra ticks made at once, then the normalisation.
generico : {
    SINCRONIZA();
    const auto sig = static_cast<int16_t>((e->dir + 1) & ud);
    p.regesp[RPC] = sig;
    rf[PCL] = static_cast<int16_t>(sig & 0xFF);
    p.regesp[RW] = static_cast<int16_t>(w);
    rf[STATUS] = static_cast<int16_t>(ST());
    p.contciclos = 0;
    p.contwdt = static_cast<int32_t>(std::min<int64_t>(techociclos, CICLOS() - wbase));
    p.inhibe = static_cast<int16_t>(std::max<int64_t>(0, inhibe - t0));
    p.ejecutarins(e->palabra);
    p.cuentatmr0();
    if (p.tocado) {
        p.ponmascaras();
        p.siguelatches();  // awake: no pin wakes the chip
        p.tocado = false;
    }
    CUENTA(p.contciclos);
    t0 = CICLOS();
    inhibe = t0 + p.inhibe;
    wbase = t0 - p.contwdt;
    LIMITES();
    w = p.regesp[RW];
    st = rf[STATUS];
    zr = (st & 4) != 0 ? 0 : 1;
    BANCO();
    const int destino = p.regesp[RPC];
    quietos += destino == e->dir;
    e = tabla + destino;
    SIGUE();
}

fuera:
    // The step budget is spent as cycles: while steps remain, the next round
    // gets one cycle for each.
    pasos += x & (unciclo - 1);
    x &= ~(unciclo - 1);
    if (CICLOS() < duro && pasos < maxpasos) {
        porpasos = CICLOS() + std::min(maxpasos - pasos, maxronda);
        LIMITES();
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
    pasos += x & (unciclo - 1);
    if (pasos > 0) {
        SINCRONIZA();
        p.regesp[RPC] = e->dir;
        rf[PCL] = static_cast<int16_t>(e->dir & 0xFF);
        p.regesp[RW] = static_cast<int16_t>(w);
        rf[STATUS] = static_cast<int16_t>(ST());
        p.contciclos = inicio + CICLOS();
        p.contwdt = static_cast<int32_t>(std::min<int64_t>(techociclos, CICLOS() - wbase));
        p.inhibe = static_cast<int16_t>(std::max<int64_t>(0, inhibe - t0));
        p.trasbreak = false;
    }
    hecho.pasos = pasos;
    hecho.ciclos = CICLOS();
    hecho.quietos = quietos;
    return hecho;
}

}  // namespace picaro
