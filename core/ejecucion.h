#pragma once
// Execution of one word. Every word 0..0xFFF has its own entry: the routine
// of its operation, specialised for the kind of register it names (plain
// RAM, banked RAM, or a register with rules), and its decoded fields. The
// frame (first cycle) is inline; then one indirect jump does the rest.
// Pic::ejecutarins and the fetch of Pic::ejecutapaso both come here.
#include <array>

#include "core/instrucciones.h"
#include "core/pic.h"

namespace picaro::nucleo {

using Manejador = bool (*)(Pic&, const Decodificada&);

struct Orden {
    Manejador ejecuta;  // carries out the word and ends the frame; returns true
    Decodificada x;
};

extern const std::array<Orden, 4096> ordenes;

// A word outside 0..0xFFF that is not the empty marker: one cycle, nothing else.
bool fueradetabla(Pic& p);

// A word 0..0xFFF: the first cycle, then its operation.
inline bool despacha(Pic& p, uint16_t palabra) {
    ++p.contciclos;
    ++p.contwdt;
    const Orden& o = ordenes[palabra];
    return o.ejecuta(p, o.x);
}

inline bool ejecuta(Pic& p, int16_t palabra) {
    if (static_cast<uint16_t>(palabra) > 0xFFF) [[unlikely]]
        return fueradetabla(p);
    return despacha(p, static_cast<uint16_t>(palabra));
}

}  // namespace picaro::nucleo
