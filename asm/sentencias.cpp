#include "asm/sentencias.h"

#include "asm/texto.h"
#include "core/instrucciones.h"

namespace picaro {

bool RecorridoLineas::siguiente(Linea& linea) {
    if (fin_) return false;
    const size_t fin = fuente_.find("\r\n", pos_);
    if (fin == std::string_view::npos) {
        // The text after the last CR LF; past a final CR LF this is reached
        // only by the empty text, which is one empty line.
        fin_ = true;
        linea = {pos_, fuente_.size() - pos_};
        return true;
    }
    linea = {pos_, fin - pos_};
    pos_ = fin + 2;
    fin_ = pos_ == fuente_.size();
    return true;
}

std::vector<Linea> iniciolinea(std::string_view fuente) {
    std::vector<Linea> lineas;
    RecorridoLineas r(fuente);
    for (Linea l; r.siguiente(l);) lineas.push_back(l);
    return lineas;
}

std::optional<Sentencia> partelinea(std::string_view linea, int numlinea) {
    const std::string texto = mayusculas(recorta(linea));
    std::string_view resto = texto;
    if (resto.empty() || resto[0] == ';') return std::nullopt;
    resto = resto.substr(0, resto.find(';'));

    Sentencia s;
    s.numlinea = numlinea;
    if (const size_t dos = resto.find(':'); dos != std::string_view::npos) {
        s.etiqueta = recorta(resto.substr(0, dos));
        resto = recorta(resto.substr(dos + 1));
    } else {
        resto = recorta(resto);
    }
    if (const size_t blanco = resto.find(' '); blanco != std::string_view::npos) {
        s.mnemonico = resto.substr(0, blanco);
        resto = recorta(resto.substr(blanco));
    } else {
        s.mnemonico = resto;
        resto = {};
    }
    if (const size_t coma = resto.find(','); coma != std::string_view::npos) {
        s.operando1 = recorta(resto.substr(0, coma));
        s.operando2 = recorta(resto.substr(coma + 1));
        if (s.operando2.empty()) s.operando2.assign(1, '*');
    } else {
        s.operando1 = resto;
    }
    return s;
}

namespace {

enum class Campo : unsigned char { vacio, requerido, libre };

struct Forma {
    Campo etiqueta, operando1, operando2;
    bool destino;  // a second operand "W" means 0
};

using C = Campo;
constexpr Forma equ{C::requerido, C::requerido, C::vacio, false};
constexpr Forma org{C::libre, C::requerido, C::vacio, false};
constexpr Forma end{C::vacio, C::vacio, C::vacio, false};
// A data word: any 12-bit word, also one that no instruction gives.
constexpr Forma dw{C::libre, C::requerido, C::vacio, false};
// Any other word, the empty one included: a label makes it a statement that
// the encoding pass will judge.
constexpr Forma otra{C::requerido, C::libre, C::libre, false};

// Instructions take their shape from the operand kind of the one table.
constexpr Forma forma(Operando kind) {
    switch (kind) {
        case Operando::ninguno: return {C::libre, C::vacio, C::vacio, false};
        case Operando::ficherod: return {C::libre, C::requerido, C::libre, true};
        case Operando::ficherob: return {C::libre, C::requerido, C::requerido, false};
        case Operando::puerto:
        case Operando::fichero:
        case Operando::literal:
        case Operando::direccion: break;
    }
    return {C::libre, C::requerido, C::vacio, false};
}

Forma forma(std::string_view palabra) {
    if (palabra == "EQU") return equ;
    if (palabra == "ORG") return org;
    if (palabra == "END") return end;
    if (palabra == "DW") return dw;
    if (const Instruccion* ins = buscamnemonico(palabra)) return forma(ins->operando);
    return otra;
}

bool cumple(Campo c, const std::string& s) {
    switch (c) {
        case Campo::vacio: return s.empty();
        case Campo::requerido: return !s.empty();
        case Campo::libre: return true;
    }
    return false;
}

}  // namespace

bool formavalida(Sentencia& fila) {
    const Forma f = forma(fila.mnemonico);
    if (!cumple(f.etiqueta, fila.etiqueta) || !cumple(f.operando1, fila.operando1) ||
        !cumple(f.operando2, fila.operando2))
        return false;
    if (f.destino && fila.operando2 == "W") fila.operando2.assign(1, '0');
    return true;
}

}  // namespace picaro
