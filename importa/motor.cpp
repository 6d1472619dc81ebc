/*
 * Runs the source twice, line by line, through one statement interpreter. ejecuta resets the state
 * with empieza and sends the main file through bloque to linea, which cuts off the comment,
 * substitutes names, parses the statement and picks its handler. The first pass fills vivos_, kept
 * as tabla1_ for forward references; the second reads it, reports errors and produces the lines.
 * Both passes must reach the same addresses, and define reports a label that moved between them.
 */
#include "importa/motor.h"

#include <algorithm>

#include "core/modelos.h"

namespace picaro::imp {

// A model outside the table falls back to modelo16C57. The folder keeps its final slash
// ("src/a.asm" gives "src/") and stays empty when the path has none.
Motor::Motor(std::string_view fuente, const std::string& nombre, int modelo, const LectorInclusion& lee)
    : lee_(lee), modelodefecto_(modelo >= 0 && modelo < static_cast<int>(modelos.size()) ? modelo : modelo16C57) {
    Fichero f;
    f.nombre = nombre;
    const size_t barra = nombre.find_last_of('/');
    if (barra != std::string::npos) f.carpeta = nombre.substr(0, barra + 1);
    f.lineas = lineas(fuente, 0);
    ficheros_.push_back(std::move(f));
}

// Can run once per object, since the result is moved out at the end. An overflow in the first pass
// skips the second, and cierra is left out when fin_ has ended the source early.
Proceso Motor::ejecuta() {
    r_.memoria.fill(-1);
    for (pasada_ = 1; pasada_ <= 2 && !desbordado_; ++pasada_) {
        empieza();
        bloque(ficheros_[0].lineas, true);
        if (!fin_) cierra();
        if (pasada_ == 1) {
            tabla1_ = vivos_;
            // About a line out for each line in: one allocation, not the
            // peak of two copies each doubling makes.
            const size_t n = ficheros_[0].lineas.size();
            r_.lineas.reserve(n + n / 16 + 256);
        }
    }
    r_.modelo = modelo_;
    r_.modelodefuente = procesador_ != nullptr;
    r_.configuracion = configuracion_;
    r_.idlocs = idlocs_;
    if (!r_.errores.empty()) r_.lineas.clear();
    return std::move(r_);
}

// A final line break opens no further line: "a\n" gives one line and "a\n\n" two, the second
// empty. An empty text gives none.
std::vector<Linea> Motor::lineas(std::string_view texto, int fichero) {
    std::vector<Linea> r;
    size_t i = 0;
    int n = 0;
    while (i <= texto.size()) {
        size_t fin = texto.find('\n', i);
        if (fin == std::string_view::npos) {
            if (i == texto.size()) break;
            fin = texto.size();
        }
        std::string_view l = texto.substr(i, fin - i);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        r.push_back({fichero, ++n, l, -1});
        i = fin + 1;
    }
    return r;
}

// Each pass has to start from the same state, or the second would compute other addresses than the
// first. tabla1_, the symbol ids and the result are left alone because they outlive the pass.
void Motor::empieza() {
    modelo_ = modelodefecto_;
    procesador_ = nullptr;
    radix_ = 16;
    dir_ = 0;
    cbdir_ = 0;
    cblock_ = false;
    fin_ = false;
    conds_.clear();
    macros_.clear();
    defines_.clear();
    expansiones_.clear();
    activas_.clear();
    exitm_ = -1;
    pasos_ = 0;
    generadas_ = 0;
    generando_ = 0;
    anidado_ = 0;
    vivos_.clear();
    ocupado_.assign(celdasocupadas, 0);
    configuracion_.reset();
    idlocs_.clear();
}

void Motor::cierra() {
    for (const Condicion& c : conds_) falla(c.linea, Error::sinendif);
    if (cblock_) falla(lineacblock_, Error::sinendc);
}

void Motor::falla(const Linea& l, Error e, std::string_view detalle) { falla(l, texto(e, detalle)); }

// The first pass stays silent, since names defined further down still read as 0 there and could
// raise false errors. The same message for the same line is kept once, as an operand may be
// evaluated more than once, and the list stops at 100.
void Motor::falla(const Linea& l, std::string m) {
    if (pasada_ != 2) return;
    const std::string& f = ficheros_[static_cast<size_t>(l.fichero)].nombre;
    for (const MensajeImportacion& x : r_.errores)
        if (x.fichero == f && x.linea == l.numero && x.texto == m) return;
    if (r_.errores.size() < 100) r_.errores.push_back({f, l.numero, std::move(m)});
}

// `fichero` tells the lines of a file from generated ones, which linea counts against another
// limit. After the end of the source, the rest of a file is still written, as comments.
void Motor::bloque(const std::vector<Linea>& ls, bool fichero) {
    size_t i = 0;
    if (!fichero) ++generando_;
    for (; i < ls.size() && !fin_ && !saliendo(); ++i) linea(ls, i);
    if (!fichero) --generando_;
    if (fichero && fin_)
        for (; i < ls.size(); ++i) comenta(ls[i]);
}

bool Motor::saliendo() const { return exitm_ >= 0; }

// What this pass has already defined comes first, so a variable reads its current value. In the
// first pass an unknown name gives 0 and is counted in desconocidos_, since its line may come
// later.
std::optional<int32_t> Motor::simbolo(const std::string& n) {
    if (const auto it = vivos_.find(n); it != vivos_.end()) return it->second.valor;
    if (pasada_ == 1) {
        ++desconocidos_;
        return 0;
    }
    // Labels and constants may be used before their line; a variable (SET,
    // VARIABLE) only after it, as in gpasm: its value at the end of the
    // first pass is no value it had there.
    if (const auto it = tabla1_.find(n); it != tabla1_.end() && it->second.clase != Clase::variable)
        return it->second.valor;
    return std::nullopt;
}

// The offset moves "$" to the word being built when a statement makes several.
int32_t Motor::dolar() { return dir_ + desplazamiento_; }

// Symbols whose keys differ only after the character 1 share one visible name; a key without it is
// returned whole, because find gives npos.
std::string Motor::visible(const std::string& clave) { return clave.substr(0, clave.find('\x01')); }

// A variable cannot become a label or constant, nor the reverse. A constant may be repeated with
// an equal value, so X as 5 twice is accepted and X as 5 then 6 is refused; a variable takes any
// new value. In the second pass a label or constant must also match the first pass, because words
// already built from the old value would be wrong. False tells etiquetade to give no label.
bool Motor::define(const std::string& clave, int32_t valor, Clase clase, const Linea& l) {
    const auto [it, nuevo] = vivos_.try_emplace(clave, Simbolo1{valor, clase, 0});
    Simbolo1& s = it->second;
    if (!nuevo) {
        if ((s.clase == Clase::variable) != (clase == Clase::variable)) {
            falla(l, Error::redefinir, visible(clave));
            return false;
        }
        if (clase != Clase::variable && s.valor != valor) {
            falla(l, Error::repetida, visible(clave));
            return false;
        }
        s.valor = valor;
    }
    ++s.definiciones;
    if (pasada_ == 2 && clase != Clase::variable) {
        const auto t = tabla1_.find(clave);
        if (t != tabla1_.end() && t->second.valor != valor) {
            falla(l, Error::cambia, visible(clave));
            return false;
        }
    }
    return true;
}

int Motor::id(const std::string& clave) {
    const auto [it, nuevo] = ids_.try_emplace(clave, static_cast<int>(r_.simbolos.size()));
    if (nuevo) {
        SimboloSalida s;
        s.nombre = visible(clave);
        const auto t = tabla1_.find(clave);
        s.valor = t != tabla1_.end() ? t->second.valor : 0;
        s.dispositivo = t != tabla1_.end() && t->second.clase == Clase::dispositivo;
        r_.simbolos.push_back(std::move(s));
    }
    return it->second;
}

// Tells whether the output can use the name instead of a number. The value must lie in 0 to
// 0x7FFF, and a variable must have been defined once in the first pass, since one output symbol
// holds one value. W is refused: destino reads it as a destination.
bool Motor::espicaro(const std::string& clave) const {
    const auto t = tabla1_.find(clave);
    if (t == tabla1_.end() || visible(clave) == "W") return false;
    const Simbolo1& s = t->second;
    if (s.valor < 0 || s.valor > 0x7FFF || s.clase == Clase::predefinido) return false;
    return s.clase != Clase::variable || s.definiciones == 1;
}

// Gives the index just once for each symbol, in the second pass, so a repeated definition writes
// its name a single time.
int Motor::definicion(const std::string& clave) {
    if (pasada_ != 2 || !espicaro(clave)) return -1;
    const int i = id(clave);
    SimboloSalida& s = r_.simbolos[static_cast<size_t>(i)];
    if (s.definido) return -1;
    s.definido = true;
    s.orden = ++orden_;
    return i;
}

std::vector<Token> Motor::tokensde(std::string_view s) const { return tokens(s, radix_); }

Valor Motor::valor(std::string_view s, const Linea& l) {
    const std::vector<Token> t = tokensde(s);
    if (t.empty()) {
        Valor v;
        v.error = texto(Error::faltan);
        falla(l, v.error);
        return v;
    }
    Valor v = evalua(t, *this);
    if (!v.bien()) falla(l, v.error);
    // solo points into t, which dies on return, so it must not leave this method.
    v.solo = nullptr;
    return v;
}

// Keeps the source's form only when the operand is one hexadecimal number, or one name that
// espicaro accepts, and the mask changes nothing. Anything else sets evaluada, so that the comment
// shows the original: with mask 0x1F, 0x1F stays as it is, while 0x25 becomes 5.
Campo Motor::campo(const std::string& s, int mascara, bool& evaluada, const Linea& l) {
    Campo c;
    const std::vector<Token> t = tokensde(s);
    if (t.empty()) {
        falla(l, Error::faltan);
        return c;
    }
    const Valor v = evalua(t, *this);
    if (!v.bien()) {
        falla(l, v.error);
        return c;
    }
    c.valor = v.valor & mascara;
    const Token* solo = v.solo;
    if (solo != nullptr && solo->tipo == Tipo::numero && solo->hex && v.valor == c.valor) return c;
    if (solo != nullptr && solo->tipo == Tipo::nombre && solo->texto != "$" && v.valor == c.valor && pasada_ == 2 &&
        espicaro(solo->texto)) {
        c.simbolo = id(solo->texto);
        r_.simbolos[static_cast<size_t>(c.simbolo)].usado = true;
        return c;
    }
    evaluada = true;
    return c;
}

// The letters come before evaluation, so a symbol called W or F is not looked up here; other
// operands count by their lowest bit.
Campo Motor::destino(const std::string& s, bool& evaluada, const Linea& l) {
    if (s == "w" || s == "W") return {0, -1, s};
    if (s == "f" || s == "F") return {1, -1, {}};
    return campo(s, 1, evaluada, l);
}

int Motor::nombredispositivo(std::initializer_list<std::string_view> candidatos, int valor) {
    for (std::string_view c : candidatos) {
        const std::string n(c);
        const auto it = vivos_.find(n);
        if (it != vivos_.end() && it->second.clase == Clase::dispositivo && it->second.valor == valor) {
            const int i = id(n);
            r_.simbolos[static_cast<size_t>(i)].usado = true;
            return i;
        }
    }
    return -1;
}

// Names the file and bit of bit instructions, words 0x400 to 0x7FF, on STATUS and FSR. For 0x5A3
// the fields 3 and 5 become STATUS and PA0 when device symbols hold those values; otherwise the
// numbers stay.
void Motor::nombra(Instr& ins) {
    if (pasada_ != 2 || ins.campos.size() != 2 || ins.palabra < 0x400 || ins.palabra > 0x7FF) return;
    const int f = ins.campos[0].valor, b = ins.campos[1].valor;
    if (f == 3) {
        ins.campos[0].simbolo = nombredispositivo({"STATUS"}, 3);
        static constexpr std::string_view bits[8] = {"C", "DC", "Z", "NOT_PD", "NOT_TO", "PA0", "PA1", "PA2"};
        ins.campos[1].simbolo = nombredispositivo({bits[b]}, b);
    } else if (f == 4) {
        ins.campos[0].simbolo = nombredispositivo({"FSR"}, 4);
    }
}

// Replaces the names set by #define, then scans the result again until nothing changes or the
// level passes maxdefine, so a name that expands to itself cannot loop. A result longer than
// maxlinea ends the scan and is returned too long, which linea then reports.
std::string Motor::definiciones(std::string_view s, int nivel) {
    if (defines_.empty() || nivel > maxdefine || s.size() > maxlinea) return std::string(s);
    std::string r;
    bool cambio = false;
    for (size_t i = 0; i < s.size() && r.size() <= maxlinea;) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            const size_t fin = finentrecomillas(s, i);
            r += s.substr(i, fin - i);
            i = fin;
            continue;
        }
        if (!iniciodenombre(c) || (i > 0 && denombre(s[i - 1]))) {
            r += c;
            ++i;
            continue;
        }
        size_t j = i;
        while (j < s.size() && denombre(s[j])) ++j;
        const std::string n(s.substr(i, j - i));
        const auto it = defines_.find(n);
        if (it == defines_.end()) {
            r += n;
            i = j;
            continue;
        }
        const Define& d = it->second;
        if (!d.funcion) {
            r += d.cuerpo;
            i = j;
            cambio = true;
            continue;
        }
        size_t k = j;
        while (k < s.size() && blanco(s[k])) ++k;
        if (k >= s.size() || s[k] != '(') {
            r += n;
            i = j;
            continue;
        }
        int p = 0;
        size_t fin = k;
        for (; fin < s.size(); ++fin) {
            if (s[fin] == '(') ++p;
            if (s[fin] == ')' && --p == 0) break;
        }
        const std::vector<std::string> args = operandos(s.substr(k + 1, fin - std::min(fin, k + 1)));
        std::map<std::string, std::string> m;
        // Missing arguments become empty texts and extra ones are ignored.
        for (size_t a = 0; a < d.parametros.size(); ++a) m[d.parametros[a]] = a < args.size() ? args[a] : "";
        r += reemplaza(d.cuerpo, m);
        i = std::min(fin + 1, s.size());
        cambio = true;
    }
    return cambio ? definiciones(r, nivel + 1) : r;
}

// Replaces each #v(...) by its value in decimal: "fila#v(2+1)" becomes "fila3". Parentheses are
// counted to find the matching one, and the search goes on after the digits just written.
std::string Motor::conv(std::string s, const Linea& l) {
    for (size_t i = 0; (i = s.find('#', i)) != std::string::npos;) {
        if (i + 2 >= s.size() || (s[i + 1] != 'v' && s[i + 1] != 'V') || s[i + 2] != '(') {
            ++i;
            continue;
        }
        int p = 0;
        size_t fin = i + 2;
        for (; fin < s.size(); ++fin) {
            if (s[fin] == '(') ++p;
            if (s[fin] == ')' && --p == 0) break;
        }
        if (fin >= s.size()) {
            falla(l, Error::expresion);
            return s;
        }
        const Valor v = valor(s.substr(i + 3, fin - i - 3), l);
        const std::string d = std::to_string(v.valor);
        s.replace(i, fin + 1 - i, d);
        i += d.size();
    }
    return s;
}

bool Motor::conocida(const std::string& p) const {
    return buscadirectiva(p) || buscainstruccion(p) || buscaespecial(p) || macros_.count(p);
}

// A word in the first column is a label unless conocida finds it, and a colon makes it one anyway:
// an instruction's name there is the instruction, but a label when a colon follows. A line
// beginning with # has no label.
Sentencia Motor::sentencia(const std::string& codigo) const {
    Sentencia s;
    const std::string& c = codigo;
    size_t i = 0;
    if (!c.empty() && !blanco(c[0]) && c[0] != '#') {
        size_t j = 0;
        while (j < c.size() && denombre(c[j])) ++j;
        const std::string primera = c.substr(0, j);
        if (primera.empty() || !iniciodenombre(primera[0])) {
            s.mala = true;
            return s;
        }
        if (!(conocida(primera) && (j >= c.size() || c[j] != ':'))) {
            s.etiqueta = primera;
            i = j;
            if (i < c.size() && c[i] == ':') ++i;
        }
    }
    while (i < c.size() && blanco(c[i])) ++i;
    if (i >= c.size()) return s;
    if (!s.etiqueta.empty()) {
        // An assignment sign counts only after a label, and "==" is left out so that a comparison
        // is not read as "=".
        for (std::string_view a : asignaciones)
            if (c.compare(i, a.size(), a) == 0 && !(a == "=" && c.compare(i, 2, "==") == 0)) {
                s.palabra = a;
                s.resto = recorta(std::string_view(c).substr(i + a.size()));
                return s;
            }
    }
    size_t j = i;
    if (c[j] == '#') ++j;
    while (j < c.size() && denombre(c[j])) ++j;
    s.palabra = c.substr(i, j - i);
    if (s.palabra.empty() || s.palabra == "#" || (j < c.size() && !blanco(c[j]) && c[j] != '<' && c[j] != '"')) {
        s.mala = true;
        return s;
    }
    s.resto = recorta(std::string_view(c).substr(j));
    return s;
}

std::string Motor::textode(const Linea& l) const {
    if (l.expansion < 0) return std::string(l.crudo);
    return reemplaza(l.crudo, expansiones_[static_cast<size_t>(l.expansion)].sustituye);
}

bool Motor::activo() const { return conds_.empty() || conds_.back().activa; }

void Motor::sale(Salida s) {
    if (pasada_ == 2) r_.lineas.push_back(std::move(s));
}

void Motor::tal(const Linea& l) {
    const Partes p = parte(l.crudo);
    Salida s;
    // The code part is blank: its tabs become blanks, so that Picaro
    // does not take them for a statement.
    if (!p.comentario.empty()) s.texto = sintabs(p.codigo) + p.comentario;
    sale(std::move(s));
}

void Motor::comenta(const Linea& l, std::string_view nota) {
    if (pasada_ != 2) return;
    Salida s;
    const std::string c = recorta(l.crudo);
    if (c.empty()) s.texto = "";
    else if (l.crudo[0] == ';') s.texto = l.crudo;
    else s.texto = (blanco(l.crudo[0]) ? ";" : "; ") + std::string(l.crudo);
    if (!nota.empty()) s.texto += std::string("  ; ") + std::string(nota);
    sale(std::move(s));
}

// Writes one output line per word and empties the fields of ins on the way. The comment goes on
// the first line only, and enpalabra, clamped to the last word, says which line carries the label.
// Without words, a label gets a line of its own; with neither, the source line becomes a comment.
void Motor::emite(const Linea& l, std::vector<Instr>& ins, int etiqueta, bool evaluada, size_t enpalabra) {
    if (pasada_ != 2) return;
    const Disposicion d = disposicion(l.crudo);
    const Partes p = parte(l.crudo);
    std::string comentario = p.comentario;
    if (evaluada) comentario = "; " + normaliza(p.codigo) + (p.comentario.empty() ? "" : " " + p.comentario);
    const int colcom = d.comentario >= 0 ? d.comentario : 40;
    if (ins.empty()) {
        if (etiqueta < 0) {
            comenta(l);
            return;
        }
        Salida s;
        s.tipo = Salida::Tipo::sentencia;
        s.etiqueta = etiqueta;
        s.colpalabra = d.palabra;
        s.colcomentario = d.palabra;
        std::string cuerpo = normaliza(p.codigo);
        // The label is written by the statement; the rest is the comment.
        const Sentencia st = sentencia(parte(l.crudo).codigo);
        if (!st.etiqueta.empty() && cuerpo.compare(0, st.etiqueta.size(), st.etiqueta) == 0) {
            cuerpo = recorta(cuerpo.substr(st.etiqueta.size()));
            if (!cuerpo.empty() && cuerpo[0] == ':') cuerpo = recorta(cuerpo.substr(1));
        }
        s.comentario = cuerpo.empty() ? p.comentario : "; " + cuerpo + (p.comentario.empty() ? "" : " " + p.comentario);
        sale(std::move(s));
        return;
    }
    for (size_t k = 0; k < ins.size(); ++k) {
        Salida s;
        s.tipo = Salida::Tipo::sentencia;
        s.palabra = ins[k].mnemonico;
        s.campos = std::move(ins[k].campos);
        s.colpalabra = d.palabra;
        s.colcampos = d.campos;
        if (k == std::min(enpalabra, ins.size() - 1)) s.etiqueta = etiqueta;
        if (k == 0) {
            s.comentario = comentario;
            s.colcomentario = colcom;
        }
        sale(std::move(s));
    }
}

// Branches not taken are left before any substitution, so a bad expression in them raises no
// error.
void Motor::linea(const std::vector<Linea>& ls, size_t& i) {
    const Linea& l = ls[i];
    const std::string texto = textode(l);
    if (texto.size() > maxlinea) {
        falla(l, Error::larga);
        comenta(l);
        return;
    }
    const Partes p = parte(texto);
    if (recorta(p.codigo).empty()) {
        if (activo()) tal(l);
        else comenta(l);
        return;
    }
    // Only statements count: comments and blank lines cost no evaluation.
    if (generando_ > 0 ? ++generadas_ > maxgeneradas : ++pasos_ > maxpasos) {
        // Reported at once: the second pass would only repeat it.
        r_.errores.push_back(
            {ficheros_[static_cast<size_t>(l.fichero)].nombre, l.numero, imp::texto(Error::demasiado)});
        desbordado_ = true;
        fin_ = true;
        return;
    }
    Sentencia s = sentencia(p.codigo);
    const NombreDirectiva* nd = s.mala ? nullptr : buscadirectiva(s.palabra);
    const Dir dir = nd ? nd->dir : Dir::ignora;
    if (!activo()) {
        if (nd && escondicional(dir)) {
            // Pushed so that the inner ENDIF closes this entry and not the outer conditional.
            conds_.push_back({false, true, false, l});
        } else if (nd && dir == Dir::else_) {
            Condicion& c = conds_.back();
            c.activa = c.padre && !c.hecha;
            c.hecha = true;
        } else if (nd && dir == Dir::endif) {
            conds_.pop_back();
        }
        comenta(l);
        return;
    }
    // Inside CBLOCK a line lists names, so only ENDC and the conditionals are still read as
    // directives.
    if (cblock_ && !(nd && (dir == Dir::endc || escondicional(dir) || dir == Dir::else_ || dir == Dir::endif))) {
        nombrescblock(l, p.codigo);
        return;
    }
    // #define and the IFDEF tests read the names as written.
    const bool sinsustituir =
        nd && (dir == Dir::define || dir == Dir::undefine || dir == Dir::ifdef || dir == Dir::ifndef);
    std::string codigo = p.codigo;
    if (!sinsustituir) {
        codigo = definiciones(codigo);
        if (codigo.size() > maxlinea) {
            falla(l, Error::larga);
            comenta(l);
            return;
        }
        codigo = conv(codigo, l);
        // Parsed again, because a #define may have changed the word or the label.
        s = sentencia(codigo);
        nd = s.mala ? nullptr : buscadirectiva(s.palabra);
    }
    if (s.mala) {
        falla(l, Error::linea);
        comenta(l);
        return;
    }
    // Compared with the raw line, so text put in by an expansion counts as a change too and the
    // comment shows the original.
    const bool cambiado = codigo != parte(l.crudo).codigo;
    desplazamiento_ = 0;
    if (s.palabra.empty()) {
        // A label alone.
        const int e = etiquetade(s.etiqueta, l);
        std::vector<Instr> nada;
        emite(l, nada, e, cambiado);
        return;
    }
    if (esasignacion(s.palabra)) {
        asigna(l, s, cambiado);
        return;
    }
    if (nd) {
        directiva(ls, i, l, s, nd->dir, cambiado);
        return;
    }
    // Macros are looked up before instructions, so a macro with an instruction's name wins; a
    // directive's name wins over both.
    if (const auto m = macros_.find(s.palabra); m != macros_.end()) {
        llamamacro(m->second, l, s);
        return;
    }
    if (const Instruccion* ins = buscainstruccion(s.palabra)) {
        instruccionreal(*ins, l, s, cambiado);
        return;
    }
    if (const Especial* e = buscaespecial(s.palabra)) {
        especial(*e, l, s);
        return;
    }
    falla(l, Error::instruccion, s.palabra);
    comenta(l);
}

// Defines the label at the given address or, by default, at dir_, so it must run before the words
// of the statement are placed. The result is -1 for no name, a failed definition, or a name that
// is not to be written.
int Motor::etiquetade(const std::string& nombre, const Linea& l, std::optional<int32_t> direccion) {
    if (nombre.empty()) return -1;
    if (!define(nombre, direccion.value_or(dir_), Clase::etiqueta, l)) return -1;
    return definicion(nombre);
}

bool Motor::esasignacion(const std::string& p) {
    return std::find(std::begin(asignaciones), std::end(asignaciones), p) != std::end(asignaciones);
}

// An unknown name is reported and leaves the base as it was.
void Motor::radix(const Linea& l, const std::string& v) {
    const std::string b = recorta(v);
    if (igual(b, "HEX") || igual(b, "HEXADECIMAL")) radix_ = 16;
    else if (igual(b, "DEC") || igual(b, "DECIMAL")) radix_ = 10;
    else if (igual(b, "OCT") || igual(b, "OCTAL")) radix_ = 8;
    else falla(l, Error::base, b);
}

void Motor::sinpalabras(const Linea& l, int etiqueta) {
    std::vector<Instr> nada;
    emite(l, nada, etiqueta, false);
}

Proceso procesa(std::string_view fuente, const std::string& nombre, int modelo, const LectorInclusion& lee) {
    return Motor(fuente, nombre, modelo, lee).ejecuta();
}

}  // namespace picaro::imp
