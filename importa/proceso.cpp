#include "importa/proceso.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

#include "core/instrucciones.h"
#include "core/modelos.h"
#include "importa/dispositivos.h"
#include "importa/expresion.h"
#include "importa/mensajes.h"

namespace picaro::imp {

namespace {

// Bounds that keep a hostile source from hanging the importer: lines handled
// in one pass, includes and macro calls nested, WHILE turns (gpasm's own
// limit), #define expansions within one line, and the length of a line once
// arguments and #define texts are in.
constexpr long maxpasos = 50'000;
constexpr int maxanidado = 32;
constexpr int maxvueltas = 256;
constexpr int maxdefine = 16;
constexpr size_t maxlinea = 65536;

bool blanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool cifra(char c) { return c >= '0' && c <= '9'; }
// A local label of a macro expansion carries byte 1 and the expansion's number.
bool denombre(char c) { return letra(c) || cifra(c) || c == '_' || c == '?' || c == '.' || c == '\x01'; }
bool iniciodenombre(char c) { return letra(c) || c == '_' || c == '?'; }

std::string recorta(std::string_view s) {
    while (!s.empty() && blanco(s.front())) s.remove_prefix(1);
    while (!s.empty() && blanco(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string mayusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string minusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// The end of a quoted run that starts at s[i] (a ' or "), past its closing
// quote; escapes skipped.
size_t finentrecomillas(std::string_view s, size_t i) {
    const char q = s[i];
    for (++i; i < s.size() && s[i] != q; ++i)
        if (s[i] == '\\') ++i;
    return std::min(i + 1, s.size());
}

// A line cut at its comment: the ';' outside strings and characters.
struct Partes {
    std::string codigo;
    std::string comentario;  // from the ';', or empty
};

Partes parte(std::string_view linea) {
    for (size_t i = 0; i < linea.size();) {
        if (linea[i] == ';') return {std::string(linea.substr(0, i)), std::string(linea.substr(i))};
        i = (linea[i] == '"' || linea[i] == '\'') ? finentrecomillas(linea, i) : i + 1;
    }
    return {std::string(linea), {}};
}

// Tabs to the next multiple of 8, other control characters to blanks.
std::string sintabs(std::string_view s) {
    std::string r;
    for (char c : s) {
        if (c == '\t') {
            r += ' ';
            while (r.size() % 8 != 0) r += ' ';
        } else {
            r += blanco(c) ? ' ' : c;
        }
    }
    return r;
}

// The statement text as a comment shows it: blanks outside quotes reduced
// to one.
std::string normaliza(std::string_view s) {
    std::string r;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '"' || s[i] == '\'') {
            const size_t fin = finentrecomillas(s, i);
            r += s.substr(i, fin - i);
            i = fin;
        } else if (blanco(s[i])) {
            if (!r.empty() && r.back() != ' ') r += ' ';
            ++i;
        } else {
            r += s[i++];
        }
    }
    return recorta(r);
}

// Where the fields of a source line stand, in columns with tabs expanded.
struct Disposicion {
    int palabra = 8;
    int campos = 16;
    int comentario = -1;  // -1: no comment
    int fin = 0;          // end of the code
};

Disposicion disposicion(std::string_view crudo) {
    const std::string l = sintabs(crudo);
    const Partes p = parte(l);
    Disposicion d;
    const std::string& c = p.codigo;
    size_t i = 0;
    if (!c.empty() && c[0] != ' ' && c[0] != '#') {
        while (i < c.size() && c[i] != ' ' && c[i] != ':') ++i;
        if (i < c.size() && c[i] == ':') ++i;
    }
    while (i < c.size() && c[i] == ' ') ++i;
    if (i < c.size()) {
        d.palabra = static_cast<int>(i);
        while (i < c.size() && c[i] != ' ') ++i;
        d.campos = (static_cast<int>(i) / 8 + 1) * 8;  // the next tab stop
        while (i < c.size() && c[i] == ' ') ++i;
        if (i < c.size()) d.campos = static_cast<int>(i);
    }
    d.fin = static_cast<int>(recorta(c).empty() ? 0 : c.find_last_not_of(' ') + 1);
    if (!p.comentario.empty()) d.comentario = static_cast<int>(c.size());
    return d;
}

enum class Dir : unsigned char {
    list, processor, radix, include, equ, set, constant, variable, define, undefine, cblock, endc, org, end,
    fill, data, db, dt, res, macro, endm, local, exitm, if_, else_, endif, ifdef, ifndef, while_, endw,
    banksel, pagesel, bankisel, config, idlocs, messg, error, ignora, relocatable,
};

struct NombreDirectiva {
    std::string_view nombre;
    Dir dir;
};

constexpr NombreDirectiva directivas[] = {
    {"LIST", Dir::list},         {"NOLIST", Dir::ignora},      {"PROCESSOR", Dir::processor},
    {"RADIX", Dir::radix},       {"INCLUDE", Dir::include},    {"#INCLUDE", Dir::include},
    {"EQU", Dir::equ},           {"SET", Dir::set},            {"=", Dir::set},
    {"CONSTANT", Dir::constant}, {"VARIABLE", Dir::variable},  {"#DEFINE", Dir::define},
    {"#UNDEFINE", Dir::undefine}, {"CBLOCK", Dir::cblock},     {"ENDC", Dir::endc},
    {"ORG", Dir::org},           {"END", Dir::end},            {"FILL", Dir::fill},
    {"DATA", Dir::data},         {"DW", Dir::data},            {"DB", Dir::db},
    {"DT", Dir::dt},             {"RES", Dir::res},            {"MACRO", Dir::macro},
    {"ENDM", Dir::endm},         {"LOCAL", Dir::local},        {"EXITM", Dir::exitm},
    {"IF", Dir::if_},            {"#IF", Dir::if_},            {"ELSE", Dir::else_},
    {"#ELSE", Dir::else_},       {"ENDIF", Dir::endif},        {"#ENDIF", Dir::endif},
    {"IFDEF", Dir::ifdef},       {"#IFDEF", Dir::ifdef},       {"IFNDEF", Dir::ifndef},
    {"#IFNDEF", Dir::ifndef},    {"WHILE", Dir::while_},       {"ENDW", Dir::endw},
    {"BANKSEL", Dir::banksel},   {"PAGESEL", Dir::pagesel},    {"BANKISEL", Dir::bankisel},
    {"__CONFIG", Dir::config},   {"__IDLOCS", Dir::idlocs},    {"MESSG", Dir::messg},
    {"ERROR", Dir::error},       {"__MAXRAM", Dir::ignora},    {"__BADRAM", Dir::ignora},
    {"ERRORLEVEL", Dir::ignora}, {"TITLE", Dir::ignora},       {"SUBTITLE", Dir::ignora},
    {"STITLE", Dir::ignora},     {"SPACE", Dir::ignora},       {"PAGE", Dir::ignora},
    {"EXPAND", Dir::ignora},     {"NOEXPAND", Dir::ignora},    {"CODE", Dir::relocatable},
    {"UDATA", Dir::relocatable}, {"UDATA_SHR", Dir::relocatable}, {"UDATA_OVR", Dir::relocatable},
    {"IDATA", Dir::relocatable}, {"EXTERN", Dir::relocatable}, {"GLOBAL", Dir::relocatable},
};

// The words of a table by their upper case, for the lookups every line makes.
template <class T, size_t N>
std::unordered_map<std::string, const T*> indice(const T (&tabla)[N]) {
    std::unordered_map<std::string, const T*> m;
    for (const T& x : tabla) m.emplace(mayusculas(x.nombre), &x);
    return m;
}

template <class T>
const T* busca(const std::unordered_map<std::string, const T*>& m, std::string_view p) {
    if (p.size() > 12) return nullptr;
    const auto it = m.find(mayusculas(p));
    return it == m.end() ? nullptr : it->second;
}

const NombreDirectiva* buscadirectiva(std::string_view p) {
    static const auto m = indice(directivas);
    return busca(m, p);
}

bool escondicional(Dir d) { return d == Dir::if_ || d == Dir::ifdef || d == Dir::ifndef; }

// gpasm's special instructions for the 12-bit core: each is the words it
// stands for.
enum class Esp : unsigned char { fijo, salto, acarreo, negf, movfw, tstf, lcall, lgoto };

struct Especial {
    std::string_view nombre;
    Esp clase;
    int prefijo;  // the word before (a skip on a STATUS bit), -1 for none
    Op op;        // the instruction on the file (acarreo)
};

constexpr Especial especiales[] = {
    {"CLRC", Esp::fijo, 0x403, Op::NOP},    {"CLRDC", Esp::fijo, 0x423, Op::NOP},
    {"CLRZ", Esp::fijo, 0x443, Op::NOP},    {"SETC", Esp::fijo, 0x503, Op::NOP},
    {"SETDC", Esp::fijo, 0x523, Op::NOP},   {"SETZ", Esp::fijo, 0x543, Op::NOP},
    {"SKPC", Esp::fijo, 0x703, Op::NOP},    {"SKPDC", Esp::fijo, 0x723, Op::NOP},
    {"SKPNC", Esp::fijo, 0x603, Op::NOP},   {"SKPNDC", Esp::fijo, 0x623, Op::NOP},
    {"SKPNZ", Esp::fijo, 0x643, Op::NOP},   {"SKPZ", Esp::fijo, 0x743, Op::NOP},
    {"B", Esp::salto, -1, Op::NOP},         {"BC", Esp::salto, 0x603, Op::NOP},
    {"BDC", Esp::salto, 0x623, Op::NOP},    {"BNC", Esp::salto, 0x703, Op::NOP},
    {"BNDC", Esp::salto, 0x723, Op::NOP},   {"BNZ", Esp::salto, 0x743, Op::NOP},
    {"BZ", Esp::salto, 0x643, Op::NOP},     {"ADDCF", Esp::acarreo, 0x603, Op::INCF},
    {"ADDDCF", Esp::acarreo, 0x623, Op::INCF}, {"SUBCF", Esp::acarreo, 0x603, Op::DECF},
    {"SUBDCF", Esp::acarreo, 0x623, Op::DECF}, {"NEGF", Esp::negf, -1, Op::NOP},
    {"MOVFW", Esp::movfw, -1, Op::NOP},     {"TSTF", Esp::tstf, -1, Op::NOP},
    {"LCALL", Esp::lcall, -1, Op::NOP},     {"LGOTO", Esp::lgoto, -1, Op::NOP},
};

const Especial* buscaespecial(std::string_view p) {
    static const auto m = indice(especiales);
    return busca(m, p);
}

const Instruccion* buscainstruccion(std::string_view p) {
    static const auto m = [] {
        std::unordered_map<std::string, const Instruccion*> r;
        for (const Instruccion& i : instrucciones) r.emplace(std::string(i.mnemonico), &i);
        return r;
    }();
    return busca(m, p);
}

// One word to place, and how Picaro writes it.
struct Instr {
    int palabra = 0;
    std::string mnemonico;  // as written
    std::vector<Campo> campos;
};

// The fields of a word as Picaro's instruction writes them; empty mnemonic
// for a word no instruction has.
Instr instrde(int w, bool minus) {
    Instr r;
    r.palabra = w & 0xFFF;
    const Decodificada& d = decodifica(r.palabra);
    const Instruccion* ins = instruccion(d.op);
    if (ins == nullptr) return r;
    r.mnemonico = minus ? minusculas(ins->mnemonico) : std::string(ins->mnemonico);
    switch (ins->operando) {
        case Operando::ninguno: break;
        case Operando::puerto:
        case Operando::fichero: r.campos = {{d.f, -1, {}}}; break;
        case Operando::ficherod: r.campos = {{d.f, -1, {}}, {d.d, -1, {}}}; break;
        case Operando::ficherob: r.campos = {{d.f, -1, {}}, {d.b, -1, {}}}; break;
        case Operando::literal:
        case Operando::direccion: r.campos = {{d.k, -1, {}}}; break;
    }
    return r;
}

bool tieneminusculas(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// One line to handle: where it comes from and its text as written there. A
// line of a macro body also names the expansion whose arguments it takes.
struct Linea {
    int fichero = 0;
    int numero = 0;
    std::string crudo;
    int expansion = -1;
};

struct Fichero {
    std::string nombre;   // for messages
    std::string carpeta;  // for the files it includes, "" or ending in '/'
    std::vector<Linea> lineas;
};

struct Macro {
    std::vector<std::string> parametros;
    std::vector<Linea> cuerpo;
};

struct Define {
    bool funcion = false;
    std::vector<std::string> parametros;
    std::string cuerpo;
};

struct Expansion {
    std::map<std::string, std::string> sustituye;  // parameters and local labels
    int id = 0;
};

struct Condicion {
    bool activa = false;
    bool hecha = false;  // a branch was taken: ELSE stays off
    bool padre = false;  // the enclosing code is active
    Linea linea;
};

enum class Clase : unsigned char { etiqueta, constante, variable, dispositivo, predefinido };

struct Simbolo1 {
    int32_t valor = 0;
    Clase clase = Clase::constante;
    int definiciones = 0;
};

// A source statement split into gpasm's fields.
struct Sentencia {
    std::string etiqueta;
    std::string palabra;
    std::string resto;
    bool mala = false;
};

const std::string_view asignaciones[] = {"<<=", ">>=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "++", "--", "="};

// Text with the names replaced that `m` maps; strings and characters left.
std::string reemplaza(std::string_view s, const std::map<std::string, std::string>& m) {
    if (m.empty()) return std::string(s);
    std::string r;
    for (size_t i = 0; i < s.size() && r.size() <= maxlinea;) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            const size_t fin = finentrecomillas(s, i);
            r += s.substr(i, fin - i);
            i = fin;
        } else if (iniciodenombre(c) && (i == 0 || !denombre(s[i - 1]))) {
            size_t j = i;
            while (j < s.size() && denombre(s[j])) ++j;
            const std::string n(s.substr(i, j - i));
            const auto it = m.find(n);
            r += it == m.end() ? n : it->second;
            i = j;
        } else {
            r += c;
            ++i;
        }
    }
    return r;
}

class Motor : private Entorno {
public:
    Motor(std::string_view fuente, const std::string& nombre, int modelo, const LectorInclusion& lee)
        : lee_(lee), modelodefecto_(modelo >= 0 && modelo < static_cast<int>(modelos.size()) ? modelo : modelo16C57) {
        Fichero f;
        f.nombre = nombre;
        const size_t barra = nombre.find_last_of('/');
        if (barra != std::string::npos) f.carpeta = nombre.substr(0, barra + 1);
        f.lineas = lineas(fuente, 0);
        ficheros_.push_back(std::move(f));
    }

    Proceso ejecuta() {
        r_.memoria.fill(-1);
        for (pasada_ = 1; pasada_ <= 2 && !desbordado_; ++pasada_) {
            empieza();
            bloque(ficheros_[0].lineas, true);
            if (!fin_) cierra();
            if (pasada_ == 1) tabla1_ = vivos_;
        }
        r_.modelo = modelo_;
        r_.modelodefuente = procesador_ != nullptr;
        r_.configuracion = configuracion_;
        r_.idlocs = idlocs_;
        if (!r_.errores.empty()) r_.lineas.clear();
        return std::move(r_);
    }

private:
    // ---- Lines and files

    static std::vector<Linea> lineas(std::string_view texto, int fichero) {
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
            r.push_back({fichero, ++n, std::string(l), -1});
            i = fin + 1;
        }
        return r;
    }

    void empieza() {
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
        anidado_ = 0;
        vivos_.clear();
        ocupado_.assign(celdasocupadas, 0);
        configuracion_.reset();
        idlocs_.clear();
    }

    // What is left open at the end of the source.
    void cierra() {
        for (const Condicion& c : conds_) falla(c.linea, Error::sinendif);
        if (cblock_) falla(lineacblock_, Error::sinendc);
    }

    void falla(const Linea& l, Error e, std::string_view detalle = {}) { falla(l, texto(e, detalle)); }

    void falla(const Linea& l, std::string m) {
        if (pasada_ != 2) return;
        const std::string& f = ficheros_[static_cast<size_t>(l.fichero)].nombre;
        for (const MensajeImportacion& x : r_.errores)
            if (x.fichero == f && x.linea == l.numero && x.texto == m) return;
        if (r_.errores.size() < 100) r_.errores.push_back({f, l.numero, std::move(m)});
    }

    // Lines of a file, a macro expansion or a WHILE turn, in order. A file
    // ended by END shows its remaining lines as comments.
    void bloque(const std::vector<Linea>& ls, bool fichero) {
        size_t i = 0;
        for (; i < ls.size() && !fin_ && !saliendo(); ++i) {
            if (++pasos_ > maxpasos) {
                // Reported at once: the second pass would only repeat it.
                const Linea& l = ls[i];
                r_.errores.push_back({ficheros_[static_cast<size_t>(l.fichero)].nombre, l.numero, texto(Error::demasiado)});
                desbordado_ = true;
                fin_ = true;
                break;
            }
            linea(ls, i);
        }
        if (fichero && fin_)
            for (; i < ls.size(); ++i) comenta(ls[i]);
    }

    bool saliendo() const { return exitm_ >= 0; }

    // ---- Symbols

    std::optional<int32_t> simbolo(const std::string& n) override {
        if (const auto it = vivos_.find(n); it != vivos_.end()) return it->second.valor;
        if (pasada_ == 1) return 0;
        if (const auto it = tabla1_.find(n); it != tabla1_.end()) return it->second.valor;
        return std::nullopt;
    }

    // gpasm's "$" is the address of the word being made, also within a
    // statement of several words.
    int32_t dolar() override { return dir_ + desplazamiento_; }

    static std::string visible(const std::string& clave) { return clave.substr(0, clave.find('\x01')); }

    bool define(const std::string& clave, int32_t valor, Clase clase, const Linea& l) {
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

    // The output symbol of a name (pass 2).
    int id(const std::string& clave) {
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

    // Whether a name can be a symbol of the converted source: a label or a
    // constant, or a variable assigned only once, with a value Picaro's
    // 16-bit numbers hold. W stays out: Picaro reads it as the destination.
    bool espicaro(const std::string& clave) const {
        const auto t = tabla1_.find(clave);
        if (t == tabla1_.end() || visible(clave) == "W") return false;
        const Simbolo1& s = t->second;
        if (s.valor < 0 || s.valor > 0x7FFF || s.clase == Clase::predefinido) return false;
        return s.clase != Clase::variable || s.definiciones == 1;
    }

    // The output symbol a line defines, or -1 when it is none (pass 2).
    int definicion(const std::string& clave) {
        if (pasada_ != 2 || !espicaro(clave)) return -1;
        const int i = id(clave);
        SimboloSalida& s = r_.simbolos[static_cast<size_t>(i)];
        if (s.definido) return -1;
        s.definido = true;
        s.orden = ++orden_;
        return i;
    }

    // ---- Values

    std::vector<Token> tokensde(std::string_view s) const { return tokens(s, radix_); }

    Valor valor(std::string_view s, const Linea& l) {
        const std::vector<Token> t = tokensde(s);
        if (t.empty()) {
            Valor v;
            v.error = texto(Error::faltan);
            falla(l, v.error);
            return v;
        }
        Valor v = evalua(t, *this);
        if (!v.bien()) falla(l, v.error);
        v.solo = nullptr;
        return v;
    }

    // One operand into its field: the value masked as gpasm masks it. The
    // operand stays as written (a symbol, a hexadecimal number) when that
    // gives the field; otherwise the line counts as evaluated.
    Campo campo(const std::string& s, int mascara, bool& evaluada, const Linea& l) {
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
        if (solo != nullptr && solo->tipo == Tipo::nombre && solo->texto != "$" && v.valor == c.valor &&
            pasada_ == 2 && espicaro(solo->texto)) {
            c.simbolo = id(solo->texto);
            r_.simbolos[static_cast<size_t>(c.simbolo)].usado = true;
            return c;
        }
        evaluada = true;
        return c;
    }

    // The destination of a file instruction: W and F are words of gpasm's
    // language in any case.
    Campo destino(const std::string& s, bool& evaluada, const Linea& l) {
        if (s == "w" || s == "W") return {0, -1, s};
        if (s == "f" || s == "F") return {1, -1, {}};
        return campo(s, 1, evaluada, l);
    }

    // A device name for a value, when the included device file defines it.
    int nombredispositivo(std::initializer_list<std::string_view> candidatos, int valor) {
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

    // The words the importer makes itself (the skips of the special
    // instructions, the page and bank bits) name STATUS, FSR and the STATUS
    // bits as the device file does.
    void nombra(Instr& ins) {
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

    // ---- Placing words

    static constexpr int celdasocupadas = 2048;

    void coloca(const Linea& l, Instr& ins, bool& fuera) {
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
        if (ins.mnemonico.empty()) {
            char h[8];
            std::snprintf(h, sizeof h, "%03X", static_cast<unsigned>(ins.palabra));
            falla(l, Error::palabra, h);
        }
        if (dir_ < INT32_MAX) ++dir_;
    }

    // ---- Substitutions

    // #define names replaced, function-like ones with their arguments.
    std::string definiciones(std::string_view s, int nivel = 0) {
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
            for (size_t a = 0; a < d.parametros.size(); ++a) m[d.parametros[a]] = a < args.size() ? args[a] : "";
            r += reemplaza(d.cuerpo, m);
            i = std::min(fin + 1, s.size());
            cambio = true;
        }
        return cambio ? definiciones(r, nivel + 1) : r;
    }

    // #v(expression) replaced by the value in decimal.
    std::string conv(std::string s, const Linea& l) {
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

    // ---- Statements

    bool conocida(const std::string& p) const {
        return buscadirectiva(p) || buscainstruccion(p) || buscaespecial(p) || macros_.count(p);
    }

    Sentencia sentencia(const std::string& codigo) const {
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

    // The text of a line, with the arguments of its macro expansion.
    std::string textode(const Linea& l) const {
        if (l.expansion < 0) return l.crudo;
        return reemplaza(l.crudo, expansiones_[static_cast<size_t>(l.expansion)].sustituye);
    }

    bool activo() const { return conds_.empty() || conds_.back().activa; }

    // ---- Output (pass 2)

    void sale(Salida s) {
        if (pasada_ == 2) r_.lineas.push_back(std::move(s));
    }

    // A line as it is: blank, or only a comment.
    void tal(const Linea& l) {
        const Partes p = parte(l.crudo);
        Salida s;
        // The code part is blank: its tabs become blanks, so that Picaro
        // does not take them for a statement.
        if (!p.comentario.empty()) s.texto = sintabs(p.codigo) + p.comentario;
        sale(std::move(s));
    }

    // A line that becomes a comment: gpasm's text that Picaro has no
    // statement for.
    void comenta(const Linea& l, std::string_view nota = {}) {
        if (pasada_ != 2) return;
        Salida s;
        const std::string c = recorta(l.crudo);
        if (c.empty())
            s.texto = "";
        else if (l.crudo[0] == ';')
            s.texto = l.crudo;
        else
            s.texto = (blanco(l.crudo[0]) ? ";" : "; ") + l.crudo;
        if (!nota.empty()) s.texto += std::string("  ; ") + std::string(nota);
        sale(std::move(s));
    }

    // The statements a line becomes. The first takes the label and the
    // comment; an evaluated line keeps its own text in that comment. A line
    // that becomes nothing but defines a label is the label alone.
    void emite(const Linea& l, std::vector<Instr>& ins, int etiqueta, bool evaluada) {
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
            if (k == 0) {
                s.etiqueta = etiqueta;
                s.comentario = comentario;
                s.colcomentario = colcom;
            }
            sale(std::move(s));
        }
    }

    // ---- One line

    void linea(const std::vector<Linea>& ls, size_t& i) {
        const Linea& l = ls[i];
        const std::string texto = textode(l);
        if (texto.size() > maxlinea) {
            falla(l, Error::larga);
            comenta(l);
            return;
        }
        const Partes p = parte(texto);
        if (recorta(p.codigo).empty()) {
            if (activo())
                tal(l);
            else
                comenta(l);
            return;
        }
        Sentencia s = sentencia(p.codigo);
        const NombreDirectiva* nd = s.mala ? nullptr : buscadirectiva(s.palabra);
        const Dir dir = nd ? nd->dir : Dir::ignora;
        if (!activo()) {
            if (nd && escondicional(dir)) {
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
        if (cblock_ && !(nd && (dir == Dir::endc || escondicional(dir) || dir == Dir::else_ || dir == Dir::endif))) {
            nombrescblock(l, p.codigo);
            return;
        }
        // #define and the IFDEF tests read the names as written.
        const bool sinsustituir = nd && (dir == Dir::define || dir == Dir::undefine || dir == Dir::ifdef || dir == Dir::ifndef);
        std::string codigo = p.codigo;
        if (!sinsustituir) {
            codigo = definiciones(codigo);
            if (codigo.size() > maxlinea) {
                falla(l, Error::larga);
                comenta(l);
                return;
            }
            codigo = conv(codigo, l);
            s = sentencia(codigo);
            nd = s.mala ? nullptr : buscadirectiva(s.palabra);
        }
        if (s.mala) {
            falla(l, Error::linea);
            comenta(l);
            return;
        }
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

    // A label defines its address (the location counter).
    int etiquetade(const std::string& nombre, const Linea& l) {
        if (nombre.empty()) return -1;
        if (!define(nombre, dir_, Clase::etiqueta, l)) return -1;
        return definicion(nombre);
    }

    static bool esasignacion(const std::string& p) {
        return std::find(std::begin(asignaciones), std::end(asignaciones), p) != std::end(asignaciones);
    }

    void asigna(const Linea& l, const Sentencia& s, bool cambiado, Clase clase = Clase::variable);

    void radix(const Linea& l, const std::string& v) {
        const std::string b = recorta(v);
        if (igual(b, "HEX") || igual(b, "HEXADECIMAL"))
            radix_ = 16;
        else if (igual(b, "DEC") || igual(b, "DECIMAL"))
            radix_ = 10;
        else if (igual(b, "OCT") || igual(b, "OCTAL"))
            radix_ = 8;
        else
            falla(l, Error::base, b);
    }

    // The output of a line that places no word: its label alone, or else
    // the line as a comment.
    void sinpalabras(const Linea& l, int etiqueta) {
        std::vector<Instr> nada;
        emite(l, nada, etiqueta, false);
    }

    // ---- Instructions

    std::vector<std::string> ops(const Sentencia& s) const { return operandos(s.resto); }

    bool cuenta(const Linea& l, const std::vector<std::string>& o, size_t minimo, size_t maximo) {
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

    // A real instruction: its word with the fields masked as gpasm masks
    // them. Written as typed when Picaro's instruction of that name gives
    // the same word, else as the instruction of the word.
    std::optional<Instr> codifica(const Instruccion& ins, const Linea& l, const std::string& palabra,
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

    void instruccionreal(const Instruccion& ins, const Linea& l, const Sentencia& s, bool evaluada) {
        const int e = etiquetade(s.etiqueta, l);
        std::vector<Instr> v;
        std::optional<Instr> r = codifica(ins, l, s.palabra, ops(s), evaluada);
        Instr w = r ? std::move(*r) : Instr{0, s.palabra, {}};
        bool fuera = false;
        coloca(l, w, fuera);
        v.push_back(std::move(w));
        emite(l, v, e, evaluada);
    }

    // The page bits before a CALL or GOTO to `k`, as PAGESEL sets them: PA0
    // (and PA1) of STATUS on the models with more than one page.
    std::vector<Instr> paginas(int k, bool minus) {
        const int ultdir = modelos[static_cast<size_t>(modelo_)].ultdir;
        const int bits = ultdir >= 0x7FF ? 2 : ultdir >= 0x3FF ? 1 : 0;
        std::vector<Instr> r;
        for (int b = 0; b < bits; ++b) r.push_back(instrde(((k >> (9 + b)) & 1 ? 0x500 : 0x400) | (5 + b) << 5 | 3, minus));
        for (Instr& i : r) nombra(i);
        return r;
    }

    // The bank bits of FSR, as BANKSEL sets them, on the models with more
    // than one bank of registers.
    std::vector<Instr> bancos(int f, bool minus) {
        const int m = modelos[static_cast<size_t>(modelo_)].mascfsr;
        const int bits = m >= 127 ? 2 : m >= 63 ? 1 : 0;
        std::vector<Instr> r;
        for (int b = 0; b < bits; ++b) r.push_back(instrde(((f >> (5 + b)) & 1 ? 0x500 : 0x400) | (5 + b) << 5 | 4, minus));
        for (Instr& i : r) nombra(i);
        return r;
    }

    void especial(const Especial& e, const Linea& l, const Sentencia& s) {
        const int etiqueta = etiquetade(s.etiqueta, l);
        const bool minus = tieneminusculas(s.palabra);
        const std::vector<std::string> o = ops(s);
        bool evaluada = true;  // the comment shows which special instruction it was
        std::vector<Instr> v;
        auto de = [&](Op op) { return std::string(minus ? minusculas(instruccion(op)->mnemonico) : instruccion(op)->mnemonico); };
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
                desplazamiento_ = e.prefijo >= 0 ? 1 : static_cast<int32_t>(paginas(0, minus).size());
                r.campos = {campo(o[0], llamada ? 0xFF : 0x1FF, evaluada, l)};
                r.palabra = (llamada ? 0x900 : 0xA00) | r.campos[0].valor;
                if (e.prefijo >= 0) v.push_back(instrde(e.prefijo, minus));
                if (e.clase != Esp::salto) {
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

    // ---- Macros

    void llamamacro(const Macro& m, const Linea& l, const Sentencia& s) {
        const int etiqueta = etiquetade(s.etiqueta, l);
        std::vector<Instr> nada;
        emite(l, nada, etiqueta, false);
        std::vector<std::string> args = operandos(s.resto);
        if (args.size() > m.parametros.size()) {
            falla(l, Error::argumentos);
            return;
        }
        if (args.size() < m.parametros.size() || std::any_of(args.begin(), args.end(), [](const std::string& a) { return a.empty(); })) {
            falla(l, Error::faltanargs);
            return;
        }
        if (anidado_ >= maxanidado) {
            falla(l, Error::anidadas);
            return;
        }
        Expansion x;
        x.id = static_cast<int>(expansiones_.size());
        for (size_t a = 0; a < m.parametros.size(); ++a) x.sustituye[m.parametros[a]] = a < args.size() ? args[a] : "";
        expansiones_.push_back(std::move(x));
        std::vector<Linea> cuerpo = m.cuerpo;
        for (Linea& c : cuerpo) c.expansion = expansiones_.back().id;
        const size_t conds = conds_.size();
        ++anidado_;
        activas_.push_back(expansiones_.back().id);
        bloque(cuerpo, false);
        activas_.pop_back();
        --anidado_;
        // An EXITM leaves the conditionals it stood in open.
        if (conds_.size() > conds && !saliendo() && !fin_) falla(l, Error::sinendif);
        exitm_ = -1;
        if (conds_.size() > conds) conds_.resize(conds);
    }

    // The body of a MACRO or WHILE: the lines up to its end word, nested
    // blocks of the same kind counted. Nothing when the end is missing.
    std::optional<size_t> fin(const std::vector<Linea>& ls, size_t i, Dir abre, Dir cierra) const {
        int n = 0;
        for (size_t j = i + 1; j < ls.size(); ++j) {
            const Partes p = parte(ls[j].crudo);
            if (recorta(p.codigo).empty()) continue;
            const Sentencia s = sentencia(p.codigo);
            const NombreDirectiva* nd = s.mala ? nullptr : buscadirectiva(s.palabra);
            if (!nd) continue;
            if (nd->dir == abre) ++n;
            if (nd->dir == cierra && n-- == 0) return j;
        }
        return std::nullopt;
    }

    // ---- Directives

    void directiva(const std::vector<Linea>& ls, size_t& i, const Linea& l, const Sentencia& s, Dir d, bool cambiado);

    void nombrescblock(const Linea& l, const std::string& codigo);

    std::vector<int> datos(const Linea& l, const std::vector<std::string>& o, bool bytes);

    void colocadatos(const Linea& l, int e, std::vector<Instr>& v, bool evaluada) {
        bool fuera = false;
        for (Instr& w : v) coloca(l, w, fuera);
        emite(l, v, e, evaluada);
    }

    void procesador(const Linea& l, const std::string& nombre) {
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

    void incluye(const Linea& l, const std::string& resto);
    int lee(const std::string& ruta);

    LectorInclusion lee_;
    int modelodefecto_;
    std::deque<Fichero> ficheros_;  // a deque: the lines of a file stay put while it includes others
    std::map<std::string, int> leidos_;  // path of each include file read, its position in ficheros_

    int pasada_ = 1;
    int modelo_ = 0;
    const Procesador* procesador_ = nullptr;
    int radix_ = 16;
    int32_t dir_ = 0;
    int32_t desplazamiento_ = 0;  // words of the statement made before the one evaluated
    int32_t cbdir_ = 0;
    bool cblock_ = false;
    Linea lineacblock_;
    bool fin_ = false;
    std::vector<Condicion> conds_;
    std::map<std::string, Macro> macros_;
    std::map<std::string, Define> defines_;
    std::deque<Expansion> expansiones_;
    std::vector<int> activas_;
    int exitm_ = -1;
    long pasos_ = 0;
    bool desbordado_ = false;
    int anidado_ = 0;
    std::unordered_map<std::string, Simbolo1> vivos_;
    std::unordered_map<std::string, Simbolo1> tabla1_;
    std::unordered_map<std::string, int> ids_;
    long orden_ = 0;
    std::vector<char> ocupado_;
    std::optional<int> configuracion_;
    std::vector<int> idlocs_;
    Proceso r_;
};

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
        if (barra != std::string::npos) f.carpeta = ruta.substr(0, barra + 1);
        f.lineas = lineas(*texto, pos);
        ficheros_.push_back(std::move(f));
    }
    leidos_.emplace(ruta, pos);
    return pos;
}

void Motor::incluye(const Linea& l, const std::string& resto) {
    std::string n = recorta(resto);
    if (n.size() >= 2 && ((n.front() == '"' && n.back() == '"') || (n.front() == '<' && n.back() == '>')))
        n = n.substr(1, n.size() - 2);
    std::replace(n.begin(), n.end(), '\\', '/');
    if (const FicheroDispositivo* f = buscadispositivo(n)) {
        Salida bloque;
        bloque.tipo = Salida::Tipo::dispositivo;
        for (const Nombre& x : f->nombres) {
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
    if (pos < 0 && !absoluta) pos = lee(ficheros_[static_cast<size_t>(l.fichero)].carpeta + n);
    comenta(l);
    if (pos < 0) {
        falla(l, Error::inclusion, n);
        return;
    }
    ++anidado_;
    bloque(ficheros_[static_cast<size_t>(pos)].lineas, true);
    --anidado_;
}

void Motor::nombrescblock(const Linea& l, const std::string& codigo) {
    const std::string c = conv(definiciones(codigo), l);
    std::vector<Instr> nada;
    std::vector<Salida> equs;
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
        cbdir_ += tam;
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
        if (k == 0) {
            s.comentario = evaluada ? "; " + normaliza(p.codigo) + (p.comentario.empty() ? "" : " " + p.comentario) : p.comentario;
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
                for (size_t k = 0; k < c.size(); k += 2)
                    w.push_back((static_cast<unsigned char>(c[k]) << 8) | (k + 1 < c.size() ? static_cast<unsigned char>(c[k + 1]) : 0));
            }
            continue;
        }
        desplazamiento_ = static_cast<int32_t>(w.size() + b.size() / 2);
        const Valor v = valor(x, l);
        if (bytes)
            b.push_back(v.valor & 0xFF);
        else
            w.push_back(v.valor);
    }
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
    bool evaluada = cambiado || !simple;
    const Token* solo = nullptr;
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
            falla(l, Error::division);
            return;
        } else if (a == INT32_MIN && v == -1) {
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
    Campo c{v, -1, {}};
    if (solo != nullptr && solo->tipo == Tipo::nombre && solo->texto != "$" && espicaro(solo->texto)) {
        // An EQU may name a symbol defined above it.
        const int i = id(solo->texto);
        if (r_.simbolos[static_cast<size_t>(i)].definido && r_.simbolos[static_cast<size_t>(i)].valor == v) {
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
    q.palabra = tieneminusculas(op) || op.find_first_of("=+-*/%&|^<>") != std::string::npos ? "equ" : "EQU";
    if (!tieneminusculas(op) && op.find_first_of("=+-*/%&|^<>") != std::string::npos && !tieneminusculas(l.crudo)) q.palabra = "EQU";
    q.campos = {c};
    q.colpalabra = d.palabra;
    q.colcampos = d.campos;
    q.comentario = evaluada ? "; " + normaliza(p.codigo) + (p.comentario.empty() ? "" : " " + p.comentario) : p.comentario;
    q.colcomentario = d.comentario >= 0 ? d.comentario : 40;
    sale(std::move(q));
}

void Motor::directiva(const std::vector<Linea>& ls, size_t& i, const Linea& l, const Sentencia& s, Dir d, bool cambiado) {
    const std::vector<std::string> o = ops(s);
    const bool minus = tieneminusculas(s.palabra);
    // The directives that name a symbol take the label as that name.
    const bool nombra = d == Dir::equ || d == Dir::set || d == Dir::macro;
    if (d == Dir::end && !s.etiqueta.empty()) falla(l, Error::etiqueta);
    // Any other label is the address where the directive stands (an ORG's
    // label the address it sets).
    const int e = nombra || d == Dir::org || d == Dir::end ? -1 : etiquetade(s.etiqueta, l);
    switch (d) {
        case Dir::list: {
            for (const std::string& x : o) {
                const size_t igual_ = x.find('=');
                if (igual_ == std::string::npos) continue;
                const std::string clave = recorta(x.substr(0, igual_)), v = recorta(x.substr(igual_ + 1));
                if (igual(clave, "P"))
                    procesador(l, v);
                else if (igual(clave, "R"))
                    radix(l, v);
            }
            sinpalabras(l, e);
            return;
        }
        case Dir::processor:
            procesador(l, s.resto);
            sinpalabras(l, e);
            return;
        case Dir::radix:
            radix(l, s.resto);
            sinpalabras(l, e);
            return;
        case Dir::include:
            incluye(l, s.resto);
            return;
        case Dir::equ:
        case Dir::set: {
            if (s.etiqueta.empty()) {
                falla(l, Error::sinetiqueta);
                sinpalabras(l, e);
                return;
            }
            asigna(l, s, cambiado, d == Dir::equ ? Clase::constante : Clase::variable);
            return;
        }
        case Dir::constant:
        case Dir::variable: {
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
                    q.comentario = evaluada || equs.size() > 1 ? "; " + normaliza(p.codigo) + (p.comentario.empty() ? "" : " " + p.comentario)
                                                              : p.comentario;
                    q.colcomentario = dd.comentario >= 0 ? dd.comentario : 40;
                }
                sale(std::move(q));
            }
            return;
        }
        case Dir::define: {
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
            defines_[n] = std::move(def);
            sinpalabras(l, e);
            return;
        }
        case Dir::undefine:
            defines_.erase(recorta(s.resto));
            sinpalabras(l, e);
            return;
        case Dir::cblock:
            if (!recorta(s.resto).empty()) cbdir_ = valor(s.resto, l).valor;
            cblock_ = true;
            lineacblock_ = l;
            sinpalabras(l, e);
            return;
        case Dir::endc:
            if (!cblock_) falla(l, Error::endcsolo);
            cblock_ = false;
            sinpalabras(l, e);
            return;
        case Dir::org: {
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
            dir_ = c.valor;
            const int et = etiquetade(s.etiqueta, l);
            if (pasada_ != 2) return;
            const Partes p = parte(l.crudo);
            const Disposicion dd = disposicion(l.crudo);
            Salida q;
            q.tipo = Salida::Tipo::sentencia;
            q.palabra = s.palabra;
            q.campos = {c};
            q.campos[0].valor = c.valor & 0xFFFF;
            q.colpalabra = dd.palabra;
            q.colcampos = dd.campos;
            q.comentario = evaluada ? "; " + normaliza(p.codigo) + (p.comentario.empty() ? "" : " " + p.comentario) : p.comentario;
            q.colcomentario = dd.comentario >= 0 ? dd.comentario : 40;
            sale(std::move(q));
            if (et >= 0) {
                Salida t;
                t.tipo = Salida::Tipo::sentencia;
                t.etiqueta = et;
                sale(std::move(t));
            }
            return;
        }
        case Dir::end: {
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
            return;
        }
        case Dir::fill: {
            if (!cuenta(l, o, 2, 2)) {
                sinpalabras(l, e);
                return;
            }
            const std::string x = recorta(o[0]);
            const int32_t n = valor(o[1], l).valor;
            std::vector<Instr> v;
            const int32_t tope = modelos[static_cast<size_t>(modelo_)].ultdir + 2;
            for (int32_t k = 0; k < n && k < tope; ++k) {
                // Each word is evaluated at its own address.
                desplazamiento_ = k;
                Instr w;
                bool hecho = false;
                if (x.size() > 2 && x.front() == '(' && x.back() == ')') {
                    const Sentencia dentro = sentencia(" " + x.substr(1, x.size() - 2));
                    if (const Instruccion* ins = buscainstruccion(dentro.palabra)) {
                        bool ev = true;
                        std::optional<Instr> r = codifica(*ins, l, dentro.palabra, ops(dentro), ev);
                        if (r) w = instrde(r->palabra, tieneminusculas(dentro.palabra));
                        hecho = true;
                    }
                }
                if (!hecho) w = instrde(valor(x, l).valor, minus);
                v.push_back(std::move(w));
            }
            colocadatos(l, e, v, true);
            return;
        }
        case Dir::data:
        case Dir::db: {
            if (!cuenta(l, o, 1, 1000000)) {
                sinpalabras(l, e);
                return;
            }
            std::vector<Instr> v;
            for (int w : datos(l, o, d == Dir::db)) v.push_back(instrde(w, minus));
            colocadatos(l, e, v, true);
            return;
        }
        case Dir::dt: {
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
                    desplazamiento_ = static_cast<int32_t>(v.size());
                    Campo c = campo(x, 0xFF, evaluada, l);
                    v.push_back({0x800 | c.valor, retlw, {c}});
                }
            }
            evaluada = true;
            colocadatos(l, e, v, evaluada);
            return;
        }
        case Dir::res: {
            if (!cuenta(l, o, 1, 1)) {
                sinpalabras(l, e);
                return;
            }
            const int32_t n = valor(o[0], l).valor;
            std::vector<Instr> v;
            const int32_t tope = modelos[static_cast<size_t>(modelo_)].ultdir + 2;
            for (int32_t k = 0; k < n && k < tope; ++k) v.push_back(instrde(0xFFF, minus));
            colocadatos(l, e, v, true);
            return;
        }
        case Dir::macro: {
            const std::optional<size_t> f = fin(ls, i, Dir::macro, Dir::endm);
            if (s.etiqueta.empty()) falla(l, Error::sinetiqueta);
            if (!f) {
                falla(l, Error::sinendm);
                for (; i < ls.size(); ++i) comenta(ls[i]);
                return;
            }
            Macro m;
            for (const std::string& x : o) m.parametros.push_back(x);
            m.cuerpo.assign(ls.begin() + static_cast<long>(i) + 1, ls.begin() + static_cast<long>(*f));
            if (!s.etiqueta.empty()) macros_[s.etiqueta] = std::move(m);
            for (; i <= *f; ++i) comenta(ls[i]);
            --i;
            return;
        }
        case Dir::endm:
            falla(l, Error::endmsolo);
            sinpalabras(l, e);
            return;
        case Dir::local: {
            if (activas_.empty()) {
                falla(l, Error::fueramacro, "LOCAL");
                sinpalabras(l, e);
                return;
            }
            Expansion& x = expansiones_[static_cast<size_t>(activas_.back())];
            for (const std::string& n : o)
                if (!n.empty()) x.sustituye[n] = n + '\x01' + std::to_string(x.id);
            sinpalabras(l, e);
            return;
        }
        case Dir::exitm:
            sinpalabras(l, e);
            if (activas_.empty()) {
                falla(l, Error::fueramacro, "EXITM");
                return;
            }
            exitm_ = activas_.back();
            return;
        case Dir::if_:
        case Dir::ifdef:
        case Dir::ifndef: {
            bool si = false;
            if (d == Dir::if_) {
                si = valor(s.resto, l).valor != 0;
            } else {
                const std::string n = recorta(s.resto);
                const bool definido = vivos_.count(n) || defines_.count(n);
                si = d == Dir::ifdef ? definido : !definido;
            }
            conds_.push_back({si, si, true, l});
            sinpalabras(l, e);
            return;
        }
        case Dir::else_:
            if (conds_.empty()) {
                falla(l, Error::elsesolo);
            } else {
                Condicion& c = conds_.back();
                c.activa = c.padre && !c.hecha;
                c.hecha = true;
            }
            sinpalabras(l, e);
            return;
        case Dir::endif:
            if (conds_.empty())
                falla(l, Error::endifsolo);
            else
                conds_.pop_back();
            sinpalabras(l, e);
            return;
        case Dir::while_: {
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
                if (!v.bien() || v.valor == 0) break;
                if (vuelta == maxvueltas) {
                    falla(l, Error::vueltas);
                    break;
                }
                bloque(cuerpo, false);
                if (fin_ || saliendo()) break;
                if (conds_.size() > conds) conds_.resize(conds);
            }
            i = *f;
            if (!saliendo()) comenta(ls[i]);
            return;
        }
        case Dir::endw:
            falla(l, Error::endwsolo);
            sinpalabras(l, e);
            return;
        case Dir::banksel:
        case Dir::pagesel:
        case Dir::bankisel: {
            if (!cuenta(l, o, 1, 1)) {
                sinpalabras(l, e);
                return;
            }
            const Valor v = valor(o[0], l);
            std::vector<Instr> w;
            if (d == Dir::banksel) w = bancos(v.valor, minus);
            if (d == Dir::pagesel) w = paginas(v.valor, minus);
            bool fuera = false;
            for (Instr& x : w) coloca(l, x, fuera);
            emite(l, w, e, true);
            return;
        }
        case Dir::config: {
            const Valor v = valor(s.resto, l);
            if (configuracion_) falla(l, Error::configuracion);
            configuracion_ = v.valor & 0xFFF;
            char h[40];
            std::snprintf(h, sizeof h, "configuración %03X", static_cast<unsigned>(*configuracion_));
            comenta(l, h);
            return;
        }
        case Dir::idlocs: {
            const Valor v = valor(s.resto, l);
            idlocs_.clear();
            for (int k = 3; k >= 0; --k) idlocs_.push_back((v.valor >> (4 * k)) & 15);
            char h[40];
            std::snprintf(h, sizeof h, "identificación %X %X %X %X", static_cast<unsigned>(idlocs_[0]),
                          static_cast<unsigned>(idlocs_[1]), static_cast<unsigned>(idlocs_[2]), static_cast<unsigned>(idlocs_[3]));
            comenta(l, h);
            return;
        }
        case Dir::error: {
            const std::vector<Token> t = tokensde(s.resto);
            falla(l, Error::usuario, t.size() == 1 && t[0].tipo == Tipo::cadena ? t[0].texto : recorta(s.resto));
            sinpalabras(l, e);
            return;
        }
        case Dir::messg:
        case Dir::ignora:
            sinpalabras(l, e);
            return;
        case Dir::relocatable:
            falla(l, Error::directiva, mayusculas(s.palabra));
            sinpalabras(l, e);
            return;
    }
}

}  // namespace

Proceso procesa(std::string_view fuente, const std::string& nombre, int modelo, const LectorInclusion& lee) {
    return Motor(fuente, nombre, modelo, lee).ejecuta();
}

}  // namespace picaro::imp
