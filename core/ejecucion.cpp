#include "core/ejecucion.h"

#include <utility>

#include "core/semantica.h"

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
// stores). contwdt is held at its ceiling (see techociclos); an instruction
// that clears it counts none there.
inline bool fin(Pic& p, int ciclos, bool sinwdt = false) {
    p.contciclos += ciclos;
    if (!sinwdt) p.contwdt += ciclos;
    if (p.contwdt > techociclos) [[unlikely]]
        p.contwdt = techociclos;
    return true;
}

inline void ponpcl(Pic& p) { p.regfich[PCL] = static_cast<int16_t>(p.regesp[RPC] & 0xFF); }

// The chip as the step's operations see it (see core/semantica.h): the Pic
// itself, the word's fields, and for a register operation the kind of its
// register, `c`. K is GOTO's target when the routine is made for one.
template <int cl, int K = -1>
struct Maquina {
    Pic& p;
    const Decodificada& x;
    int sig;  // PC as the fetch left it
    int saltos = 0;
    bool sinwdt = false;

    [[gnu::always_inline]] int w() const { return p.regesp[RW]; }
    [[gnu::always_inline]] void ponw(int v) { p.regesp[RW] = static_cast<int16_t>(v); }
    [[gnu::always_inline]] int lee() { return nucleo::lee<cl>(p, x.f); }
    [[gnu::always_inline]] void escribe(int v) { guarda<cl, 1>(p, x.f, v); }
    [[gnu::always_inline]] bool estmr0() const { return cl == TMR0 || (cl == INDF && (p.regfich[FSR] & 31) == TMR0); }
    [[gnu::always_inline]] int c() const { return p.regfich[STATUS] & 1; }
    // Stores the given STATUS bits (Z 4, DC 2, C 1) in one write.
    [[gnu::always_inline]] void ponbits(int mascara, int valores) {
        p.regfich[STATUS] = static_cast<int16_t>((p.regfich[STATUS] & ~mascara & 0xFF) | valores);
    }
    [[gnu::always_inline]] static int z(int r) { return r == 0 ? 4 : 0; }
    [[gnu::always_inline]] void ponz(int r) { ponbits(4, z(r)); }
    [[gnu::always_inline]] void ponc(int cy) { ponbits(1, cy); }
    [[gnu::always_inline]] void banderas(int cdc, int r) { ponbits(7, cdc | z(r)); }
    // The skip's cycle ticks Timer 0 at once.
    [[gnu::always_inline]] void salta() {
        p.regesp[RPC] = static_cast<int16_t>((sig + 1) & p.modelo.ultdir);
        p.cuentatmr0();
        ponpcl(p);
        saltos += ciclosalto;
    }
    [[gnu::always_inline]] int k() const { return K >= 0 ? K : x.k; }
    [[gnu::always_inline]] int bit() const { return 1 << x.b; }
    [[gnu::always_inline]] int pc() const { return sig; }
    [[gnu::always_inline]] std::array<int16_t, 2>& pila() { return p.pila; }
    [[gnu::always_inline]] void vea(int destino) {
        p.regesp[RPC] = static_cast<int16_t>(p.pagina() + destino);
        ponpcl(p);
    }
    [[gnu::always_inline]] void vuelve(int dir) {
        p.regesp[RPC] = static_cast<int16_t>(dir);
        ponpcl(p);
    }
    [[gnu::always_inline]] void option(int v) {
        p.regesp[ROPTION] = static_cast<int16_t>(v);
        p.tocado = true;
    }
    [[gnu::always_inline]] void tris(int v) {
        p.regesp[RTRISA + (x.f - 5)] = static_cast<int16_t>(v);
        p.tocado = true;
    }
    [[gnu::always_inline]] void potencia(int to, int pd) {
        p.valto = static_cast<int16_t>(to);
        p.valpd = static_cast<int16_t>(pd);
        p.tocado = true;
    }
    [[gnu::always_inline]] void limpiawdt() {
        p.contwdt = 0;
        sinwdt = true;
    }
    // Asleep, STATUS shows /TO and /PD at once.
    [[gnu::always_inline]] void duerme() {
        p.dormido = true;
        p.regfich[STATUS] = static_cast<int16_t>((p.regfich[STATUS] & 0xE7) | (p.valto << 4) | (p.valpd << 3));
    }
};

// The routine of one operation for one register kind and destination: its
// effect, the Timer 0 ticks of its cycles after the first (a skip ticks its
// own), and its cycles.
template <Op op, int c, int d, int K = -1>
bool ejecuta(Pic& p, const Decodificada& x, int sig) {
    Maquina<c, K> m{p, x, sig};
    semantica::efecto<op>::template hace<d>(m);
    for (int i = 1; i < ciclosde(op); ++i) p.cuentatmr0();
    return fin(p, ciclosde(op) + m.saltos, m.sinwdt);
}

// GOTO has one routine per target: the target is then a constant of the code
// that the (predicted) dispatch reaches, not a value loaded from the table,
// so a loop's jump does not wait for the fetch of its own word.
template <int... k>
constexpr std::array<Manejador, sizeof...(k)> saltos(std::integer_sequence<int, k...>) {
    return {ejecuta<Op::GOTO, 0, 0, k>...};
}

// --- The table.

// The routine of `op` for the register kind and destination coded as
// clase * 2 + d.
template <Op op, int... I>
constexpr Manejador conclase(int cd, std::integer_sequence<int, I...>) {
    Manejador m = nullptr;
    ((cd == I ? (m = ejecuta<op, I / 2, I % 2>, 0) : 0), ...);
    return m;
}

// The operand kind decides the routine's shape: operations on a register
// have one per register kind, and per destination when the word has d; bit
// operations keep their bit number in bit 5 and store to f (or nowhere).
template <Op op>
constexpr Manejador manejadorde(const Decodificada& x) {
    if constexpr (op == Op::GOTO) {
        return saltos(std::make_integer_sequence<int, 512>{})[x.k];
    } else if constexpr (nombraregistro(op)) {
        const int d = operandode(op) == Operando::ficherod ? x.d : 1;
        return conclase<op>(clase(x.f) * 2 + d, std::make_integer_sequence<int, 20>{});
    } else {
        return ejecuta<op, 0, 0>;
    }
}

constexpr Manejador manejador(const Decodificada& x) {
    switch (x.op) {
#define PICARO_CASO(op, base, mascara, operando, ciclos) \
    case Op::op: return manejadorde<Op::op>(x);
        PICARO_INSTRUCCIONES(PICARO_CASO)
#undef PICARO_CASO
        case Op::Ninguna: break;
    }
    return ejecuta<Op::Ninguna, 0, 0>;
}

constexpr std::array<Rutina, 4096> construye() {
    std::array<Rutina, 4096> t{};
    for (int w = 0; w < 4096; ++w) {
        t[w].x = calculadecodificacion(w);
        t[w].ejecuta = manejador(t[w].x);
    }
    return t;
}

}  // namespace

constinit const std::array<Rutina, 4096> rutinas = construye();

bool fueradetabla(Pic& p) { return fin(p, 1); }

}  // namespace nucleo

}  // namespace picaro
