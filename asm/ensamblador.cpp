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

// The instructions whose first operand is a register.
bool conregistro(std::string_view mnemonico) {
    const Instruccion* ins = buscamnemonico(mnemonico);
    return ins != nullptr && (ins->operando == Operando::fichero || ins->operando == Operando::ficherod ||
                              ins->operando == Operando::ficherob);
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

// The passes read the text again instead of keeping its statements: a
// statement is parsed anew each time it is met, so memory grows with the
// symbols and the ORG lines, not with the lines or the statements.
class Ensamblador {
public:
    Ensamblador(std::string_view fuente, int ultdir, bool conlistado, const std::function<bool(int)>& avance)
        : fuente_(fuente), ultdir_(std::min(ultdir, celdas - 1)), conlistado_(conlistado), avance_(avance) {}

    Ensamblado ejecuta() {
        Ensamblado r;
        if (!parte() || !pasada1() || !resuelve() || !pasada2()) {
            if (cancelado_) r.cancelado = true;
            else r.error = error_;
            return r;
        }
        r.memoria = codigos_;
        r.lineas = lineas_;
        r.listado = std::move(listado_);
        r.simbolos = simbolos_.suelta();
        return r;
    }

private:
    std::string_view texto(const Linea& l) const { return fuente_.substr(l.inicio, l.longitud); }

    // Calls `f(sentencia, linea, i)` for each statement in order (`i` counts
    // them from 0) and `sin(linea)` for each line without one, until one of
    // them returns false.
    template <class F, class G>
    bool recorre(F f, G sin) const {
        RecorridoLineas lineas(fuente_);
        size_t n = 0, i = 0;
        for (Linea l; lineas.siguiente(l);) {
            if (!sigue(l)) return false;
            const int numlinea = n < INT_MAX ? static_cast<int>(++n) : INT_MAX;
            std::optional<Sentencia> s = partelinea(texto(l), numlinea);
            if (!s) {
                if (!sin(l)) return false;
                continue;
            }
            formavalida(*s);
            if (!f(*s, l, i++)) return false;
        }
        return true;
    }
    template <class F>
    bool recorre(F f) const {
        return recorre(f, [](const Linea&) { return true; });
    }

    // Every 65536 lines the caller hears how far the run is, a quarter for
    // each pass; its false cancels the run.
    bool sigue(const Linea& l) const {
        if (!avance_ || (++vistas_ & 0xFFFF) != 0) return true;
        const size_t hecho = l.inicio / (fuente_.size() / 25 + 1);
        if (avance_(static_cast<int>(25 * pasada_ + hecho))) return true;
        cancelado_ = true;
        return false;
    }

    bool falla(Fallo f, const Sentencia& s, const Linea& l) {
        ErrorEnsamblado e;
        e.fallo = f;
        e.mensaje = mensaje(f);
        e.linea = s.numlinea;
        e.inicio = l.inicio;
        e.longitud = l.longitud;
        e.iniciou16 = unidadesu16(fuente_.substr(0, l.inicio));
        e.longitudu16 = unidadesu16(texto(l));
        e.borralistado = f == Fallo::memoria || f == Fallo::direccion;
        error_ = std::move(e);
        return false;
    }

    bool parte() {
        size_t etiquetas = 0;
        RecorridoLineas lineas(fuente_);
        size_t n = 0;
        for (Linea l; lineas.siguiente(l);) {
            if (!sigue(l)) return false;
            ++nlineas_;
            const int numlinea = n < INT_MAX ? static_cast<int>(++n) : INT_MAX;
            std::optional<Sentencia> s = partelinea(texto(l), numlinea);
            if (!s) continue;
            ++nfilas_;
            if (!s->etiqueta.empty()) ++etiquetas;
            if (!formavalida(*s)) return falla(Fallo::instruccion, *s, l);
        }
        simbolos_.reserva(etiquetas);
        return true;
    }

    bool pasada1() {
        pasada_ = 1;
        int contdir = 0;
        return recorre([&](const Sentencia& s, const Linea& l, size_t i) {
            const bool directiva = s.mnemonico == "EQU" || s.mnemonico == "ORG";
            std::optional<int> valor;
            if (directiva) valor = valordirectiva(s.operando1, simbolos_);
            if (directiva && !valor && !sinvalor_) sinvalor_ = i;
            if (s.mnemonico == "ORG") orgs_.push_back(valor.value_or(0));
            if (!s.etiqueta.empty()) {
                if (etiquetamala(s.etiqueta)) return falla(Fallo::etiqueta, s, l);
                const bool equ = s.mnemonico == "EQU";
                if (!simbolos_.define(s.etiqueta, equ ? valor.value_or(0) : contdir, equ))
                    return falla(Fallo::repetida, s, l);
                if (!equ && !s.mnemonico.empty()) contdir = avanza(contdir);
            } else if (s.mnemonico != "END") {
                contdir = avanza(contdir);
            }
            if (s.mnemonico == "ORG") contdir = valor.value_or(0);
            return true;
        });
    }

    // Operands become the values of their symbols; pass 2 resolves them
    // again from the same table.
    void sustituye(Sentencia& s) const {
        if (simbolos_.empty()) return;
        if (!s.operando1.empty()) s.operando1 = valorsimbolo(s.operando1, simbolos_);
        if (!s.operando2.empty()) s.operando2 = valorsimbolo(s.operando2, simbolos_);
    }

    bool resuelve() {
        pasada_ = 2;
        return recorre([&](Sentencia& s, const Linea& l, size_t i) {
            // A dangling comma ("*") means no destination, as before.
            const bool destino = !s.operando2.empty() && s.operando2 != "*" && condestino(s.mnemonico);
            sustituye(s);
            if (!s.operando1.empty() && !eshex(s.operando1)) return falla(Fallo::operando, s, l);
            if (sinvalor_ == i) return falla(Fallo::operando, s, l);
            if (!s.operando2.empty() && !eshex(s.operando2, "W")) return falla(Fallo::operando, s, l);
            // Anything else, an unknown name above all, would silently
            // store into the register.
            if (destino && s.operando2 != "0" && s.operando2 != "1") return falla(Fallo::operando, s, l);
            return true;
        });
    }

    // Encodes the statements and writes the listing as it goes: a line
    // after END still has its row in the listing, without address.
    bool pasada2() {
        pasada_ = 3;
        codigos_.fill(-1);
        reservalistado();
        cabecera("CÓDIGO");
        int contdir = 0;
        size_t org = 0;
        bool fin = false;
        const bool bien = recorre(
            [&](Sentencia& s, const Linea& l, size_t) {
                if (!fin && !codifica(s, l, contdir, org, fin)) return false;
                if (conlistado_) fila(lineadelistado(texto(l), &s));
                return true;
            },
            [&](const Linea& l) {
                if (conlistado_) fila(lineadelistado(texto(l), nullptr));
                return true;
            });
        if (!bien) {
            std::string().swap(listado_);
            return false;
        }
        cabecera("SIMBOLOS");
        for (const Simbolo& s : simbolos_.lista()) {
            pon("\t");
            pon(s.nombre);
            pon("\t= ");
            fila(hexa(s.valor, 3));
        }
        fila(raya);
        return true;
    }

    bool codifica(Sentencia& s, const Linea& l, int& contdir, size_t& org, bool& fin) {
        if (s.mnemonico == "END") {
            fin = true;
        } else if (s.mnemonico == "ORG") {
            contdir = orgs_[org++];
        } else if (s.mnemonico.empty()) {
            s.direccion = hexa(contdir, 3);
        } else if (s.mnemonico != "EQU") {
            if (contdir < 0 || contdir > ultdir_) return falla(Fallo::memoria, s, l);
            marcaregistro(s);
            sustituye(s);
            const int16_t w = palabra(s);
            if (w < 0) return falla(Fallo::direccion, s, l);
            codigos_[static_cast<size_t>(contdir)] = w;
            lineas_[static_cast<size_t>(contdir)] = s.numlinea;
            s.codigo = hexa(w, 3);
            s.direccion = hexa(contdir, 3);
            contdir = avanza(contdir);
        }
        return true;
    }

    // A symbol that an instruction names as its register is a register's
    // name, which the window shows beside that register.
    void marcaregistro(const Sentencia& s) {
        if (s.operando1.empty() || !conregistro(s.mnemonico)) return;
        if (Simbolo* x = simbolos_.busca(s.operando1)) x->registro = true;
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

    void reservalistado() {
        if (!conlistado_) return;
        // At most 3 characters more than its source line for a line without
        // statement, 16 for one with a statement (address, word, tabs): one
        // allocation of what the listing can take.
        size_t tamano = fuente_.size() + 3 * nlineas_ + 16 * nfilas_ + 8 * (raya.size() + 2);
        for (const Simbolo& s : simbolos_.lista()) tamano += s.nombre.size() + 10;
        listado_.reserve(tamano);
    }
    void pon(std::string_view t) {
        if (conlistado_) listado_ += t;
    }
    void fila(std::string_view t) {
        pon(t);
        pon("\r\n");
    }
    void cabecera(std::string_view titulo) {
        fila(raya);
        pon("\t");
        fila(titulo);
        fila(raya);
    }

    const std::string_view fuente_;
    const int ultdir_;
    const bool conlistado_;
    const std::function<bool(int)>& avance_;
    int pasada_ = 0;
    mutable size_t vistas_ = 0;
    mutable bool cancelado_ = false;
    size_t nlineas_ = 0;
    size_t nfilas_ = 0;
    // The first ORG or EQU whose operand pass 1 could not read, by its
    // number among the statements; the value of every ORG, in order.
    std::optional<size_t> sinvalor_;
    std::vector<int> orgs_;
    Simbolos simbolos_;
    std::array<int16_t, celdas> codigos_{};
    std::array<int32_t, celdas> lineas_{};
    std::string listado_;
    ErrorEnsamblado error_;
};

}  // namespace

std::string_view mensaje(Fallo fallo) { return mensajes[static_cast<size_t>(fallo)]; }

Ensamblado ensambla(std::string_view fuente, int ultdir, bool conlistado, const std::function<bool(int)>& avance) {
    return Ensamblador(fuente, ultdir, conlistado, avance).ejecuta();
}

}  // namespace picaro
