// How picaro-cli answers a user who gets something wrong: a short usage with
// the way to help, each command's own help, options it cannot take as given,
// and messages that say where and why.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/encarpeta.h"

namespace picaro {
namespace {

namespace fs = std::filesystem;
using prueba::Como;
using prueba::Proceso;

// Two words, low byte first: C05 (MOVLW 05) and 025 (MOVWF 5). The second record ends the file.
const std::string hexdos = ":04000000050C2500C6\r\n:00000001FF\r\n";
// The tail that follows each usage error of run. It is compared whole, so a new option in that
// usage line, or a different line break, has to be copied here.
const std::string usorun =
    "Uso:\n"
    "  picaro-cli run FICHERO.hex|FUENTE.asm [-m MODELO] [-n PASOS [--atras K] | --ciclos N] [--frec KHZ]\n"
    "             [--fr HZ] [--wdt] [--pin A0=1 ...] [--traza] [--estimulo FICHERO]\n"
    "             [--vcd FICHERO.vcd [--senales B0,W,...] [--vcd-paso]] [--parar-si CONDICIÓN ...]\n"
    "             [--placa FICHERO.placa [--terminal]] [--perfil]\n"
    "Más información: picaro-cli run --help\n";

// Adds nothing to the base; it only gives these tests their own suite name.
class Maneras : public prueba::EnCarpeta {};

TEST_F(Maneras, UnErrorDeUsoDaSuLineaDeUsoYComoPedirAyuda) {
    // The file must exist, so that the run cases are refused for their options and not for a
    // missing file.
    prueba::escribe(ruta("p.hex"), hexdos);
    // The usage shown depends on how far the command line got: with no command it lists the
    // commands, and after a known one it gives that command's line. A repeated option is refused
    // even though either value would do alone.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } casos[] = {
        {{},
         "picaro-cli: Falta la orden.\n"
         "Uso: picaro-cli ORDEN FICHERO [OPCIONES] (órdenes: asm, dis, hex84, run, prueba, importa)\n"
         "Más información: picaro-cli --help\n"},
        {{"asm"},
         "picaro-cli: Falta el fichero.\nUso:\n"
         "  picaro-cli asm FUENTE.asm [-m MODELO] [-o SALIDA.hex] [-l LISTADO.lst]\n"
         "Más información: picaro-cli asm --help\n"},
        {{"run", "p.hex", "-n", "10", "-n", "20"}, "picaro-cli: La opción -n se ha dado más de una vez.\n" + usorun},
        {{"run", "p.hex", "-m", "16C54", "-m", "16C57"},
         "picaro-cli: La opción -m se ha dado más de una vez.\n" + usorun},
        // The box would round the fraction away without a word.
        {{"run", "p.hex", "--frec", "4000.5"},
         "picaro-cli: Frecuencia no válida: 4000.5 (kHz enteros, de 32 a 20000)\n" + usorun},
    };
    for (const auto& c : casos) {
        // The first case has no arguments, and back() on an empty vector is undefined, so it needs
        // a label of its own.
        SCOPED_TRACE(c.args.empty() ? "(nada)" : c.args.back());
        const Proceso r = cli(c.args);
        EXPECT_EQ(r.estado, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // A whole number of kHz, with or without its point, is a frequency.
    for (const char* f : {"4000", "4000.0"}) EXPECT_EQ(cli({"run", "p.hex", "--frec", f, "-n", "1"}).estado, 0) << f;
}

TEST_F(Maneras, CadaOrdenTieneSuAyuda) {
    // The strings in notiene belong to other commands: --junit to prueba, -l LISTADO to asm,
    // --traza to run. They would show up if a command's help took in its neighbours' options.
    const struct {
        std::string orden;
        std::vector<std::string> tiene, notiene;
    } casos[] = {
        {"run",
         {"  picaro-cli run FICHERO.hex", "  --vcd F", "  --atras K", "  --help"},
         {"  --junit F", "-l LISTADO"}},
        {"prueba", {"  picaro-cli prueba FICHERO.prueba", "  --junit F", "  --rutas-libres"}, {"--traza", "-m MODELO"}},
        {"asm", {"  picaro-cli asm FUENTE.asm", "  -l LISTADO"}, {"--traza", "picaro-cli run"}},
    };
    const Proceso todo = cli({"--help"});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.orden);
        const Proceso r = cli({c.orden, "--help"});
        EXPECT_EQ(r.estado, 0);
        EXPECT_EQ(r.err, "");
        for (const std::string& t : c.tiene) EXPECT_NE(r.out.find(t), std::string::npos) << t;
        for (const std::string& t : c.notiene) EXPECT_EQ(r.out.find(t), std::string::npos) << t;
        // Catches a command that answers with the general help, which would contain every string
        // in tiene.
        EXPECT_LT(r.out.size(), todo.out.size());
    }
}

TEST_F(Maneras, RunDiceLoQueNoPuedeHacer) {
    // Only the end record, so the HEX is valid but holds no words. That earns a warning: the
    // status stays 0 and the state is still printed.
    prueba::escribe(ruta("vacio.hex"), ":00000001FF\r\n");
    prueba::escribe(ruta("lazo.asm"), "LAZO: GOTO LAZO\r\n");
    // In the second case K is below the number of steps, 5000000000 against 10000000000, so it is
    // the size of the history that forbids it. Both numbers exceed 32 bits and must be read
    // without being cut.
    const struct {
        std::vector<std::string> args;
        int estado;
        std::string err;
        bool salida;  // the state is printed
    } casos[] = {
        {{"run", "vacio.hex", "-n", "3"},
         0,
         "picaro-cli: vacio.hex: el programa no tiene ninguna palabra: no hay nada que ejecutar\n",
         true},
        // Refused at once: the history could never hold that many steps.
        {{"run", "lazo.asm", "-n", "10000000000", "--atras", "5000000000"},
         2,
         "picaro-cli: no se puede volver 5000000000 pasos atrás: se guardan como mucho los últimos ",
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args[1]);
        const Proceso r = cli(c.args);
        EXPECT_EQ(r.estado, c.estado);
        // Only the beginning is compared, because the second message goes on with the limit, which
        // this test does not fix.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(r.out.starts_with("PC="), c.salida);
    }
}

TEST_F(Maneras, ImportaEscribeLosMismosBytesYFallaSiNoPuede) {
    prueba::escribe(ruta("m.asm"), "\tlist p=16c54\n\tmovlw 0x10\nfin:\tgoto fin\n");
    ASSERT_EQ(cli({"importa", "m.asm", "-o", "f.asm"}).estado, 0);
    const Proceso r = cli({"importa", "m.asm", "-o", "-"});
    EXPECT_EQ(r.estado, 0);
    EXPECT_EQ(r.out, prueba::lee(ruta("f.asm")));

    // Standard output on a full device, with and without -o -.
    for (const char* o : {"", " -o -"}) {
        SCOPED_TRACE(o);
        Como como;
        // ejecuta is called directly here, so the folder has to be given for the relative name
        // m.asm to be found.
        como.carpeta = dir.ruta().string();
        // The shell is there for the redirection. With exec, picaro-cli replaces it, so the status
        // and the messages are the program's own. The leading space in " -o -" separates it from
        // m.asm.
        const Proceso f = prueba::ejecuta(
            "/bin/sh", {"-c", std::string("exec '") + PICARO_CLI + "' importa m.asm" + o + " >/dev/full"}, como);
        EXPECT_EQ(f.estado, 1);
        EXPECT_EQ(f.err, "picaro-cli: no se pudo escribir la salida\n");
    }
}

TEST_F(Maneras, LosNombresDeLosCasosNoMandanEnElTerminal) {
    prueba::escribe(ruta("p.asm"), "LAZO: GOTO LAZO\r\n");
    // The names carry real control bytes: ESC [31m turns text red, and ESC ]0; up to BEL sets a
    // terminal's title. The model is named because p.asm does not give one.
    prueba::escribe(ruta("t.prueba"),
                    "programa p.asm\nmodelo 16C54\ncaso \"rojo\x1b[31m\x01\"\n  ejecuta 2 pasos\n"
                    "caso \"mal\x1b]0;x\x07\"\n  espera W=01\n");
    const Proceso r = cli({"prueba", "t.prueba"});
    EXPECT_EQ(r.estado, 1);
    // Each control byte is printed as visible text, so ESC becomes the four characters \x1B, and
    // the rest of the name is kept. The failing case starts from reset, not from where the first
    // one stopped: PC is 1FF, the last of the 16C54's 512 words, with 0 cycles.
    EXPECT_EQ(r.out,
              "ok rojo\\x1B[31m\\x01\nFALLA mal\\x1B]0;x\\x07: t.prueba:6: se esperaba W=01 y es 00\n"
              "    PC=1FF CICLOS=0\n    ningún paso ejecutado\n1 passed, 1 failed\n");
}

}  // namespace
}  // namespace picaro
