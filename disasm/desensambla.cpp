#include "disasm/desensambla.h"

#include <string_view>

#include "core/instrucciones.h"
#include "disasm/formato.h"

namespace picaro {

namespace {

// Longest text: "DECFSZ 1F,W" / "BTFSS 1F,7"; the result fits the short-string
// buffer, so a whole list rebuild allocates nothing per row.
struct Texto {
    char c[24];
    size_t n = 0;
    void pon(std::string_view s) {
        for (char x : s) c[n++] = x;
    }
    void cifras(int valor, int digitos) {
        for (int i = digitos - 1; i >= 0; --i) c[n++] = cifrashex[(valor >> (4 * i)) & 15];
    }
};

}  // namespace

std::string desensambla(int16_t palabra) {
    if (palabra > 0xFFF) return {};
    const Decodificada& d = decodifica(palabra);
    const Instruccion* ins = instruccion(d.op);
    if (ins == nullptr) return "???";

    Texto t;
    t.pon(ins->mnemonico);
    if (ins->operando != Operando::ninguno) t.pon(" ");
    switch (ins->operando) {
        case Operando::ninguno: break;
        case Operando::puerto: t.cifras(d.f, 1); break;
        case Operando::fichero: t.cifras(d.f, 2); break;
        case Operando::ficherod:
            t.cifras(d.f, 2);
            if (d.d == 0) t.pon(",W");
            break;
        case Operando::ficherob:
            t.cifras(d.f, 2);
            t.pon(",");
            t.cifras(d.b, 1);
            break;
        case Operando::literal: t.cifras(d.k, d.op == Op::CALL ? 3 : 2); break;
        case Operando::direccion: t.cifras(d.k, 3); break;
    }
    return std::string(t.c, t.n);
}

std::string insfuente(int16_t palabra) {
    std::string t = desensambla(palabra);
    // A word that no instruction gives is written as data.
    if (t == "???" && palabra >= 0) return "DW " + hexa(palabra, 3);
    const size_t blanco = t.find(' ');
    if (blanco == std::string::npos) return t;
    // Only the first operand can start with a letter (2-digit literals A0..FF);
    // the assembler takes a leading letter for a symbol.
    const char primera = blanco + 1 < t.size() ? t[blanco + 1] : '\0';
    if (primera >= 'A' && primera <= 'F') t.insert(blanco + 1, 1, '0');
    return t;
}

}  // namespace picaro
