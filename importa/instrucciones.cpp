/*
 * Builds the words of real and special instructions, puts them at the location counter and hands
 * them to emite with the fields to print. codifica checks the operands and encodes one
 * instruction, while especial expands one statement into one or more words. Both routes define the
 * label first, since coloca moves dir_ on. A statement must take as many words in the first pass
 * as in the second, or the labels would move.
 */
#include "importa/motor.h"

#include <algorithm>
#include <cstdio>

#include "core/modelos.h"

namespace picaro::imp {

// A word that cannot be placed still advances the counter, so the labels after it keep their
// addresses. The caller's `fuera` limits a statement of several words to one out-of-memory error.
// Occupied cells are tracked in both passes, but the word is stored only in the second, when
// forward references have values.
void Motor::coloca(const Linea& l, Instr& ins, bool& fuera) {
    const Modelo& m = modelos[static_cast<size_t>(modelo_)];
    if (dir_ < 0 || dir_ > m.ultdir) {
        if (!fuera) falla(l, Error::memoria);
        fuera = true;
    } else if (ocupado_[static_cast<size_t>(dir_)]) {
        char h[8];
        std::snprintf(h, sizeof h, "%03X", static_cast<unsigned>(dir_));
        falla(l, Error::ocupada, h);
    } else {
        ocupado_[static_cast<size_t>(dir_)] = 1;
        if (pasada_ == 2) r_.memoria[static_cast<size_t>(dir_)] = static_cast<int16_t>(ins.palabra);
    }
    // Stops at INT32_MAX, since one more would overflow a signed integer.
    if (dir_ < INT32_MAX) ++dir_;
}

std::vector<std::string> Motor::ops(const Sentencia& s) const { return operandos(s.resto); }

// An empty text among the required operands counts as missing. With limits 1 and 2, "a," passes
// here as "a" and "", and the empty second operand is reported later, by campo.
bool Motor::cuenta(const Linea& l, const std::vector<std::string>& o, size_t minimo, size_t maximo) {
    if (o.size() < minimo || std::any_of(o.begin(), o.begin() + static_cast<long>(std::min(o.size(), minimo)),
                                         [](const std::string& x) { return x.empty(); })) {
        falla(l, Error::faltan);
        return false;
    }
    if (o.size() > maximo) {
        falla(l, Error::sobran);
        return false;
    }
    return true;
}

std::optional<Instr> Motor::codifica(const Instruccion& ins, const Linea& l, const std::string& palabra,
                                     const std::vector<std::string>& o, bool& evaluada) {
    Instr r;
    r.mnemonico = palabra;
    switch (ins.operando) {
        case Operando::ninguno:
            // gpasm only warns about operands here, and ignores them.
            if (!o.empty()) evaluada = true;
            break;
        case Operando::puerto:
        case Operando::fichero:
        case Operando::literal:
        case Operando::direccion: {
            if (!cuenta(l, o, 1, 1)) return std::nullopt;
            // The mask is the field's width: 0x10C as a file register becomes 0x0C, and campo sets
            // evaluada because the value lost bits.
            const int mascara = ins.operando == Operando::puerto    ? 7
                                : ins.operando == Operando::fichero ? 0x1F
                                : ins.operando == Operando::literal ? 0xFF
                                                                    : 0x1FF;
            r.campos = {campo(o[0], mascara, evaluada, l)};
            break;
        }
        case Operando::ficherod:
            if (!cuenta(l, o, 1, 2)) return std::nullopt;
            r.campos = {campo(o[0], 0x1F, evaluada, l)};
            if (o.size() == 2) r.campos.push_back(destino(o[1], evaluada, l));
            break;
        case Operando::ficherob:
            if (!cuenta(l, o, 2, 2)) return std::nullopt;
            r.campos = {campo(o[0], 0x1F, evaluada, l), campo(o[1], 7, evaluada, l)};
            break;
    }
    int w = ins.base;
    switch (ins.operando) {
        case Operando::ninguno: break;
        case Operando::puerto:
        case Operando::fichero:
        case Operando::literal:
        case Operando::direccion: w |= r.campos[0].valor; break;
        // Without a destination the bit is 1, the file: register 0x0C alone adds 0x0C | 1 << 5 =
        // 0x2C to the base.
        case Operando::ficherod: w |= r.campos[0].valor | (r.campos.size() > 1 ? r.campos[1].valor : 1) << 5; break;
        case Operando::ficherob: w |= r.campos[0].valor | r.campos[1].valor << 5; break;
    }
    r.palabra = w;
    if (decodifica(w).op != ins.op) {
        // TRIS of a file that is no port: another word, or none.
        evaluada = true;
        return instrde(w, tieneminusculas(palabra));
    }
    return r;
}

void Motor::instruccionreal(const Instruccion& ins, const Linea& l, const Sentencia& s, bool evaluada) {
    const int e = etiquetade(s.etiqueta, l);
    std::vector<Instr> v;
    std::optional<Instr> r = codifica(ins, l, s.palabra, ops(s), evaluada);
    // A word that could not be encoded is placed as 0, to hold its address.
    Instr w = r ? std::move(*r) : Instr{0, s.palabra, {}};
    bool fuera = false;
    coloca(l, w, fuera);
    v.push_back(std::move(w));
    emite(l, v, e, evaluada);
}

// Gives one bit instruction on STATUS for each page bit of the model: bit 9 of k goes to bit 5,
// bit 10 to bit 6. With two page bits, k = 0x200 gives 0x5A3 (set bit 5) and 0x4C3 (clear bit 6).
// The count depends on the model and not on k, so an address still unknown in the first pass takes
// the same room.
std::vector<Instr> Motor::paginas(int k, bool minus) {
    const int ultdir = modelos[static_cast<size_t>(modelo_)].ultdir;
    const int bits = ultdir >= 0x7FF ? 2 : ultdir >= 0x3FF ? 1 : 0;
    std::vector<Instr> r;
    for (int b = 0; b < bits; ++b) r.push_back(instrde(((k >> (9 + b)) & 1 ? 0x500 : 0x400) | (5 + b) << 5 | 3, minus));
    for (Instr& i : r) nombra(i);
    return r;
}

// Does the same for the bank, from bits 5 and 6 of f into FSR: with two bank bits, f = 0x30 gives
// 0x5A4 and 0x4C4.
std::vector<Instr> Motor::bancos(int f, bool minus) {
    const int m = modelos[static_cast<size_t>(modelo_)].mascfsr;
    const int bits = m >= 127 ? 2 : m >= 63 ? 1 : 0;
    std::vector<Instr> r;
    for (int b = 0; b < bits; ++b) r.push_back(instrde(((f >> (5 + b)) & 1 ? 0x500 : 0x400) | (5 + b) << 5 | 4, minus));
    for (Instr& i : r) nombra(i);
    return r;
}

void Motor::especial(const Especial& e, const Linea& l, const Sentencia& s) {
    const int etiqueta = etiquetade(s.etiqueta, l);
    const bool minus = tieneminusculas(s.palabra);
    const std::vector<std::string> o = ops(s);
    bool evaluada = true;  // the comment shows which special instruction it was
    std::vector<Instr> v;
    auto de = [&](Op op) {
        return std::string(minus ? minusculas(instruccion(op)->mnemonico) : instruccion(op)->mnemonico);
    };
    auto fichero = [&](Op op, std::optional<Campo> d) {
        Instr r;
        r.mnemonico = de(op);
        r.campos = {campo(o.empty() ? std::string() : o[0], 0x1F, evaluada, l)};
        int w = instruccion(op)->base | r.campos[0].valor;
        if (d) {
            w |= d->valor << 5;
            r.campos.push_back(std::move(*d));
        }
        r.palabra = w;
        return r;
    };
    switch (e.clase) {
        case Esp::fijo:
            if (!cuenta(l, o, 0, 0)) break;
            v.push_back(instrde(e.prefijo, minus));
            break;
        case Esp::salto:
        case Esp::lcall:
        case Esp::lgoto: {
            if (!cuenta(l, o, 1, 1)) break;
            const bool llamada = e.clase == Esp::lcall;
            Instr r;
            r.mnemonico = de(llamada ? Op::CALL : Op::GOTO);
            // The words are placed after the switch, so dir_ is still the address of the first
            // one; the offset lets "$" count the words in front of the jump.
            desplazamiento_ = e.prefijo >= 0 ? 1 : static_cast<int32_t>(paginas(0, minus).size());
            r.campos = {campo(o[0], llamada ? 0xFF : 0x1FF, evaluada, l)};
            r.palabra = (llamada ? 0x900 : 0xA00) | r.campos[0].valor;
            if (e.prefijo >= 0) v.push_back(instrde(e.prefijo, minus));
            if (e.clase != Esp::salto) {
                // campo kept only the low bits, so the whole address is evaluated again for the
                // page bits.
                const Valor k = valor(o[0], l);
                for (Instr& p : paginas(k.valor, minus)) v.push_back(std::move(p));
            }
            v.push_back(std::move(r));
            break;
        }
        case Esp::acarreo:
        case Esp::negf: {
            if (!cuenta(l, o, 1, 2)) break;
            const Campo d = o.size() > 1 ? destino(o[1], evaluada, l) : Campo{1, -1, {}};
            // Negates by complement and increment: 5 becomes 0xFA, then 0xFB. COMF writes the
            // register itself in either case; only INCF follows d.
            if (e.clase == Esp::negf) {
                v.push_back(fichero(Op::COMF, Campo{1, -1, {}}));
                desplazamiento_ = 1;
                v.push_back(fichero(Op::INCF, d));
            } else {
                v.push_back(instrde(e.prefijo, minus));
                desplazamiento_ = 1;
                v.push_back(fichero(e.op, d));
            }
            break;
        }
        case Esp::movfw:
        case Esp::tstf:
            if (!cuenta(l, o, 1, 1)) break;
            v.push_back(fichero(Op::MOVF, e.clase == Esp::movfw ? Campo{0, -1, minus ? "w" : "W"} : Campo{1, -1, {}}));
            break;
    }
    bool fuera = false;
    for (Instr& w : v) {
        if (w.palabra >= 0x400 && w.palabra <= 0x7FF && w.campos.size() == 2 && w.campos[0].simbolo < 0) nombra(w);
        coloca(l, w, fuera);
    }
    emite(l, v, etiqueta, evaluada);
}

}  // namespace picaro::imp
