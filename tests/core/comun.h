#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/modelos.h"
#include "core/pic.h"
#include "tests/core/referencia.h"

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

inline void refresca(Pic& p, bool watchdog) { refresca(p, Ajustes{4000, watchdog, 0}); }
inline bool paso(Pic& p, bool watchdog = false) { return paso(p, Ajustes{4000, watchdog, 0}); }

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
