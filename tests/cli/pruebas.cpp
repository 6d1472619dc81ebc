// picaro-cli prueba: a table of test files with their outcomes, their lines
// and their JUnit XML (read by xmllint), and the files it refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/encarpeta.h"
#include "cli/ondas.h"

namespace picaro {
namespace {

namespace fs = std::filesystem;
using prueba::Como;
using prueba::Proceso;

// GP2 lights while GP3 (a button to ground) is at 0; released, the chip
// sleeps, and a change of GP3 wakes it.
const char* const parpadeo =
    "; el LED de GP2 sigue al pulsador de GP3\r\n"
    "GPIO:   EQU 6\r\n"
    "INICIO: MOVLW 1F\r\n"
    "        OPTION\r\n"
    "        MOVLW 3B\r\n"
    "        TRIS GPIO\r\n"
    "LAZO:   BTFSC GPIO,3\r\n"
    "        GOTO APAGA\r\n"
    "        BSF GPIO,2\r\n"
    "        GOTO LAZO\r\n"
    "APAGA:  BCF GPIO,2\r\n"
    "        SLEEP\r\n"
    "        ORG 1FF\r\n"
    "        GOTO INICIO\r\n";

const std::string cabecera = "programa parpadeo.asm\nmodelo 12C508\n";

// The output without the detail under each failure (lines indented by four).
std::string sindetalle(const std::string& salida) {
    // Walks the text line by line, with i at the start of the current line. A line is kept with
    // its newline unless its first four characters are spaces, which also drops the traced steps,
    // indented by six.
    std::string r;
    size_t i = 0;
    for (size_t fin; (fin = salida.find('\n', i)) != std::string::npos; i = fin + 1)
        if (salida.compare(i, 4, "    ") != 0) r += salida.substr(i, fin + 1 - i);
    // Whatever follows the last newline is kept as it is, so output that lacks its final newline
    // still differs from the expected text. When the output ends in a newline this adds nothing.
    return r + salida.substr(i);
}

// Fixture for the tests that need the sample program and the report reader. SetUp runs before each
// test, so parpadeo.asm, which cabecera names, is there before a test writes its own files.
class Pruebas : public prueba::EnCarpeta {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so a machine without xmllint
        // gives this one message instead of a failure for each XPath query.
        ASSERT_FALSE(prueba::herramienta("xmllint").empty()) << "xmllint (scripts/deps.sh installs it)";
        prueba::escribe(ruta("parpadeo.asm"), parpadeo);
    }
    // An XPath expression over the report, by xmllint.
    std::string xpath(const std::string& fichero, const std::string& expresion) {
        // This runs with no working folder set, unlike the picaro-cli calls that use bare names,
        // so the report has to be given by its full path.
        const Proceso r = prueba::ejecuta(prueba::herramienta("xmllint"), {"--xpath", expresion, ruta(fichero)});
        EXPECT_EQ(r.estado, 0) << expresion << ": " << r.err;
        std::string v = r.out;
        // xmllint ends the value with a newline of its own. Just one is removed, because a
        // failure's text in the report ends in a newline too and the comparison of that text
        // counts on it.
        if (!v.empty() && v.back() == '\n') v.pop_back();
        return v;
    }
};

// The cases rest on the addresses of parpadeo.asm: LAZO is 004, APAGA 008 and SLEEP 009, so a
// sleeping chip shows PC=00A. STATUS tells how it got there: 10 after SLEEP, 90 when a change of
// GP3 woke it, 00 when the watchdog did. Cycle counts start with 3 at address 000, as the MCLR
// case checks. Sleep is then reached at 3 + 4 (up to LAZO) + 1 (BTFSC) + 2 (GOTO) + 1 (BCF) + 1
// (SLEEP) = 12.
TEST_F(Pruebas, CadaFicheroConSuResultado) {
    struct Caso {
        // Used for the test file, the report and the expected class name, so it must match the
        // file name written inside the expected failure messages.
        std::string nombre;
        std::string texto;
        // 0 when each case passes, 1 when one fails.
        int estado;
        std::vector<std::string> lineas;  // of standard output
    } casos[] = {
        {"pulsar",
         cabecera + "caso \"el LED se enciende al pulsar\"\n"
                    "  pin GP3=0\n"
                    "  ejecuta 2000 ciclos\n"
                    "  espera GP2=1 dormido=0 TRIS=3B OPTION=1F FSR=E0\n"
                    "caso \"sin pulsar duerme\"\n"
                    "  pin GP3=1\n"
                    "  ejecuta hasta dormido\n"
                    "  espera GP2=0 PC=00A STATUS=10\n"
                    "  pin GP3=0                # una pulsación lo despierta\n"
                    "  espera dormido=0 PC=1FF STATUS=90\n"
                    "  ejecuta hasta INICIO\n"
                    "  ejecuta hasta LAZO\n"
                    "  ejecuta 10 pasos\n"
                    "  espera GP2=1\n",
         0,
         {"ok el LED se enciende al pulsar", "ok sin pulsar duerme", "2 passed, 0 failed"}},
        {"falla",
         cabecera + "caso \"bien\"\n"
                    "  ejecuta 100 ciclos\n"
                    "  espera GP2=1\n"
                    "caso \"mal valor\"\n"
                    "  pin GP3=1\n"
                    "  ejecuta 100 ciclos\n"
                    "  espera GP2=1\n"
                    "  espera W=00\n"
                    "caso \"no llega\"\n"
                    "  limite 500\n"
                    "  ejecuta hasta APAGA\n"
                    "caso \"se duerme antes\"\n"
                    "  pin GP3=1\n"
                    "  ejecuta hasta LAZO\n"
                    "  ejecuta hasta LAZO\n"
                    "caso \"la etiqueta\"\n"
                    "  ejecuta 5 pasos\n"
                    "  espera PC=INICIO\n",
         1,
         {"ok bien", "FALLA mal valor: falla.prueba:9: se esperaba GP2=1 y es 0",
          "FALLA no llega: falla.prueba:13: PC no llegó a APAGA en 500 ciclos",
          "FALLA se duerme antes: falla.prueba:17: el PIC está en modo SLEEP sin estímulo que lo despierte y PC no "
          "llegó a LAZO",
          "FALLA la etiqueta: falla.prueba:20: se esperaba PC=INICIO (000) y es 004", "1 passed, 4 failed"}},
        {"estimulo",
         cabecera + "caso \"pulsado a los 1000 ciclos\"\n"
                    "  estimulo pulsos.txt\n"
                    "  vcd pulsos.vcd\n"
                    "  senales GP3,SLEEP,W\n"
                    "  pin GP3=1\n"
                    "  ejecuta hasta dormido\n"
                    "  espera GP2=0 ciclos=12\n"
                    "  ejecuta 500 ciclos        # dormido hasta el estímulo\n"
                    "  espera dormido=1\n"
                    "  ejecuta 1000 ciclos\n"
                    "  espera dormido=0 GP2=1\n",
         0,
         {"ok pulsado a los 1000 ciclos", "1 passed, 0 failed"}},
        {"watchdog",
         cabecera + "watchdog si\n"
                    "caso \"el botón WDT lo despierta\"\n"
                    "  pin GP3=1\n"
                    "  ejecuta hasta dormido\n"
                    "  pulsa WDT\n"
                    "  espera dormido=0 STATUS=00 PC=1FF\n"
                    "caso \"sin watchdog\"\n"
                    "  watchdog no\n"
                    "  ejecuta 10 pasos\n",
         0,
         {"ok el botón WDT lo despierta", "ok sin watchdog", "2 passed, 0 failed"}},
        // Its overflow wakes the sleeping chip by itself, 18 ms x 128 after SLEEP.
        {"despertador",
         cabecera + "watchdog si\n"
                    "caso \"el watchdog lo despierta\"\n"
                    "  vcd despertador.vcd\n"
                    "  pin GP3=1\n"
                    "  ejecuta hasta dormido\n"
                    "  espera ciclos=12\n"
                    "  ejecuta 2303000 ciclos\n"
                    "  espera dormido=1 ciclos=2303012\n"
                    "  ejecuta 1000 ciclos\n"
                    "  espera dormido=0 PC=1FF STATUS=00\n",
         0,
         {"ok el watchdog lo despierta", "1 passed, 0 failed"}},
        // Asleep, time passes at once, however long: twelve of the longest
        // counts a line may give.
        {"siglos",
         cabecera + "frecuencia 32\ncaso \"siglos dormido\"\n  vcd siglos.vcd\n  pin GP3=1\n  ejecuta hasta dormido\n" +
             [] {
                 // Builds the middle of the case, 12 x 1,000,000,000,000 cycles in all. With no
                 // watchdog or stimulus pending, the count is expected to stay at the 12 where
                 // SLEEP left it. In the watchdog case above it does advance during sleep, to
                 // 2303012.
                 std::string s;
                 for (int i = 0; i < 12; ++i) s += "  ejecuta 1000000000000 ciclos\n";
                 return s;
             }() +
             "  espera dormido=1 ciclos=12\n",
         0,
         {"ok siglos dormido", "1 passed, 0 failed"}},
        // /MCLR held low: in reset, at its vector, until released.
        {"mclr",
         cabecera + "caso \"MCLR abajo\"\n  ejecuta 100 ciclos\n  pin MCLR=0\n"
                    "  ejecuta 5000 ciclos\n  espera PC=1FF ciclos=0 GP2=1\n"
                    "  pin MCLR=1\n  ejecuta hasta 000\n  espera ciclos=3\n"
                    "caso \"sin soltarlo\"\n  pin MCLR=0\n  ejecuta hasta LAZO\n",
         1,
         {"ok MCLR abajo",
          "FALLA sin soltarlo: mclr.prueba:13: el PIC sigue en reset (MCLR=0) sin estímulo que lo suelte y PC no "
          "llegó a LAZO",
          "1 passed, 1 failed"}},
        // The count goes past 1,000,000,000 whole.
        {"largo",
         cabecera + "caso \"mil cien millones\"\n  pin GP3=0\n  ejecuta 1100000000 ciclos\n"
                    "  espera ciclos=1100000000 dormido=0\n",
         0,
         {"ok mil cien millones", "1 passed, 0 failed"}},
    };
    // Read by the "estimulo" case, so it must exist before the loop. The chip sleeps at cycle 12,
    // is still asleep at 12 + 500 = 512, and the next 1000 cycles take it past the change at 1000,
    // which wakes it.
    prueba::escribe(ruta("pulsos.txt"), "# GP3 a 0 en el ciclo 1000\n1000 GP3=0\n");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::escribe(ruta(c.nombre + ".prueba"), c.texto);
        const Proceso r = cli({"prueba", c.nombre + ".prueba", "--junit", c.nombre + ".xml"});
        EXPECT_EQ(r.estado, c.estado) << r.err;
        // Failing cases are reported on standard output, so standard error stays empty even when
        // the status is 1.
        EXPECT_EQ(r.err, "");
        // Rebuilds the exact output, with the order of the lines and the final newline, so an
        // extra line or a missing tally is caught as well.
        std::string esperado;
        for (const std::string& l : c.lineas) esperado += l + "\n";
        EXPECT_EQ(sindetalle(r.out), esperado);

        // The report: one suite, one test case per case, each failure with
        // the line's message.
        const std::string x = c.nombre + ".xml";
        EXPECT_EQ(xpath(x, "count(/testsuites/testsuite)"), "1");
        EXPECT_EQ(xpath(x, "string(/testsuites/testsuite/@name)"), c.nombre + ".prueba");
        // The last expected line is the tally and not a case, hence the one less.
        EXPECT_EQ(xpath(x, "string(/testsuites/testsuite/@tests)"), std::to_string(c.lineas.size() - 1));
        int fallos = 0;
        for (size_t i = 0; i + 1 < c.lineas.size(); ++i) {
            const std::string& l = c.lineas[i];
            const bool bien = l.starts_with("ok ");
            // Takes the name back out of the line: after "ok " it is the rest, after "FALLA " it
            // runs to the first ": ". From "FALLA mal valor: falla.prueba:9: ..." it gives "mal
            // valor". A case name in the table must therefore not contain a colon followed by a
            // space.
            const std::string nombre = bien ? l.substr(3) : l.substr(6, l.find(": ") - 6);
            // XPath positions start at 1 and the vector's at 0.
            const std::string tc = "/testsuites/testsuite/testcase[" + std::to_string(i + 1) + "]";
            EXPECT_EQ(xpath(x, "string(" + tc + "/@name)"), nombre);
            // The class name drops the .prueba extension, while the suite's name, checked above,
            // keeps it.
            EXPECT_EQ(xpath(x, "string(" + tc + "/@classname)"), c.nombre);
            EXPECT_EQ(xpath(x, "count(" + tc + "/failure)"), bien ? "0" : "1");
            if (!bien) {
                ++fallos;
                // The message is what follows that first ": ", so it keeps the file and line, as
                // in "falla.prueba:9: se esperaba GP2=1 y es 0".
                EXPECT_EQ(xpath(x, "string(" + tc + "/failure/@message)"), l.substr(l.find(": ") + 2));
            }
        }
        EXPECT_EQ(xpath(x, "string(/testsuites/testsuite/@failures)"), std::to_string(fallos));
    }
    // The wake-up in the waveform: SLEEP falls at the overflow, a WDT event.
    const prueba::Ondas d = prueba::porgtkwave(ruta("despertador.vcd"));
    // Sleep begins at cycle 12 and the watchdog takes 18 ms x 128 = 2,304,000 cycles, so the chip
    // sleeps through 2,304,011 and wakes at 2,304,012. The case's two runs, 2,303,000 and 1,000
    // cycles, end at that very cycle, which is why it finds PC still at 1FF.
    EXPECT_EQ(d.en("SLEEP", 2'304'011), 1);
    EXPECT_EQ(d.en("SLEEP", 2'304'012), 0);
    EXPECT_EQ(d.sucesos.at("WDT"), std::vector<int64_t>{2'304'012});
    // The case's waveform was written.
    const prueba::Ondas o = prueba::porgtkwave(ruta("pulsos.vcd"));
    // The case asks for GP3,SLEEP,W, but the file lists them in an order of its own, with W split
    // into bits from the highest down.
    EXPECT_EQ(o.nombres, (std::vector<std::string>{"GP3", "W[7]", "W[6]", "W[5]", "W[4]", "W[3]", "W[2]", "W[1]",
                                                   "W[0]", "SLEEP"}));
    EXPECT_EQ(o.flancos("GP3"), std::vector<int64_t>{1000});
    // The chip wakes in the same cycle as the pin changes, with no delay between the two.
    EXPECT_EQ(o.en("SLEEP", 999), 1);
    EXPECT_EQ(o.en("SLEEP", 1000), 0);
}

// A gpasm HEX file's configuration word sets the watchdog, MCLR and the
// oscillator of every case, as the window's load does; `watchdog` overrides it.
TEST_F(Pruebas, LaPalabraDeConfiguracionDeUnHex) {
    // GOTO 0 at 0, and the word at 1FFE.
    const auto hex = [](const char* config) {
        // Each record passed in carries its own checksum, the two's complement of the sum of its
        // bytes. For the first one 02+1F+FE+00+0E+00 = 12D, whose low byte 2D gives D3. Changing a
        // configuration word means working out its last two digits again.
        return std::string(":020000040000FA\r\n:02000000000AF4\r\n") + config + "\r\n:00000001FF\r\n";
    };
    prueba::escribe(ruta("wdt.hex"), hex(":021FFE000E00D3"));   // WDTE, internal oscillator
    prueba::escribe(ruta("mclr.hex"), hex(":021FFE001A00C7"));  // MCLRE, internal oscillator
    prueba::escribe(ruta("rc.hex"), hex(":021FFE000300DE"));    // external RC
    struct Caso {
        std::string texto;
        int estado;
        std::string out, err;
    } casos[] = {
        // 4000 kHz, 1:128: the watchdog overflows after 2,304,000 cycles.
        {"programa wdt.hex\nmodelo 12C508\n"
         "caso \"desborda\"\n  ejecuta 2400000 ciclos\n  espera STATUS=08\n"
         "caso \"boton\"\n  pulsa WDT\n  espera STATUS=08 PC=1FF\n"
         "caso \"sin\"\n  watchdog no\n  ejecuta 2400000 ciclos\n  espera STATUS=18\n",
         0, "ok desborda\nok boton\nok sin\n3 passed, 0 failed\n", ""},
        {"programa mclr.hex\nmodelo 12C508\ncaso x\n  pin GP3=1\n", 2, "",
         "t.prueba:4: el pin GP3 es /MCLR: la palabra de configuración activa MCLR\n"},
        {"programa mclr.hex\nmodelo 12C508\ncaso x\n  ejecuta 10 pasos\n  pulsa MCLR\n  espera PC=1FF\n", 0,
         "ok x\n1 passed, 0 failed\n", ""},
        {"programa rc.hex\nmodelo 12C508\ncaso x\n  pin GP4=1\n", 2, "",
         "t.prueba:4: con reloj externo, el pin GP4 del 12C508 es del oscilador\n"},
        {"programa rc.hex\nmodelo 12C508\ncaso x\n  pulsa WDT\n", 2, "",
         "t.prueba:4: WDT solo actúa con el watchdog activado (watchdog si)\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        prueba::escribe(ruta("t.prueba"), c.texto);
        const Proceso r = cli({"prueba", "t.prueba"});
        EXPECT_EQ(r.estado, c.estado);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
    // run follows the same word: its stimuli may press WDT without --wdt, and
    // GP3 is /MCLR.
    prueba::escribe(ruta("e.txt"), "10 WDT\n");
    const Proceso w = cli({"run", "wdt.hex", "-m", "12C508", "--estimulo", "e.txt", "-n", "20"});
    EXPECT_EQ(w.estado, 0) << w.err;
    EXPECT_NE(w.out.find("STATUS=08"), std::string::npos) << w.out;
    prueba::escribe(ruta("e.txt"), "10 GP3=1\n");
    const Proceso m = cli({"run", "mclr.hex", "-m", "12C508", "--estimulo", "e.txt"});
    // The same message as for a test file, but naming the stimulus file and its line, and given
    // before anything runs.
    EXPECT_EQ(m.estado, 2);
    EXPECT_EQ(m.err, "e.txt:1: el pin GP3 es /MCLR: la palabra de configuración activa MCLR\n");
}

// Each of these is found while the files are read, so the status is 2, no case runs and no report
// is written. The message names the file at fault, which for a bad stimulus is the stimulus file
// and not the test file that uses it.
TEST_F(Pruebas, UnFicheroQueNoSePuedeUsar) {
    struct Caso {
        std::string texto;
        int estado;
        std::string err;
    } casos[] = {
        {"programa parpadeo.asm\n", 2, "t.prueba: no hay ningún caso (caso \"nombre\")\n"},
        {cabecera + "caso x\n  ejecuta 5 ciclos\n  espera GP9=1\n", 2,
         "t.prueba:5: no hay nada que se llame GP9 (pines, W, PC, STATUS, FSR, OPTION, TMR0, PCL, TRISA.., "
         "PINESA.., Fxx, Bn:xx, ciclos, dormido)\n"},
        {cabecera + "caso x\n  espera B7=1\n", 2, "t.prueba:4: el 12C508 no tiene el pin B7\n"},
        {cabecera + "caso x\n  espera TRISA=0F\n", 2, "t.prueba:4: el 12C508 no tiene puerto A\n"},
        {cabecera + "caso x\n  ejecuta hasta FIN\n", 2, "t.prueba:4: etiqueta desconocida: FIN\n"},
        {cabecera + "caso x\n  ejecuta hasta 200\n", 2,
         "t.prueba:4: 200 está fuera de la memoria del 12C508 (000 a 1FF)\n"},
        {cabecera + "caso x\n  pulsa WDT\n", 2, "t.prueba:4: WDT solo actúa con el watchdog activado (watchdog si)\n"},
        {cabecera + "caso x\n  pulsa MCLR\n  pin GP3=1\n", 2, "t.prueba:5: el pin GP3 es /MCLR cuando se pulsa MCLR\n"},
        {cabecera + "frecuencia 1000\ncaso x\n  pin GP5=1\n", 2,
         "t.prueba:5: con reloj externo, el pin GP5 del 12C508 es del oscilador\n"},
        {cabecera + "caso x\n  estimulo malo.txt\n", 2, "malo.txt:2: falta la acción tras el ciclo\n"},
        {cabecera + "caso x\n  vcd parpadeo.asm\n", 2, "t.prueba:4: el fichero VCD sustituiría al programa\n"},
        {cabecera + "caso x\n  vcd a.vcd\n  senales GP0,B1\n", 2,
         "t.prueba:5: el 12C508 no tiene la señal B1 (hay GP0, GP1, GP2, GP3, GP4, GP5, W, PC, STATUS, TMR0, OPTION, "
         "SLEEP, WDT)\n"},
        {cabecera + "caso x\n  vcd t.prueba\n", 2,
         "t.prueba:4: el fichero VCD sustituiría al propio fichero de pruebas\n"},
        {cabecera + "caso x\n  vcd a.vcd\ncaso y\n  vcd ./a.vcd\n", 2,
         "t.prueba:6: otro caso ya escribe ese fichero VCD (línea 4)\n"},
        {cabecera + "caso x\n  estimulo malo.txt\ncaso y\n  vcd malo.txt\n", 2,
         "malo.txt:2: falta la acción tras el ciclo\n"},
        {cabecera + "caso x\n  estimulo bien.txt\ncaso y\n  vcd bien.txt\n", 2,
         "t.prueba:6: el fichero VCD sustituiría al estímulo de la línea 4\n"},
        {"programa parpadeo.hex\ncaso x\n  ejecuta hasta INICIO\n", 2,
         "t.prueba:3: el programa es un fichero HEX, que no tiene etiquetas: INICIO\n"},
    };
    // The second line has a cycle and no action, which gives the expected "malo.txt:2:". One row
    // also names this file as the VCD output of a later case, and the message is still the one
    // about the stimulus.
    prueba::escribe(ruta("malo.txt"), "10 GP0=1\n20\n");
    prueba::escribe(ruta("bien.txt"), "10 GP0=1\n");
    prueba::escribe(ruta("mal.asm"), "  MOVLW\r\n");
    prueba::escribe(ruta("mal.hex"), "basura\r\n");
    // The last row uses the program in HEX form. Assembling here provides parpadeo.hex, which has
    // no labels for "ejecuta hasta" to find.
    ASSERT_EQ(cli({"asm", "parpadeo.asm", "-m", "12C508"}).estado, 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        prueba::escribe(ruta("t.prueba"), c.texto);
        // A report left over would make the check that none was written fail for the wrong reason.
        fs::remove(ruta("r.xml"));
        const Proceso r = cli({"prueba", "t.prueba", "--junit", "r.xml"});
        EXPECT_EQ(r.estado, c.estado);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "") << "no case ran";
        EXPECT_FALSE(fs::exists(ruta("r.xml")));
    }
    // One row names bien.txt as the waveform to write. It must be refused before the file is
    // opened for writing, or the stimulus would be lost.
    EXPECT_EQ(prueba::lee(ruta("bien.txt")), "10 GP0=1\n");
}

// A file that cannot be read, or whose program cannot be loaded, is an error
// of that file in the report; the other files still run.
TEST_F(Pruebas, UnFicheroQueNoSeLeeEsUnErrorYLosDemasCorren) {
    // How t.prueba is laid out for a row: a normal file with the row's text, a file with its
    // permissions taken away, or a folder in its place.
    enum Forma { escrito, sinpermiso, carpeta };
    struct Caso {
        std::string texto;
        std::string err;
        // The rows that only need a text leave this out and get a normal file.
        Forma forma = escrito;
    } casos[] = {
        {cabecera + "caso x\n  estimulo no.txt\n", "no.txt: Error en lectura (no existe)"},
        {"programa no.asm\ncaso x\n", "no.asm: Error en lectura (no existe)"},
        {"programa mal.asm\ncaso x\n", "mal.asm:1: Instrucción incorrecta."},
        {"programa mal.hex\ncaso x\n", "Error en fichero mal.hex.\nFormato incorrecto."},
        {"", "t.prueba: Error en lectura (sin permiso de lectura)", sinpermiso},
        {"", "t.prueba: Error en lectura (es una carpeta)", carpeta},
    };
    prueba::escribe(ruta("mal.asm"), "  MOVLW\r\n");
    prueba::escribe(ruta("mal.hex"), "basura\r\n");
    // One good file goes before the bad one and one after it, and the last holds a failing case.
    // That shows that the run carries on and that passes, failures and errors are counted apart.
    prueba::escribe(ruta("a.prueba"), cabecera + "caso uno\n  ejecuta 5 pasos\n");
    prueba::escribe(ruta("z.prueba"), cabecera + "caso dos\n  espera W=01\n");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // The row before may have left a file, an unreadable file or an empty folder under this
        // name. Removing it works for the three, and without it create_directory or the write
        // could meet the wrong kind of entry.
        fs::remove(ruta("t.prueba"));
        if (c.forma == carpeta) fs::create_directory(ruta("t.prueba"));
        else prueba::escribe(ruta("t.prueba"), c.texto);
        if (c.forma == sinpermiso) {
            if (geteuid() == 0) continue;  // root reads it anyway
            fs::permissions(ruta("t.prueba"), fs::perms::none);
        }
        fs::remove(ruta("r.xml"));
        const Proceso r = cli({"prueba", "a.prueba", "t.prueba", "z.prueba", "--junit", "r.xml"});
        // An unreadable file gives 1, as a failed case does, and not the 2 of a file that was read
        // and refused.
        EXPECT_EQ(r.estado, 1);
        EXPECT_EQ(r.err, c.err + "\n");
        // The failing case runs nothing, so it shows the chip as it leaves reset: PC at 1FF, no
        // cycles and no steps to list. The tally names errors here, a part that the runs without
        // one do not print.
        EXPECT_EQ(r.out,
                  "ok uno\nFALLA dos: z.prueba:4: se esperaba W=01 y es 00\n    PC=1FF CICLOS=0\n    ningún paso "
                  "ejecutado\n1 passed, 1 failed, 1 error\n");
        // The bad file counts as one test: its suite has a single test case that holds the error,
        // so 1 + 1 + 1 = 3.
        EXPECT_EQ(xpath("r.xml", "string(/testsuites/@tests)"), "3");
        EXPECT_EQ(xpath("r.xml", "string(/testsuites/@errors)"), "1");
        EXPECT_EQ(xpath("r.xml", "string(/testsuites/testsuite[2]/@errors)"), "1");
        EXPECT_EQ(xpath("r.xml", "string(/testsuites/testsuite[2]/@name)"), "t.prueba");
        // One of the messages spans two lines. An XML parser turns a plain newline inside an
        // attribute into a space, so this match needs the report to write it as a character
        // reference.
        EXPECT_EQ(xpath("r.xml", "string(/testsuites/testsuite[2]/testcase/error/@message)"), c.err);
        EXPECT_EQ(xpath("r.xml", "string(/testsuites/testsuite[3]/testcase/failure/@message)"),
                  "z.prueba:4: se esperaba W=01 y es 00");
    }
}

// Two files of one name in two folders stay apart in the report, named by
// the path from the working folder however given; each file says when and
// where it ran, and times go to the microsecond.
TEST_F(Pruebas, LaClaseEsLaRutaYElInformeDiceCuandoYDonde) {
    // Each folder gets its own copy of the program beside the test file that names it.
    for (const char* c : {"a", "b"}) {
        fs::create_directory(ruta(c));
        prueba::escribe(ruta(std::string(c) + "/parpadeo.asm"), parpadeo);
        prueba::escribe(ruta(std::string(c) + "/t.prueba"), cabecera + "caso uno\n  ejecuta 5 pasos\n");
    }
    // The report's time has whole seconds, so a run that starts at 10.9 s may say 10, earlier than
    // a clock read just before it. The second of margin on each side allows for that.
    const auto antes = std::chrono::system_clock::now() - std::chrono::seconds(1);
    // The three arguments are a relative path, a full path, and a path with dot parts that leads
    // to the second file again. The last two must give the same class name, and the repeated file
    // runs twice.
    const Proceso r = cli({"prueba", "a/t.prueba", ruta("b/t.prueba"), "./a/../b/t.prueba", "--junit", "r.xml"});
    const auto despues = std::chrono::system_clock::now() + std::chrono::seconds(1);
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(xpath("r.xml", "string(/testsuites/testsuite[1]/testcase/@classname)"), "a/t");
    EXPECT_EQ(xpath("r.xml", "string(/testsuites/testsuite[2]/testcase/@classname)"), "b/t");
    EXPECT_EQ(xpath("r.xml", "string(/testsuites/testsuite[3]/testcase/@classname)"), "b/t");
    // The buffer starts as zeros and its last byte is not offered to gethostname, so the name is
    // terminated even if it is cut.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    for (const char* n : {"1", "2", "3"}) {
        const std::string suite = std::string("/testsuites/testsuite[") + n + "]";
        EXPECT_EQ(xpath("r.xml", "string(" + suite + "/@hostname)"), host);
        const std::string t = xpath("r.xml", "string(" + suite + "/@timestamp)");
        std::tm tm{};
        // The whole text must be used up by the format, so a fraction or a zone suffix fails the
        // check. The time is then read as UTC by timegm; a report in local time would fall outside
        // the limits wherever the two differ.
        const char* fin = strptime(t.c_str(), "%Y-%m-%dT%H:%M:%S", &tm);
        ASSERT_TRUE(fin != nullptr && *fin == 0) << t;
        const auto cuando = std::chrono::system_clock::from_time_t(timegm(&tm));
        EXPECT_TRUE(cuando >= antes && cuando <= despues) << t;
        // Six decimals make eight characters, as in "0.001234". The leading "0." also requires
        // each of these short runs to take less than a second.
        for (const std::string& tiempo :
             {xpath("r.xml", "string(" + suite + "/@time)"), xpath("r.xml", "string(" + suite + "/testcase/@time)")})
            EXPECT_TRUE(tiempo.size() == 8 && tiempo.starts_with("0.")) << tiempo;
    }
}

// The case names a run printed, in order.
std::vector<std::string> corridos(const std::string& salida) {
    // Only lines that start with "ok " count, so a failed case would be missing from the list and
    // the tally is ignored.
    std::vector<std::string> r;
    size_t i = 0;
    for (size_t fin; (fin = salida.find('\n', i)) != std::string::npos; i = fin + 1) {
        const std::string l = salida.substr(i, fin - i);
        if (l.starts_with("ok ")) r.push_back(l.substr(3));
    }
    return r;
}

// N jobs with --parte K/N run, between them, each case once (the filter
// first); the report holds the cases run.
TEST_F(Pruebas, ElFiltroYLasPartes) {
    // Ten cases in files of 3, 1 and 6. The uneven sizes matter, since a split that dealt out
    // whole files would differ from one that deals out cases, and either way no case may be lost
    // or run twice.
    const std::vector<std::vector<std::string>> ficheros = {
        {"a1", "a2 lento", "a3"}, {"b1 lento"}, {"c1", "c2", "c3 lento", "c4", "c5", "c6"}};
    std::vector<std::string> args = {"prueba"}, todos;
    for (size_t f = 0; f < ficheros.size(); ++f) {
        std::string texto = cabecera;
        for (const std::string& c : ficheros[f]) {
            texto += "caso \"" + c + "\"\n  ejecuta 3 pasos\n";
            todos.push_back(c);
        }
        const std::string n = std::string(1, static_cast<char>('a' + f)) + ".prueba";
        prueba::escribe(ruta(n), texto);
        args.push_back(n);
    }
    const auto corre = [&](std::vector<std::string> mas) {
        std::vector<std::string> a = args;
        a.insert(a.end(), mas.begin(), mas.end());
        const Proceso r = cli(a);
        // Status 0 is required even when nothing is left to run. That happens when the filter
        // matches nothing, and for some job whenever there are more parts than cases, such as 11
        // parts for 10 cases.
        EXPECT_EQ(r.estado, 0) << r.err;
        return corridos(r.out);
    };
    EXPECT_EQ(corre({}), todos);
    const std::vector<std::string> lentos = {"a2 lento", "b1 lento", "c3 lento"};
    EXPECT_EQ(corre({"--filtro", "lento"}), lentos);
    // The filter tells capitals from small letters, and matching no case is not an error.
    EXPECT_EQ(corre({"--filtro", "LENTO"}), std::vector<std::string>{});
    EXPECT_EQ(corre({"--filtro", ""}), todos);
    for (const std::vector<std::string>& filtro : {std::vector<std::string>{}, {"--filtro", "lento"}})
        for (const int n : {1, 2, 3, 4, 11}) {
            SCOPED_TRACE(std::to_string(n) + " partes" + (filtro.empty() ? "" : ", con filtro"));
            std::vector<std::string> juntos;
            for (int k = 1; k <= n; ++k) {
                // The filter is passed to each job along with its part, so the jobs share out the
                // three matching cases and not the ten.
                std::vector<std::string> mas = filtro;
                mas.insert(mas.end(), {"--parte", std::to_string(k) + "/" + std::to_string(n), "--junit", "r.xml"});
                const std::vector<std::string> parte = corre(mas);
                // The report must hold this job's cases and no others. It is written over by each
                // job, so it is read before the next one starts.
                EXPECT_EQ(xpath("r.xml", "count(//testcase)"), std::to_string(parte.size()));
                juntos.insert(juntos.end(), parte.begin(), parte.end());
            }
            // How the cases are dealt out is left open: only their union is checked. Sorting keeps
            // duplicates, so a case run by two jobs or by none makes the lists differ.
            std::sort(juntos.begin(), juntos.end());
            std::vector<std::string> esperados = filtro.empty() ? todos : lentos;
            std::sort(esperados.begin(), esperados.end());
            EXPECT_EQ(juntos, esperados);
        }
    // K outside 1 to N, N of zero, and texts that are not two whole numbers with one slash. Each
    // is refused with status 2 before a case runs.
    for (const char* mala : {"0/2", "3/2", "1/0", "2", "1/2/3", "-1/2", "a/b", "1/"}) {
        const Proceso r = cli({"prueba", "a.prueba", "--parte", mala});
        EXPECT_EQ(r.estado, 2) << mala;
        EXPECT_TRUE(r.err.starts_with("picaro-cli: Parte no válida: " + std::string(mala) + " (K/N, con K de 1 a N)\n"))
            << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// Under a failure, PC and CICLOS there and the last eight steps, the lines of
// run --traza; in the report, the failure's text.
TEST_F(Pruebas, UnFalloDiceDondeEstabaYLosUltimosPasos) {
    // One pass from INICIO is nine instructions: MOVLW, MOVWF, three DECFSZ, two GOTO LAZO, INCF
    // and the last GOTO. Thirteen steps therefore raise F11 once, which gives the expected "se
    // esperaba F11=02 y es 01".
    prueba::escribe(ruta("cuenta.asm"),
                    "INICIO: MOVLW 3\r\n"
                    "        MOVWF 10\r\n"
                    "LAZO:   DECFSZ 10,1\r\n"
                    "        GOTO LAZO\r\n"
                    "        INCF 11,1\r\n"
                    "        GOTO INICIO\r\n");
    prueba::escribe(ruta("t.prueba"),
                    "programa cuenta.asm\nmodelo 16C54\n"
                    "caso \"cuenta\"\n  vcd t.vcd\n  ejecuta 13 pasos\n  espera F11=02\n"
                    "caso \"llega\"\n  limite 30\n  ejecuta hasta 1F0\n");
    // The expected steps come from a traced run of the same program over the same 13 steps, so
    // this test does not fix the format of a trace line, apart from where it finds PC= and
    // CICLOS=.
    const Proceso t = cli({"run", "cuenta.asm", "-m", "16C54", "-n", "13", "--traza"});
    ASSERT_EQ(t.estado, 0) << t.err;
    std::vector<std::string> traza;
    for (size_t i = 0, fin; traza.size() < 13 && (fin = t.out.find('\n', i)) != std::string::npos; i = fin + 1)
        traza.push_back(t.out.substr(i, fin - i));
    std::string pasos;
    // The last eight of the 13 steps, indices 5 to 12, each indented by six spaces as under a
    // failure.
    for (size_t i = 13 - 8; i < 13; ++i) pasos += "      " + traza[i] + "\n";

    const Proceso r = cli({"prueba", "t.prueba", "--junit", "r.xml"});
    EXPECT_EQ(r.estado, 1) << r.err;
    const std::string cuenta = "t.prueba:6: se esperaba F11=02 y es 01";
    // The start of the second failure marks where the first one's text ends. Of the second, its
    // message and the start of its PC line are checked.
    const size_t llega = r.out.find("FALLA llega: t.prueba:9: PC no llegó a 1F0 en 30 ciclos\n    PC=");
    ASSERT_NE(llega, std::string::npos) << r.out;
    // Compares the first failure whole. PC is three digits and CICLOS runs to the end of the trace
    // line, both taken from the thirteenth step, so the state shown must be the one after the last
    // step listed.
    EXPECT_EQ(r.out.substr(0, llega),
              "FALLA cuenta: " + cuenta + "\n    PC=" + traza[12].substr(traza[12].find("PC=") + 3, 3) +
                  " CICLOS=" + traza[12].substr(traza[12].find("CICLOS=") + 7) + "\n    últimos pasos:\n" + pasos);
    EXPECT_EQ(xpath("r.xml", "string(//testcase[1]/failure/@message)"), cuenta);
    std::string detalle;
    // Gathers the detail as the report should hold it: the first line, the FALLA one, is skipped
    // and four spaces are cut from each of the others, which leaves the steps indented by two.
    for (size_t i = 0, fin; (fin = r.out.find('\n', i)) != std::string::npos && i < llega; i = fin + 1)
        if (i > 0) detalle += r.out.substr(i + 4, fin + 1 - i - 4);
    EXPECT_EQ(xpath("r.xml", "string(//testcase[1]/failure)"), cuenta + "\n" + detalle);
    // The waveform is the first run's, written once, to its last step.
    EXPECT_EQ(prueba::porgtkwave(ruta("t.vcd")).final, std::stoll(traza[12].substr(traza[12].find("CICLOS=") + 7)));
}

// Goes through what the command does with its inputs and outputs as a whole: several files in one
// run, a refused file among good ones, standard input, the report sent to standard output, and a
// report that cannot be written.
TEST_F(Pruebas, VariosFicherosEntradaEstandarYElInforme) {
    prueba::escribe(ruta("a.prueba"), cabecera + "caso uno\n  ejecuta 5 pasos\n");
    fs::create_directory(ruta("sub"));
    prueba::escribe(ruta("sub/parpadeo.asm"), parpadeo);
    // The second name holds characters that XML reserves. It must come back unchanged from the
    // report, so it has to be escaped there, while the printed line shows it plain. That case has
    // no commands, and such a case passes.
    prueba::escribe(ruta("sub/b.prueba"), cabecera + "caso dos\n  espera W=01\ncaso \"<tres & '>\"\n");
    const Proceso r = cli({"prueba", "a.prueba", "sub/b.prueba", "--junit", "r.xml"});
    EXPECT_EQ(r.estado, 1) << r.err;
    EXPECT_EQ(sindetalle(r.out),
              "ok uno\nFALLA dos: sub/b.prueba:4: se esperaba W=01 y es 00\nok <tres & '>\n2 passed, 1 failed\n");
    EXPECT_EQ(xpath("r.xml", "count(/testsuites/testsuite)"), "2");
    EXPECT_EQ(xpath("r.xml", "string(/testsuites/@tests)"), "3");
    EXPECT_EQ(xpath("r.xml", "string(/testsuites/@failures)"), "1");
    EXPECT_EQ(xpath("r.xml", "string(/testsuites/testsuite[2]/@name)"), "sub/b.prueba");
    EXPECT_EQ(xpath("r.xml", "string(/testsuites/testsuite[2]/testcase[2]/@name)"), "<tres & '>");

    // A bad file stops them all before any case runs.
    prueba::escribe(ruta("c.prueba"), "programa parpadeo.asm\n");
    // The first file is good and comes first, yet nothing is printed: the files are all checked
    // before the first case runs.
    const Proceso m = cli({"prueba", "a.prueba", "c.prueba"});
    EXPECT_EQ(m.estado, 2);
    EXPECT_EQ(m.out, "");

    // From standard input, names are relative to the working folder.
    Como como;
    como.entrada = cabecera + "caso uno\n  ejecuta 5 pasos\n";
    const Proceso e = cli({"prueba", "-"}, como);
    EXPECT_EQ(e.estado, 0) << e.err;
    EXPECT_EQ(e.out, "ok uno\n1 passed, 0 failed\n");

    // The report to standard output, the lines to standard error.
    const Proceso x = cli({"prueba", "a.prueba", "--junit", "-"});
    // The two streams swap roles here, so that standard output holds nothing but the XML and can
    // be piped to another program.
    EXPECT_EQ(x.estado, 0);
    EXPECT_TRUE(x.out.starts_with("<?xml")) << x.out;
    EXPECT_EQ(x.err, "ok uno\n1 passed, 0 failed\n");

    // A report that cannot be written fails the command; one that would
    // replace a test file is refused.
    const Proceso f = cli({"prueba", "a.prueba", "--junit", "/dev/full"});
    EXPECT_EQ(f.estado, 1);
    EXPECT_NE(f.err.find("/dev/full: Error en escritura"), std::string::npos) << f.err;
    // The report's path is spelled differently from the argument, so comparing the two texts would
    // not be enough to see that they are the same file.
    EXPECT_EQ(cli({"prueba", "a.prueba", "--junit", "./a.prueba"}).estado, 2);
    EXPECT_EQ(cli({"prueba", "a.prueba", "-m", "16C54"}).estado, 2) << "the file names its model";
    EXPECT_EQ(cli({"prueba"}).estado, 2);
}

}  // namespace
}  // namespace picaro

namespace picaro {
namespace {

// The example of the README passes, and writes its waveform.
TEST(EjemploDelLeeme, PasaYEscribeSuFormaDeOnda) {
    // The example is copied to a temporary folder because the run writes its waveform and its
    // report beside the test file. Run in place, it would leave them in the documentation.
    prueba::CarpetaTemporal dir;
    const fs::path ejemplo = fs::path(PICARO_DATOS) / ".." / ".." / "docs" / "ejemplo";
    for (const char* n : {"parpadeo.asm", "parpadeo.prueba", "pulsador.txt"})
        fs::copy_file(ejemplo / n, dir.ruta() / n);
    Como como;
    // The child starts in this folder, so the bare names in the arguments and inside the test file
    // are found there.
    como.carpeta = dir.ruta().string();
    const Proceso r = prueba::ejecuta(PICARO_CLI, {"prueba", "parpadeo.prueba", "--junit", "informe.xml"}, como);
    EXPECT_EQ(r.estado, 0) << r.out << r.err;
    EXPECT_EQ(r.out,
              "ok al pulsar, el LED parpadea\nok al soltar, duerme con el LED apagado\nok el botón lo despierta\n"
              "3 passed, 0 failed\n");
    const prueba::Ondas o = prueba::porgtkwave(dir / "parpadeo.vcd");
    // Each press at the first instruction boundary from its cycle on (asleep,
    // at the cycle itself).
    const std::vector<int64_t> f = o.flancos("GP3");
    // The cycles at which GP3 is expected to change. An instruction lasts at most two cycles, so
    // one begun the cycle before can delay a change by one cycle and no more.
    const int64_t ciclos[] = {1000, 6000, 12000, 15000};
    // Stops the test here if the number of changes is wrong, since the loop below reads four of
    // them.
    ASSERT_EQ(f.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GE(f[i], ciclos[i]);
        EXPECT_LE(f[i], ciclos[i] + 1);
    }
    // The chip is asleep at the first change, so no instruction is under way to delay it and the
    // cycle must be exact.
    EXPECT_EQ(f[0], 1000);
    EXPECT_GT(o.flancos("GP2").size(), 20u) << "the LED blinks while the button is held";
    EXPECT_EQ(o.final, 25000);
}

}  // namespace
}  // namespace picaro
