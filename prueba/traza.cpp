/*
 * Formats one trace line from the chip's state at the moment of the call, so it has to be called
 * after the step and before the next one.
 */
#include "prueba/traza.h"

#include "disasm/desensambla.h"
#include "disasm/formato.h"

namespace picaro {

namespace {

void campo(std::string& s, const char* nombre, int valor, int cifras) {
    s += nombre;
    s += '=';
    s += hexa(valor, cifras);
}

}  // namespace

// `dormido` is tested before the word, and an empty cell before disassembly, so `desensambla` gets
// neither case.
std::string lineatraza(const Pic& p, int dir, int16_t palabra, bool dormido) {
    std::string s = hexa(dir, 3);
    if (dormido) s += " --- (dormido)";
    else if (palabra == vacia) s += " ???";
    else s += ' ' + hexa(palabra, 3) + ' ' + desensambla(palabra);
    s += " | ";
    campo(s, "PC", p.regesp[RPC], 3);
    campo(s, " W", p.regesp[RW], 2);
    campo(s, " STATUS", p.regfich[STATUS], 2);
    campo(s, " FSR", p.leido(FSR), 2);
    campo(s, " TMR0", p.regfich[TMR0], 2);
    s += " CICLOS=" + std::to_string(p.contciclos);
    return s;
}

}  // namespace picaro
