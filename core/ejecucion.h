#pragma once
// Execution of one word. Every word 0..0xFFF has its own entry: the routine
// of its operation, specialised for the kind of register it names (plain
// RAM, banked RAM, or one of the registers with rules), and its decoded
// fields; one indirect jump reaches it. Pic::ejecutarins and the fetch of
// Pic::ejecutapaso both come here.
#include <array>

#include "core/instrucciones.h"
#include "core/pic.h"

namespace picaro::nucleo {

// The last argument is PC as the fetch left it (the address after the word),
// handed over in a register.
using Manejador = bool (*)(Pic&, const Decodificada&, int);

struct Orden {
    Manejador ejecuta;  // carries out the word and counts its cycles; returns true
    Decodificada x;
};

extern const std::array<Orden, 4096> ordenes;

// A word outside 0..0xFFF that is not the empty marker: one cycle, nothing else.
bool fueradetabla(Pic& p);

// A word 0..0xFFF: its operation, which also counts its cycles.
inline bool despacha(Pic& p, uint16_t palabra, int pc) {
    const Orden& o = ordenes[palabra];
    return o.ejecuta(p, o.x, pc);
}

inline bool ejecuta(Pic& p, int16_t palabra) {
    if (static_cast<uint16_t>(palabra) > 0xFFF) [[unlikely]]
        return fueradetabla(p);
    return despacha(p, static_cast<uint16_t>(palabra), p.regesp[RPC]);
}

}  // namespace picaro::nucleo
