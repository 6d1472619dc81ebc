#include "core/ejecucion.h"

#include <utility>

namespace picaro {

namespace nucleo {

namespace {

// The register a word names is known from the word alone: each of files 0..7
// (INDF, TMR0, PCL, STATUS, FSR, ports, file 7) with its own rules, folded in
// at compile time; or plain RAM, common (8..15) or in the bank FSR selects.
enum Clase { comun = 8, bancada = 9 };

constexpr int clase(int f) { return f >= 16 ? bancada : f >= 8 ? comun : f; }

template <int c>
inline int lee(Pic& p, int f) {
    if constexpr (c == comun) return p.regfich[f];
    else if constexpr (c == bancada) return p.regbanco[p.banco()][f - 16];
    else return p.leereg(c);
}

template <int c, int d>
inline void guarda(Pic& p, int f, int valor) {
    const auto v = static_cast<int16_t>(valor);
    if constexpr (d == 0) p.regesp[RW] = v;
    else if constexpr (c == comun) p.regfich[f] = v;
    else if constexpr (c == bancada) p.regbanco[p.banco()][f - 16] = v;
    else p.escreg(c, 1, valor);
}

// End of every instruction: its cycles are counted here in one addition (a
// count updated twice in one step would make the next step wait for both
// stores). contwdt is held at its ceiling (see techociclos).
inline bool fin(Pic& p, int ciclos) {
    p.contciclos += ciclos;
    p.contwdt += ciclos;
    if (p.contwdt > techociclos) [[unlikely]]
        p.contwdt = techociclos;
    return true;
}

// The extra cycle of a skip, GOTO, CALL or RETLW ticks Timer 0; `fin`
// counts it.
inline void ciclo(Pic& p) { p.cuentatmr0(); }

inline void ponpcl(Pic& p) { p.regfich[PCL] = static_cast<int16_t>(p.regesp[RPC] & 0xFF); }

// `pc` is PC as the fetch left it. Returns the cycles of the instruction: 2
// with the skip.
inline int salta(Pic& p, int pc) {
    p.regesp[RPC] = static_cast<int16_t>((pc + 1) & p.modelo.ultdir);
    ciclo(p);
    ponpcl(p);
    return 2;
}

inline int w(const Pic& p) { return p.regesp[RW]; }

// Stores the given STATUS bits (Z 4, DC 2, C 1) in one write.
inline void banderas(Pic& p, int mascara, int valores) {
    p.regfich[STATUS] = static_cast<int16_t>((p.regfich[STATUS] & ~mascara & 0xFF) | valores);
}
inline int z(int r) { return r == 0 ? 4 : 0; }

// --- Byte operations: flags first, then the result (which wins when the
// destination is STATUS).

inline int ior(int w, int v) { return w | v; }
inline int y(int w, int v) { return w & v; }
inline int xorr(int w, int v) { return w ^ v; }
inline int mov(int, int v) { return v; }
inline int com(int, int v) { return ~v; }
inline int inc(int, int v) { return v + 1; }
inline int dec(int, int v) { return v - 1; }

template <int c, int d, int (*calcula)(int, int)>
bool conz(Pic& p, const Decodificada& x, int) {
    const int r = calcula(w(p), lee<c>(p, x.f)) & 0xFF;
    banderas(p, 4, z(r));
    guarda<c, d>(p, x.f, r);
    return fin(p, 1);
}

template <int c, int d>
bool subwf(Pic& p, const Decodificada& x, int) {
    const int v = lee<c>(p, x.f);
    const int wv = w(p);
    const int r = (v - wv) & 0xFF;
    const int dc = (v & 15) >= (wv & 15) ? 2 : 0;
    const int cy = v >= wv ? 1 : 0;
    banderas(p, 7, dc | cy | z(r));
    guarda<c, d>(p, x.f, r);
    return fin(p, 1);
}

template <int c, int d>
bool addwf(Pic& p, const Decodificada& x, int) {
    const int v = lee<c>(p, x.f);
    const int wv = w(p);
    const int suma = wv + v;
    const int r = suma & 0xFF;
    const int dc = ((v & 15) + (wv & 15)) > 15 ? 2 : 0;
    const int cy = suma > 255 ? 1 : 0;
    banderas(p, 7, dc | cy | z(r));
    guarda<c, d>(p, x.f, r);
    return fin(p, 1);
}

template <int c, int d>
bool rrf(Pic& p, const Decodificada& x, int) {
    const int v = lee<c>(p, x.f) & 0xFF;
    const int r = ((p.regfich[STATUS] & 1) << 7) | (v >> 1);
    banderas(p, 1, v & 1);
    guarda<c, d>(p, x.f, r);
    return fin(p, 1);
}

template <int c, int d>
bool rlf(Pic& p, const Decodificada& x, int) {
    const int v = lee<c>(p, x.f) & 0xFF;
    const int r = (v << 1) | (p.regfich[STATUS] & 1);
    banderas(p, 1, r >> 8);
    guarda<c, d>(p, x.f, r & 0xFF);
    return fin(p, 1);
}

template <int c, int d>
bool swapf(Pic& p, const Decodificada& x, int) {
    const int v = lee<c>(p, x.f);
    guarda<c, d>(p, x.f, ((v & 15) << 4) | ((v & 0xF0) >> 4));
    return fin(p, 1);
}

// DECFSZ, INCFSZ: the skip comes before the store (a store into PCL wins),
// but for a store into TMR0, which holds the skip's cycle.
template <int c, int d, int paso>
bool cambiasalta(Pic& p, const Decodificada& x, int pc) {
    const int r = (lee<c>(p, x.f) + paso) & 0xFF;
    if (d == 1 && (c == TMR0 || (c == INDF && (p.regfich[FSR] & 31) == TMR0))) [[unlikely]] {
        guarda<c, d>(p, x.f, r);
        return fin(p, r == 0 ? salta(p, pc) : 1);
    }
    const int ciclos = r == 0 ? salta(p, pc) : 1;
    guarda<c, d>(p, x.f, r);
    return fin(p, ciclos);
}

template <int c>
bool movwf(Pic& p, const Decodificada& x, int) {
    guarda<c, 1>(p, x.f, w(p));
    return fin(p, 1);
}

template <int c>
bool clrf(Pic& p, const Decodificada& x, int) {
    banderas(p, 4, 4);
    guarda<c, 1>(p, x.f, 0);
    return fin(p, 1);
}

// --- Bit operations: the whole register is read and written back.

template <int c, int estado>
bool ponbitf(Pic& p, const Decodificada& x, int) {
    auto v = static_cast<int16_t>(lee<c>(p, x.f));
    ponbit(v, x.b, estado);
    guarda<c, 1>(p, x.f, v);
    return fin(p, 1);
}

template <int c, int saltacon>
bool pruebabit(Pic& p, const Decodificada& x, int pc) {
    return fin(p, valbit(lee<c>(p, x.f), x.b) == saltacon ? salta(p, pc) : 1);
}

// --- Literal, control and special operations.

template <int (*calcula)(int, int)>
bool literalz(Pic& p, const Decodificada& x, int) {
    const int r = calcula(w(p), x.k) & 0xFF;
    p.regesp[RW] = static_cast<int16_t>(r);
    banderas(p, 4, z(r));
    return fin(p, 1);
}

bool movlw(Pic& p, const Decodificada& x, int) {
    p.regesp[RW] = static_cast<int16_t>(x.k);
    return fin(p, 1);
}

// RETLW takes the top cell whole; cell 1 stays, so returns past the calls
// made all go to the address it holds.
bool retlw(Pic& p, const Decodificada& x, int) {
    p.regesp[RPC] = p.pila[0];
    ciclo(p);
    ponpcl(p);
    p.pila[0] = p.pila[1];
    p.regesp[RW] = static_cast<int16_t>(x.k);
    return fin(p, 2);
}

// A third nested CALL loses the oldest return address.
bool call(Pic& p, const Decodificada& x, int pc) {
    p.pila[1] = p.pila[0];
    p.pila[0] = static_cast<int16_t>(pc);
    ciclo(p);
    p.regesp[RPC] = static_cast<int16_t>(p.pagina() + x.k);
    ponpcl(p);
    return fin(p, 2);
}

// GOTO has one routine per target: the target is then a constant of the code
// that the (predicted) dispatch reaches, not a value loaded from the table,
// so a loop's jump does not wait for the fetch of its own word.
template <int k>
bool gotoo(Pic& p, const Decodificada&, int) {
    p.regesp[RPC] = static_cast<int16_t>(p.pagina() + k);
    ciclo(p);
    ponpcl(p);
    return fin(p, 2);
}

template <int... k>
constexpr std::array<Manejador, sizeof...(k)> saltos(std::integer_sequence<int, k...>) {
    return {gotoo<k>...};
}

bool nada(Pic& p, const Decodificada&, int) { return fin(p, 1); }

// SLEEP and CLRWDT: the watchdog count is cleared after the instruction's
// cycle, so only the cycle count grows.
inline bool finsinwdt(Pic& p) {
    ++p.contciclos;
    return true;
}

bool option(Pic& p, const Decodificada&, int) {
    p.regesp[ROPTION] = p.regesp[RW];
    p.tocado = true;
    return fin(p, 1);
}

bool sleep(Pic& p, const Decodificada&, int) {
    p.valpd = 0;
    p.valto = 1;
    p.regfich[STATUS] = static_cast<int16_t>((p.regfich[STATUS] & 0xE7) | 0x10);
    p.dormido = true;
    p.contwdt = 0;
    p.tocado = true;
    return finsinwdt(p);
}

bool clrwdt(Pic& p, const Decodificada&, int) {
    p.valto = 1;
    p.valpd = 1;
    p.contwdt = 0;
    p.tocado = true;
    return finsinwdt(p);
}

bool tris(Pic& p, const Decodificada& x, int) {
    p.regesp[RTRISA + (x.f - 5)] = p.regesp[RW];
    p.tocado = true;
    return fin(p, 1);
}

bool clrw(Pic& p, const Decodificada&, int) {
    banderas(p, 4, 4);
    p.regesp[RW] = 0;
    return fin(p, 1);
}

// --- The table.

// Operations that name a register, for one register kind and destination.
template <int c, int d>
constexpr Manejador confichero(Op op) {
    switch (op) {
        case Op::MOVWF: return movwf<c>;
        case Op::CLRF: return clrf<c>;
        case Op::SUBWF: return subwf<c, d>;
        case Op::DECF: return conz<c, d, dec>;
        case Op::IORWF: return conz<c, d, ior>;
        case Op::ANDWF: return conz<c, d, y>;
        case Op::XORWF: return conz<c, d, xorr>;
        case Op::ADDWF: return addwf<c, d>;
        case Op::MOVF: return conz<c, d, mov>;
        case Op::COMF: return conz<c, d, com>;
        case Op::INCF: return conz<c, d, inc>;
        case Op::DECFSZ: return cambiasalta<c, d, -1>;
        case Op::RRF: return rrf<c, d>;
        case Op::RLF: return rlf<c, d>;
        case Op::SWAPF: return swapf<c, d>;
        case Op::INCFSZ: return cambiasalta<c, d, 1>;
        case Op::BCF: return ponbitf<c, 0>;
        case Op::BSF: return ponbitf<c, 1>;
        case Op::BTFSC: return pruebabit<c, 0>;
        case Op::BTFSS: return pruebabit<c, 1>;
        default: return nullptr;
    }
}

// The routine of `op` for the register kind and destination coded as
// clase * 2 + d.
template <int... I>
constexpr Manejador conclase(int cd, Op op, std::integer_sequence<int, I...>) {
    Manejador m = nullptr;
    ((cd == I ? (m = confichero<I / 2, I % 2>(op), 0) : 0), ...);
    return m;
}

constexpr Manejador manejador(const Decodificada& x) {
    switch (x.op) {
        case Op::NOP: return nada;
        case Op::OPTION: return option;
        case Op::SLEEP: return sleep;
        case Op::CLRWDT: return clrwdt;
        case Op::TRIS: return tris;
        case Op::CLRW: return clrw;
        case Op::RETLW: return retlw;
        case Op::CALL: return call;
        case Op::GOTO: return saltos(std::make_integer_sequence<int, 512>{})[x.k];
        case Op::MOVLW: return movlw;
        case Op::IORLW: return literalz<ior>;
        case Op::ANDLW: return literalz<y>;
        case Op::XORLW: return literalz<xorr>;
        case Op::Ninguna: return nada;  // unassigned words
        default: break;
    }
    // Bit operations keep their bit number in bit 5, so only byte operations
    // take d from the word; the others store to f (or nowhere).
    const bool cond = x.op >= Op::SUBWF && x.op <= Op::INCFSZ;
    const int d = cond ? x.d : 1;
    return conclase(clase(x.f) * 2 + d, x.op, std::make_integer_sequence<int, 20>{});
}

constexpr std::array<Orden, 4096> construye() {
    std::array<Orden, 4096> t{};
    for (int w = 0; w < 4096; ++w) {
        t[w].x = calculadecodificacion(w);
        t[w].ejecuta = manejador(t[w].x);
    }
    return t;
}

}  // namespace

constinit const std::array<Orden, 4096> ordenes = construye();

bool fueradetabla(Pic& p) { return fin(p, 1); }

}  // namespace nucleo

}  // namespace picaro
