#include "asm/ensamblador.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "asm/codificador.h"
#include "asm/listado.h"
#include "asm/numeros.h"
#include "asm/sentencias.h"
#include "asm/simbolos.h"
#include "asm/texto.h"
#include "core/instrucciones.h"
#include "disasm/formato.h"

namespace picaro {

namespace {

constexpr std::array<std::string_view, 6> mensajes{{
    "Instrucción incorrecta.",
    "Nombre de etiqueta erróneo.",
    "Etiqueta repetida.",
    "Operando incorrecto.",
    "Alcanzado el final de la memoria.",
    "Error en dirección.",
}};

// UTF-16 code units of a UTF-8 text: one per sequence, two for the four-byte
// ones; stray continuation bytes count as nothing.
size_t unidadesu16(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

// The instructions whose second operand is the destination, W (0) or the
// register (1).
bool condestino(std::string_view mnemonico) {
    const Instruccion* ins = buscamnemonico(mnemonico);
    return ins != nullptr && ins->operando == Operando::ficherod;
}

int avanza(int contdir) { return contdir < INT_MAX ? contdir + 1 : contdir; }

// An ORG or EQU operand as pass 1 reads it: a number beginning with a digit,
// else a symbol defined above, else a number beginning with a letter.
// Nothing when it is none of those. Both passes use this one value, so the
// labels after an ORG always match the addresses of the code.
std::optional<int> valordirectiva(std::string_view op, const Simbolos& simbolos) {
    if (!op.empty() && esdigito(op[0]) && eshex(op)) return valorhex(op);
    if (const Simbolo* s = simbolos.busca(op)) return s->valor;
    if (eshex(op)) return valorhex(op);
    return std::nullopt;
}

class Ensamblador {
public:
    Ensamblador(const std::string& fuente, int ultdir) : fuente_(fuente), ultdir_(std::min(ultdir, celdas - 1)) {}

    Ensamblado ejecuta() {
        Ensamblado r;
        if (!parte() || !pasada1() || !resuelve() || !pasada2()) {
            r.error = error_;
            return r;
        }
        r.memoria = codigos_;
        r.listado = listado();
        r.simbolos = simbolos_.lista();
        return r;
    }

private:
    std::string_view texto(const Linea& l) const { return std::string_view(fuente_).substr(l.inicio, l.longitud); }

    // Only the lines that hold a statement are kept, with their rows: a
    // source of millions of blank or comment lines needs no more memory than
    // its statements.
    bool falla(Fallo f, const Sentencia& s) {
        const Linea& l = lineasfila_[static_cast<size_t>(&s - filas_.data())];
        ErrorEnsamblado e;
        e.fallo = f;
        e.mensaje = mensaje(f);
        e.linea = s.numlinea;
        e.inicio = l.inicio;
        e.longitud = l.longitud;
        e.iniciou16 = unidadesu16(std::string_view(fuente_).substr(0, l.inicio));
        e.longitudu16 = unidadesu16(texto(l));
        e.borralistado = f == Fallo::memoria || f == Fallo::direccion;
        error_ = std::move(e);
        return false;
    }

    bool parte() {
        RecorridoLineas lineas(fuente_);
        size_t n = 0;
        for (Linea l; lineas.siguiente(l);) {
            ++nlineas_;
            const int numlinea = n < INT_MAX ? static_cast<int>(++n) : INT_MAX;
            std::optional<Sentencia> s = partelinea(texto(l), numlinea);
            if (!s) continue;
            filas_.push_back(std::move(*s));
            lineasfila_.push_back(l);
            if (!formavalida(filas_.back())) return falla(Fallo::instruccion, filas_.back());
        }
        return true;
    }

    bool pasada1() {
        valores_.assign(filas_.size(), std::nullopt);
        int contdir = 0;
        for (size_t i = 0; i < filas_.size(); ++i) {
            const Sentencia& s = filas_[i];
            const bool directiva = s.mnemonico == "EQU" || s.mnemonico == "ORG";
            if (directiva) valores_[i] = valordirectiva(s.operando1, simbolos_);
            if (!s.etiqueta.empty()) {
                if (etiquetamala(s.etiqueta)) return falla(Fallo::etiqueta, s);
                const bool equ = s.mnemonico == "EQU";
                if (!simbolos_.define(s.etiqueta, equ ? valores_[i].value_or(0) : contdir))
                    return falla(Fallo::repetida, s);
                if (!equ && !s.mnemonico.empty()) contdir = avanza(contdir);
            } else if (s.mnemonico != "END") {
                contdir = avanza(contdir);
            }
            if (s.mnemonico == "ORG") contdir = valores_[i].value_or(0);
        }
        return true;
    }

    bool resuelve() {
        const bool haysimbolos = !simbolos_.empty();
        for (size_t i = 0; i < filas_.size(); ++i) {
            Sentencia& s = filas_[i];
            if (!s.operando1.empty()) {
                if (haysimbolos) s.operando1 = valorsimbolo(s.operando1, simbolos_);
                if (!eshex(s.operando1)) return falla(Fallo::operando, s);
            }
            if ((s.mnemonico == "EQU" || s.mnemonico == "ORG") && !valores_[i]) return falla(Fallo::operando, s);
            if (!s.operando2.empty()) {
                // A dangling comma ("*") means no destination, as before.
                const bool destino = s.operando2 != "*" && condestino(s.mnemonico);
                if (haysimbolos) s.operando2 = valorsimbolo(s.operando2, simbolos_);
                if (!eshex(s.operando2, "W")) return falla(Fallo::operando, s);
                // Anything else, an unknown name above all, would silently
                // store into the register.
                if (destino && s.operando2 != "0" && s.operando2 != "1") return falla(Fallo::operando, s);
            }
        }
        return true;
    }

    bool pasada2() {
        codigos_.fill(-1);
        int contdir = 0;
        for (size_t i = 0; i < filas_.size(); ++i) {
            Sentencia& s = filas_[i];
            if (s.mnemonico == "END") break;
            if (s.mnemonico == "ORG") {
                contdir = valores_[i].value_or(0);
            } else if (s.mnemonico.empty()) {
                s.direccion = hexa(contdir, 3);
            } else if (s.mnemonico != "EQU") {
                if (contdir < 0 || contdir > ultdir_) return falla(Fallo::memoria, s);
                const int16_t w = palabra(s);
                if (w < 0) return falla(Fallo::direccion, s);
                codigos_[static_cast<size_t>(contdir)] = w;
                s.codigo = hexa(w, 3);
                s.direccion = hexa(contdir, 3);
                contdir = avanza(contdir);
            }
        }
        return true;
    }

    // The word of a statement: a data word as written, an instruction
    // through the encoder; -1 when it gives none.
    static int16_t palabra(const Sentencia& s) {
        if (s.mnemonico == "DW") {
            const int v = valorhex(s.operando1);
            return v >= 0 && v <= 0xFFF ? static_cast<int16_t>(v) : -1;
        }
        std::string texto = s.mnemonico;
        if (!s.operando1.empty()) texto += ' ' + s.operando1;
        if (!s.operando2.empty()) texto += ',' + s.operando2;
        return ensamblarins(texto);
    }

    std::string listado() const {
        // At most 3 characters more than its source line for a line without
        // statement, 16 for one with a statement (address, word, tabs): one
        // allocation of what the listing can take.
        size_t tamano = fuente_.size() + 3 * nlineas_ + 16 * filas_.size() + 8 * (raya.size() + 2);
        for (const Simbolo& s : simbolos_.lista()) tamano += s.nombre.size() + 10;
        std::string r;
        r.reserve(tamano);
        auto fila = [&r](std::string_view t) {
            r += t;
            r += "\r\n";
        };
        auto cabecera = [&](std::string_view titulo) {
            fila(raya);
            r += '\t';
            fila(titulo);
            fila(raya);
        };
        cabecera("CÓDIGO");
        RecorridoLineas lineas(fuente_);
        size_t k = 0;  // the next row, in the order of their lines
        for (Linea l; lineas.siguiente(l);) {
            const bool confila = k < filas_.size() && lineasfila_[k].inicio == l.inicio;
            fila(lineadelistado(texto(l), confila ? &filas_[k++] : nullptr));
        }
        cabecera("SIMBOLOS");
        for (const Simbolo& s : simbolos_.lista()) {
            r += '\t';
            r += s.nombre;
            r += "\t= ";
            fila(hexa(s.valor, 3));
        }
        fila(raya);
        return r;
    }

    const std::string& fuente_;
    const int ultdir_;
    size_t nlineas_ = 0;
    std::vector<Sentencia> filas_;
    std::vector<Linea> lineasfila_;            // the line of each row
    std::vector<std::optional<int>> valores_;  // ORG and EQU operands read by pass 1
    Simbolos simbolos_;
    std::array<int16_t, celdas> codigos_{};
    ErrorEnsamblado error_;
};

}  // namespace

std::string_view mensaje(Fallo fallo) { return mensajes[static_cast<size_t>(fallo)]; }

Ensamblado ensambla(const std::string& fuente, int ultdir) { return Ensamblador(fuente, ultdir).ejecuta(); }

}  // namespace picaro
