#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/modelos.h"
#include "core/pic.h"

namespace picaro::prueba {

// A chip as the window leaves it after start-up or a power-on reset.
inline Pic chip(int modelo = modelo16C57) {
    Pic p;
    p.ponmodelo(modelo);
    p.memprog.fill(vacia);
    p.poweron();
    return p;
}

inline Pic chip(std::string_view nombre) { return chip(buscamodelo(nombre)); }

inline void carga(Pic& p, int dir, std::initializer_list<int> palabras) {
    for (int w : palabras) p.memprog[dir++] = static_cast<int16_t>(w);
}

// The settings the refresh reads from the window: FREC in kHz, the
// WATCHDOG box, FR in Hz.
struct Entorno {
    double frec = 4000;
    bool watchdog = false;
    double fr = 0;
};

// What the refresh does to the machine: normalisation, the periods, output
// pins taking their latch bits as if their boxes were clicked, and on GPIO
// the wake-up that such a click may bring.
inline void refresca(Pic& p, const Entorno& e) {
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
inline bool paso(Pic& p, const Entorno& e) {
    if (p.dormido) return false;
    if (p.primerciclo) {
        p.primerciclo = false;
        ++p.contciclos;
        ++p.contwdt;
    }
    const int16_t palabra = p.memprog[static_cast<size_t>(p.pc() & 2047)];
    p.pc() = static_cast<int16_t>((p.pc() + 1) & p.modelo.ultdir);
    p.regfich[PCL] = static_cast<int16_t>(p.pc() & 0xFF);
    if (palabra == vacia) {
        refresca(p, e);
        return false;
    }
    p.ejecutarins(palabra);
    if (e.watchdog && p.wdtdesborda()) p.resetpic(p.valpd, 0, p.valgpwuf);
    p.cuentatmr0();
    refresca(p, e);
    return true;
}

inline void refresca(Pic& p, bool watchdog) { refresca(p, Entorno{4000, watchdog, 0}); }
inline bool paso(Pic& p, bool watchdog = false) { return paso(p, Entorno{4000, watchdog, 0}); }

inline void pasos(Pic& p, int n, bool watchdog = false) {
    for (int i = 0; i < n; ++i) paso(p, watchdog);
}

// One word executed at `dir` as the step does it (PC past it, PCL its low byte).
inline void ejecuta(Pic& p, int palabra, int dir = 0x100) {
    p.pc() = static_cast<int16_t>((dir + 1) & p.modelo.ultdir);
    p.regfich[PCL] = static_cast<int16_t>(p.pc() & 0xFF);
    p.ejecutarins(static_cast<int16_t>(palabra));
}

inline int status(const Pic& p) { return p.regfich[STATUS]; }
inline int c(const Pic& p) { return p.regfich[STATUS] & 1; }
inline int dc(const Pic& p) { return (p.regfich[STATUS] >> 1) & 1; }
inline int z(const Pic& p) { return (p.regfich[STATUS] >> 2) & 1; }

}  // namespace picaro::prueba
