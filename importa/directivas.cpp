/*
 * Carries out the directives and macro calls of a gpasm source while it is turned into text for
 * Picaro's assembler. The dispatcher at the end packs a line and its operands into a
 * LineaDirectiva and picks the handler from a table indexed by Dir. Handlers evaluate operands,
 * define symbols, move the address or emit words, and several put out their converted lines only
 * when pasada_ is 2. Macros, included files and loops run their lines through bloque, which leads
 * back here, so nesting depth, open conditionals and active expansions are members that must be
 * restored after each block.
 */
#include "importa/motor.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/modelos.h"

namespace picaro::imp {

// Expands a macro call. The label is emitted first with no words, so it stands at the address of
// the call; then the arguments are paired with the parameters by position and the body is run
// through bloque.
void Motor::llamamacro(const Macro& m, const Linea& l, const Sentencia& s) {
    const int etiqueta = etiquetade(s.etiqueta, l);
    std::vector<Instr> nada;
    emite(l, nada, etiqueta, false);
    std::vector<std::string> args = operandos(s.resto);
    if (args.size() > m.parametros.size()) {
        falla(l, Error::argumentos);
        return;
    }
    // An argument left empty counts as missing even when the number of arguments is right, so no
    // parameter is ever replaced by nothing.
    if (args.size() < m.parametros.size() ||
        std::any_of(args.begin(), args.end(), [](const std::string& a) { return a.empty(); })) {
        falla(l, Error::faltanargs);
        return;
    }
    if (anidado_ >= maxanidado) {
        falla(l, Error::anidadas);
        return;
    }
    Expansion x;
    // The id is also the position the entry takes in expansiones_, and LOCAL uses it as an index.
    // Both must stay equal.
    x.id = static_cast<int>(expansiones_.size());
    for (size_t a = 0; a < m.parametros.size(); ++a) x.sustituye[m.parametros[a]] = a < args.size() ? args[a] : "";
    expansiones_.push_back(std::move(x));
    // The lines are tagged on a copy: the stored macro stays clean for the next call, and a body
    // that defines the same macro again does not change the lines being run.
    std::vector<Linea> cuerpo = m.cuerpo;
    for (Linea& c : cuerpo) c.expansion = expansiones_.back().id;
    // The number of conditionals open at the call. Whatever lies above it afterwards was opened by
    // the body and must not reach the caller's lines.
    const size_t conds = conds_.size();
    ++anidado_;
    activas_.push_back(expansiones_.back().id);
    bloque(cuerpo, false);
    activas_.pop_back();
    --anidado_;
    // An EXITM leaves the conditionals it stood in open.
    if (conds_.size() > conds && !saliendo() && !fin_) falla(conds_.back().linea, Error::sinendif);
    // An EXITM ends just the expansion it stands in. Without this reset the caller's block would
    // go on leaving too.
    exitm_ = -1;
    if (conds_.size() > conds) conds_.resize(conds);
}

// Looks for the line that closes the block opened at line i, counting blocks of the same kind
// nested inside. The search goes by the text alone: conditionals are not evaluated, so a closing
// line in a branch that would not be taken counts as well. Lines that are malformed or hold no
// directive are passed over, and nothing is returned when the block stays open.
std::optional<size_t> Motor::fin(const std::vector<Linea>& ls, size_t i, Dir abre, Dir cierra) const {
    int n = 0;
    for (size_t j = i + 1; j < ls.size(); ++j) {
        const Partes p = parte(ls[j].crudo);
        if (recorta(p.codigo).empty()) continue;
        const Sentencia s = sentencia(p.codigo);
        const NombreDirectiva* nd = s.mala ? nullptr : buscadirectiva(s.palabra);
        if (!nd) continue;
        if (nd->dir == abre) ++n;
        // The decrement happens only on a closing line. With one nested WHILE n is 1: the first
        // ENDW finds 1 and leaves 0, the second finds 0 and is the one wanted.
        if (nd->dir == cierra && n-- == 0) return j;
    }
    return std::nullopt;
}

void Motor::colocadatos(const Linea& l, int e, std::vector<Instr>& v, bool evaluada, size_t enpalabra) {
    bool fuera = false;
    for (Instr& w : v) coloca(l, w, fuera);
    emite(l, v, e, evaluada, enpalabra);
}

// Sets the model from a processor name. A second name is accepted if it stands for the same model,
// since models and not names are compared; each accepted name defines its own symbol, "__" and the
// name, with value 1.
void Motor::procesador(const Linea& l, const std::string& nombre) {
    const Procesador* p = buscaprocesador(recorta(nombre));
    if (p == nullptr) {
        falla(l, Error::modelo, recorta(nombre));
        return;
    }
    if (procesador_ != nullptr && procesador_->modelo != p->modelo) {
        falla(l, Error::otromodelo, recorta(nombre));
        return;
    }
    procesador_ = p;
    modelo_ = p->modelo;
    define("__" + std::string(p->nombre), 1, Clase::predefinido, l);
}

// The file at `ruta`, read once for both passes: its position in
// `ficheros_`, or -1 when it cannot be read.
int Motor::lee(const std::string& ruta) {
    auto it = leidos_.find(ruta);
    if (it != leidos_.end()) return it->second;
    std::optional<std::string> texto;
    if (lee_ && !ruta.empty()) texto = lee_(ruta);
    int pos = -1;
    if (texto) {
        pos = static_cast<int>(ficheros_.size());
        Fichero f;
        f.nombre = ruta;
        const size_t barra = ruta.find_last_of('/');
        // The folder keeps its final slash, so a name can be joined to it directly: "inc/a.inc"
        // gives "inc/". A path with no slash leaves the folder empty.
        if (barra != std::string::npos) f.carpeta = ruta.substr(0, barra + 1);
        f.texto = std::move(*texto);
        // The lines look into the text where it stays: a deque never moves it.
        Fichero& puesto = ficheros_.emplace_back(std::move(f));
        puesto.lineas = lineas(puesto.texto, pos);
    }
    // A failure is stored too, as -1, so a missing file is not asked for again and both passes get
    // the same answer.
    leidos_.emplace(ruta, pos);
    return pos;
}

// Handles an INCLUDE in two ways. The name of a device file is recognised and its symbols defined
// from the built-in table, with nothing read; any other name is read as a source and its lines are
// run in place.
void Motor::incluye(const Linea& l, const std::string& resto) {
    std::string n = recorta(resto);
    if (n.size() >= 2 && ((n.front() == '"' && n.back() == '"') || (n.front() == '<' && n.back() == '>')))
        n = n.substr(1, n.size() - 2);
    // Backslashes become slashes before the lookup, because the test for an absolute path and the
    // folder split in lee know only the slash.
    std::replace(n.begin(), n.end(), '\\', '/');
    if (const FicheroDispositivo* f = buscadispositivo(n)) {
        Salida bloque;
        bloque.tipo = Salida::Tipo::dispositivo;
        for (const Nombre& x : f->nombres) {
            // Must be asked before define, which would make the name count as present. The block
            // put out lists only the names this INCLUDE brought in, so a second INCLUDE of the
            // same device does not list them again.
            const bool nuevo = !vivos_.count(x.nombre);
            define(x.nombre, x.valor, Clase::dispositivo, l);
            if (pasada_ == 2 && nuevo) bloque.simbolos.push_back(id(x.nombre));
        }
        comenta(l);
        sale(std::move(bloque));
        return;
    }
    if (anidado_ >= maxanidado) {
        falla(l, Error::anidadas);
        comenta(l);
        return;
    }
    // gpasm looks in the folder it runs in, which is the source's; a file
    // found only beside the file that includes it is taken as well.
    const bool absoluta = !n.empty() && n[0] == '/';
    int pos = lee(absoluta ? n : ficheros_[0].carpeta + n);
    // When both folders are the same this second try costs nothing: lee finds the stored failure.
    if (pos < 0 && !absoluta) pos = lee(ficheros_[static_cast<size_t>(l.fichero)].carpeta + n);
    comenta(l);
    if (pos < 0) {
        falla(l, Error::inclusion, n);
        return;
    }
    // Files and macros share this depth counter, so a file that includes itself, directly or
    // through a macro, ends in an error at maxanidado instead of recursing without end.
    ++anidado_;
    bloque(ficheros_[static_cast<size_t>(pos)].lineas, true);
    --anidado_;
}

// Defines the names on one line of a CBLOCK. Each takes the value of cbdir_, which then grows by
// the size after the colon, or by 1. Starting at 8, "a, b:2, c" gives a = 8, b = 9 and c = 11. In
// the second pass the names with a definition of their own are put out as one EQU line each.
void Motor::nombrescblock(const Linea& l, const std::string& codigo) {
    const std::string c = conv(definiciones(codigo), l);
    std::vector<Instr> nada;
    std::vector<Salida> equs;
    // True when substitution changed the text or a size was evaluated. The numbers put out then no
    // longer show what the source said, so its line is kept in a comment.
    bool evaluada = c != parte(l.crudo).codigo;
    for (const std::string& item : operandos(c)) {
        if (item.empty()) continue;
        const size_t dos = item.find(':');
        const std::string nombre = recorta(item.substr(0, dos));
        int32_t tam = 1;
        if (dos != std::string::npos) {
            tam = valor(item.substr(dos + 1), l).valor;
            evaluada = true;
        }
        if (nombre.empty() || !iniciodenombre(nombre[0]) ||
            !std::all_of(nombre.begin(), nombre.end(), [](char x) { return denombre(x); })) {
            falla(l, Error::linea);
            continue;
        }
        define(nombre, cbdir_, Clase::constante, l);
        const int e = definicion(nombre);
        if (e >= 0) {
            Salida s;
            s.tipo = Salida::Tipo::sentencia;
            s.etiqueta = e;
            s.palabra = "EQU";
            s.campos = {{cbdir_, -1, {}}};
            equs.push_back(std::move(s));
        }
        // 32-bit arithmetic wraps round, as gpasm's does.
        cbdir_ = static_cast<int32_t>(static_cast<uint32_t>(cbdir_) + static_cast<uint32_t>(tam));
    }
    if (pasada_ != 2) return;
    const Disposicion d = disposicion(l.crudo);
    const Partes p = parte(l.crudo);
    if (equs.empty()) {
        comenta(l);
        return;
    }
    const int sangria = static_cast<int>(sintabs(p.codigo).find_first_not_of(' '));
    for (size_t k = 0; k < equs.size(); ++k) {
        Salida& s = equs[k];
        s.coletiqueta = sangria;
        // Only the first EQU carries the comment, so one source line is not repeated beside each
        // of its names.
        if (k == 0) {
            s.comentario =
                evaluada ? "; " + normaliza(p.codigo) + (p.comentario.empty() ? "" : " " + p.comentario) : p.comentario;
            s.colcomentario = d.comentario >= 0 ? d.comentario : 40;
        }
        sale(std::move(s));
    }
}

// The words of DATA, DW and DB: numbers one word each (DB: one byte each),
// strings two characters a word, the first in the high byte.
std::vector<int> Motor::datos(const Linea& l, const std::vector<std::string>& o, bool bytes) {
    std::vector<int> w, b;
    for (const std::string& x : o) {
        const std::vector<Token> t = tokensde(x);
        if (t.size() == 1 && t[0].tipo == Tipo::cadena) {
            const std::string& c = t[0].texto;
            if (bytes) {
                for (char ch : c) b.push_back(static_cast<unsigned char>(ch));
            } else {
                // "ABC" becomes 0x4142 and 0x4300, an odd last character getting a zero low byte.
                // The 12-bit mask at the end leaves 0x142 and 0x300.
                for (size_t k = 0; k < c.size(); k += 2)
                    w.push_back((static_cast<unsigned char>(c[k]) << 8) |
                                (k + 1 < c.size() ? static_cast<unsigned char>(c[k + 1]) : 0));
            }
            continue;
        }
        // Tells valor how many words of this line come before the operand. Only one of the two
        // lists is filled in a call; with three bytes gathered b gives 1, the word the fourth byte
        // falls in.
        desplazamiento_ = static_cast<int32_t>(w.size() + b.size() / 2);
        const Valor v = valor(x, l);
        if (bytes) b.push_back(v.valor & 0xFF);
        else w.push_back(v.valor);
    }
    // Pairs the bytes with the first one high: 1, 2, 3 become 0x102 and 0x300.
    for (size_t k = 0; k < b.size(); k += 2) w.push_back(b[k] << 8 | (k + 1 < b.size() ? b[k + 1] : 0));
    for (int& x : w) x &= 0xFFF;
    return w;
}

// EQU, SET, "=" and the other assignments. A constant, or a variable that
// is assigned only once, is an EQU of Picaro; any other variable is a
// comment, and its uses are numbers.
void Motor::asigna(const Linea& l, const Sentencia& s, bool cambiado, Clase clase) {
    const std::string& n = s.etiqueta;
    const std::string& op = s.palabra;
    const bool simple = igual(op, "EQU") || igual(op, "SET") || op == "=";
    int32_t v = 0;
    // Marks that the EQU put out will not read like the source, in which case the original
    // statement is added as its comment. Compound assignments always need it.
    bool evaluada = cambiado || !simple;
    const Token* solo = nullptr;
    // Declared outside the branch below because solo points into it and is read near the end.
    std::vector<Token> t;
    if (op == "++" || op == "--") {
        if (!recorta(s.resto).empty()) falla(l, Error::sobran);
    } else {
        t = tokensde(s.resto);
        const Valor x = valor(s.resto, l);
        v = x.valor;
        if (x.bien() && t.size() == 1) solo = &t[0];
    }
    if (!simple) {
        const std::optional<int32_t> antes = simbolo(n);
        if (!antes) {
            falla(l, Error::sindefinir, visible(n));
            return;
        }
        const int32_t a = *antes;
        // Sums, products and left shifts are done unsigned, so they wrap at 32 bits where signed
        // overflow would be undefined. Shift counts outside 0 to 31 are undefined as well and get
        // a fixed result: 0, or -1 when a negative value is shifted right, so -8 >>= 40 gives -1.
        const uint32_t ua = static_cast<uint32_t>(a), uv = static_cast<uint32_t>(v);
        std::string error;
        if (op == "++") v = static_cast<int32_t>(ua + 1);
        else if (op == "--") v = static_cast<int32_t>(ua - 1);
        else if (op == "+=") v = static_cast<int32_t>(ua + uv);
        else if (op == "-=") v = static_cast<int32_t>(ua - uv);
        else if (op == "*=") v = static_cast<int32_t>(ua * uv);
        else if (op == "&=") v = static_cast<int32_t>(ua & uv);
        else if (op == "|=") v = static_cast<int32_t>(ua | uv);
        else if (op == "^=") v = static_cast<int32_t>(ua ^ uv);
        else if (op == "<<=") v = v < 0 || v > 31 ? 0 : static_cast<int32_t>(ua << v);
        else if (op == ">>=") v = v < 0 || v > 31 ? (a < 0 ? -1 : 0) : a >> v;
        else if (v == 0) {
            // Reached for /= and %= with a zero divisor. The symbol keeps its old value.
            falla(l, Error::division);
            return;
        } else if (a == INT32_MIN && v == -1) {
            // The true quotient, 2^31, does not fit in 32 bits and the division would be
            // undefined. The quotient stays INT32_MIN and the remainder is 0.
            v = op == "/=" ? a : 0;
        } else {
            v = op == "/=" ? a / v : a % v;
        }
    }
    if (!define(n, v, clase, l)) return;
    const int e = definicion(n);
    if (pasada_ != 2) return;
    if (e < 0) {
        comenta(l);
        return;
    }
    // The field starts as a plain number. It becomes a reference to a symbol only if the operand
    // is a single name, already defined in the output and holding this same value; otherwise the
    // number stays and the source goes into the comment.
    Campo c{v, -1, {}};
    if (solo != nullptr && solo->tipo == Tipo::nombre && solo->texto != "$" && espicaro(solo->texto)) {
        // An EQU may name a symbol defined above it, not the one it defines
        // (gpasm takes "k equ k" as 0; Picaro's assembler refuses it).
        const int i = id(solo->texto);
        if (i != e && r_.simbolos[static_cast<size_t>(i)].definido && r_.simbolos[static_cast<size_t>(i)].valor == v) {
            c.simbolo = i;
            r_.simbolos[static_cast<size_t>(i)].usado = true;
        } else {
            evaluada = true;
        }
    } else if (!(solo != nullptr && solo->tipo == Tipo::numero && solo->hex)) {
        evaluada = true;
    }
    const Partes p = parte(l.crudo);
    const Disposicion d = disposicion(l.crudo);
    Salida q;
    q.tipo = Salida::Tipo::sentencia;
    q.etiqueta = e;
    // The case follows the source. An operator has no case of its own, so the whole line decides:
    // "X = 5" gives EQU and "x = 5" gives equ.
    q.palabra = tieneminusculas(op) || op.find_first_of("=+-*/%&|^<>") != std::string::npos ? "equ" : "EQU";
    if (!tieneminusculas(op) && op.find_first_of("=+-*/%&|^<>") != std::string::npos && !tieneminusculas(l.crudo))
        q.palabra = "EQU";
    q.campos = {c};
    q.colpalabra = d.palabra;
    q.colcampos = d.campos;
    q.comentario =
        evaluada ? "; " + normaliza(p.codigo) + (p.comentario.empty() ? "" : " " + p.comentario) : p.comentario;
    // Column 40 is used when the source line had no comment whose place could be kept.
    q.colcomentario = d.comentario >= 0 ? d.comentario : 40;
    sale(std::move(q));
}

// Only the P= and R= options have an effect, the processor and the radix, and they are applied in
// the order written. Other options are passed over without an error.
void Motor::dirlist(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const std::vector<std::string>& o = ld.o;
    const int e = ld.e;
    for (const std::string& x : o) {
        const size_t igual_ = x.find('=');
        if (igual_ == std::string::npos) continue;
        const std::string clave = recorta(x.substr(0, igual_)), v = recorta(x.substr(igual_ + 1));
        if (igual(clave, "P")) procesador(l, v);
        else if (igual(clave, "R")) radix(l, v);
    }
    sinpalabras(l, e);
}

void Motor::dirprocessor(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    const int e = ld.e;
    procesador(l, s.resto);
    sinpalabras(l, e);
}

void Motor::dirradix(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    const int e = ld.e;
    radix(l, s.resto);
    sinpalabras(l, e);
}

void Motor::dirinclude(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    // No sinpalabras here: incluye puts the line out as a comment itself, ahead of what the file
    // brings.
    incluye(l, s.resto);
}

void Motor::direqu(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    const Dir d = ld.d;
    const bool cambiado = ld.cambiado;
    const int e = ld.e;
    if (s.etiqueta.empty()) {
        falla(l, Error::sinetiqueta);
        sinpalabras(l, e);
        return;
    }
    // EQU gives its name the class of a constant, SET that of a variable.
    asigna(l, s, cambiado, d == Dir::equ ? Clase::constante : Clase::variable);
}

// Serves CONSTANT and VARIABLE, which take a list of names with optional values. A name without
// "=" is an error for CONSTANT, while a variable starts at 0. A bad name is reported and the rest
// of the list still read.
void Motor::dirconstant(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Dir d = ld.d;
    const bool cambiado = ld.cambiado;
    const std::vector<std::string>& o = ld.o;
    const bool minus = ld.minus;
    const int e = ld.e;
    std::vector<Salida> equs;
    bool evaluada = cambiado;
    for (const std::string& x : o) {
        const size_t igual_ = x.find('=');
        const std::string n = recorta(x.substr(0, igual_));
        int32_t v = 0;
        if (igual_ != std::string::npos) {
            const std::vector<Token> t = tokensde(x.substr(igual_ + 1));
            const Valor val = valor(x.substr(igual_ + 1), l);
            v = val.valor;
            if (!(t.size() == 1 && t[0].tipo == Tipo::numero && t[0].hex)) evaluada = true;
        } else if (d == Dir::constant) {
            falla(l, Error::faltan);
        }
        if (n.empty() || !iniciodenombre(n[0]) || !std::all_of(n.begin(), n.end(), denombre)) {
            falla(l, Error::linea);
            continue;
        }
        define(n, v, d == Dir::constant ? Clase::constante : Clase::variable, l);
        // This e is the symbol of the item and hides the outer one, the label of the line, which
        // sinpalabras needs further down.
        const int e = definicion(n);
        if (e >= 0) {
            Salida q;
            q.tipo = Salida::Tipo::sentencia;
            q.etiqueta = e;
            q.palabra = minus ? "equ" : "EQU";
            q.campos = {{v, -1, {}}};
            equs.push_back(std::move(q));
        } else {
            evaluada = true;
        }
    }
    if (pasada_ != 2) return;
    if (equs.empty()) {
        sinpalabras(l, e);
        return;
    }
    const Partes p = parte(l.crudo);
    const Disposicion dd = disposicion(l.crudo);
    for (size_t k = 0; k < equs.size(); ++k) {
        Salida& q = equs[k];
        q.colpalabra = dd.palabra;
        q.colcampos = dd.campos;
        if (k == 0) {
            // Several names on a line also call for the original text: "CONSTANT A=1, B=2" comes
            // out as two EQU lines, the first with the source line as its comment.
            q.comentario = evaluada || equs.size() > 1
                               ? "; " + normaliza(p.codigo) + (p.comentario.empty() ? "" : " " + p.comentario)
                               : p.comentario;
            q.colcomentario = dd.comentario >= 0 ? dd.comentario : 40;
        }
        sale(std::move(q));
    }
}

// Splits the raw text into a name, optional parameters and a body. The parenthesis must touch the
// name to open a parameter list: "F(x) x+1" is a function of x, while "F (x)" is a plain name
// whose body is "(x)".
void Motor::dirdefine(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    const int e = ld.e;
    const std::string r = s.resto;
    size_t j = 0;
    while (j < r.size() && denombre(r[j])) ++j;
    const std::string n = r.substr(0, j);
    if (n.empty()) {
        falla(l, Error::faltan);
        sinpalabras(l, e);
        return;
    }
    Define def;
    if (j < r.size() && r[j] == '(') {
        const size_t cierra = r.find(')', j);
        if (cierra == std::string::npos) {
            falla(l, Error::expresion);
            sinpalabras(l, e);
            return;
        }
        def.funcion = true;
        def.parametros = operandos(r.substr(j + 1, cierra - j - 1));
        j = cierra + 1;
    }
    def.cuerpo = recorta(r.substr(j));
    // Replaces an earlier definition of the same name without a message.
    defines_[n] = std::move(def);
    sinpalabras(l, e);
}

void Motor::dirundefine(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    const int e = ld.e;
    // Removing a name that was not defined does nothing and is no error.
    defines_.erase(recorta(s.resto));
    sinpalabras(l, e);
}

void Motor::dircblock(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    const int e = ld.e;
    // Without a start value cbdir_ is left alone, so the block goes on where the last one stopped:
    // after a final one-word name at 0x0C the next gets 0x0D.
    if (!recorta(s.resto).empty()) cbdir_ = valor(s.resto, l).valor;
    cblock_ = true;
    lineacblock_ = l;
    sinpalabras(l, e);
}

void Motor::direndc(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const int e = ld.e;
    if (!cblock_) falla(l, Error::endcsolo);
    cblock_ = false;
    sinpalabras(l, e);
}

// Moves the address and writes the ORG again, with its operand as a symbol where that is possible
// and as a number elsewhere.
void Motor::dirorg(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    const bool cambiado = ld.cambiado;
    const std::vector<std::string>& o = ld.o;
    const int e = ld.e;
    if (!cuenta(l, o, 1, 1)) {
        sinpalabras(l, e);
        return;
    }
    bool evaluada = cambiado;
    Campo c = campo(o[0], -1, evaluada, l);
    // Picaro's ORG reads a symbol only when it is defined above.
    if (c.simbolo >= 0 && !r_.simbolos[static_cast<size_t>(c.simbolo)].definido) {
        c.simbolo = -1;
        evaluada = true;
    }
    // Has to come before etiquetade, so that the label gets the new address and not the one the
    // code had reached.
    dir_ = c.valor;
    const int et = etiquetade(s.etiqueta, l);
    if (pasada_ != 2) return;
    const Partes p = parte(l.crudo);
    const Disposicion dd = disposicion(l.crudo);
    Salida q;
    q.tipo = Salida::Tipo::sentencia;
    q.palabra = s.palabra;
    q.campos = {c};
    // The text shows the address in 16 bits, while dir_ keeps the full value: an ORG of -1 is
    // written as 0xFFFF.
    q.campos[0].valor = c.valor & 0xFFFF;
    q.colpalabra = dd.palabra;
    q.colcampos = dd.campos;
    q.comentario =
        evaluada ? "; " + normaliza(p.codigo) + (p.comentario.empty() ? "" : " " + p.comentario) : p.comentario;
    q.colcomentario = dd.comentario >= 0 ? dd.comentario : 40;
    sale(std::move(q));
    // The label goes out as a statement of its own after the ORG. Placed before it, it would stand
    // at the old address.
    if (et >= 0) {
        Salida t;
        t.tipo = Salida::Tipo::sentencia;
        t.etiqueta = et;
        sale(std::move(t));
    }
}

void Motor::dirend(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    // Set in both passes, ahead of the return below, as the loops and macros that are running look
    // at it to stop.
    fin_ = true;
    if (pasada_ != 2) return;
    const Partes p = parte(l.crudo);
    const Disposicion dd = disposicion(l.crudo);
    Salida q;
    q.tipo = Salida::Tipo::sentencia;
    q.palabra = s.palabra;
    q.colpalabra = dd.palabra;
    q.comentario = p.comentario;
    q.colcomentario = dd.comentario >= 0 ? dd.comentario : 0;
    sale(std::move(q));
}

// Repeats a value, or an instruction in parentheses, n times. The operand is worked out again for
// each word, since it may depend on the address. A zero or negative count gives no words.
void Motor::dirfill(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    const std::vector<std::string>& o = ld.o;
    const bool minus = ld.minus;
    if (!cuenta(l, o, 2, 2)) {
        // The dispatcher leaves the label of a FILL to this handler, so it has to be defined on
        // the error path too.
        sinpalabras(l, etiquetade(s.etiqueta, l));
        return;
    }
    const std::string x = recorta(o[0]);
    const int32_t n = valor(o[1], l).valor;
    // gpasm gives the label of a FILL of an instruction the address
    // of its last word.
    const bool instruccion = x.size() > 2 && x.front() == '(' && x.back() == ')';
    // The distance from the first word to the one the label names. "FILL (NOP),4" at 0x10 gives 3,
    // so the label is 0x13; "FILL 5,4" gives 0 and the label stays at 0x10. The cap of 4096 bounds
    // the distance for huge counts.
    const size_t ultima = instruccion && n > 1 ? static_cast<size_t>(std::min(n, 4096)) - 1 : 0;
    const int et = etiquetade(s.etiqueta, l, dir_ + static_cast<int32_t>(ultima));
    std::vector<Instr> v;
    // Memory holds ultdir + 1 words, so this stops one word past a full memory: 513 for an ultdir
    // of 0x1FF. A huge count cannot build a huge list, yet a FILL that is too long still yields a
    // word beyond the end.
    const int32_t tope = modelos[static_cast<size_t>(modelo_)].ultdir + 2;
    for (int32_t k = 0; k < n && k < tope; ++k) {
        // Each word is evaluated at its own address.
        desplazamiento_ = k;
        Instr w;
        bool hecho = false;
        if (instruccion) {
            // The blank in front keeps the first word from standing where a label would.
            const Sentencia dentro = sentencia(" " + x.substr(1, x.size() - 2));
            if (const Instruccion* ins = buscainstruccion(dentro.palabra)) {
                bool ev = true;
                std::optional<Instr> r = codifica(*ins, l, dentro.palabra, ops(dentro), ev);
                if (r) w = instrde(r->palabra, tieneminusculas(dentro.palabra));
                // Set even when codifica gave nothing, so an instruction with a bad operand is not
                // read a second time as an expression.
                hecho = true;
            }
        }
        if (!hecho) w = instrde(valor(x, l).valor, minus);
        v.push_back(std::move(w));
    }
    colocadatos(l, et, v, true, ultima);
}

void Motor::dirdata(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Dir d = ld.d;
    const std::vector<std::string>& o = ld.o;
    const bool minus = ld.minus;
    const int e = ld.e;
    if (!cuenta(l, o, 1, 1000000)) {
        sinpalabras(l, e);
        return;
    }
    std::vector<Instr> v;
    // DB differs from the other data directives only in how datos packs its values, two bytes to a
    // word. From here on the words are treated alike.
    for (int w : datos(l, o, d == Dir::db)) v.push_back(instrde(w, minus));
    colocadatos(l, e, v, true);
}

// Builds a table of RETLW instructions, one for each character of a string or each number. 0x800
// is the RETLW code with an empty operand, so the character A, 0x41, becomes 0x841.
void Motor::dirdt(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const bool cambiado = ld.cambiado;
    const std::vector<std::string>& o = ld.o;
    const bool minus = ld.minus;
    const int e = ld.e;
    if (!cuenta(l, o, 1, 1000000)) {
        sinpalabras(l, e);
        return;
    }
    std::vector<Instr> v;
    bool evaluada = cambiado;
    const std::string retlw = minus ? "retlw" : "RETLW";
    for (const std::string& x : o) {
        const std::vector<Token> t = tokensde(x);
        if (t.size() == 1 && t[0].tipo == Tipo::cadena) {
            for (char ch : t[0].texto) {
                const int b = static_cast<unsigned char>(ch);
                v.push_back({0x800 | b, retlw, {{b, -1, {}}}});
            }
            evaluada = true;
        } else {
            // The RETLWs gathered so far, counting every character of earlier strings, give the
            // address at which this operand is evaluated.
            desplazamiento_ = static_cast<int32_t>(v.size());
            Campo c = campo(x, 0xFF, evaluada, l);
            v.push_back({0x800 | c.valor, retlw, {c}});
        }
    }
    evaluada = true;
    colocadatos(l, e, v, evaluada);
}

void Motor::dirres(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const std::vector<std::string>& o = ld.o;
    const bool minus = ld.minus;
    const int e = ld.e;
    if (!cuenta(l, o, 1, 1)) {
        sinpalabras(l, e);
        return;
    }
    const int32_t n = valor(o[0], l).valor;
    std::vector<Instr> v;
    const int32_t tope = modelos[static_cast<size_t>(modelo_)].ultdir + 2;
    // Reserved words are put out as 0xFFF, since the addresses after them must not shift. The
    // limit is the one FILL uses.
    for (int32_t k = 0; k < n && k < tope; ++k) v.push_back(instrde(0xFFF, minus));
    colocadatos(l, e, v, true);
}

// Stores the lines between MACRO and ENDM unread; they are interpreted at each call. In the output
// the whole definition, both ends included, becomes comments. A macro without a name is reported,
// but its body is still skipped, so it does not run as ordinary code.
void Motor::dirmacro(LineaDirectiva& ld) {
    const std::vector<Linea>& ls = ld.ls;
    size_t& i = ld.i;
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    const std::vector<std::string>& o = ld.o;
    const std::optional<size_t> f = fin(ls, i, Dir::macro, Dir::endm);
    if (s.etiqueta.empty()) falla(l, Error::sinetiqueta);
    if (!f) {
        falla(l, Error::sinendm);
        // Without an ENDM there is no telling where the body ends, so the rest of the block is
        // turned into comments and i is left at its end.
        for (; i < ls.size(); ++i) comenta(ls[i]);
        return;
    }
    Macro m;
    for (const std::string& x : o) m.parametros.push_back(x);
    m.cuerpo.assign(ls.begin() + static_cast<long>(i) + 1, ls.begin() + static_cast<long>(*f));
    if (!s.etiqueta.empty()) macros_[s.etiqueta] = std::move(m);
    for (; i <= *f; ++i) comenta(ls[i]);
    // Leaves i on the ENDM, the last line consumed, as dirwhile does with its ENDW; the caller
    // steps on from there.
    --i;
}

void Motor::direndm(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const int e = ld.e;
    falla(l, Error::endmsolo);
    sinpalabras(l, e);
}

void Motor::dirlocal(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const std::vector<std::string>& o = ld.o;
    const int e = ld.e;
    if (activas_.empty()) {
        falla(l, Error::fueramacro, "LOCAL");
        sinpalabras(l, e);
        return;
    }
    // LOCAL acts on the innermost expansion only. Each name is replaced by itself, a byte of value
    // 1 and the expansion's id, so two calls of a macro get different labels, and the byte keeps L
    // in expansion 3 apart from a name written L3.
    Expansion& x = expansiones_[static_cast<size_t>(activas_.back())];
    for (const std::string& n : o)
        if (!n.empty()) x.sustituye[n] = n + '\x01' + std::to_string(x.id);
    sinpalabras(l, e);
}

void Motor::direxitm(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const int e = ld.e;
    sinpalabras(l, e);
    if (activas_.empty()) {
        falla(l, Error::fueramacro, "EXITM");
        return;
    }
    // Holds the id of the expansion to leave, the innermost one. Loops notice it through saliendo,
    // and llamamacro clears it once the body has returned.
    exitm_ = activas_.back();
}

void Motor::dirif(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    const Dir d = ld.d;
    const int e = ld.e;
    bool si = false;
    if (d == Dir::if_) {
        // In the first pass a condition on a name not yet defined
        // is false, as gpasm has it.
        const int desconocidos = desconocidos_;
        // The counter is compared after valor has run; if it moved, the expression met an unknown
        // name. "IF X == 0" with X unknown is therefore false, although X counted as 0 would make
        // it true.
        si = valor(s.resto, l).valor != 0 && desconocidos_ == desconocidos;
    } else {
        const std::string n = recorta(s.resto);
        // A name counts as defined if it is a symbol or the name of a DEFINE.
        const bool definido = vivos_.count(n) || defines_.count(n);
        si = d == Dir::ifdef ? definido : !definido;
    }
    // Both the active state and the record that a branch was taken start from the condition; ELSE
    // reads the second to decide.
    conds_.push_back({si, si, true, l});
    sinpalabras(l, e);
}

void Motor::direlse(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const int e = ld.e;
    if (conds_.empty()) {
        falla(l, Error::elsesolo);
    } else {
        Condicion& c = conds_.back();
        // Runs the other branch only if the enclosing code is active and no branch was taken yet.
        // After "IF 0" hecha is false, so ELSE becomes active and sets it; a second ELSE would
        // then stay inactive.
        c.activa = c.padre && !c.hecha;
        c.hecha = true;
    }
    sinpalabras(l, e);
}

void Motor::direndif(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const int e = ld.e;
    if (conds_.empty()) falla(l, Error::endifsolo);
    else conds_.pop_back();
    sinpalabras(l, e);
}

// Runs the body once per turn, right here, so its output appears repeated. The condition is kept
// as text and evaluated anew each time, because the body changes the variables it names.
void Motor::dirwhile(LineaDirectiva& ld) {
    const std::vector<Linea>& ls = ld.ls;
    size_t& i = ld.i;
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    const int e = ld.e;
    const std::optional<size_t> f = fin(ls, i, Dir::while_, Dir::endw);
    if (!f) {
        falla(l, Error::sinendw);
        for (; i < ls.size(); ++i) comenta(ls[i]);
        return;
    }
    sinpalabras(l, e);
    const std::vector<Linea> cuerpo(ls.begin() + static_cast<long>(i) + 1, ls.begin() + static_cast<long>(*f));
    const std::string condicion = s.resto;
    const size_t conds = conds_.size();
    for (int vuelta = 0;; ++vuelta) {
        const Valor v = valor(condicion, l);
        // A condition that cannot be evaluated ends the loop as a false one does.
        if (!v.bien() || v.valor == 0) break;
        // Checked after the condition, so a loop that finishes by itself after exactly maxvueltas
        // turns is no error; only one that wants a further turn is.
        if (vuelta == maxvueltas) {
            falla(l, Error::vueltas);
            break;
        }
        bloque(cuerpo, false);
        if (fin_ || saliendo()) break;
        // Each turn closes what it opens.
        if (conds_.size() > conds) {
            falla(conds_.back().linea, Error::sinendif);
            conds_.resize(conds);
        }
    }
    // Continues after the ENDW however the loop ended. Its line is put out as a comment unless an
    // EXITM is under way.
    i = *f;
    if (!saliendo()) comenta(ls[i]);
}

void Motor::direndw(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const int e = ld.e;
    falla(l, Error::endwsolo);
    sinpalabras(l, e);
}

void Motor::dirsel(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Dir d = ld.d;
    const std::vector<std::string>& o = ld.o;
    const bool minus = ld.minus;
    const int e = ld.e;
    if (!cuenta(l, o, 1, 1)) {
        sinpalabras(l, e);
        return;
    }
    // The operand is evaluated for BANKISEL too, so its errors are reported, but no instruction
    // comes of it: w stays empty and only the label and the line are emitted.
    const Valor v = valor(o[0], l);
    std::vector<Instr> w;
    if (d == Dir::banksel) w = bancos(v.valor, minus);
    if (d == Dir::pagesel) w = paginas(v.valor, minus);
    bool fuera = false;
    for (Instr& x : w) coloca(l, x, fuera);
    emite(l, w, e, true);
}

void Motor::dirconfig(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    const Valor v = valor(s.resto, l);
    // A second configuration is reported, and its value still replaces the first. The word takes
    // no program memory; the converted text shows it in a comment.
    if (configuracion_) falla(l, Error::configuracion);
    configuracion_ = v.valor & 0xFFF;
    char h[40];
    std::snprintf(h, sizeof h, "configuración %03X", static_cast<unsigned>(*configuracion_));
    comenta(l, h);
}

void Motor::diridlocs(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    const Valor v = valor(s.resto, l);
    idlocs_.clear();
    // Takes four hexadecimal digits, highest first: 0x1234 gives 1, 2, 3 and 4. Clearing the list
    // first lets a later directive replace an earlier one.
    for (int k = 3; k >= 0; --k) idlocs_.push_back((v.valor >> (4 * k)) & 15);
    char h[40];
    std::snprintf(h, sizeof h, "identificación %X %X %X %X", static_cast<unsigned>(idlocs_[0]),
                  static_cast<unsigned>(idlocs_[1]), static_cast<unsigned>(idlocs_[2]),
                  static_cast<unsigned>(idlocs_[3]));
    comenta(l, h);
}

void Motor::direrror(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    const int e = ld.e;
    const std::vector<Token> t = tokensde(s.resto);
    // A single string is shown by its contents; anything else is shown as it was written.
    falla(l, Error::usuario, t.size() == 1 && t[0].tipo == Tipo::cadena ? t[0].texto : recorta(s.resto));
    sinpalabras(l, e);
}

void Motor::dirnada(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const int e = ld.e;
    sinpalabras(l, e);
    return;
}

void Motor::dirreubicable(LineaDirectiva& ld) {
    const Linea& l = ld.l;
    const Sentencia& s = ld.s;
    const int e = ld.e;
    // Directives for relocatable code are refused by name, in upper case however the source wrote
    // them; the line is still put out and its label kept.
    falla(l, Error::directiva, mayusculas(s.palabra));
    sinpalabras(l, e);
}

void Motor::directiva(const std::vector<Linea>& ls, size_t& i, const Linea& l, const Sentencia& s, Dir d,
                      bool cambiado) {
    // One handler per directive, in the order of Dir.
    static constexpr struct {
        Dir dir;
        void (Motor::*manejador)(LineaDirectiva&);
    } tabla[] = {
        {Dir::list, &Motor::dirlist},
        {Dir::processor, &Motor::dirprocessor},
        {Dir::radix, &Motor::dirradix},
        {Dir::include, &Motor::dirinclude},
        {Dir::equ, &Motor::direqu},
        {Dir::set, &Motor::direqu},
        {Dir::constant, &Motor::dirconstant},
        {Dir::variable, &Motor::dirconstant},
        {Dir::define, &Motor::dirdefine},
        {Dir::undefine, &Motor::dirundefine},
        {Dir::cblock, &Motor::dircblock},
        {Dir::endc, &Motor::direndc},
        {Dir::org, &Motor::dirorg},
        {Dir::end, &Motor::dirend},
        {Dir::fill, &Motor::dirfill},
        {Dir::data, &Motor::dirdata},
        {Dir::db, &Motor::dirdata},
        {Dir::dt, &Motor::dirdt},
        {Dir::res, &Motor::dirres},
        {Dir::macro, &Motor::dirmacro},
        {Dir::endm, &Motor::direndm},
        {Dir::local, &Motor::dirlocal},
        {Dir::exitm, &Motor::direxitm},
        {Dir::if_, &Motor::dirif},
        {Dir::else_, &Motor::direlse},
        {Dir::endif, &Motor::direndif},
        {Dir::ifdef, &Motor::dirif},
        {Dir::ifndef, &Motor::dirif},
        {Dir::while_, &Motor::dirwhile},
        {Dir::endw, &Motor::direndw},
        {Dir::banksel, &Motor::dirsel},
        {Dir::pagesel, &Motor::dirsel},
        {Dir::bankisel, &Motor::dirsel},
        {Dir::config, &Motor::dirconfig},
        {Dir::idlocs, &Motor::diridlocs},
        {Dir::messg, &Motor::dirnada},
        {Dir::error, &Motor::direrror},
        {Dir::ignora, &Motor::dirnada},
        {Dir::relocatable, &Motor::dirreubicable},
    };
    // The table is indexed directly by the value of Dir, so a missing, extra or misplaced row
    // would call the wrong handler. These two checks stop the build instead: the first compares
    // the length, with relocatable as the last value, the second the order.
    static_assert(std::size(tabla) == static_cast<size_t>(Dir::relocatable) + 1);
    static_assert([] {
        for (size_t k = 0; k < std::size(tabla); ++k)
            if (static_cast<size_t>(tabla[k].dir) != k) return false;
        return true;
    }());
    // The caller's i is passed on by reference: MACRO and WHILE consume several lines and move it.
    // The final -1 means no label.
    LineaDirectiva ld{ls, i, l, s, d, cambiado, ops(s), tieneminusculas(s.palabra), -1};
    // The directives that name a symbol take the label as that name.
    const bool nombra = d == Dir::equ || d == Dir::set || d == Dir::macro;
    if (d == Dir::end && !s.etiqueta.empty()) falla(l, Error::etiqueta);
    // Any other label is the address where the directive stands (an ORG's
    // label the address it sets).
    ld.e = nombra || d == Dir::org || d == Dir::end || d == Dir::fill ? -1 : etiquetade(s.etiqueta, l);
    const auto manejador = tabla[static_cast<size_t>(d)].manejador;
    (this->*manejador)(ld);
}

}  // namespace picaro::imp
