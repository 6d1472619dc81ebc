// picaro-cli in pipelines and on real file systems: "-" for the standard
// streams, readers that are slow or stop, outputs that fail half-way, names
// that differ in spelling only, and a process short of memory.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/encarpeta.h"

namespace picaro {
namespace {

namespace fs = std::filesystem;
using prueba::Como;
using prueba::Proceso;

const fs::path datos = fs::path(PICARO_DATOS) / "cli";
const std::string hexdos = ":04000000050C2500C6\r\n:00000001FF\r\n";

std::string dato(const char* n) { return prueba::lee((datos / n).string()); }

// The names in a folder, sorted.
std::vector<std::string> nombres(const fs::path& carpeta) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(carpeta)) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

// A source of `n` instructions, each with a long comment: a listing of
// about 70 bytes a line.
std::string fuentelarga(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "        movlw " + std::to_string(i % 10) + "   ; instrucción " + std::to_string(i) +
             " con un comentario largo\r\n";
    return s;
}

class Flujos : public prueba::EnCarpeta {};

TEST_F(Flujos, GuionEsLaEntradaOLaSalidaEstandar) {
    prueba::escribe(ruta("p.asm"), dato("dos.asm"));
    prueba::escribe(ruta("p.hex"), hexdos);
    const std::string fuente = dato("dos.asm");
    struct {
        std::vector<std::string> args;
        std::optional<std::string> entrada;
        int estado;
        std::string out, err;
    } casos[] = {
        {{"asm", "-"}, fuente, 0, hexdos, ""},  // a filter: the HEX on standard output
        {{"asm", "p.asm", "-o", "-"}, {}, 0, hexdos, ""},
        {{"dis", "-", "-m", "16C54", "--fuente"},
         hexdos,
         0,
         "          ORG 000\n          MOVLW 05\n          MOVWF 05\n",
         ""},
        {{"hex84", "-", "-o", "-"}, hexdos, 0, ":040000000530850042\r\n:00000001FF\r\n", ""},
        {{"asm", "-"}, "", 1, "", "-: Error en lectura (está vacío)\n"},
        {{"asm", "-"}, "  foo\r\n", 1, "", "-:1: Instrucción incorrecta.\n"},
        {{"dis", "-"}, ":0\r\n", 1, "", "-: Error en lectura (registro sin checksum, línea 1)\n"},
    };
    for (const auto& c : casos) {
        Como como;
        como.entrada = c.entrada;
        const Proceso r = cli(c.args, como);
        EXPECT_EQ(r.estado, c.estado) << c.args[0] << " " << c.args[1] << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
        EXPECT_EQ(r.err, c.err) << c.args[0];
    }

    // run tells a HEX from a source by its first character.
    for (const std::string& entrada : {fuente, hexdos, "\xEF\xBB\xBF" + hexdos}) {
        Como como;
        como.entrada = entrada;
        const Proceso r = cli({"run", "-", "-n", "2"}, como);
        EXPECT_EQ(r.estado, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, 12), "PC=001 W=05 ") << entrada;
    }

    // The listing goes to standard output, the HEX to its file.
    const Proceso l = cli({"asm", "p.asm", "-o", "q.hex", "-l", "-"});
    EXPECT_EQ(l.estado, 0);
    EXPECT_NE(l.out.find("000  C05\t\tmovlw\t05\r\n"), std::string::npos) << l.out;
    EXPECT_EQ(prueba::lee(ruta("q.hex")), hexdos);

    // Both to standard output, or the HEX over the file standard input is: refused.
    Como como;
    como.entrada = fuente;
    EXPECT_EQ(cli({"asm", "-", "-l", "-"}, como).estado, 2);
    EXPECT_EQ(cli({"asm", "p.asm", "-o", "-", "-l", "/dev/stdout"}).estado, 2);
    // No copy of standard input is left behind.
    EXPECT_EQ(nombres(dir.ruta()), (std::vector<std::string>{"p.asm", "p.hex", "q.hex"}));
}

// A pipe whose reader is slow, or that its writer found non-blocking, takes
// everything; a reader that stops ends the run instead of letting it go on.
TEST_F(Flujos, LaSalidaPorUnaTuberia) {
    prueba::escribe(ruta("largo.asm"), fuentelarga(2000));
    ASSERT_EQ(cli({"asm", "largo.asm", "-o", "a.hex", "-l", "largo.lst"}).estado, 0);
    const std::string listado = prueba::lee(ruta("largo.lst"));
    ASSERT_GT(listado.size(), 1u << 16) << "more than a pipe holds";

    for (const char* l : {"-", "/dev/stdout"})
        for (bool nobloqueante : {false, true}) {
            Como como;
            como.esperams = 300;
            como.salidanobloqueante = nobloqueante;
            const Proceso r = cli({"asm", "largo.asm", "-o", "b.hex", "-l", l}, como);
            EXPECT_EQ(r.estado, 0) << l << r.err;
            EXPECT_EQ(r.out.size(), listado.size()) << l << (nobloqueante ? " non-blocking" : "");
            EXPECT_TRUE(r.out == listado) << l;
        }

    Como como;
    como.esperams = 300;
    como.salidanobloqueante = true;
    const Proceso t = cli({"run", "largo.asm", "-n", "5000", "--traza"}, como);
    EXPECT_EQ(t.estado, 0) << t.err;
    EXPECT_EQ(std::count(t.out.begin(), t.out.end(), '\n'), 5000 + 7) << "every step and the state";

    // `| head`: a billion traced steps end as soon as nobody reads them, and
    // the copy of standard input goes with the process.
    Como head;
    head.entrada = prueba::lee(ruta("largo.asm"));
    head.hastabytes = 100;
    const Proceso h = cli({"run", "-", "-n", "1000000000", "--traza"}, head);
    EXPECT_EQ(h.senal, SIGPIPE) << h.err;
    EXPECT_EQ(h.out.rfind("7FF ??? | PC=000", 0), 0u) << h.out.substr(0, 40);
    EXPECT_EQ(nombres(dir.ruta()), (std::vector<std::string>{"a.hex", "b.hex", "largo.asm", "largo.lst"}));
}

// The watchdog's message reaches standard error while the run goes on.
TEST_F(Flujos, ElWatchdogSeAvisaAlMomento) {
    prueba::escribe(ruta("w.asm"), dato("bucle.asm"));
    Como como;
    bool visto = false;
    como.alerror = [&](const std::string& err) {
        visto = err.find("Se ha desbordado el Watchdog.\nSe producirá un Reset.\n") != std::string::npos;
        return visto;
    };
    const Proceso r = cli({"run", "w.asm", "-m", "16C54", "--wdt", "--frec", "32", "--ciclos", "1000000000000"}, como);
    EXPECT_TRUE(visto);
    EXPECT_EQ(r.senal, SIGKILL) << "the run was still going when the message came";

    // Many messages, more than a pipe holds, to a slow reader of a pipe left
    // non-blocking: none is lost.
    prueba::escribe(ruta("f.asm"), "        movlw 07\r\n        option\r\nbucle:  goto bucle\r\n");
    const std::vector<std::string> args{"run", "f.asm", "-m", "16C54", "--wdt", "--frec", "32", "--ciclos", "2000000"};
    const Proceso todos = cli(args);
    ASSERT_GT(todos.err.size(), 1u << 16);
    Como lento;
    lento.esperams = 300;
    lento.errornobloqueante = true;
    const Proceso l = cli(args, lento);
    EXPECT_EQ(l.estado, 0);
    EXPECT_EQ(l.err.size(), todos.err.size());
}

// Spelled differently, a name still names the file: the listing never
// replaces the HEX, also one that does not exist yet.
TEST_F(Flujos, ElListadoNoSustituyeAlHexConOtroNombre) {
    prueba::escribe(ruta("p.asm"), dato("dos.asm"));
    fs::create_directory(dir.ruta() / "sub");
    const std::string absoluto = ruta("out.hex");
    for (const std::string& l : {std::string("out.hex"), std::string("./out.hex"), std::string("sub/../out.hex"),
                                 absoluto, std::string("./sub/.././/out.hex")}) {
        const Proceso r = cli({"asm", "p.asm", "-o", "out.hex", "-l", l});
        EXPECT_EQ(r.estado, 2) << l;
        EXPECT_NE(r.err.find("el listado sustituiría al fichero HEX"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(absoluto)) << l;
    }
    // Nor the HEX the source, nor hex84 its own program.
    EXPECT_EQ(cli({"asm", "p.asm", "-o", "./sub/../p.asm"}).estado, 2);
    prueba::escribe(ruta("h.hex"), hexdos);
    EXPECT_EQ(cli({"hex84", "h.hex", "-o", "sub/../h.hex"}).estado, 2);
    EXPECT_EQ(prueba::lee(ruta("h.hex")), hexdos);
    EXPECT_EQ(prueba::lee(ruta("p.asm")), dato("dos.asm"));
}

// asm writes every output or replaces none.
TEST_F(Flujos, AsmEscribeTodoONada) {
    prueba::escribe(ruta("p.asm"), dato("dos.asm"));
    const std::vector<std::string> antes{"a.hex", "a.lst", "p.asm"};
    struct {
        std::vector<std::string> salidas;
        std::string err;
    } casos[] = {
        {{"-o", "a.hex", "-l", "/dev/full"}, "/dev/full: Error en escritura (no queda espacio)\n"},
        {{"-o", "/dev/full", "-l", "a.lst"}, "/dev/full: Error en escritura (no queda espacio)\n"},
        {{"-o", "a.hex", "-l", "no/a.lst"}, "no/a.lst: Error en escritura (no existe la carpeta)\n"},
        {{"-o", "a.hex", "-l", "-"}, "picaro-cli: no se pudo escribir la salida\n"},  // standard output is full
    };
    for (const auto& c : casos) {
        prueba::escribe(ruta("a.hex"), "viejo hex");
        prueba::escribe(ruta("a.lst"), "viejo listado");
        std::vector<std::string> args{"asm", "p.asm"};
        args.insert(args.end(), c.salidas.begin(), c.salidas.end());
        std::string orden;
        for (const auto& a : args) orden += a + " ";
        const Proceso r =
            c.salidas.back() == "-"
                ? prueba::ejecuta("/bin/sh", {"-c", "cd '" + dir.ruta().string() + "' && exec '" + PICARO_CLI +
                                                        "' asm p.asm -o a.hex -l - >/dev/full"})
                : cli(args);
        EXPECT_EQ(r.estado, 1) << orden;
        EXPECT_EQ(r.err, c.err) << orden;
        EXPECT_EQ(prueba::lee(ruta("a.hex")), "viejo hex") << orden;
        EXPECT_EQ(prueba::lee(ruta("a.lst")), "viejo listado") << orden;
        EXPECT_EQ(nombres(dir.ruta()), antes) << orden << "no temporary file is left";
    }
    const Proceso r = cli({"asm", "p.asm", "-o", "a.hex", "-l", "a.lst"});
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(prueba::lee(ruta("a.hex")), hexdos);
    EXPECT_NE(prueba::lee(ruta("a.lst")).find("SIMBOLOS"), std::string::npos);
}

// Messages that say what happened and why.
TEST_F(Flujos, MensajesQueDicenPorQue) {
    prueba::escribe(ruta("q.asm"), dato("dos.asm"));
    prueba::escribe(ruta("q.hex"), dato("dos.asm"));
    const std::string config = ":021FFE00F90FD9\r\n";
    prueba::escribe(ruta("config.hex"), config + hexdos);
    prueba::escribe(ruta("otra.hex"), ":020400000000FA\r\n" + config + hexdos);  // stops at 0400
    prueba::escribe(ruta("bom.hex"), "\xEF\xBB\xBF" + hexdos);
    prueba::escribe(ruta("lejos.hex"), ":04000000050C2500C6\r\n:040FFE0001000200EC\r\n:00000001FF\r\n");
    prueba::escribe(ruta("formato.hex"), dato("formato.hex"));
    prueba::escribe(ruta("vacio.hex"), dato("vacio.hex"));
    struct {
        std::vector<std::string> args;
        int estado;
        std::string err;  // the start of standard error
        std::string out;
        bool todo;  // `out` is the whole of standard output, not its start
    } casos[] = {
        {{"asm", "q.asm", "-o", "q.asm"}, 2, "picaro-cli: el fichero HEX sería la propia fuente: q.asm\n", "", true},
        {{"asm", "q.hex"}, 2, "picaro-cli: el fichero HEX sería la propia fuente: q.hex (use -o)\n", "", true},
        {{"asm", "q.asm", "-o", ""}, 2, "picaro-cli: Falta el nombre del fichero de -o\n", "", true},
        {{"asm", "q.asm", "-l", ""}, 2, "picaro-cli: Falta el nombre del fichero de -l\n", "", true},
        {{"dis", ""}, 2, "picaro-cli: Falta el nombre del fichero.\n", "", true},
        {{"run", "vacio.hex", "--ciclos", "5"},
         0,
         "picaro-cli: no hay instrucciones que ejecutar tras 1 ciclo\n",
         "PC=001 ",
         false},
        {{"dis", "bom.hex", "-m", "16C54"}, 0, "", "000 \tC05\tMOVLW 05\n001 \t025\tMOVWF 05\n002 \t???\n", false},
        {{"dis", "lejos.hex"},
         1,
         "lejos.hex: Error en lectura (registro más allá de la memoria de programa, línea 2)\n",
         "000 \tC05\tMOVLW 05\n",
         false},
        // After a stop, the rows of what was read, not 2048 empty ones.
        {{"dis", "formato.hex"},
         1,
         "Error en fichero formato.hex.\nFormato incorrecto.\n",
         "000 \tC05\tMOVLW 05\n001 \t025\tMOVWF 05\n",
         true},
        // The configuration word is no program word: the file loads whole.
        {{"dis", "config.hex", "-m", "16C54"}, 0, "", "000 \tC05\tMOVLW 05\n001 \t025\tMOVWF 05\n002 \t???\n", false},
        // A program for a larger model: its line, and the option that would take it.
        {{"dis", "otra.hex", "-m", "16C54"},
         1,
         "otra.hex: Error en lectura (registro más allá de la memoria de programa, línea 1)\n"
         "picaro-cli: la memoria del 16C54 acaba en 1FF; ¿es un programa para otro modelo? (use -m)\n",
         "",
         true},
    };
    for (const auto& c : casos) {
        const Proceso r = cli(c.args);
        EXPECT_EQ(r.estado, c.estado) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.args[1];
        if (c.args[1] == "otra.hex") {
            EXPECT_EQ(r.err, c.err);
        }
        EXPECT_EQ(c.todo ? r.out : r.out.substr(0, c.out.size()), c.out) << c.args[1];
    }
    EXPECT_FALSE(fs::exists(ruta("p.hex")));
}

// Memory grows with the statements of a source, not with its lines, and a
// command short of memory says so and leaves every file as it was.
TEST_F(Flujos, FuenteEnormeYMemoriaLimitada) {
    if (prueba::consanitizador()) GTEST_SKIP() << "the sanitizer cannot start in a limited address space";
    // Ten million blank lines: a table of statements per line would take
    // gigabytes.
    std::string blancos = "        movlw 05\r\n";
    blancos.append(20'000'000, '\n');
    for (size_t i = 18; i < blancos.size(); i += 2) blancos[i] = '\r';
    blancos += "        movwf 05\r\n";
    prueba::escribe(ruta("b.asm"), blancos);
    Como amplio;
    amplio.limiteas = rlim_t{512} << 20;
    const Proceso r = cli({"asm", "b.asm", "-o", "b.hex"}, amplio);
    EXPECT_EQ(r.estado, 0) << r.err << " signal " << r.senal;
    EXPECT_EQ(prueba::lee(ruta("b.hex")), hexdos);

    prueba::escribe(ruta("viejo.hex"), "viejo hex");
    prueba::escribe(ruta("viejo.lst"), "viejo listado");
    Como estrecho;
    estrecho.limiteas = rlim_t{48} << 20;
    const Proceso f = cli({"asm", "b.asm", "-o", "viejo.hex", "-l", "viejo.lst"}, estrecho);
    EXPECT_EQ(f.senal, 0);
    EXPECT_EQ(f.estado, 1);
    EXPECT_EQ(f.err, "picaro-cli: no hay memoria suficiente; ningún fichero se ha modificado\n");
    EXPECT_EQ(prueba::lee(ruta("viejo.hex")), "viejo hex");
    EXPECT_EQ(prueba::lee(ruta("viejo.lst")), "viejo listado");
    EXPECT_EQ(nombres(dir.ruta()), (std::vector<std::string>{"b.asm", "b.hex", "viejo.hex", "viejo.lst"}));

    // A HEX record of 40 MB: the reader stops as at any failure to read.
    prueba::escribe(ruta("largo.hex"),
                    ":04000000050C2500C6\r\n:" + std::string(40u << 20, '0') + "\r\n:00000001FF\r\n");
    const Proceso h = cli({"dis", "largo.hex"}, estrecho);
    EXPECT_EQ(h.estado, 1);
    EXPECT_EQ(h.err, "largo.hex: Error en lectura (no hay memoria suficiente)\n");
    EXPECT_EQ(h.out.substr(0, 18), "000 \tC05\tMOVLW 05\n") << "what was read stays";
}

// A statement costs nothing kept once read, a symbol a few dozen bytes: ten
// million NOP lines stop at the end of memory and a million EQU
// symbols assemble, each within an address space that a table of statements
// or of map nodes would overflow many times.
TEST_F(Flujos, LaMemoriaCreceConLosSimbolosNoConLasLineas) {
    if (prueba::consanitizador()) GTEST_SKIP() << "the sanitizer cannot start in a limited address space";
    std::string nops;
    for (int i = 0; i < 10'000'000; ++i) nops += " NOP\n";
    prueba::escribe(ruta("n.asm"), nops);
    std::string equ;
    char linea[32];
    for (int i = 0; i < 1'000'000; ++i) {
        std::snprintf(linea, sizeof linea, "S%06d: EQU %X\n", i, i % 256);
        equ += linea;
    }
    equ += " MOVLW S999999\n";
    prueba::escribe(ruta("e.asm"), equ);
    Como como;
    como.limiteas = rlim_t{256} << 20;

    const Proceso n = cli({"asm", "n.asm"}, como);
    EXPECT_EQ(n.senal, 0);
    EXPECT_EQ(n.estado, 1);
    EXPECT_EQ(n.err, "n.asm:2049: Alcanzado el final de la memoria.\n");

    const Proceso e = cli({"asm", "e.asm", "-l", "e.lst"}, como);
    EXPECT_EQ(e.senal, 0);
    EXPECT_EQ(e.estado, 0) << e.err;
    EXPECT_EQ(prueba::lee(ruta("e.hex")), ":020000003F0CB3\r\n:00000001FF\r\n");
    const std::string lst = prueba::lee(ruta("e.lst"));
    EXPECT_NE(lst.find("\tS999999\t= 03F\r\n"), std::string::npos);
}

// A long run with frequent watchdog resets keeps none of its messages.
TEST_F(Flujos, UnaEjecucionLargaNoCreceEnMemoria) {
    if (prueba::consanitizador()) GTEST_SKIP() << "the sanitizer cannot start in a limited address space";
    // The prescaler moved to Timer 0: an overflow every 144 cycles at 32 kHz,
    // some 700,000 in this run.
    prueba::escribe(ruta("w.asm"), "        movlw 07\r\n        option\r\nbucle:  goto bucle\r\n");
    Como como;
    como.limiteas = rlim_t{48} << 20;
    const Proceso r = cli({"run", "w.asm", "-m", "16C54", "--wdt", "--frec", "32", "--ciclos", "100000000"}, como);
    EXPECT_EQ(r.senal, 0);
    EXPECT_EQ(r.estado, 0);
    EXPECT_EQ(r.out.substr(0, 7), "PC=002 ");
    EXPECT_GT(r.err.size(), 600000u * 52);
}

}  // namespace
}  // namespace picaro
