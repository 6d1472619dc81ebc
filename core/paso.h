#pragma once
// The instruction step, inline: a run makes it tens of millions of times a
// second. Part of core/pic.h.
#include "core/ejecucion.h"
#include "core/pic.h"

namespace picaro {

template <class Aviso>
inline Paso Pic::paso(bool watchdog, Aviso&& aviso) {
    Paso hecho;
    if (dormido) [[unlikely]] {
        // The watchdog wakes it: one step goes to the overflow.
        if (watchdog) despiertawdt();
        return hecho;
    }
    if (primerciclo) [[unlikely]] {
        primerciclo = false;
        ++contciclos;
        ++contwdt;
    }
    // The index is cut to the 2048 cells whatever PC was set to by hand.
    const int dir = regesp[RPC] & 2047;
    const int16_t palabra = memprog[static_cast<size_t>(dir)];
    const auto sig = static_cast<int16_t>((regesp[RPC] + 1) & modelo.ultdir);
    regesp[RPC] = sig;
    regfich[PCL] = static_cast<int16_t>(sig & 0xFF);
    if (palabra == vacia) [[unlikely]]
        return hecho;
    hecho.ejecutado = true;
    marcaejecutada(dir);
    ejecutarins(palabra);
    if (watchdog && wdtdesborda()) [[unlikely]] {
        aviso();
        resetpic(valpd, 0, valgpwuf);
        hecho.desborde = true;
    }
    cuentatmr0();
    return hecho;
}

inline Paso Pic::paso(bool watchdog) {
    return paso(watchdog, [] {});
}

}  // namespace picaro
