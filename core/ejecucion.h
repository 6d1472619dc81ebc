#pragma once
// Execution of one word. Every word 0..0xFFF has its own entry: the routine
// of its operation, specialised for the kind of register it names (plain
// RAM, banked RAM, or one of the registers with rules), and its decoded
// fields; one indirect jump reaches it. Part of core/pic.h.
#include <array>

#include "core/instrucciones.h"
#include "core/pic.h"

namespace picaro {

namespace nucleo {

// The last argument is PC as the fetch left it (the address after the word),
// handed over in a register.
using Manejador = bool (*)(Pic&, const Decodificada&, int);

struct Rutina {
    Manejador ejecuta;  // carries out the word and counts its cycles; returns true
    Decodificada x;
};

extern const std::array<Rutina, 4096> rutinas;

// A word outside 0..0xFFF: one cycle, nothing else.
bool fueradetabla(Pic& p);

}  // namespace nucleo

inline void Pic::ejecutarins(int16_t palabra) {
    if (static_cast<uint16_t>(palabra) > 0xFFF) [[unlikely]] {
        nucleo::fueradetabla(*this);
        return;
    }
    const nucleo::Rutina& o = nucleo::rutinas[static_cast<uint16_t>(palabra)];
    o.ejecuta(*this, o.x, regesp[RPC]);
}

}  // namespace picaro
