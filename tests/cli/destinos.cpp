// Where picaro-cli writes: never over a file it reads or over another of its
// outputs, only inside the folder of the test file that names a file, and
// never leaving a torn or stray file behind when it is killed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/encarpeta.h"

namespace picaro {
namespace {

namespace fs = std::filesystem;
using prueba::Como;
using prueba::Proceso;

// Runs the real picaro-cli program in a folder made for each test and judges it by exit status,
// standard error and the files found there afterwards. SetUp leaves five files (a.prueba, est.txt,
// h.prueba, q.asm and q.hex), and the tests that list or count names rely on that set. Commands
// expected to end by themselves go through cli() of the base fixture. Those that must be killed
// half-way are started with Hijo, which returns at once and lets the test look at the folder
// before and after mata().
const std::string lazo = "LAZO: BSF 6,0\r\n      BCF 6,0\r\n      GOTO LAZO\r\n";

// The names in a folder, sorted.
std::vector<std::string> nombres(const fs::path& carpeta) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(carpeta)) r.push_back(e.path().filename().string());
    // Directory iteration has no defined order; sorted, two listings can be compared with ==.
    // Names that start with a dot are listed too, so hidden temporary files show up.
    std::sort(r.begin(), r.end());
    return r;
}

// picaro-cli started with its standard input on a pipe the test holds.
struct Hijo {
    pid_t pid = -1;
    // Write end of the child's standard input. While it stays open the child sees no end of input.
    // A test that closes it itself sets it to -1, so that mata() does not close it again.
    int entrada = -1;
    // Returns as soon as the child is forked, without waiting for it to start or finish. The child
    // changes to `carpeta` before the exec, so relative names in `args` are looked up there, and
    // TMPDIR sends its temporary files to the folder the tests list.
    Hijo(const std::vector<std::string>& args, const std::string& carpeta) {
        int p[2];
        if (::pipe(p) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(p[0], 0);
            ::close(p[0]);
            ::close(p[1]);
            const int nulo = ::open("/dev/null", O_WRONLY);
            ::dup2(nulo, 1);
            ::dup2(nulo, 2);
            // 126 and 127 tell a failed chdir from a failed exec. _exit leaves without running the
            // exit handlers or flushing the buffers copied from the test process.
            if (::chdir(carpeta.c_str()) != 0) ::_exit(126);
            ::setenv("TMPDIR", carpeta.c_str(), 1);
            // execv wants an array of non-const pointers closed by a null one. The strings belong
            // to the child's own copy of `args`, which lasts until the exec replaces the process.
            std::vector<char*> argv{const_cast<char*>(PICARO_CLI)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(PICARO_CLI, argv.data());
            ::_exit(127);
        }
        ::close(p[0]);
        entrada = p[1];
    }
    // SIGKILL cannot be caught, so the child gets no chance to clean up: what is in the folder
    // afterwards is what a sudden death leaves. Waiting for it means that nothing more is written
    // once this returns.
    void mata() {
        ::kill(pid, SIGKILL);
        int w;
        ::waitpid(pid, &w, 0);
        if (entrada >= 0) ::close(entrada);
    }
};

class Destinos : public prueba::EnCarpeta {
protected:
    void SetUp() override {
        prueba::escribe(ruta("q.asm"), lazo);
        // Without -o the HEX takes the name of the source, q.hex, which h.prueba names as its
        // program. q.asm therefore has to be written first.
        ASSERT_EQ(cli({"asm", "q.asm", "-m", "16C54"}).estado, 0);
        prueba::escribe(ruta("est.txt"), "10 B0=1\n");
        // The stimulus is named on the fourth line, hence the ":4" in the messages the tests
        // expect.
        prueba::escribe(ruta("a.prueba"),
                        "programa q.asm\nmodelo 16C54\ncaso uno\n  estimulo est.txt\n"
                        "  ejecuta 5 pasos\n");
        prueba::escribe(ruta("h.prueba"), "programa q.hex\nmodelo 16C54\ncaso dos\n  ejecuta 5 pasos\n");
    }
};

TEST_F(Destinos, NingunaSalidaSustituyeAUnaEntradaNiAOtraSalida) {
    // A second name for a.prueba: the refusal has to come from the file reached, not from the
    // spelling.
    fs::create_symlink("a.prueba", ruta("enlace.prueba"));
    prueba::escribe(ruta("inc1.inc"), "VALOR equ 5\n");
    prueba::escribe(ruta("m.asm"), "\tinclude \"inc1.inc\"\n\tmovlw VALOR\n");
    // Writes a test file whose fourth line sends the waveform to `vcd`.
    auto conarchivo = [&](const std::string& nombre, const std::string& vcd) {
        prueba::escribe(ruta(nombre),
                        "programa q.asm\nmodelo 16C54\ncaso tres\n  vcd " + vcd + "\n  ejecuta 5 pasos\n");
    };
    conarchivo("va.prueba", "a.prueba");
    conarchivo("ve.prueba", "enlace.prueba");
    conarchivo("vx.prueba", "out.xml");
    // Same file as in vx.prueba, spelled differently. out.xml does not exist at any point here, so
    // the clash must be found between names of a file still to be created.
    conarchivo("vy.prueba", "./out.xml");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } casos[] = {
        {{"prueba", "a.prueba", "--junit", "q.asm"},
         "picaro-cli: el informe JUnit sustituiría al programa de a.prueba: q.asm\n"},
        {{"prueba", "h.prueba", "--junit", "./q.hex"},
         "picaro-cli: el informe JUnit sustituiría al programa de h.prueba: ./q.hex\n"},
        {{"prueba", "a.prueba", "--junit", "est.txt"},
         "picaro-cli: el informe JUnit sustituiría al estímulo de a.prueba:4: est.txt\n"},
        {{"prueba", "a.prueba", "va.prueba"},
         "va.prueba:4: el fichero VCD sustituiría al fichero de pruebas a.prueba\n"},
        {{"prueba", "a.prueba", "ve.prueba"},
         "ve.prueba:4: el fichero VCD sustituiría al fichero de pruebas a.prueba\n"},
        {{"prueba", "vx.prueba", "--junit", "out.xml"},
         "picaro-cli: el informe JUnit sustituiría al fichero VCD de vx.prueba:4: out.xml\n"},
        {{"prueba", "vx.prueba", "vy.prueba"}, "vy.prueba:4: otro caso ya escribe ese fichero VCD (vx.prueba:4)\n"},
        {{"importa", "m.asm", "-o", "inc1.inc"},
         "picaro-cli: la fuente convertida sustituiría a un fichero que incluye: inc1.inc (use otro nombre con -o)\n"},
    };
    // Taken once every input of the first table exists, so that any extra or missing name after a
    // run is the command's doing.
    const std::vector<std::string> antes = nombres(dir.ruta());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        const Proceso r = cli(c.args);
        EXPECT_EQ(r.estado, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "") << "nothing ran";
        EXPECT_EQ(nombres(dir.ruta()), antes);
    }
    // A gpasm source is converted, and what it includes is read too.
    prueba::escribe(ruta("g.prueba"), "programa m.asm\nmodelo 16C54\ncaso cuatro\n  vcd inc1.inc\n  ejecuta 5 pasos\n");
    prueba::escribe(ruta("g2.prueba"), "programa m.asm\nmodelo 16C54\ncaso cinco\n  ejecuta 5 pasos\n");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } incluidos[] = {
        {{"asm", "m.asm", "-o", "inc1.inc"},
         "picaro-cli: el fichero HEX sustituiría a un fichero que incluye la fuente: inc1.inc\n"},
        {{"asm", "m.asm", "-l", "./inc1.inc"},
         "picaro-cli: el listado sustituiría a un fichero que incluye la fuente: ./inc1.inc\n"},
        {{"run", "m.asm", "--vcd", "inc1.inc"},
         "picaro-cli: el fichero VCD sustituiría a un fichero que incluye la fuente: inc1.inc\n"},
        {{"prueba", "g.prueba"}, "g.prueba:4: el fichero VCD sustituiría a un fichero que incluye el programa\n"},
        {{"prueba", "g2.prueba", "--junit", "inc1.inc"},
         "picaro-cli: el informe JUnit sustituiría a un fichero que incluye el programa de g2.prueba: inc1.inc\n"},
    };
    for (const auto& c : incluidos) {
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        const Proceso r = cli(c.args);
        EXPECT_EQ(r.estado, 2);
        // The end alone is compared, which leaves room for other messages before the refusal.
        EXPECT_TRUE(r.err.ends_with(c.err)) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A list of names would not show an input overwritten in place, so the contents are compared
    // as well.
    EXPECT_EQ(prueba::lee(ruta("q.asm")), lazo);
    EXPECT_EQ(prueba::lee(ruta("est.txt")), "10 B0=1\n");
    EXPECT_EQ(prueba::lee(ruta("inc1.inc")), "VALOR equ 5\n");
    EXPECT_TRUE(prueba::lee(ruta("a.prueba")).starts_with("programa"));
}

TEST_F(Destinos, LosFicherosQueNombraUnaPruebaQuedanEnSuCarpeta) {
    fs::create_directory(ruta("sub"));
    fs::create_directory(ruta("fuera"));
    // The target is relative to the link's own folder: sub/salida/x.vcd becomes
    // sub/../fuera/x.vcd, that is, fuera/x.vcd. The three vcd rows thus end at the same file, and
    // one check on `fuera` serves them all.
    fs::create_symlink("../fuera", ruta("sub/salida"));
    const std::string fuera = ruta("fuera/x.vcd");
    const struct {
        std::string linea;
        std::string nombre;
    } casos[] = {
        {"  vcd " + fuera, fuera},
        {"  vcd ../fuera/x.vcd", "../fuera/x.vcd"},
        {"  vcd salida/x.vcd", "salida/x.vcd"},  // a link out of the tree
        {"  estimulo ../est.txt", "../est.txt"},
    };
    prueba::escribe(ruta("sub/q.asm"), lazo);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        prueba::escribe(ruta("sub/t.prueba"), "programa q.asm\nmodelo 16C54\ncaso uno\n" + c.linea +
                                                  "\n"
                                                  "  ejecuta 5 pasos\n");
        const Proceso r = cli({"prueba", "sub/t.prueba"});
        EXPECT_EQ(r.estado, 2);
        EXPECT_EQ(r.err, "sub/t.prueba:4: el fichero " + c.nombre +
                             " queda fuera de la carpeta del fichero de pruebas (use --rutas-libres)\n");
        EXPECT_FALSE(fs::exists(fuera));
        // Allowed on the command line, it is used.
        const Proceso libre = cli({"prueba", "sub/t.prueba", "--rutas-libres"});
        EXPECT_EQ(libre.estado, 0) << libre.err;
        // The vcd rows must have created the file; the estimulo row just reads, so there it must
        // still be absent.
        EXPECT_EQ(fs::exists(fuera), c.linea.find("vcd") != std::string::npos);
        // Each row has to start without the file, or the next refusal would seem to have written
        // it. Removing a file that is not there is no error.
        fs::remove(fuera);
    }
    // The program line is held to the same rule as the waveform and the stimulus.
    prueba::escribe(ruta("sub/p.prueba"), "programa ../q.asm\nmodelo 16C54\ncaso uno\n  ejecuta 5 pasos\n");
    EXPECT_EQ(cli({"prueba", "sub/p.prueba"}).estado, 2);
    EXPECT_EQ(cli({"prueba", "sub/p.prueba", "--rutas-libres"}).estado, 0);
    // Inside the tree, below the file's folder, is fine.
    fs::create_directory(ruta("sub/ondas"));
    prueba::escribe(ruta("sub/d.prueba"),
                    "programa q.asm\nmodelo 16C54\ncaso uno\n  vcd ondas/d.vcd\n"
                    "  ejecuta 5 pasos\n");
    EXPECT_EQ(cli({"prueba", "sub/d.prueba"}).estado, 0);
    EXPECT_TRUE(fs::exists(ruta("sub/ondas/d.vcd")));
}

TEST_F(Destinos, LaEntradaEstandarTieneLosLimitesDeUnFicheroYNoDejaNada) {
    // A line longer than a file may have stops the reading at once.
    Como como;
    // 67,108,964 bytes without a line end: 64 MiB and 100 more.
    como.entrada = std::string((size_t{64} << 20) + 100, 'x');
    for (const char* orden : {"asm", "importa"}) {
        SCOPED_TRACE(orden);
        const Proceso r = cli({orden, "-"}, como);
        EXPECT_EQ(r.estado, 1);
        EXPECT_EQ(r.err, "-: Error en lectura (línea demasiado larga)\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(nombres(dir.ruta()), (std::vector<std::string>{"a.prueba", "est.txt", "h.prueba", "q.asm", "q.hex"}));

    // While the copy is being made, and after a kill, no file has a name.
    Hijo h({"run", "-", "-m", "16C54"}, dir.ruta().string());
    const std::string trozo(1 << 20, ';');
    // A blocking write returns once all its bytes are in the pipe. As 8 MiB is far more than a
    // pipe holds, the child must have read most of it by the end of the loop, and it is still
    // waiting for the rest.
    for (int i = 0; i < 8; ++i) ASSERT_EQ(::write(h.entrada, trozo.data(), trozo.size()), ssize_t(trozo.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(nombres(dir.ruta()).size(), 5u);
    h.mata();
    EXPECT_EQ(nombres(dir.ruta()).size(), 5u);
}

TEST_F(Destinos, UnaOndaInterrumpidaDejaElFicheroAnterior) {
    prueba::escribe(ruta("o.vcd"), "anterior");
    // Killed while the waveform is being written (a program that changes
    // nothing, so that it stays small): the old file stays whole.
    prueba::escribe(ruta("fijo.asm"), "LAZO: GOTO LAZO\r\n");
    // So many cycles that the run cannot end by itself before the kill.
    Hijo h({"run", "fijo.asm", "-m", "16C54", "--ciclos", "1000000000000", "--vcd", "o.vcd"}, dir.ruta().string());
    ::close(h.entrada);
    h.entrada = -1;
    // If the temporary file does not appear, the wait ends after 5 seconds and the ASSERT below
    // fails, instead of the test hanging.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto restos = [&] {
        std::vector<std::string> r;
        for (const std::string& n : nombres(dir.ruta()))
            if (n.starts_with(".o.vcd.")) r.push_back(n);
        return r;
    };
    while (restos().empty() && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    h.mata();
    EXPECT_EQ(prueba::lee(ruta("o.vcd")), "anterior");
    // Fatal on purpose: with no leftover here, the check that the next command removes it would
    // pass without proving anything.
    ASSERT_EQ(restos().size(), 1u) << "the torn copy is still beside it";

    // Any next command in the folder takes the leftover away.
    EXPECT_EQ(cli({"dis", "q.hex", "-m", "16C54"}).estado, 0);
    EXPECT_TRUE(restos().empty());

    // A waveform that cannot be written says why.
    const Proceso r = cli({"run", "q.asm", "-m", "16C54", "-n", "10", "--vcd", "/dev/full"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.err, "/dev/full: Error en escritura (no queda espacio)\n");
}

TEST_F(Destinos, UnaTuberiaCerradaNoDejaTemporales) {
    std::string fuente;
    // A listing far larger than a pipe holds.
    for (int i = 0; i < 2000; ++i)
        fuente += "        MOVLW 05    ; una línea de listado bastante larga, con un comentario que la alarga\r\n";
    prueba::escribe(ruta("g.asm"), fuente);
    prueba::escribe(ruta("g.hex"), "anterior");
    Como como;
    // ejecuta() is called directly because a shell has to build the pipeline, so the folder that
    // cli() would fill in is set by hand.
    como.carpeta = dir.ruta().string();
    const Proceso r = prueba::ejecuta(
        "/bin/sh", {"-c", std::string("'") + PICARO_CLI + "' asm g.asm -o g.hex -l - | head -1 >/dev/null"}, como);
    // The status of a pipeline is that of its last command, head; it says nothing of how
    // picaro-cli ended.
    EXPECT_EQ(r.estado, 0);
    // The HEX could have been written by itself, but the listing lost its reader when head left
    // after one line, so the old HEX must stay.
    EXPECT_EQ(prueba::lee(ruta("g.hex")), "anterior") << "all or nothing";
    for (const std::string& n : nombres(dir.ruta())) EXPECT_FALSE(n.starts_with(".g.hex.")) << n;
}

}  // namespace
}  // namespace picaro
