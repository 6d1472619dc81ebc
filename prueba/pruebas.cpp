/*
 * Reads the text of a test file, line by line, into its settings and its cases with their steps.
 * LectorPruebas::linea counts each line, splits it into words and hands it on by its first word:
 * file-wide orders, steps of the open case, or settings. Helpers check each value and return a
 * message when it is bad, which mal() stores with the line number; after that no further line is
 * read. The flags encaso_ and ejecutado_ decide which orders are still allowed. termina() must
 * come last, since it makes the checks that need the whole file.
 */
#include "prueba/pruebas.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/condicion.h"
#include "app/texto.h"
#include "asm/texto.h"
#include "core/modelos.h"
#include "disasm/formato.h"
#include "prueba/vcd.h"

namespace picaro {

namespace {

// A non-negative decimal number: digits with at most one point.
bool decimal(std::string_view t) {
    // The digit count refuses a lone "."; "5." and ".5" both pass, "1.2.3" does not.
    if (t.empty() || t.size() > 20) return false;
    int puntos = 0, cifras = 0;
    for (char c : t) {
        if (c == '.') ++puntos;
        else if (c >= '0' && c <= '9') ++cifras;
        else return false;
    }
    return puntos <= 1 && cifras > 0;
}

// A number where an address or a label may stand: hexadecimal beginning
// with a decimal digit, as the assembler reads it.
bool esnumero(std::string_view t) { return !t.empty() && t[0] >= '0' && t[0] <= '9'; }

struct NombreDato {
    const char* nombre;
    Dato dato;
};
// Names are in upper case because callers compare them after mayusculas. Two names may share one
// Dato, as DORMIDO and SLEEP do.
constexpr NombreDato nombresdatos[] = {
    {"W", Dato::w},           {"PC", Dato::pc},           {"STATUS", Dato::status},
    {"FSR", Dato::fsr},       {"OPTION", Dato::option},   {"TMR0", Dato::tmr0},
    {"PCL", Dato::pcl},       {"TRISA", Dato::trisa},     {"TRISB", Dato::trisb},
    {"TRISC", Dato::trisc},   {"TRIS", Dato::tris},       {"PINESA", Dato::pinesa},
    {"PINESB", Dato::pinesb}, {"PINESC", Dato::pinesc},   {"GPIO", Dato::gpio},
    {"CICLOS", Dato::ciclos}, {"DORMIDO", Dato::dormido}, {"SLEEP", Dato::dormido},
};

// "Fxx" or "Bn:xx".
bool leefichero(const std::string& n, Espera& e) {
    // One or two hexadecimal digits after the F: "F1F" gives address 31, "F20" is past the last
    // file and is refused.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'F') {
        const auto d = leehex(std::string_view(n).substr(1));
        if (!d || *d > 0x1F) return false;
        e.dato = Dato::fichero;
        e.direccion = *d;
        return true;
    }
    // "B2:1A" gives bank 2, address 26. Addresses under 10 hexadecimal are refused in this form
    // and are written as Fxx.
    if (n.size() >= 4 && n.size() <= 5 && n[0] == 'B' && n[1] >= '0' && n[1] <= '3' && n[2] == ':') {
        const auto d = leehex(std::string_view(n).substr(3));
        if (!d || *d < 0x10 || *d > 0x1F) return false;
        e.dato = Dato::banco;
        e.banco = n[1] - '0';
        e.direccion = *d;
        return true;
    }
    return false;
}

// One NOMBRE=VALOR of espera; the reason when it is bad.
std::optional<std::string> leeespera(const std::string& escrito, Espera& e) {
    // The first operator splits the text: "ciclos<1200" gives the name "ciclos", the comparison
    // '<' and the value "1200". An operator in first place leaves no name and is refused.
    const size_t igual = escrito.find_first_of("=<>");
    if (igual == std::string::npos || igual == 0) return "se espera NOMBRE=VALOR, como GP2=1 o W=3C: " + cita(escrito);
    const std::string nombre = mayusculas(std::string_view(escrito).substr(0, igual));
    const std::string valor = escrito.substr(igual + 1);
    // The name is kept as typed for messages; only the upper case copy is used for lookups.
    e.nombre = escrito.substr(0, igual);
    e.comparacion = escrito[igual];
    if (e.comparacion != '=' && nombre != "CICLOS")
        return "solo los ciclos se comparan con < o >: " + cita(escrito) + " (por ejemplo ciclos<1200)";
    bool conocido = false;
    for (const NombreDato& n : nombresdatos)
        if (nombre == n.nombre) {
            e.dato = n.dato;
            conocido = true;
        }
    // The table goes first, then pins, then files. "FSR" is thus settled before the Fxx form is
    // tried, and "B0:10" is too long for a pin and reaches leefichero.
    if (!conocido) {
        if (const auto pin = leenombrepin(nombre)) {
            e.dato = Dato::pin;
            e.pin = *pin;
        } else if (!leefichero(nombre, e)) {
            return "no hay nada que se llame " + cita(e.nombre) +
                   " (pines, W, PC, STATUS, FSR, OPTION, TMR0, PCL, TRISA.., PINESA.., Fxx, Bn:xx, ciclos, dormido)";
        }
    }
    const std::string cuanto = "en " + cita(escrito) + ": ";
    switch (e.dato) {
        case Dato::pin:
        case Dato::dormido:
            if (valor != "0" && valor != "1") return cuanto + "el valor es 0 o 1";
            e.valor = valor == "1";
            return std::nullopt;
        case Dato::ciclos:
            if (const auto c = leecuenta(valor)) {
                e.valor = *c;
                return std::nullopt;
            }
            return cuanto + "los ciclos se cuentan en decimal";
        case Dato::pc:
            // Without a leading digit the value is a label, so "PC=A0" waits for the label A0 and
            // "PC=0A0" for address 160. The label is only stored here; nothing checks yet that the
            // program has it.
            if (!esnumero(valor)) {
                if (valor.empty()) return cuanto + "falta el valor";
                e.etiqueta = mayusculas(valor);
                return std::nullopt;
            }
            if (const auto v = leehex(valor); v && *v <= 0x7FF) {
                e.valor = *v;
                return std::nullopt;
            }
            return cuanto + "PC va de 000 a 7FF (hexadecimal) o es una etiqueta";
        default:
            if (const auto v = leehex(valor); v && *v <= 0xFF) {
                e.valor = *v;
                return std::nullopt;
            }
            return cuanto + "el valor va de 00 a FF (hexadecimal)";
    }
}

// The words are compared in upper case of ASCII letters only: "límite" is
// "LíMITE".
// `ejecuta hasta CONDICIÓN`: a condition has an operator (or is `escrito
// X`), which an address or a label has not. Its names are read against the
// program's model and symbols once the program is loaded.
bool hastacondicion(const std::vector<Palabra>& w, PasoCaso& paso) {
    // Returns false with the step untouched, so that lineacaso can go on to try the address, label
    // and count forms.
    if (w.size() < 3 || mayusculas(w[1].texto) != "HASTA") return false;
    // The condition may have been split at its spaces, so the words are joined again with one
    // space each: "ejecuta hasta W = 3" gives "W = 3".
    std::string t = w[2].texto;
    for (size_t i = 3; i < w.size(); ++i) t += ' ' + w[i].texto;
    if (!escondicion(t)) return false;
    paso.hasta = Hasta::condicion;
    paso.condicion = std::move(t);
    return true;
}

// Keep this list in step with lineacaso: its last branch takes whatever is left as ESPERA, so a
// word added only here would be read as an expectation.
bool pidecaso(const std::string& palabra) {
    return palabra == "PIN" || palabra == "PULSA" || palabra == "EJECUTA" || palabra == "ESPERA" ||
           palabra == "ESTIMULO" || palabra == "ESTíMULO" || palabra == "VCD" || palabra == "PON" || palabra == "MIDE";
}

// A name that may be a symbol of the program: a letter or "_", then letters, digits and "_".
bool essimbolo(const std::string& n) {
    // The cast matters: isalpha on a negative char, such as a byte of an accented letter, is
    // undefined.
    if (n.empty() || !(std::isalpha(static_cast<unsigned char>(n[0])) || n[0] == '_')) return false;
    return std::all_of(n.begin(), n.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// One NOMBRE=VALOR of pon: what the register editor can set, but PC (a
// jump: ejecuta hasta is the way there), PCL, INDF and what is no register.
std::optional<std::string> leepon(const std::string& escrito, Espera& e) {
    const size_t igual = escrito.find('=');
    if (igual == std::string::npos || igual == 0 || escrito.find_first_of("<>") != std::string::npos)
        return "se pone NOMBRE=VALOR, como F10=5, W=3 o CUENTA=0: " + cita(escrito);
    const std::string nombre = mayusculas(std::string_view(escrito).substr(0, igual));
    const std::string cuanto = "en " + cita(escrito) + ": ";
    // leeespera does the first reading, so pon accepts the same register names and value ranges.
    // What it refuses may still be a symbol if the name has that shape and is no pin; for "GP2=5"
    // its own message about the level is returned.
    if (auto m = leeespera(escrito, e)) {
        if (!essimbolo(nombre) || leenombrepin(nombre)) return m;
        // A symbol of the program, a file: resolved once the program is read.
        e = Espera{};
        // The reset to a fresh Espera just before drops what leeespera filled in before failing.
        // "CUENTA=1A" ends as a file with etiqueta "CUENTA", valor 26 and no address yet.
        e.nombre = escrito.substr(0, igual);
        e.dato = Dato::fichero;
        e.etiqueta = nombre;
        const auto v = leehex(escrito.substr(igual + 1));
        if (!v || *v > 0xFF) return cuanto + "el valor va de 00 a FF (hexadecimal)";
        e.valor = *v;
        return std::nullopt;
    }
    switch (e.dato) {
        case Dato::w:
        case Dato::status:
        case Dato::fsr:
        case Dato::option:
        case Dato::tmr0:
        case Dato::trisa:
        case Dato::trisb:
        case Dato::trisc:
        case Dato::tris:
        case Dato::banco: return std::nullopt;
        case Dato::fichero:
            // Caught by address because these two can be written as plain files: "F0=5" is INDF
            // and "F2=5" is PCL, while the name PCL has its own case below.
            if (e.direccion == 0) return "INDF no se pone: ponga el fichero al que apunta FSR";
            if (e.direccion == 2) return "PCL no se pone con pon: cambiaría PC (ejecuta hasta lleva a una dirección)";
            return std::nullopt;
        case Dato::pc: return "PC no se pone con pon: ejecuta hasta DIRECCIÓN o ETIQUETA lleva allí";
        case Dato::pcl: return "PCL no se pone con pon: cambiaría PC (ejecuta hasta lleva a una dirección)";
        case Dato::pin: return "un pin se pone con pin: " + cita(escrito);
        default:
            return cita(e.nombre) +
                   " no se puede poner (W, STATUS, FSR, OPTION, TMR0, TRISA.., Fxx, Bn:xx o un símbolo)";
    }
}

// mide INICIO FIN: each an address or a label. The reason when it is bad.
std::optional<std::string> leemide(const std::vector<Palabra>& w, PasoCaso& paso) {
    if (w.size() != 3)
        return w.size() > 3 ? "sobra " + cita(w[3].texto) : "mide va seguido de INICIO y FIN (etiquetas o direcciones)";
    // The first word fills cuanto or etiqueta, the second cuantofin or etiquetafin. "mide 010 FIN"
    // sets cuanto to 16 and etiquetafin to "FIN", leaving the other two at their defaults.
    for (int i = 0; i < 2; ++i) {
        const std::string t = mayusculas(w[static_cast<size_t>(i) + 1].texto);
        int64_t& d = i == 0 ? paso.cuanto : paso.cuantofin;
        std::string& etiqueta = i == 0 ? paso.etiqueta : paso.etiquetafin;
        if (esnumero(t)) {
            const auto v = leehex(t);
            if (!v || *v > 0x7FF)
                return "dirección no válida: " + cita(w[static_cast<size_t>(i) + 1].texto) + " (de 000 a 7FF)";
            d = *v;
        } else {
            etiqueta = t;
        }
    }
    paso.escrito = w[1].texto + ' ' + w[2].texto;
    return std::nullopt;
}

}  // namespace

// Formats a value in the base in which the test file writes it: decimal for cycles, kept at 64
// bits, three hexadecimal digits for PC and two for the other registers.
std::string textovalor(Dato d, int64_t v) {
    switch (d) {
        case Dato::pin:
        case Dato::dormido: return v != 0 ? "1" : "0";
        case Dato::ciclos: return std::to_string(v);
        case Dato::pc: return hexa(static_cast<int>(v), 3);
        default: return hexa(static_cast<int>(v), 2);
    }
}

// The result is always false so that callers can write "return mal(...)". Where the caller returns
// an optional bool, that becomes a present false: the word was recognised but the line is bad.
bool LectorPruebas::mal(std::string mensaje) {
    error_ = ErrorLinea{n_, std::move(mensaje)};
    return false;
}

// The settings of the file or of a case; false when the word is none.
bool LectorPruebas::ajuste(Ajustes& a, const std::string& palabra, const std::vector<Palabra>& w) {
    // A missing value becomes an empty text, which the checks of each setting then refuse, so no
    // branch has to test the word count first.
    const std::string v = w.size() > 1 ? w[1].texto : "";
    if (palabra == "FRECUENCIA") {
        // The first step would replace any other value by 4000, and the box
        // would round a fraction away without a word.
        const double f = decimal(v) ? valordecimal(v) : 0;
        // Text that is no decimal number arrives here as 0 and fails the lower bound. "4000.0"
        // passes and "4000.5" does not; the setting keeps the text as typed.
        if (f < 32 || f > 20000 || f != std::floor(f))
            return mal("frecuencia no válida: " + cita(v) + " (kHz enteros, de 32 a 20000)");
        a.frecuencia = v;
    } else if (palabra == "FR") {
        if (!decimal(v) || valordecimal(v) > 1'000'000)
            return mal("frecuencia de T0CKI no válida: " + cita(v) + " (de 0 a 1000000 Hz)");
        a.fr = v;
    } else if (palabra == "WATCHDOG") {
        const std::string s = mayusculas(v);
        if (s != "SI" && s != "Sí" && s != "NO") return mal("watchdog va seguido de si o no");
        a.watchdog = s != "NO";
    } else if (palabra == "LIMITE" || palabra == "LíMITE") {
        const auto c = leecuenta(v);
        if (!c || *c == 0 || *c > maxcuenta)
            return mal("límite no válido: " + cita(v) + " (un número de ciclos, de 1 a " + std::to_string(maxcuenta) +
                       ")");
        a.limite = *c;
        // Only limite takes a unit, and it may be left out: "limite 5000 ciclos" returns early,
        // because the common check at the end would refuse the third word. "limite 5000 pasos"
        // does fall through to that check.
        if (w.size() > 2 && (mayusculas(w[2].texto) == "CICLOS" || mayusculas(w[2].texto) == "CICLO")) {
            if (w.size() > 3) return mal("sobra " + cita(w[3].texto));
            return true;
        }
    } else {
        // The last stop for a first word that nothing else claimed, hence the general message.
        return mal("orden desconocida: " + cita(w[0].texto));
    }
    if (w.size() > 2) return mal("sobra " + cita(w[2].texto));
    return true;
}

// Needs an open case, which linea checks before calling, so back() is valid. The step is built
// apart and appended only once the whole line is good, so a bad line adds no half-filled step.
bool LectorPruebas::lineacaso(const std::string& palabra, const std::vector<Palabra>& w) {
    Caso& c = p_.casos.back();
    PasoCaso paso;
    paso.linea = n_;
    // These lines add no step: the name goes into the case itself, at most once for each kind,
    // with its line kept for the message about a repeat.
    if (palabra == "ESTIMULO" || palabra == "ESTíMULO" || palabra == "VCD") {
        const bool estimulo = palabra != "VCD";
        if (ejecutado_) return mal(w[0].texto + " va antes del primer ejecuta del caso");
        if (w.size() < 2 || w[1].texto.empty()) return mal("falta el nombre del fichero");
        if (w.size() > 2) return mal("sobra " + cita(w[2].texto));
        std::string& f = estimulo ? c.estimulo : c.vcd;
        int64_t& l = estimulo ? c.lineaestimulo : c.lineavcd;
        if (!f.empty()) return mal("el caso ya tiene " + w[0].texto + " (línea " + std::to_string(l) + ")");
        f = w[1].texto;
        l = n_;
        return true;
    }
    // An empty result means the line is not for the board and the words below are tried; false
    // means a bad line; true means the step is ready. Being asked first, it can claim a word that
    // is also handled below.
    if (const auto r = lineaplaca(palabra, w, paso)) {
        if (!*r) return false;
        c.pasos.push_back(std::move(paso));
        return true;
    }
    if (palabra == "PIN") {
        paso.tipo = PasoCaso::Tipo::pin;
        if (w.size() < 2) return mal("falta el pin (por ejemplo pin GP3=0)");
        // All the pins of a line form one step. pines and escritos grow together, so the same
        // index gives a pin and its name as typed: "pin GP3=0 MCLR=1" stores B3 low with "GP3" and
        // M0 high with "MCLR". Whether the model has the pin is not checked here.
        for (size_t i = 1; i < w.size(); ++i) {
            const std::string& t = w[i].texto;
            const size_t igual = t.find('=');
            const auto pin = leepinaccion(std::string_view(t).substr(0, igual == std::string::npos ? t.size() : igual));
            if (!pin || igual == std::string::npos)
                return mal("pin no válido: " + cita(t) + " (por ejemplo A0=1, GP3=0, MCLR=0)");
            const std::string nivel = t.substr(igual + 1);
            if (nivel != "0" && nivel != "1") return mal("nivel no válido: " + cita(t) + " (el nivel es 0 o 1)");
            paso.pines.emplace_back(*pin, nivel == "1");
            paso.escritos.push_back(t.substr(0, igual));
        }
    } else if (palabra == "PULSA") {
        paso.tipo = PasoCaso::Tipo::pulsa;
        const std::string b = w.size() > 1 ? mayusculas(w[1].texto) : "";
        if (b == "T0CKI") paso.boton = Accion::t0cki;
        else if (b == "MCLR") paso.boton = Accion::mclr;
        else if (b == "WDT") paso.boton = Accion::wdt;
        else if (b == "POR") paso.boton = Accion::por;
        else return mal("pulsa va seguido de T0CKI, MCLR, WDT o POR");
        if (w.size() > 2) return mal("sobra " + cita(w[2].texto));
    } else if (palabra == "EJECUTA") {
        paso.tipo = PasoCaso::Tipo::ejecuta;
        const char* forma =
            "ejecuta va seguido de N ciclos, N pasos, hasta DIRECCIÓN, hasta ETIQUETA, hasta CONDICIÓN o hasta "
            "dormido";
        // Tried before the word count is tested, since a condition may have more than three words
        // while the other forms have exactly three. This path returns early and so must set
        // ejecutado_ itself.
        if (hastacondicion(w, paso)) {
            ejecutado_ = true;
            c.pasos.push_back(std::move(paso));
            return true;
        }
        if (w.size() != 3) return mal(w.size() > 3 ? "sobra " + cita(w[3].texto) : forma);
        const std::string a = mayusculas(w[1].texto), b = mayusculas(w[2].texto);
        if (a == "HASTA") {
            // "dormido" is compared before labels, so a label of that name cannot be a target
            // here. After it, the leading digit decides: "0A0" is address 160, "A0" a label.
            if (b == "DORMIDO") {
                paso.hasta = Hasta::dormido;
            } else if (esnumero(b)) {
                const auto d = leehex(b);
                if (!d || *d > 0x7FF) return mal("dirección no válida: " + cita(w[2].texto) + " (de 000 a 7FF)");
                paso.hasta = Hasta::direccion;
                paso.cuanto = *d;
            } else {
                paso.hasta = Hasta::etiqueta;
                paso.etiqueta = b;
            }
        } else if (const auto n = leecuenta(a)) {
            if (*n > maxcuenta)
                return mal("demasiados " + std::string(b == "PASOS" || b == "PASO" ? "pasos" : "ciclos") + ": " +
                           cita(w[1].texto) + " (hasta " + std::to_string(maxcuenta) + ")");
            paso.cuanto = *n;
            if (b == "CICLOS" || b == "CICLO") paso.hasta = Hasta::ciclos;
            else if (b == "PASOS" || b == "PASO") paso.hasta = Hasta::pasos;
            else return mal(forma);
        } else {
            return mal(forma);
        }
        // From here on the case refuses settings, senales, estimulo and vcd, which must come
        // before its first run.
        ejecutado_ = true;
    } else if (palabra == "PON") {
        paso.tipo = PasoCaso::Tipo::pon;
        if (w.size() < 2) return mal("falta lo que se pone (por ejemplo pon F10=5 W=3)");
        // Each assignment is an Espera, the type espera uses too, held in the same list; paso.tipo
        // tells whether the entries are to be set or compared.
        for (size_t i = 1; i < w.size(); ++i) {
            Espera e;
            if (auto m = leepon(w[i].texto, e)) return mal(std::move(*m));
            paso.esperas.push_back(std::move(e));
        }
    } else if (palabra == "MIDE") {
        paso.tipo = PasoCaso::Tipo::mide;
        if (auto m = leemide(w, paso)) return mal(std::move(*m));
        // Measuring counts as a run as well, so it closes the case to settings just as ejecuta
        // does.
        ejecutado_ = true;
    } else {  // ESPERA
        paso.tipo = PasoCaso::Tipo::espera;
        if (w.size() < 2) return mal("falta lo que se espera (por ejemplo espera GP2=1)");
        for (size_t i = 1; i < w.size(); ++i) {
            Espera e;
            if (auto m = leeespera(w[i].texto, e)) return mal(std::move(*m));
            paso.esperas.push_back(std::move(e));
        }
    }
    c.pasos.push_back(std::move(paso));
    return true;
}

bool LectorPruebas::linea(std::string_view texto) {
    // The first error is kept: later calls change neither it nor the line count.
    if (error_) return false;
    // Counted before blank lines are skipped, so that reported lines match those of the file.
    ++n_;
    // A UTF-8 byte order mark would otherwise stick to the first word and make it unknown.
    if (n_ == 1 && texto.starts_with("\xEF\xBB\xBF")) texto.remove_prefix(3);
    bool abierta = false;
    const std::vector<Palabra> w = palabras(texto, &abierta);
    if (abierta) return mal("falta la comilla final");
    if (w.empty()) return true;
    // A quoted first word is never an order: it becomes empty, matches none of the words compared
    // here and ends as an unknown order in ajuste.
    const std::string palabra = w[0].citada ? std::string() : mayusculas(w[0].texto);
    if (palabra == "CASO") {
        if (w.size() < 2 || w[1].texto.empty()) return mal("falta el nombre del caso (caso \"nombre\")");
        if (w.size() > 2) return mal("sobra " + cita(w[2].texto) + " (un nombre con espacios va entre comillas)");
        // Names are compared exactly as typed, so "Suma" and "suma" are two different cases.
        for (const Caso& c : p_.casos)
            if (c.nombre == w[1].texto)
                return mal("ya hay un caso con ese nombre (línea " + std::to_string(c.linea) + ")");
        Caso c;
        c.nombre = w[1].texto;
        c.linea = n_;
        p_.casos.push_back(std::move(c));
        encaso_ = true;
        // Each case starts open to settings again, whatever the case before it ran. encaso_ stays
        // true, since a case ends only where the next begins.
        ejecutado_ = false;
        return true;
    }
    if (palabra == "PROGRAMA" || palabra == "MODELO") {
        if (encaso_) return mal(w[0].texto + " va antes del primer caso");
        const bool programa = palabra == "PROGRAMA";
        int64_t& l = programa ? p_.lineaprograma : p_.lineamodelo;
        // Lines count from 1, so 0 means not given yet. The line is recorded below only after the
        // value has been accepted.
        if (l != 0) return mal(w[0].texto + " ya se dio en la línea " + std::to_string(l));
        if (w.size() < 2 || w[1].texto.empty())
            return mal(programa ? "falta el fichero del programa" : "falta el modelo");
        if (w.size() > 2) return mal("sobra " + cita(w[2].texto));
        if (programa) {
            p_.programa = w[1].texto;
        } else {
            std::string m = mayusculas(w[1].texto);
            // "pic16c57" and "16C57" are both stored as "16C57", the form that is looked up.
            if (m.starts_with("PIC")) m.erase(0, 3);
            if (buscamodelo(m) < 0)
                return mal("modelo desconocido: " + cita(w[1].texto) +
                           " (16C54, 16C55, 16C56, 16C57, 16C58, 12C508 o 12C509)");
            p_.modelo = m;
        }
        l = n_;
        return true;
    }
    // Both return an empty optional for words that are not theirs. A present value ends the line
    // here, even when it is false.
    if (const auto r = placa(palabra, w)) return *r;
    if (const auto r = senales(palabra, w)) return *r;
    if (pidecaso(palabra)) {
        if (!encaso_) return mal(w[0].texto + " va dentro de un caso (tras caso \"nombre\")");
        return lineacaso(palabra, w);
    }
    if (encaso_) {
        if (ejecutado_ && (palabra == "FRECUENCIA" || palabra == "FR" || palabra == "WATCHDOG" || palabra == "LIMITE" ||
                           palabra == "LíMITE"))
            return mal(w[0].texto + " va antes del primer ejecuta del caso");
        // Inside a case the setting goes to that case alone; before the first case it goes to the
        // settings of the file.
        return ajuste(p_.casos.back().ajustes, palabra, w);
    }
    return ajuste(p_.ajustes, palabra, w);
}

const std::optional<ErrorLinea>& LectorPruebas::termina() {
    if (error_) return error_;
    n_ = 0;
    if (p_.programa.empty()) mal("falta la línea programa FICHERO");
    else if (p_.casos.empty()) mal("no hay ningún caso (caso \"nombre\")");
    else compruebasenales();
    return error_;
}

std::optional<bool> LectorPruebas::senales(const std::string& palabra, const std::vector<Palabra>& w) {
    if (palabra != "SENALES" && palabra != "SEñALES" && palabra != "SEÑALES") return std::nullopt;
    if (!encaso_) return mal(w[0].texto + " va dentro de un caso (tras caso \"nombre\")");
    if (ejecutado_) return mal(w[0].texto + " va antes del primer ejecuta del caso");
    if (w.size() < 2 || w[1].texto.empty()) return mal("falta la lista de señales (por ejemplo senales B0,B1,W)");
    if (w.size() > 2) return mal("sobra " + cita(w[2].texto) + " (las señales van separadas por comas)");
    Caso& c = p_.casos.back();
    if (c.senales) return mal("el caso ya tiene " + w[0].texto + " (línea " + std::to_string(c.lineasenales) + ")");
    c.senales = listasenales(w[1].texto);
    // listasenales gives an empty optional for a list it cannot read. A vcd line may still follow
    // in the case, so its absence is not an error yet.
    if (!c.senales) return mal("lista de señales no válida: " + w[1].texto + " (por ejemplo B0,B1,W)");
    c.lineasenales = n_;
    return true;
}

// The signals of a case are those of its waveform.
bool LectorPruebas::compruebasenales() {
    // Done only after the last line, because senales and vcd may come in either order within a
    // case. The first case that breaks the rule is reported, at its senales line.
    for (const Caso& c : p_.casos) {
        if (!c.senales || !c.vcd.empty()) continue;
        error_ = ErrorLinea{c.lineasenales, "senales necesita vcd en el mismo caso"};
        return false;
    }
    return true;
}

LecturaPruebas leepruebas(std::string_view texto) {
    LectorPruebas l;
    for (std::string_view linea : partelineas(texto))
        if (!l.linea(linea)) break;
    // Called even after a bad line, when it leaves the first error as it is. For an empty text it
    // reports the missing programa line. On an error the result still holds what was read up to
    // then, so callers must look at the error first.
    l.termina();
    return {std::move(l.pruebas()), l.error()};
}

}  // namespace picaro
