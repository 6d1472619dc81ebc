#pragma once
// What each instruction does, written once. Both ways of running the chip are
// built from these functions: the step (core/ejecucion.cpp), which works on
// the Pic, and the fast run (core/corredor.cpp), which holds the chip in
// locals. This is the place to change an instruction's behaviour; the
// runners only say how the machine is held.
//
// Each function receives the machine `m` as its runner holds it:
//   m.w(), m.ponw(v)          W
//   m.lee(), m.escribe(v)     the register the word names, with that register's
//                             rules (a port reads its pins, a write to PCL
//                             jumps, a write to TMR0 clears the prescaler and
//                             holds Timer 0 for two ticks: Pic::tmr0escrito)
//   m.estmr0()                whether that register is TMR0
//   m.c()                     STATUS C
//   m.ponz(r)                 Z from the result r (0..255)
//   m.ponc(c)                 C alone
//   m.banderas(cdc, r)        C (bit 0) and DC (bit 1) from cdc, Z from r
//   m.salta()                 skip the next word; the runner counts
//                             `ciclosalto` for it at once, so a store after it
//                             (into TMR0) sees the skip's tick
//   m.k(), m.bit()            the literal; the mask (1 << b) of a bit operation
//   m.pc()                    PC as the fetch left it (the address after the word)
//   m.pila()                  the stack: two cells, cell 0 the top
//   m.vea(k)                  PC to address k of the page STATUS selects
//   m.vuelve(dir)             PC to dir, a return address
//   m.option(v), m.tris(v)    OPTION, and the TRIS register the word names
//   m.potencia(to, pd)        /TO and /PD, shown in STATUS
//   m.limpiawdt()             the watchdog count cleared after this cycle
//   m.duerme()                the chip asleep after this instruction
// `d` is the destination of the byte operations: 0 W, 1 the register. The
// cycles are the instruction table's (`ciclosde`) plus `ciclosalto` for a
// taken skip; the runners count them, and a runner that cannot do an
// operation (the fast run cannot SLEEP) hands the word to the step.
//
// Byte operations set their flags first and then store their result, which
// wins when the destination is STATUS.
#include "core/instrucciones.h"

namespace picaro::semantica {

// The result of a byte operation to W or to the register.
template <int d, class M>
[[gnu::always_inline]] constexpr void guarda(M& m, int r) {
    if constexpr (d == 0) m.ponw(r);
    else m.escribe(r);
}

// A two-cell stack: a third nested CALL loses the oldest return address, and
// a return takes the top cell whole while cell 1 stays, so returns past the
// calls made all go to the address it holds.
template <class Pila>
[[gnu::always_inline]] constexpr void apila(Pila& pila, int dir) {
    pila[1] = pila[0];
    pila[0] = static_cast<int16_t>(dir);
}
template <class Pila>
[[gnu::always_inline]] constexpr int desapila(Pila& pila) {
    const int dir = pila[0];
    pila[0] = pila[1];
    return dir;
}

// --- Control and special operations.

template <int, class M>
[[gnu::always_inline]] constexpr void NOP(M&) {}

template <int, class M>
[[gnu::always_inline]] constexpr void OPTION(M& m) {
    m.option(m.w());
}

// SLEEP: /TO set, /PD cleared, the watchdog count cleared, and the chip
// asleep until a reset or a wake-up.
template <int, class M>
[[gnu::always_inline]] constexpr void SLEEP(M& m) {
    m.potencia(1, 0);
    m.limpiawdt();
    m.duerme();
}

// CLRWDT: /TO and /PD set, the watchdog count cleared.
template <int, class M>
[[gnu::always_inline]] constexpr void CLRWDT(M& m) {
    m.potencia(1, 1);
    m.limpiawdt();
}

template <int, class M>
[[gnu::always_inline]] constexpr void TRIS(M& m) {
    m.tris(m.w());
}

template <int, class M>
[[gnu::always_inline]] constexpr void CLRW(M& m) {
    m.ponz(0);
    m.ponw(0);
}

template <int, class M>
[[gnu::always_inline]] constexpr void RETLW(M& m) {
    m.vuelve(desapila(m.pila()));
    m.ponw(m.k());
}

// CALL's 8-bit address leaves bit 8 clear: a routine starts in the first
// half of a page.
template <int, class M>
[[gnu::always_inline]] constexpr void CALL(M& m) {
    apila(m.pila(), m.pc());
    m.vea(m.k());
}

template <int, class M>
[[gnu::always_inline]] constexpr void GOTO(M& m) {
    m.vea(m.k());
}

// --- Literal operations.

template <int, class M>
[[gnu::always_inline]] constexpr void MOVLW(M& m) {
    m.ponw(m.k());
}

template <int, class M>
[[gnu::always_inline]] constexpr void IORLW(M& m) {
    const int r = (m.w() | m.k()) & 0xFF;
    m.ponw(r);
    m.ponz(r);
}

template <int, class M>
[[gnu::always_inline]] constexpr void ANDLW(M& m) {
    const int r = m.w() & m.k() & 0xFF;
    m.ponw(r);
    m.ponz(r);
}

template <int, class M>
[[gnu::always_inline]] constexpr void XORLW(M& m) {
    const int r = (m.w() ^ m.k()) & 0xFF;
    m.ponw(r);
    m.ponz(r);
}

// --- Byte operations on a register.

template <int, class M>
[[gnu::always_inline]] constexpr void MOVWF(M& m) {
    m.escribe(m.w());
}

template <int, class M>
[[gnu::always_inline]] constexpr void CLRF(M& m) {
    m.ponz(0);
    m.escribe(0);
}

// DC is the carry into bit 4 (for SUBWF the borrow, inverted), which depends
// only on the low nibbles; C the carry out of bit 7 (the borrow, inverted).
template <int d, class M>
[[gnu::always_inline]] constexpr void SUBWF(M& m) {
    const int v = m.lee();
    const int w = m.w();
    const int r = (v - w) & 0xFF;
    m.banderas((~(v ^ w ^ (v - w)) >> 3 & 2) | (v >= w ? 1 : 0), r);
    guarda<d>(m, r);
}

template <int d, class M>
[[gnu::always_inline]] constexpr void ADDWF(M& m) {
    const int v = m.lee();
    const int w = m.w();
    const int suma = w + v;
    const int r = suma & 0xFF;
    m.banderas(((v ^ w ^ suma) >> 3 & 2) | (suma > 255 ? 1 : 0), r);
    guarda<d>(m, r);
}

// The operations whose only flag is Z.
#define PICARO_CONZ(nombre, expresion)                   \
    template <int d, class M>                            \
    [[gnu::always_inline]] constexpr void nombre(M& m) { \
        const int v = m.lee();                           \
        const int w = m.w();                             \
        const int r = (expresion)&0xFF;                  \
        m.ponz(r);                                       \
        guarda<d>(m, r);                                 \
        static_cast<void>(w);                            \
    }
PICARO_CONZ(DECF, v - 1)
PICARO_CONZ(IORWF, w | v)
PICARO_CONZ(ANDWF, w& v)
PICARO_CONZ(XORWF, w ^ v)
PICARO_CONZ(MOVF, v)
PICARO_CONZ(COMF, ~v)
PICARO_CONZ(INCF, v + 1)
#undef PICARO_CONZ

template <int d, class M>
[[gnu::always_inline]] constexpr void RRF(M& m) {
    const int v = m.lee() & 0xFF;
    const int r = (m.c() << 7) | (v >> 1);
    m.ponc(v & 1);
    guarda<d>(m, r);
}

template <int d, class M>
[[gnu::always_inline]] constexpr void RLF(M& m) {
    const int v = m.lee() & 0xFF;
    const int r = (v << 1) | m.c();
    m.ponc(r >> 8);
    guarda<d>(m, r & 0xFF);
}

template <int d, class M>
[[gnu::always_inline]] constexpr void SWAPF(M& m) {
    const int v = m.lee();
    guarda<d>(m, ((v & 15) << 4) | ((v & 0xF0) >> 4));
}

// DECFSZ, INCFSZ: the skip comes before the store, so that a store into PCL
// wins over it; but a store into TMR0 comes first, and its hold takes the
// skip's cycle, as on the chip.
template <int d, class M>
[[gnu::always_inline]] constexpr void cuentasalta(M& m, int paso) {
    const int r = (m.lee() + paso) & 0xFF;
    if (d == 1 && m.estmr0()) [[unlikely]] {
        m.escribe(r);
        if (r == 0) m.salta();
        return;
    }
    if (r == 0) m.salta();
    guarda<d>(m, r);
}

template <int d, class M>
[[gnu::always_inline]] constexpr void DECFSZ(M& m) {
    cuentasalta<d>(m, -1);
}

template <int d, class M>
[[gnu::always_inline]] constexpr void INCFSZ(M& m) {
    cuentasalta<d>(m, 1);
}

// --- Bit operations: the whole register is read and written back.

template <int, class M>
[[gnu::always_inline]] constexpr void BCF(M& m) {
    m.escribe(m.lee() & (255 - m.bit()));
}

template <int, class M>
[[gnu::always_inline]] constexpr void BSF(M& m) {
    m.escribe(m.lee() | m.bit());
}

template <int, class M>
[[gnu::always_inline]] constexpr void BTFSC(M& m) {
    if ((m.lee() & m.bit()) == 0) m.salta();
}

template <int, class M>
[[gnu::always_inline]] constexpr void BTFSS(M& m) {
    if ((m.lee() & m.bit()) != 0) m.salta();
}

// The function of each operation, by its Op: `efecto<op>::hace<d>(m)`.
template <Op op>
struct efecto;
#define PICARO_EFECTO(op, base, mascara, operando, ciclos)        \
    template <>                                                   \
    struct efecto<Op::op> {                                       \
        template <int d, class M>                                 \
        [[gnu::always_inline]] static constexpr void hace(M& m) { \
            op<d>(m);                                             \
        }                                                         \
    };
PICARO_INSTRUCCIONES(PICARO_EFECTO)
#undef PICARO_EFECTO
// An unassigned word does nothing for one cycle.
template <>
struct efecto<Op::Ninguna> : efecto<Op::NOP> {};

}  // namespace picaro::semantica
