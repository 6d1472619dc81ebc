#pragma once
// The step as it reads, with the refresh and the user's actions on the chip:
// the reference that every faster way of stepping is held to (the fast run,
// the application's runs and its history). It is kept apart from those on
// purpose and kept small: one step at a time, in the plain order of fetch,
// instruction, watchdog, Timer 0 and refresh, with nothing skipped or
// batched. The instructions themselves are the core's own (Pic::ejecutarins);
// their effect is held to the manual by the instruction tests and the gpsim
// cross-checks. No test framework here, so that the fuzzers use it too.
#include <cstddef>

#include "core/pic.h"

namespace picaro::prueba {

// The settings the refresh reads from the window: FREC in kHz, the
// WATCHDOG box, FR in Hz.
struct Ajustes {
    double frec = 4000;
    bool watchdog = false;
    double fr = 0;
};

// What the refresh does to the machine: normalisation, the periods, output
// pins taking their latch bits as if their boxes were clicked, and on GPIO
// the wake-up that such a click may bring.
inline void refresca(Pic& p, const Ajustes& e) {
    p.ponmascaras();
    p.calculaperiodos(e.frec, e.watchdog, e.fr);
    const int cambiados = p.siguelatches();
    for (int bit = 0; bit < 8; ++bit)
        if (((cambiados >> bit) & 1) != 0) p.despiertaporpin(bit);
}

// The machine side of one press of the step button, written as the step
// reads: the cycle owed after a reset, the fetch, the instruction, the
// watchdog check and its reset, the Timer 0 tick of the first cycle, the
// refresh. The reference that every faster way of stepping is held to.
// Returns false when nothing ran.
inline bool paso(Pic& p, const Ajustes& e) {
    if (p.dormido) {
        // With the watchdog on, time goes on to its overflow, which wakes the
        // chip with /TO = 0; the count spans the sleep.
        if (!e.watchdog) return false;
        const int64_t ciclos = p.contciclos + (p.contwdt < p.periodowdt ? p.periodowdt - p.contwdt : 0);
        p.resetpic(p.valpd, 0, p.valgpwuf);
        p.contciclos = ciclos;
        refresca(p, e);
        return false;
    }
    if (p.primerciclo) {
        p.primerciclo = false;
        ++p.contciclos;
        ++p.contwdt;
    }
    const int dir = p.pc() & 2047;
    const int16_t palabra = p.memprog[static_cast<size_t>(dir)];
    p.pc() = static_cast<int16_t>((p.pc() + 1) & p.modelo.ultdir);
    p.regfich[PCL] = static_cast<int16_t>(p.pc() & 0xFF);
    if (palabra == vacia) {
        refresca(p, e);
        return false;
    }
    p.ejecutadas[static_cast<size_t>(dir / 64)] |= uint64_t{1} << (dir % 64);
    p.ejecutarins(palabra);
    if (e.watchdog && p.wdtdesborda()) p.resetpic(p.valpd, 0, p.valgpwuf);
    p.cuentatmr0();
    refresca(p, e);
    return true;
}

// The user's actions, with the refresh each ends with.

// A click on the box of an input pin (port 'A', 'B' or GPIO, 'C'); on GPIO
// it may wake the chip.
inline void pulsapin(Pic& p, const Ajustes& e, char puerto, int bit, bool nivel) {
    int16_t* pines = puerto == 'A' ? &p.pinesa : puerto == 'B' ? &p.pinesb : &p.pinesc;
    const int tris = p.regesp[static_cast<size_t>(puerto == 'A' ? RTRISA : puerto == 'B' ? RTRISB : RTRISC)];
    if (bit < 0 || bit >= (puerto == 'A' ? 4 : 8) || valbit(tris, bit) == 0) return;
    ponbit(*pines, bit, nivel ? 1 : 0);
    if (puerto == 'B') p.despiertaporpin(bit);
    refresca(p, e);
}

// The T0CKI button: one edge, unless the chip sleeps.
inline void pulsatocki(Pic& p, const Ajustes& e) {
    if (p.dormido) return;
    if (p.cuentaevento()) refresca(p, e);
}

inline void pulsamclr(Pic& p, const Ajustes& e) {
    p.dormido = false;
    p.resetpic(p.valpd, p.valto, p.valgpwuf);
    refresca(p, e);
}

// The forced watchdog overflow.
inline void pulsawdt(Pic& p, const Ajustes& e) {
    p.dormido = false;
    p.resetpic(p.valpd, 0, p.valgpwuf);
    refresca(p, e);
}

inline void pulsapor(Pic& p, const Ajustes& e) {
    p.poweron();
    refresca(p, e);
}

// A new T0CKI frequency typed in FR, within its limits.
inline void ponfr(Pic& p, Ajustes& e, double fr) {
    e.fr = fr;
    p.frectocki = static_cast<int32_t>(fr);
    p.calculaperiodos(e.frec, e.watchdog, e.fr);
    refresca(p, e);
}

}  // namespace picaro::prueba
