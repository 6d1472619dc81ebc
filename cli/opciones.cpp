/*
 * Turns the argument list into a checked Orden, or into an error text in Spanish, and builds the
 * help texts. The command named by the first argument decides which options are accepted, and the
 * same test picks the options listed in that command's help, so parser and help cannot disagree on
 * it. Parsing goes in two stages: one pass over the arguments checks each value alone, then the
 * finished Orden is checked for options that exclude or need one another. No file is opened here;
 * whether a model, a pin or a file exists is left to the commands.
 */
#include "cli/opciones.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "app/texto.h"
#include "prueba/pines.h"
#include "prueba/vcd.h"

namespace picaro::cli {

namespace {

// One command's share of the help. Both texts are joined as they stand, so they carry their own
// indentation and final line breaks.
struct AyudaOrden {
    Sub sub;
    const char* nombre;
    const char* uso;          // its lines of the usage
    const char* descripcion;  // its lines under "Órdenes:"
};
// The order of the rows is the order in which uso() prints them.
constexpr AyudaOrden ayudas[] = {
    {Sub::asm_, "asm", "  picaro-cli asm FUENTE.asm [-m MODELO] [-o SALIDA.hex] [-l LISTADO.lst]\n",
     "  asm    ensambla FUENTE.asm y escribe el fichero HEX (por defecto FUENTE.hex)\n"},
    {Sub::dis, "dis", "  picaro-cli dis FICHERO.hex [-m MODELO] [--fuente]\n",
     "  dis    carga el fichero HEX y muestra la lista de la memoria de programa\n"},
    {Sub::hex84, "hex84", "  picaro-cli hex84 FICHERO.hex -o SALIDA.hex [-m MODELO]\n",
     "  hex84  escribe el programa traducido al código del 16C84\n"},
    {Sub::run, "run",
     "  picaro-cli run FICHERO.hex|FUENTE.asm [-m MODELO] [-n PASOS [--atras K] | --ciclos N] [--frec KHZ]\n"
     "             [--fr HZ] [--wdt] [--pin A0=1 ...] [--traza] [--estimulo FICHERO]\n"
     "             [--vcd FICHERO.vcd [--senales B0,W,...] [--vcd-paso]] [--parar-si CONDICIÓN ...]\n"
     "             [--placa FICHERO.placa [--terminal]] [--perfil]\n",
     "  run    carga el programa (ensamblándolo si es .asm), aplica el reset de\n"
     "         encendido, ejecuta y muestra el estado final\n"},
    {Sub::prueba, "prueba",
     "  picaro-cli prueba FICHERO.prueba ... [--junit SALIDA.xml] [--rutas-libres] [--filtro TEXTO]\n"
     "             [--parte K/N] [-j N] [--cobertura SALIDA.xml] [--lcov SALIDA.info]\n",
     "  prueba ejecuta los casos de prueba de cada fichero y dice cuáles fallan\n"},
    {Sub::importa, "importa", "  picaro-cli importa FUENTE.asm [-m MODELO] [-o SALIDA.asm]\n",
     "  importa convierte una fuente escrita para gpasm al lenguaje de Picaro (por\n"
     "         defecto, a la salida estándar); el modelo es el de la fuente, o -m\n"},
};

// The key must be spelled exactly as admite() spells it: uso(Sub) passes it there, and a key that
// matches nothing would vanish from the command's help while still showing in the full one.
struct AyudaOpcion {
    const char* opcion;
    const char* texto;
};
// Rows keep this order in the full help and, filtered, in each command's. An option that several
// commands take, such as -o, has a single row, so its text must suit them all.
constexpr AyudaOpcion ayudasopcion[] = {
    {"-m", "  -m MODELO      16C54, 16C55, 16C56, 16C57, 16C58, 12C508 o 12C509 (por defecto 16C57)\n"},
    {"-o", "  -o SALIDA      fichero que se escribe: el HEX, o la fuente convertida de importa\n"},
    {"-l", "  -l LISTADO     fichero donde se escribe el listado del ensamblador\n"},
    {"--fuente", "  --fuente       muestra el código fuente regenerado en lugar de la lista\n"},
    {"-n", "  -n PASOS       número de instrucciones que se ejecutan (por defecto 1000)\n"},
    {"--atras",
     "  --atras K      tras los PASOS, vuelve atrás K instrucciones: el estado es el de PASOS-K\n"
     "                 (con --traza, cada instrucción deshecha muestra su línea tras \"<\")\n"},
    {"--ciclos", "  --ciclos N     ejecuta hasta que hayan pasado N ciclos de instrucción\n"},
    {"--frec",
     "  --frec KHZ     frecuencia del sistema en kHz enteros, de 32 a 20000 (por defecto 4000); en\n"
     "                 los 12C50x supone reloj externo, y GPIO4 y GPIO5 son pines del oscilador\n"},
    {"--fr", "  --fr HZ        frecuencia de la señal de T0CKI en Hz, de 0 a 1000000 (0: ninguna)\n"},
    {"--wdt",
     "  --wdt          activa el watchdog; sin --wdt lo decide la palabra de configuración\n"
     "                 del fichero HEX (apagado si no la tiene)\n"},
    {"--pin",
     "  --pin P=N      nivel de un pin de entrada: puerto A, B (o GPIO, GP) o C, número de bit\n"
     "                 y nivel 0 o 1 (por ejemplo --pin B0=1); se puede repetir\n"},
    {"--traza", "  --traza        muestra una línea de estado tras cada instrucción\n"},
    {"--parar-si",
     "  --parar-si C   para tras la instrucción que hace cierta la condición C (F10=5, CUENTA>80,\n"
     "                 PB.3=1, W=0, TMR0=FF; =, != o ≠, <, >; valores en hexadecimal) o que escribe\n"
     "                 un registro (escrito F10); se puede repetir\n"},
    {"--estimulo",
     "  --estimulo F   aplica los sucesos del fichero F, uno por línea: CICLO ACCION, donde\n"
     "                 ACCION es PIN=0, PIN=1, T0CKI, MCLR, WDT o POR (por ejemplo 1500 B0=1); con\n"
     "                 --placa también pulsa NOMBRE [N ms], suelta NOMBRE, tecla NOMBRE 5 y\n"
     "                 escribe NOMBRE \"texto\"\n"},
    {"--vcd", "  --vcd F        escribe en F la evolución de los pines y registros (Value Change Dump)\n"},
    {"--placa",
     "  --placa F      ejecuta el PIC en la placa del fichero F y muestra tras el estado lo que\n"
     "                 muestran sus piezas (LCD, displays, LED, terminal) y los cortocircuitos\n"},
    {"--terminal",
     "  --terminal     el terminal serie de la placa escribe en la salida estándar el texto que\n"
     "                 recibe del PIC y le envía lo que llega por la entrada estándar\n"},
    {"--senales",
     "  --senales L    el VCD solo lleva las señales de la lista L, separadas por comas: pines\n"
     "                 (B0, GP2...), W, PC, STATUS, TMR0, OPTION, SLEEP o WDT\n"},
    {"--vcd-paso",
     "  --vcd-paso     escribe el VCD ejecutando instrucción a instrucción, sin la ejecución\n"
     "                 rápida (el mismo fichero, más despacio: para comprobarlo)\n"},
    {"--junit", "  --junit F      escribe en F el resultado de las pruebas en formato JUnit XML\n"},
    {"--rutas-libres",
     "  --rutas-libres admite ficheros fuera de la carpeta del fichero que los nombra\n"
     "                 (el programa, los estímulos y los VCD de un fichero de pruebas)\n"},
    {"--filtro", "  --filtro TEXTO ejecuta solo los casos cuyo nombre contiene TEXTO\n"},
    {"-j",
     "  -j N           ejecuta N casos a la vez (en N núcleos); la salida y el informe JUnit\n"
     "                 salen en el mismo orden que con -j 1\n"},
    {"--cobertura",
     "  --cobertura F  escribe en F las líneas de los programas que ejecutaron los casos, en\n"
     "                 formato Cobertura XML (veces: los casos que ejecutaron cada línea)\n"},
    {"--lcov", "  --lcov F       lo mismo en el formato de lcov (un fichero .info)\n"},
    {"--perfil",
     "  --perfil       tras el estado, las instrucciones y los ciclos de cada etiqueta,\n"
     "                 de más a menos ciclos\n"},
    {"--parte",
     "  --parte K/N    ejecuta la parte K de N de los casos: N trabajos, con K de 1 a N, ejecutan\n"
     "                 entre todos cada caso una vez\n"},
};

// Closes both the full help and a command's own. --help is described here and not in the table
// because leeorden() deals with it before admite() is asked about options.
constexpr const char* ayudafinal =
    "  --help         muestra esta ayuda\n"
    "  --version      muestra la versión (picaro-cli --version)\n"
    "\n"
    "Un fichero llamado - es la entrada estándar (o la salida estándar en -o, -l, --vcd\n"
    "y --junit).\n"
    "asm - escribe el fichero HEX en la salida estándar si no se da -o; run - lee un\n"
    "fichero HEX si empieza por \":\" y una fuente si no.\n"
    "\n"
    "Estado de salida: 0 correcto, 1 entrada errónea o una prueba que falla, 2 uso\n"
    "incorrecto o un fichero de estímulos o de pruebas que no se puede usar.\n";

// Reads a whole non-negative decimal number; on false, v keeps the value it had. "007" gives 7,
// while "-5", "+5", "5 " and "" are refused.
bool entero(const std::string& t, int64_t& v) {
    // The largest int64_t, 9223372036854775807, has 19 digits, so longer text is refused at once,
    // leading zeros included.
    if (t.empty() || t.size() > 19) return false;
    // from_chars would take a leading minus for a signed type, so the digits are checked first.
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // Nineteen digits can still overflow: 9999999999999999999 passes the checks above and ends
    // here with an out-of-range error.
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size();
}

// A non-negative decimal number: digits with at most one point.
bool decimal(const std::string& t) {
    // Bounds the length before the text is converted or stored.
    if (t.empty() || t.size() > 20) return false;
    // Points and digits are counted apart, so that "5." and ".5" pass, while "." has no digit and
    // "1.2.3" has two points. Signs and exponents stop the loop below.
    int puntos = 0, cifras = 0;
    for (char c : t) {
        if (c == '.') ++puntos;
        else if (std::isdigit(static_cast<unsigned char>(c))) ++cifras;
        else return false;
    }
    return puntos <= 1 && cifras > 0;
}

// Reads PIN=LEVEL. For "B0=1" the split is at index 2: "B0" goes to leenombrepin() and "1" is the
// level. Whether the chosen model has that pin is not known here; pinesvalidos() checks it before
// a run.
std::optional<Pin> leepin(const std::string& t) {
    const size_t igual = t.find('=');
    if (igual == std::string::npos) return std::nullopt;
    const auto nombre = leenombrepin(std::string_view(t).substr(0, igual));
    // All that follows the first equals sign must be the level, so "B0=1=1" leaves "1=1" and is
    // refused, as are "B0=" and "B0=01".
    const std::string nivel = t.substr(igual + 1);
    if (!nombre || (nivel != "0" && nivel != "1")) return std::nullopt;
    Pin p;
    p.texto = t;
    p.puerto = nombre->puerto;
    p.bit = nombre->bit;
    p.nivel = nivel == "1";
    return p;
}

// Pairs the word typed on the command line with its command.
struct Sub_ {
    const char* nombre;
    Sub sub;
};
// The names leeorden() recognizes. A new command also needs a row in ayudas, or its help falls
// back to the full text, and a case in admite(), or it takes no option but -m.
constexpr Sub_ subordenes[] = {{"asm", Sub::asm_}, {"dis", Sub::dis},       {"hex84", Sub::hex84},
                               {"run", Sub::run},  {"prueba", Sub::prueba}, {"importa", Sub::importa}};

// Which options each command takes.
bool admite(Sub s, const std::string& op) {
    // Decided ahead of the switch because the other commands share it; the cases below need not
    // repeat it.
    if (op == "-m") return s != Sub::prueba;  // a test file names its model
    switch (s) {
        case Sub::asm_: return op == "-o" || op == "-l";
        case Sub::dis: return op == "--fuente";
        case Sub::hex84:
        case Sub::importa: return op == "-o";
        case Sub::run:
            return op == "-n" || op == "--ciclos" || op == "--frec" || op == "--fr" || op == "--wdt" || op == "--pin" ||
                   op == "--traza" || op == "--estimulo" || op == "--vcd" || op == "--atras" || op == "--placa" ||
                   op == "--terminal" || op == "--senales" || op == "--vcd-paso" || op == "--parar-si" ||
                   op == "--perfil";
        case Sub::prueba:
            return op == "--junit" || op == "--rutas-libres" || op == "--filtro" || op == "--parte" || op == "-j" ||
                   op == "--cobertura" || op == "--lcov";
        default: return false;
    }
}

// Options that use up the next argument. One that takes a value but is left out here would be
// handled with an empty value, and its value would then be read as a file name: the 500 of "-n
// 500" would become the program to load.
bool convalor(const std::string& op) {
    return op == "-m" || op == "-o" || op == "-l" || op == "-n" || op == "--atras" || op == "--ciclos" ||
           op == "--frec" || op == "--fr" || op == "--pin" || op == "--estimulo" || op == "--vcd" || op == "--junit" ||
           op == "--filtro" || op == "--parte" || op == "--placa" || op == "--senales" || op == "-j" ||
           op == "--parar-si" || op == "--cobertura" || op == "--lcov";
}

// Gives a pointer into the constant table, valid for the whole run, or null for a command without
// a row, such as Sub::ayuda. Both callers then fall back to a general text.
const AyudaOrden* ayudade(Sub s) {
    for (const AyudaOrden& a : ayudas)
        if (a.sub == s) return &a;
    return nullptr;
}

}  // namespace

// Walks the command table twice, since all the usage lines come before the first description.
std::string uso() {
    std::string t = "Uso:\n";
    for (const AyudaOrden& a : ayudas) t += a.uso;
    t += "\nÓrdenes:\n";
    for (const AyudaOrden& a : ayudas) t += a.descripcion;
    t += "\nOpciones:\n";
    for (const AyudaOpcion& o : ayudasopcion) t += o.texto;
    return t + ayudafinal;
}

// The options are chosen by asking admite() for each row, so an option newly accepted by a command
// shows up in its help without a second list to maintain.
std::string uso(Sub s) {
    const AyudaOrden* a = ayudade(s);
    if (!a) return uso();
    std::string t = std::string("Uso:\n") + a->uso + "\n" + a->descripcion + "\nOpciones:\n";
    for (const AyudaOpcion& o : ayudasopcion)
        if (admite(s, o.opcion)) t += o.texto;
    return t + ayudafinal;
}

// With no command, or one without a row, the general line names the commands by hand; it must be
// extended when a command is added.
std::string usobreve(std::optional<Sub> s) {
    const AyudaOrden* a = s ? ayudade(*s) : nullptr;
    if (!a)
        return "Uso: picaro-cli ORDEN FICHERO [OPCIONES] (órdenes: asm, dis, hex84, run, prueba, importa)\n"
               "Más información: picaro-cli --help\n";
    std::string linea = a->uso;
    return "Uso:\n" + linea + "Más información: picaro-cli " + a->nombre + " --help\n";
}

// The result has three forms: an Orden with an empty error; no Orden and the reason; or, for a
// help request, a default Orden whose sub is Sub::ayuda. In each of them the separate sub field
// tells which command was named, if it was a known one.
Lectura leeorden(const std::vector<std::string>& args) {
    Orden o;
    // Needed because o.sub alone cannot tell a recognized command from the default.
    bool conocida = false;
    for (const auto& s : subordenes)
        if (!args.empty() && args[0] == s.nombre) {
            o.sub = s.sub;
            conocida = true;
        }
    // Help is looked for over all the arguments before anything is checked, so it wins over a
    // missing command, a bad option or a missing file. It is also found where an option's value
    // would stand.
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            Lectura l{Orden{}, "", std::nullopt};
            // Keeps the command beside the help request, so that "run --help" can be told from a
            // plain "--help".
            if (conocida) l.sub = o.sub;
            return l;
        }
    // Builds a failed reading. It captures by reference, so it reports the command as known at the
    // time of the call.
    auto mal = [&](std::string e) {
        return Lectura{std::nullopt, std::move(e), conocida ? std::optional(o.sub) : std::nullopt};
    };
    if (args.empty()) return mal("Falta la orden.");
    if (!conocida) return mal("Orden desconocida: " + args[0]);

    // o.pasos starts at 1000, so its value cannot show whether -n was given; the clash with
    // --ciclos needs this flag.
    bool conpasos = false;
    std::vector<std::string> vistas;  // the options given
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" is standard input and counts as a file name, hence the size test. A value
        // that starts with a dash does not reach this test, since its option has already consumed
        // it.
        if (a.size() > 1 && a[0] == '-') {
            // Runs first, so the chain below sees only options this command takes and needs no
            // check of the command itself.
            if (!admite(o.sub, a)) return mal("Opción desconocida para " + args[0] + ": " + a);
            std::string v;
            // A second value would silently replace the first.
            if (a != "--pin" && a != "--parar-si" && std::find(vistas.begin(), vistas.end(), a) != vistas.end())
                return mal("La opción " + a + " se ha dado más de una vez.");
            // Recorded before the value is read; --pin and --parar-si are recorded too, but the
            // repeat test exempts them because their values add up in a list.
            vistas.push_back(a);
            if (convalor(a)) {
                if (i + 1 >= args.size()) return mal("Falta el valor de " + a);
                // Takes the next argument whatever it looks like, which lets "-o -" name standard
                // output. Advancing i keeps the loop from reading the value again as an option or
                // file; a still refers to the option.
                v = args[++i];
                // An empty name is no file: nothing would say where the output went.
                if (v.empty() && (a == "-o" || a == "-l" || a == "--estimulo" || a == "--vcd" || a == "--junit" ||
                                  a == "--placa" || a == "--cobertura" || a == "--lcov"))
                    return mal("Falta el nombre del fichero de " + a);
                // Unlike -o, -l, --vcd and --junit, these two reports have no standard output
                // form.
                if (v == "-" && (a == "--cobertura" || a == "--lcov"))
                    return mal(a + " escribe en un fichero, no en la salida estándar");
            }
            if (a == "-m") {
                o.modelo = v;
            } else if (a == "-o") {
                o.salida = v;
            } else if (a == "-l") {
                o.listado = v;
            } else if (a == "--fuente") {
                o.fuente = true;
            } else if (a == "-n") {
                if (!entero(v, o.pasos)) return mal("Número de pasos no válido: " + v);
                conpasos = true;
            } else if (a == "--atras") {
                // Read into a local first because o.atras is optional: it must become set only
                // when the number is good, even if that number is 0.
                int64_t k;
                if (!entero(v, k)) return mal("Número de pasos atrás no válido: " + v);
                o.atras = k;
            } else if (a == "--ciclos") {
                int64_t c;
                if (!entero(v, c)) return mal("Número de ciclos no válido: " + v);
                o.ciclos = c;
            } else if (a == "--frec") {
                // The first step would replace any other value by 4000.
                // Whole kHz only: the box would round a fraction away without a word.
                const double f = decimal(v) ? valordecimal(v) : 0;
                // Text that is not a decimal number became 0 above and fails the lower bound.
                // "4000.0" passes, being whole, while "32.5" fails the floor comparison.
                if (f < 32 || f > 20000 || f != std::floor(f))
                    return mal("Frecuencia no válida: " + v + " (kHz enteros, de 32 a 20000)");
                // Kept as the text typed, not as the number checked; ordenrun() hands it to the
                // simulator in that form.
                o.frec = v;
            } else if (a == "--fr") {
                // The box would replace a higher value by 1000000.
                if (!decimal(v) || valordecimal(v) > 1'000'000)
                    return mal("Frecuencia de T0CKI no válida: " + v + " (de 0 a 1000000 Hz)");
                // Zero is accepted here, unlike in --frec, and so are fractions such as 0.5.
                o.fr = v;
            } else if (a == "--wdt") {
                o.wdt = true;
            } else if (a == "--pin") {
                auto p = leepin(v);
                if (!p) return mal("Pin no válido: " + v + " (por ejemplo A0=1, B7=0, GPIO3=1)");
                // Pins pile up in the order given, and ordenrun() applies them in that order, so
                // of two levels for one pin the later is applied last.
                o.pines.push_back(*p);
            } else if (a == "--parar-si") {
                if (v.empty()) return mal("Falta la condición de --parar-si (por ejemplo --parar-si F10=5)");
                o.pararsi.push_back(v);
            } else if (a == "--traza") {
                o.traza = true;
            } else if (a == "--estimulo") {
                o.estimulo = v;
            } else if (a == "--vcd") {
                o.vcd = v;
            } else if (a == "--placa") {
                o.placa = v;
            } else if (a == "--terminal") {
                o.terminal = true;
            } else if (a == "-j") {
                // The range is looked at only once entero() has succeeded; 0 is refused, so at
                // least one case can run at a time.
                if (!entero(v, o.trabajos) || o.trabajos < 1 || o.trabajos > 256)
                    return mal("Número de trabajos no válido: " + v + " (de 1 a 256)");
            } else if (a == "--senales") {
                // An unset result means a bad list, so it must not stay in the Orden: there, unset
                // means that --senales was not given.
                o.senales = listasenales(v);
                if (!o.senales) return mal("Lista de señales no válida: " + v + " (por ejemplo B0,B1,W)");
            } else if (a == "--vcd-paso") {
                o.vcdpaso = true;
            } else if (a == "--junit") {
                o.junit = v;
            } else if (a == "--cobertura") {
                o.cobertura = v;
            } else if (a == "--lcov") {
                o.lcov = v;
            } else if (a == "--perfil") {
                o.perfil = true;
            } else if (a == "--rutas-libres") {
                o.rutaslibres = true;
            } else if (a == "--filtro") {
                // Being optional, a filter given as empty text stays distinct from no filter.
                o.filtro = v;
            } else if (a == "--parte") {
                // For "2/5" the slash is at index 1, giving part 2 of 5. "1/2/3" leaves "2/3" for
                // the second number and is refused, as are "0/3", "4/3" and "3/". Past this point
                // 1 <= parte <= partes holds.
                const size_t barra = v.find('/');
                if (barra == std::string::npos || !entero(v.substr(0, barra), o.parte) ||
                    !entero(v.substr(barra + 1), o.partes) || o.partes < 1 || o.parte < 1 || o.parte > o.partes)
                    return mal("Parte no válida: " + v + " (K/N, con K de 1 a N)");
            }
        } else if (a.empty()) {
            return mal("Falta el nombre del fichero.");
        } else if (o.fichero.empty() || o.sub == Sub::prueba) {
            // The commands other than prueba take one file, so a second one falls through to the
            // error below. prueba collects them all, and fichero stays the first.
            if (o.fichero.empty()) o.fichero = a;
            o.ficheros.push_back(a);
        } else {
            return mal("Sobra el argumento: " + a);
        }
    }
    // The checks from here on wait for the end of the loop because options may come in any order,
    // before or after the file.
    if (o.fichero.empty()) return mal("Falta el fichero.");
    // Tests whether --ciclos was given, not its value, so "--ciclos 0" clashes with -n too.
    if (conpasos && o.ciclos) return mal("-n y --ciclos no pueden ir juntos.");
    if (o.perfil && (o.atras || !o.estimulo.empty() || !o.vcd.empty()))
        return mal("--perfil no puede ir con --atras, --estimulo ni --vcd.");
    // True for "--atras 0" as well: the option being present is enough to bring in its
    // restrictions.
    if (o.atras) {
        if (o.ciclos) return mal("--atras y --ciclos no pueden ir juntos.");
        if (!o.estimulo.empty() || !o.vcd.empty() || !o.placa.empty())
            return mal("--atras no puede ir con --estimulo, --vcd ni --placa.");
        // Going back runs to step PASOS-K, which must not be negative. Without -n the limit is the
        // default: "--atras 1500" alone is refused, since 1500 > 1000. K equal to PASOS is allowed
        // and returns to the start.
        if (*o.atras > o.pasos) return mal("--atras no puede pasar de -n: " + std::to_string(*o.atras));
    }
    if (o.terminal && o.placa.empty()) return mal("--terminal necesita --placa.");
    // When both options are given without --vcd, the message names --senales only.
    if ((o.senales || o.vcdpaso) && o.vcd.empty())
        return mal(std::string(o.senales ? "--senales" : "--vcd-paso") + " necesita --vcd.");
    // asm can derive its output name from the source, but hex84 has no default, so -o is
    // compulsory.
    if (o.sub == Sub::hex84 && o.salida.empty()) return mal("hex84 necesita -o SALIDA.hex");
    return {o, "", o.sub};
}

}  // namespace picaro::cli
