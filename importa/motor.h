#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "importa/dispositivos.h"
#include "importa/expresion.h"
#include "importa/mensajes.h"
#include "importa/palabras.h"
#include "importa/proceso.h"
#include "importa/texto.h"

namespace picaro::imp {

// Bounds that keep a hostile source from hanging the importer: statements
// of the files handled in one pass (comments and blank lines do not count),
// statements that macros and WHILE turns make in one pass (each time they
// run), includes and macro calls nested, WHILE turns (gpasm's own limit),
// #define expansions within one line.
inline constexpr long maxpasos = 1'000'000;
inline constexpr long maxgeneradas = 50'000;
inline constexpr int maxanidado = 32;
inline constexpr int maxvueltas = 256;
inline constexpr int maxdefine = 16;

// One line to handle: where it comes from and its text as written there. A
// line of a macro body also names the expansion whose arguments it takes.
struct Linea {
    int fichero = 0;
    int numero = 0;
    std::string_view crudo;  // into its file's text, which outlives the run
    int expansion = -1;
};

struct Fichero {
    std::string nombre;   // for messages
    std::string carpeta;  // for the files it includes, "" or ending in '/'
    std::string texto;    // an included file's text; the main one is the caller's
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

// Both passes over a source as gpasm reads it. The first defines the
// symbols; the second, with every value known, makes the lines of the
// converted source and finds the errors.
class Motor : private Entorno {
public:
    Motor(std::string_view fuente, const std::string& nombre, int modelo, const LectorInclusion& lee);

    Proceso ejecuta();

private:
    // ---- Lines and files

    static std::vector<Linea> lineas(std::string_view texto, int fichero);

    void empieza();

    // What is left open at the end of the source.
    void cierra();

    void falla(const Linea& l, Error e, std::string_view detalle = {});

    void falla(const Linea& l, std::string m);

    // Lines of a file, a macro expansion or a WHILE turn, in order. A file
    // ended by END shows its remaining lines as comments.
    void bloque(const std::vector<Linea>& ls, bool fichero);

    bool saliendo() const;

    // ---- Symbols

    std::optional<int32_t> simbolo(const std::string& n) override;

    // gpasm's "$" is the address of the word being made, also within a
    // statement of several words.
    int32_t dolar() override;

    static std::string visible(const std::string& clave);

    bool define(const std::string& clave, int32_t valor, Clase clase, const Linea& l);

    // The output symbol of a name (pass 2).
    int id(const std::string& clave);

    // Whether a name can be a symbol of the converted source: a label or a
    // constant, or a variable assigned only once, with a value Picaro's
    // 16-bit numbers hold. W stays out: Picaro reads it as the destination.
    bool espicaro(const std::string& clave) const;

    // The output symbol a line defines, or -1 when it is none (pass 2).
    int definicion(const std::string& clave);

    // ---- Values

    std::vector<Token> tokensde(std::string_view s) const;

    Valor valor(std::string_view s, const Linea& l);

    // One operand into its field: the value masked as gpasm masks it. The
    // operand stays as written (a symbol, a hexadecimal number) when that
    // gives the field; otherwise the line counts as evaluated.
    Campo campo(const std::string& s, int mascara, bool& evaluada, const Linea& l);

    // The destination of a file instruction: W and F are words of gpasm's
    // language in any case.
    Campo destino(const std::string& s, bool& evaluada, const Linea& l);

    // A device name for a value, when the included device file defines it.
    int nombredispositivo(std::initializer_list<std::string_view> candidatos, int valor);

    // The words the importer makes itself (the skips of the special
    // instructions, the page and bank bits) name STATUS, FSR and the STATUS
    // bits as the device file does.
    void nombra(Instr& ins);

    // ---- Placing words

    static constexpr int celdasocupadas = 2048;

    void coloca(const Linea& l, Instr& ins, bool& fuera);

    // ---- Substitutions

    // #define names replaced, function-like ones with their arguments.
    std::string definiciones(std::string_view s, int nivel = 0);

    // #v(expression) replaced by the value in decimal.
    std::string conv(std::string s, const Linea& l);

    // ---- Statements

    bool conocida(const std::string& p) const;

    Sentencia sentencia(const std::string& codigo) const;

    // The text of a line, with the arguments of its macro expansion.
    std::string textode(const Linea& l) const;

    bool activo() const;

    // ---- Output (pass 2)

    void sale(Salida s);

    // A line as it is: blank, or only a comment.
    void tal(const Linea& l);

    // A line that becomes a comment: gpasm's text that Picaro has no
    // statement for.
    void comenta(const Linea& l, std::string_view nota = {});

    // The statements a line becomes. The first takes the comment, and the
    // label unless `enpalabra` says which; an evaluated line keeps its own
    // text in that comment. A line that becomes nothing but defines a label
    // is the label alone.
    void emite(const Linea& l, std::vector<Instr>& ins, int etiqueta, bool evaluada, size_t enpalabra = 0);

    // ---- One line

    void linea(const std::vector<Linea>& ls, size_t& i);

    // A label defines its address: the location counter, or `direccion`.
    int etiquetade(const std::string& nombre, const Linea& l, std::optional<int32_t> direccion = {});

    static bool esasignacion(const std::string& p);

    void asigna(const Linea& l, const Sentencia& s, bool cambiado, Clase clase = Clase::variable);

    void radix(const Linea& l, const std::string& v);

    // The output of a line that places no word: its label alone, or else
    // the line as a comment.
    void sinpalabras(const Linea& l, int etiqueta);

    // ---- Instructions

    std::vector<std::string> ops(const Sentencia& s) const;

    bool cuenta(const Linea& l, const std::vector<std::string>& o, size_t minimo, size_t maximo);

    // A real instruction: its word with the fields masked as gpasm masks
    // them. Written as typed when Picaro's instruction of that name gives
    // the same word, else as the instruction of the word.
    std::optional<Instr> codifica(const Instruccion& ins, const Linea& l, const std::string& palabra,
                                  const std::vector<std::string>& o, bool& evaluada);

    void instruccionreal(const Instruccion& ins, const Linea& l, const Sentencia& s, bool evaluada);

    // The page bits before a CALL or GOTO to `k`, as PAGESEL sets them: PA0
    // (and PA1) of STATUS on the models with more than one page.
    std::vector<Instr> paginas(int k, bool minus);

    // The bank bits of FSR, as BANKSEL sets them, on the models with more
    // than one bank of registers.
    std::vector<Instr> bancos(int f, bool minus);

    void especial(const Especial& e, const Linea& l, const Sentencia& s);

    // ---- Macros

    void llamamacro(const Macro& m, const Linea& l, const Sentencia& s);

    // The body of a MACRO or WHILE: the lines up to its end word, nested
    // blocks of the same kind counted. Nothing when the end is missing.
    std::optional<size_t> fin(const std::vector<Linea>& ls, size_t i, Dir abre, Dir cierra) const;

    // ---- Directives

    void directiva(const std::vector<Linea>& ls, size_t& i, const Linea& l, const Sentencia& s, Dir d, bool cambiado);

    // What a directive's handler reads of its line; `e` is the output
    // symbol of its label, -1 for none.
    struct LineaDirectiva {
        const std::vector<Linea>& ls;
        size_t& i;
        const Linea& l;
        const Sentencia& s;
        Dir d;
        bool cambiado;
        std::vector<std::string> o;
        bool minus;
        int e;
    };

    void dirlist(LineaDirectiva& ld);
    void dirprocessor(LineaDirectiva& ld);
    void dirradix(LineaDirectiva& ld);
    void dirinclude(LineaDirectiva& ld);
    void direqu(LineaDirectiva& ld);
    void dirconstant(LineaDirectiva& ld);
    void dirdefine(LineaDirectiva& ld);
    void dirundefine(LineaDirectiva& ld);
    void dircblock(LineaDirectiva& ld);
    void direndc(LineaDirectiva& ld);
    void dirorg(LineaDirectiva& ld);
    void dirend(LineaDirectiva& ld);
    void dirfill(LineaDirectiva& ld);
    void dirdata(LineaDirectiva& ld);
    void dirdt(LineaDirectiva& ld);
    void dirres(LineaDirectiva& ld);
    void dirmacro(LineaDirectiva& ld);
    void direndm(LineaDirectiva& ld);
    void dirlocal(LineaDirectiva& ld);
    void direxitm(LineaDirectiva& ld);
    void dirif(LineaDirectiva& ld);
    void direlse(LineaDirectiva& ld);
    void direndif(LineaDirectiva& ld);
    void dirwhile(LineaDirectiva& ld);
    void direndw(LineaDirectiva& ld);
    void dirsel(LineaDirectiva& ld);
    void dirconfig(LineaDirectiva& ld);
    void diridlocs(LineaDirectiva& ld);
    void direrror(LineaDirectiva& ld);
    void dirnada(LineaDirectiva& ld);
    void dirreubicable(LineaDirectiva& ld);

    void nombrescblock(const Linea& l, const std::string& codigo);

    std::vector<int> datos(const Linea& l, const std::vector<std::string>& o, bool bytes);

    void colocadatos(const Linea& l, int e, std::vector<Instr>& v, bool evaluada, size_t enpalabra = 0);

    void procesador(const Linea& l, const std::string& nombre);

    void incluye(const Linea& l, const std::string& resto);
    int lee(const std::string& ruta);

    LectorInclusion lee_;
    int modelodefecto_;
    std::deque<Fichero> ficheros_;       // a deque: the lines of a file stay put while it includes others
    std::map<std::string, int> leidos_;  // path of each include file read, its position in ficheros_

    int pasada_ = 1;
    int desconocidos_ = 0;  // names taken as 0 in the first pass, not yet defined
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
    long generadas_ = 0;
    int generando_ = 0;  // depth of macro bodies and WHILE turns being run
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

}  // namespace picaro::imp
