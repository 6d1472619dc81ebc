// picaro-cli run --vcd: the waveform read back by GTKWave's converters and
// by sigrok-cli, against the trace of the same run; its size, its memory,
// and its end when the run is interrupted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/encarpeta.h"
#include "cli/ondas.h"

namespace picaro {
namespace {

namespace fs = std::filesystem;
using prueba::Proceso;

// B0 goes up and down four ways (BSF, MOVWF of 0 and of 1, BCF), with a
// counted wait between, forever.
const char* const pulsos =
    "INICIO: MOVLW 00\r\n"
    "        TRIS 6\r\n"
    "LAZO:   BSF 6,0\r\n"
    "        MOVLW 03\r\n"
    "        MOVWF 10\r\n"
    "ESPERA: DECFSZ 10,1\r\n"
    "        GOTO ESPERA\r\n"
    "        MOVLW 00\r\n"
    "        MOVWF 6\r\n"
    "        NOP\r\n"
    "        MOVLW 01\r\n"
    "        MOVWF 6\r\n"
    "        BCF 6,0\r\n"
    "        GOTO LAZO\r\n"
    "        ORG 1FF\r\n"
    "        GOTO INICIO\r\n";

struct LineaTraza {
    std::string texto;
    int pc = 0, w = 0, status = 0;
    int64_t ciclos = 0;
};

std::vector<LineaTraza> traza(const std::string& salida) {
    static const std::regex forma(
        R"(^[0-9A-F]{3} [0-9A-F]{3} (.*) \| PC=([0-9A-F]{3}) W=([0-9A-F]{2}) STATUS=([0-9A-F]{2}) FSR=.. TMR0=.. CICLOS=(\d+)$)");
    std::vector<LineaTraza> r;
    std::istringstream in(salida);
    std::string l;
    std::smatch m;
    while (std::getline(in, l))
        if (std::regex_match(l, m, forma))
            r.push_back({m[1], std::stoi(m[2], nullptr, 16), std::stoi(m[3], nullptr, 16), std::stoi(m[4], nullptr, 16),
                         std::stoll(m[5])});
    return r;
}

class Ondas : public prueba::EnCarpeta {
protected:
    void SetUp() override {
        for (const char* h : {"vcd2fst", "fst2vcd", "sigrok-cli"})
            ASSERT_FALSE(prueba::herramienta(h).empty()) << h << " (scripts/deps.sh installs it)";
    }
};

TEST_F(Ondas, LosFlancosDeUnPinSonLosCiclosEnQueLaTrazaMuestraLaEscritura) {
    prueba::escribe(ruta("p.asm"), pulsos);
    const Proceso r = cli({"run", "p.asm", "-m", "16C54", "-n", "400", "--traza", "--vcd", "p.vcd"});
    ASSERT_EQ(r.estado, 0) << r.err;
    const std::vector<LineaTraza> t = traza(r.out);
    ASSERT_EQ(t.size(), 400u);

    // The writes of the trace that move B0, and the level each leaves.
    std::vector<int64_t> subidas, bajadas;
    int w = 0, b0 = 0;
    for (const LineaTraza& l : t) {
        int nuevo = b0;
        if (l.texto == "BSF 06,0") nuevo = 1;
        if (l.texto == "BCF 06,0") nuevo = 0;
        if (l.texto == "MOVWF 06") nuevo = w & 1;
        if (nuevo != b0) (nuevo ? subidas : bajadas).push_back(l.ciclos);
        b0 = nuevo;
        w = l.w;
    }
    ASSERT_GT(subidas.size(), 20u);
    std::vector<int64_t> flancos;
    for (size_t i = 0; i < subidas.size() || i < bajadas.size(); ++i) {
        if (i < subidas.size()) flancos.push_back(subidas[i]);
        if (i < bajadas.size()) flancos.push_back(bajadas[i]);
    }

    const prueba::Ondas o = prueba::porgtkwave(ruta("p.vcd"));
    EXPECT_EQ(o.escala, "1us") << "one cycle at 4000 kHz";
    EXPECT_EQ(o.flancos("B0"), flancos);
    // Every register the trace shows has that value at that time.
    for (const LineaTraza& l : t) {
        ASSERT_EQ(o.registro("W", l.ciclos, 8), l.w) << l.ciclos;
        ASSERT_EQ(o.registro("PC", l.ciclos, 9), l.pc) << l.ciclos;
        ASSERT_EQ(o.registro("STATUS", l.ciclos, 8), l.status) << l.ciclos;
    }
    EXPECT_EQ(o.final, t.back().ciclos);
    EXPECT_EQ(o.nombres.size(), 4u + 8 + 8 + 9 + 8 + 8 + 6 + 1 + 1) << "16C54: ports A and B, registers, SLEEP, WDT";

    // sigrok-cli samples it once a microsecond: the same edges.
    EXPECT_EQ(prueba::porsigrok(ruta("p.vcd"), "B0"), flancos);
    EXPECT_EQ(prueba::porsigrok(ruta("p.vcd"), "W[0]").size(), o.flancos("W[0]").size());
}

TEST_F(Ondas, LaEscalaDeTiempoSigueALaFrecuencia) {
    prueba::escribe(ruta("p.asm"), pulsos);
    struct Caso {
        const char* frec;
        const char* escala;
        int64_t porciclo;
        int64_t divisor = 1;  // the units of a cycle are porciclo / divisor, each time rounded
    } casos[] = {{"20000", "100ns", 2}, {"32", "1us", 125},       {"10000", "100ns", 4},
                 {"1000", "1us", 4},    {"2048", "1ps", 1953125}, {"3579", "1fs", 4000000000000, 3579}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.frec);
        const Proceso r =
            cli({"run", "p.asm", "-m", "16C57", "-n", "60", "--traza", "--frec", c.frec, "--vcd", "f.vcd"});
        ASSERT_EQ(r.estado, 0) << r.err;
        const std::vector<LineaTraza> t = traza(r.out);
        const prueba::Ondas o = prueba::porgtkwave(ruta("f.vcd"));
        EXPECT_EQ(o.escala, c.escala);
        ASSERT_FALSE(o.flancos("B0").empty());
        // The first rising edge is the first BSF.
        for (const LineaTraza& l : t)
            if (l.texto == "BSF 06,0") {
                EXPECT_EQ(o.flancos("B0")[0], (l.ciclos * c.porciclo + c.divisor / 2) / c.divisor);
                break;
            }
    }
}

TEST_F(Ondas, CadaResetDelWatchdogEsUnSuceso) {
    // The postscaler at 1:1: an overflow every 18000 cycles at 4000 kHz.
    prueba::escribe(ruta("w.asm"),
                    "INICIO: MOVLW 08\r\n        OPTION\r\nLAZO:   INCF 10,1\r\n        GOTO LAZO\r\n"
                    "        ORG 1FF\r\n        GOTO INICIO\r\n");
    const Proceso r = cli({"run", "w.asm", "-m", "16C54", "--wdt", "--ciclos", "40000", "--vcd", "w.vcd"});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_NE(r.err.find("Se ha desbordado el Watchdog."), std::string::npos);
    const prueba::Ondas o = prueba::porgtkwave(ruta("w.vcd"));
    const auto& s = o.sucesos.at("WDT");
    ASSERT_EQ(s.size(), 2u);
    for (int64_t t : s) {
        EXPECT_EQ(o.registro("PC", t, 9), 0x1FF) << t;
        EXPECT_EQ(o.registro("STATUS", t, 8) & 0x10, 0) << "/TO = 0 at " << t;
    }
    EXPECT_EQ(o.registro("STATUS", s[0] - 1, 8) & 0x10, 0x10) << "/TO = 1 before the first";
    EXPECT_NEAR(static_cast<double>(s[0]), 18000, 4);
    EXPECT_NEAR(static_cast<double>(s[1] - s[0]), 18000, 4);
    EXPECT_GE(o.final, 40000);
    EXPECT_LE(o.final, 40003);
}

TEST_F(Ondas, UnProgramaQuietoDaUnFicheroPequeno) {
    prueba::escribe(ruta("q.asm"), "INICIO: BSF 6,0\r\nFIN:    GOTO FIN\r\n        ORG 1FF\r\n        GOTO INICIO\r\n");
    const Proceso r = cli({"run", "q.asm", "-m", "16C54", "--ciclos", "5000000", "--vcd", "q.vcd"});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_LT(fs::file_size(ruta("q.vcd")), 4096u);
    const prueba::Ondas o = prueba::porgtkwave(ruta("q.vcd"));
    EXPECT_EQ(o.flancos("B0"), (std::vector<int64_t>{}));
    EXPECT_EQ(o.en("B0", 5000000), 0) << "B0 is an input: TRIS was never written";
    EXPECT_EQ(o.registro("PC", 5000000, 9), 1);
    EXPECT_EQ(o.final, 5000000);
}

// A child process of picaro-cli, whose memory and signals the test sees.
struct Hijo {
    pid_t pid = -1;
    int estado = -1, senal = 0;
    long maxrss = 0;  // KiB

    Hijo(const std::vector<std::string>& args, const std::string& carpeta, const std::string& salida) {
        pid = ::fork();
        if (pid == 0) {
            if (::chdir(carpeta.c_str()) != 0) ::_exit(126);
            const int fd = ::open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            std::vector<char*> argv{const_cast<char*>(PICARO_CLI)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(PICARO_CLI, argv.data());
            ::_exit(127);
        }
    }
    void espera() {
        int w = 0;
        rusage uso{};
        ::wait4(pid, &w, 0, &uso);
        maxrss = uso.ru_maxrss;
        if (WIFEXITED(w)) estado = WEXITSTATUS(w);
        if (WIFSIGNALED(w)) senal = WTERMSIG(w);
    }
};

TEST_F(Ondas, LaMemoriaNoCreceConElFichero) {
    if (prueba::consanitizador()) GTEST_SKIP() << "AddressSanitizer keeps memory of its own";
    prueba::escribe(ruta("p.asm"), pulsos);
    // A forked child counts the memory of the test before its exec: the
    // same run with a tiny waveform is the measure.
    Hijo base({"run", "p.asm", "-m", "16C54", "--ciclos", "1000", "--vcd", "b.vcd"}, dir.ruta().string(), ruta("s"));
    base.espera();
    ASSERT_EQ(base.estado, 0) << prueba::lee(ruta("s"));
    Hijo h({"run", "p.asm", "-m", "16C54", "--ciclos", "5000000", "--vcd", "p.vcd"}, dir.ruta().string(), ruta("s"));
    h.espera();
    ASSERT_EQ(h.estado, 0) << prueba::lee(ruta("s"));
    EXPECT_GT(fs::file_size(ruta("p.vcd")), 50u << 20);
    EXPECT_LT(h.maxrss - base.maxrss, 8 * 1024)
        << "KiB more than with a tiny waveform, for a file of " << (fs::file_size(ruta("p.vcd")) >> 20) << " MiB";
}

TEST_F(Ondas, CtrlCTerminaLaEjecucionYDejaElFicheroCompleto) {
    prueba::escribe(ruta("p.asm"), pulsos);
    for (int numero : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(numero);
        fs::remove(ruta("p.vcd"));
        Hijo h({"run", "p.asm", "-m", "16C54", "--ciclos", "1000000000000", "--vcd", "p.vcd"}, dir.ruta().string(),
               ruta("s"));
        // The file grows beside its name while the run goes.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        auto tamano = [&] {
            std::uintmax_t n = 0;
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(dir.ruta(), ec))
                if (e.path().filename().string().starts_with(".p.vcd.")) n += e.file_size(ec);
            return n;
        };
        while (tamano() < (1u << 20) && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GE(tamano(), 1u << 20);
        ::kill(h.pid, numero);
        h.espera();
        EXPECT_EQ(h.senal, 0);
        EXPECT_EQ(h.estado, 128 + numero);
        const std::string s = prueba::lee(ruta("s"));
        std::smatch m;
        ASSERT_TRUE(std::regex_search(s, m, std::regex("ejecución interrumpida tras (\\d+) ciclos"))) << s;
        const int64_t ciclos = std::stoll(m[1]);
        EXPECT_NE(s.find("PC="), std::string::npos) << "the state is printed";
        const prueba::Ondas o = prueba::porgtkwave(ruta("p.vcd"));
        EXPECT_EQ(o.final, ciclos);
        EXPECT_FALSE(o.flancos("B0").empty());
        // The text ends with the last time, whole.
        const std::string vcd = prueba::lee(ruta("p.vcd"));
        EXPECT_TRUE(vcd.ends_with("\n"));
    }
}

TEST_F(Ondas, AlaSalidaEstandarYElEstadoALaDeErrores) {
    prueba::escribe(ruta("p.asm"), pulsos);
    const Proceso r = cli({"run", "p.asm", "-m", "16C54", "-n", "100", "--vcd", "-"});
    ASSERT_EQ(r.estado, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("$version")) << r.out.substr(0, 100);
    EXPECT_EQ(r.err.substr(0, 3), "PC=");
    prueba::escribe(ruta("o.vcd"), r.out);
    EXPECT_FALSE(prueba::porsigrok(ruta("o.vcd"), "B0").empty());
    EXPECT_EQ(cli({"run", "p.asm", "--vcd", "-", "--traza"}).estado, 2) << "both would go to standard output";

    // A file that cannot take the waveform ends the run with its message.
    const Proceso f = cli({"run", "p.asm", "-m", "16C54", "--ciclos", "1000000000", "--vcd", "/dev/full"});
    EXPECT_EQ(f.estado, 1);
    EXPECT_EQ(f.err, "/dev/full: Error en escritura (no queda espacio)\n");
    EXPECT_EQ(f.out, "");
}

}  // namespace
}  // namespace picaro

namespace picaro {
namespace {

// The waveform written from inside the fast run is, byte for byte, the one
// written stepping one instruction at a time (--vcd-paso), for every signal,
// for the pins alone and for a few of each: over every model and the
// benchmarks' workloads, over writes of the pins by every path (a port,
// TRIS, INDF, a bit), Timer 0, the watchdog's resets and sleep, and stimuli
// on the pins, /MCLR and the watchdog.
TEST_F(Ondas, LaOndaDeLaEjecucionRapidaEsLaDelPasoAPaso) {
    const char* const indirecto =
        "INICIO: MOVLW 00\r\n        TRIS 6\r\n        MOVLW 06\r\n        MOVWF 4\r\n"
        "LAZO:   INCF 0,1\r\n        MOVF 1,W\r\n        MOVWF 11\r\n        COMF 0,1\r\n"
        "        BTFSC 6,3\r\n        TRIS 6\r\n        GOTO LAZO\r\n        ORG 1FF\r\n        GOTO INICIO\r\n";
    const char* const dormir =
        "INICIO: MOVLW 0A\r\n        OPTION\r\n        MOVLW 00\r\n        TRIS 6\r\n"
        "LAZO:   INCF 6,1\r\n        DECFSZ 10,1\r\n        GOTO LAZO\r\n        SLEEP\r\n"
        "        ORG 1FF\r\n        GOTO INICIO\r\n";
    const char* const gpio =
        "INICIO: MOVLW 00\r\n        TRIS 6\r\nLAZO:   INCF 7,1\r\n        MOVF 7,W\r\n        MOVWF 6\r\n"
        "        BTFSS 6,3\r\n        BSF 6,1\r\n        GOTO LAZO\r\n";
    // The workloads of the benchmarks: a computed jump into a table (its sum
    // on port B), a
    // counted loop, GPIO written every few steps with FSR choosing banks,
    // and Timer 0 counting the instruction clock with the watchdog cleared
    // (GPIO showing it).
    const char* const tabla =
        "INICIO: CLRF 8\r\n        MOVLW 00\r\n        TRIS 6\r\nBUCLE:  MOVF 8,W\r\n        ANDLW 07\r\n"
        "        CALL TABLA\r\n        ADDWF 9,1\r\n        MOVWF 6\r\n        INCF 8,1\r\n        GOTO "
        "BUCLE\r\nTABLA:  ADDWF 2,1\r\n        RETLW 01\r\n        RETLW 02\r\n"
        "        RETLW 04\r\n        RETLW 08\r\n        RETLW 10\r\n        RETLW 20\r\n        RETLW 40\r\n"
        "        RETLW 80\r\n        ORG 7FF\r\n        GOTO INICIO\r\n";
    const char* const decfsz =
        "ARRANCA: MOVLW 00\r\n        TRIS 6\r\nINICIO: DECFSZ 8,1\r\n        GOTO INICIO\r\n        INCF 6,1\r\n"
        "        DECFSZ 9,1\r\n        GOTO INICIO\r\n        GOTO INICIO\r\n        ORG 3FF\r\n        GOTO "
        "ARRANCA\r\n";
    const char* const gpiobancos =
        "INICIO: MOVLW 00\r\n        TRIS 6\r\nBUCLE:  INCF 7,1\r\n        MOVF 7,W\r\n        MOVWF 6\r\n"
        "        BSF 4,5\r\n        MOVWF 10\r\n        BCF 4,5\r\n        XORWF 10,1\r\n        BTFSS 6,0\r\n"
        "        GOTO BUCLE\r\n        DECF 11,1\r\n        GOTO BUCLE\r\n";
    const char* const temporizador =
        "INICIO: MOVLW 00\r\n        TRIS 6\r\n        MOVLW 02\r\n        OPTION\r\nBUCLE:  CLRWDT\r\n"
        "        MOVF 1,W\r\n        MOVWF 10\r\n        MOVWF 6\r\n"
        "        BTFSC 1,7\r\n        GOTO ALTO\r\n        INCF 8,1\r\n        GOTO BUCLE\r\nALTO:   CLRF 1\r\n"
        "        DECF 9,1\r\n        GOTO BUCLE\r\n";
    // The pins moved by TRIS alone: each latch written while its pins are
    // inputs, which they then follow.
    const char* const direcciones =
        "LAZO:   MOVLW 0FF\r\n        TRIS 6\r\n        TRIS 7\r\n        MOVWF 6\r\n        MOVWF 7\r\n"
        "        MOVLW 00\r\n        TRIS 6\r\n        TRIS 7\r\n        MOVLW 0FF\r\n        TRIS 7\r\n"
        "        TRIS 6\r\n        CLRF 6\r\n        CLRF 7\r\n        MOVLW 00\r\n        TRIS 7\r\n"
        "        TRIS 6\r\n        GOTO LAZO\r\n        ORG 1FF\r\n        GOTO LAZO\r\n";
    struct Caso {
        const char* modelo;
        const char* programa;
        const char* pines;  // the pins alone
        bool wdt;
        const char* fr = nullptr;  // a T0CKI signal, which Timer 0 counts
    } casos[] = {
        {"16C54", pulsos, "B0,B1,B2,B3,B4,B5,B6,B7", false},
        {"16C54", pulsos, "B0,B3", false, "300000"},
        {"16C57", indirecto, "A0,B0,B1,B7,C0", false},
        {"16C55", dormir, "B0,B1,B2,B3,B4,B5,B6,B7", true},
        {"12C509", gpio, "GP0,GP1,GP2,GP3,GP4,GP5", false},
        {"12C509", gpiobancos, "GP0,GP2", false},
        {"12C508", dormir, "GP0,GP1,GP2", true},
        {"12C508", temporizador, "GP0,GP5", true},
        {"16C58", tabla, "A0,B0,B7", false},
        {"16C56", decfsz, "B0,B3", false, "250000"},
        {"16C57", indirecto, "A0,B0", false},
        {"16C55", direcciones, "B0,B7,C0", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        prueba::escribe(ruta("p.asm"), c.programa);
        const bool gp = std::string(c.modelo).starts_with("12C");
        prueba::escribe(ruta("e.txt"), std::string(gp ? "100 GP3=1\n150 GP3=0\n999 GP3=1\n"
                                                      : "100 B3=1\n150 B3=0\n999 B3=1\n2000 MCLR\n4000 B3=0\n") +
                                           (c.wdt ? "4500 WDT\n" : ""));
        const std::vector<std::string> senales[] = {{}, {"--senales", c.pines}, {"--senales", "PC,B1,GP1,SLEEP,WDT"}};
        for (const auto& s : senales) {
            std::vector<std::string> elegidas = s;
            // A name the model lacks is refused: keep the ones it has.
            if (!s.empty() && s[1].starts_with("PC")) elegidas[1] = gp ? "PC,GP1,SLEEP,WDT" : "PC,B1,SLEEP,WDT";
            SCOPED_TRACE(elegidas.empty() ? "todas" : elegidas[1]);
            for (const bool paso : {false, true}) {
                std::vector<std::string> a = {
                    "run",   "p.asm",      "-m",    c.modelo, "--ciclos",
                    "60000", "--estimulo", "e.txt", "--vcd",  paso ? "lento.vcd" : "rapido.vcd"};
                if (c.wdt) a.push_back("--wdt");
                if (c.fr) a.insert(a.end(), {"--fr", c.fr});
                if (paso) a.push_back("--vcd-paso");
                a.insert(a.end(), elegidas.begin(), elegidas.end());
                const Proceso r = cli(a);
                ASSERT_EQ(r.estado, 0) << r.err;
            }
            const std::string lento = prueba::lee(ruta("lento.vcd")), rapido = prueba::lee(ruta("rapido.vcd"));
            ASSERT_GT(lento.size(), 400u);
            EXPECT_TRUE(lento == rapido)
                << "the first difference at byte "
                << std::distance(lento.begin(),
                                 std::mismatch(lento.begin(), lento.end(), rapido.begin(), rapido.end()).first);
        }
        // What it wrote loads in GTKWave's converter.
        EXPECT_FALSE(prueba::porgtkwave(ruta("rapido.vcd")).nombres.empty());
    }
}

TEST_F(Ondas, SenalesDesconocidasSeRechazanAntesDeEjecutar) {
    prueba::escribe(ruta("p.asm"), pulsos);
    struct Caso {
        std::vector<std::string> args;
        const char* error;
    } casos[] = {
        {{"--vcd", "o.vcd", "--senales", "B0,GP1"}, "el 16C54 no tiene la señal GP1"},
        {{"--vcd", "o.vcd", "--senales", "B0,,W"}, "Lista de señales no válida: B0,,W"},
        {{"--senales", "B0"}, "--senales necesita --vcd."},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> a = {"run", "p.asm", "-m", "16C54", "-n", "10"};
        a.insert(a.end(), c.args.begin(), c.args.end());
        const Proceso r = cli(a);
        EXPECT_EQ(r.estado, 2);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(ruta("o.vcd")));
    }
}

}  // namespace
}  // namespace picaro
