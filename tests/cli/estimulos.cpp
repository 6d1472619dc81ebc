// picaro-cli run --estimulo: what a stimulus file does to a run, and the
// files and options it refuses before anything runs.
#include <gtest/gtest.h>

#include <algorithm>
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

// GP2 follows GP0; GP1 at 1 sends the chip to sleep, with wake-up on change.
const char* const dormilon =
    "INICIO: MOVLW 08\r\n"
    "        OPTION\r\n"
    "        MOVLW 3B\r\n"
    "        TRIS 6\r\n"
    "LAZO:   BTFSC 6,0\r\n"
    "        BSF 6,2\r\n"
    "        BTFSS 6,0\r\n"
    "        BCF 6,2\r\n"
    "        BTFSC 6,1\r\n"
    "        SLEEP\r\n"
    "        GOTO LAZO\r\n"
    "        ORG 1FF\r\n"
    "        GOTO INICIO\r\n";

// The value of a field of the state lines ("STATUS=18" gives "18").
std::string campo(const std::string& salida, const std::string& nombre) {
    const size_t i = salida.find(" " + nombre + "=") != std::string::npos ? salida.find(" " + nombre + "=") + 1
                                                                          : salida.find(nombre + "=");
    if (i == std::string::npos) return "?";
    const size_t desde = i + nombre.size() + 1;
    return salida.substr(desde, salida.find_first_of(" \n", desde) - desde);
}

class Estimulos : public prueba::EnCarpeta {};

TEST_F(Estimulos, LosSucesosLleganASuCicloYDespiertanAlPic) {
    prueba::escribe(ruta("d.asm"), dormilon);
    struct Caso {
        const char* estimulo;
        std::vector<std::string> mas;
        const char* status;
        const char* pinesb;
        const char* sleep;
        const char* err;
    } casos[] = {
        // GP0 up: GP2 follows it.
        {"100 GP0=1\n", {}, "18", "05", "0", ""},
        // GP1 sends it to sleep; with nothing left the run ends there.
        {"100 GP1=1\n", {}, "10", "02", "1", "picaro-cli: el PIC está en modo SLEEP tras "},
        // Asleep, a change of GP0 wakes it (GPWUF, /PD = 0), and GP1 back at 0 lets it run.
        {"100 GP1=1\n5000 GP0=1\n5000 GP1=0\n", {}, "90", "05", "0", ""},
        // GP2 is no wake-up pin: still asleep.
        {"100 GP1=1\n5000 GP2=1\n", {}, "10", "02", "1", "picaro-cli: el PIC está en modo SLEEP tras "},
        // MCLR in SLEEP: /TO = 1, /PD = 0; GP1 back at 0 lets it run.
        {"100 GP1=1\n3001 gp1=0\n3000 mclr\n", {}, "10", "00", "0", ""},
        // A change of GP1 in SLEEP wakes it as well.
        {"100 GP1=1\n4000 gp1=0\n", {}, "90", "00", "0", ""},
        // The WDT button in SLEEP: /TO = 0, /PD = 0.
        {"# con el watchdog\n100 GP1=1\n3000 WDT\n3001 GP1=0\n", {"--wdt"}, "00", "00", "0", ""},
        // POR clears the registers and the status bits.
        {"100 GP1=1\n3000 POR\n3001 GP1=0\n", {}, "18", "00", "0", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estimulo);
        prueba::escribe(ruta("e.txt"), c.estimulo);
        std::vector<std::string> args{"run", "d.asm", "-m", "12C508", "--ciclos", "10000", "--estimulo", "e.txt"};
        args.insert(args.end(), c.mas.begin(), c.mas.end());
        const Proceso r = cli(args);
        EXPECT_EQ(r.estado, 0) << r.err;
        EXPECT_EQ(campo(r.out, "STATUS"), c.status) << r.out;
        EXPECT_EQ(campo(r.out, "PINESB"), c.pinesb) << r.out;
        EXPECT_EQ(campo(r.out, "SLEEP"), c.sleep) << r.out;
        if (*c.err == 0) EXPECT_EQ(r.err, "");
        else EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
    }
}

// /MCLR held low keeps the chip in reset, at its vector with the count at 0,
// until released; the pulse form resets once.
TEST_F(Estimulos, MclrAbajoMantieneElReset) {
    prueba::escribe(ruta("d.asm"), dormilon);
    struct Caso {
        const char* estimulo;
        const char* pc;
        const char* ciclos;
        const char* err;
    } casos[] = {
        {"200 MCLR=0\n", "1FF", "0", "picaro-cli: el PIC sigue en reset (MCLR=0) tras 201 ciclos\n"},
        // Released 7 cycles before the end: GOTO INICIO (3), MOVLW, OPTION, MOVLW, TRIS.
        {"200 mclr=0\n5000 GP0=1\n9993 MCLR=1\n", "004", "7", ""},
        {"200 MCLR\n", "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estimulo);
        prueba::escribe(ruta("e.txt"), c.estimulo);
        const Proceso r = cli({"run", "d.asm", "-m", "12C508", "--ciclos", "10000", "--estimulo", "e.txt"});
        EXPECT_EQ(r.estado, 0) << r.err;
        EXPECT_EQ(r.err, c.err);
        if (*c.pc == 0) {
            // The pulse: the chip runs on, and its count is that of 9800 cycles.
            EXPECT_NE(campo(r.out, "CICLOS"), "0") << r.out;
            continue;
        }
        EXPECT_EQ(campo(r.out, "PC"), c.pc) << r.out;
        EXPECT_EQ(campo(r.out, "CICLOS"), c.ciclos) << r.out;
    }
}

TEST_F(Estimulos, UnFicheroQueNoSePuedeUsarNoEjecutaNada) {
    prueba::escribe(ruta("d.asm"), dormilon);
    struct Caso {
        const char* estimulo;  // null: the file does not exist
        std::vector<std::string> mas;
        std::string err;
    } casos[] = {
        {"10 GP0=1\n\n# bien\n20 GP0=x\n", {}, "e.txt:4: nivel no válido: GP0=x (el nivel es 0 o 1)\n"},
        {"10 GP0=1 GP1=1\n", {}, "e.txt:1: sobra GP1=1 (una acción por línea)\n"},
        {"diez GP0=1\n", {}, "e.txt:1: el ciclo no es un número decimal: diez\n"},
        {"10 B7=1\n", {}, "e.txt:1: el 12C508 no tiene el pin B7\n"},
        {"10 A0=1\n", {"-m", "16C57"}, ""},
        {"10 WDT\n", {}, "e.txt:1: WDT solo actúa con el watchdog activado\n"},
        {"10 T0CKI\n", {"--fr", "100"}, "e.txt:1: T0CKI no actúa mientras se genera una señal de T0CKI\n"},
        {"5 GP4=1\n", {"--frec", "1000"}, "e.txt:1: con reloj externo, el pin GP4 del 12C508 es del oscilador\n"},
        {"5 MCLR\n9 GP3=1\n", {}, "e.txt:2: el pin GP3 es /MCLR cuando se pulsa MCLR\n"},
        {"5 MCLR\n", {"--pin", "GP3=1"}, "picaro-cli: el estímulo pulsa MCLR, y entonces GP3 es /MCLR: --pin GP3=1\n"},
        {nullptr, {}, "e.txt: Error en lectura (no existe)\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estimulo ? c.estimulo : "(none)");
        fs::remove(ruta("e.txt"));
        fs::remove(ruta("o.vcd"));
        if (c.estimulo) prueba::escribe(ruta("e.txt"), c.estimulo);
        std::vector<std::string> args{"run", "d.asm", "--estimulo", "e.txt", "--vcd", "o.vcd"};
        if (std::find(c.mas.begin(), c.mas.end(), "-m") == c.mas.end()) args.insert(args.end(), {"-m", "12C508"});
        args.insert(args.end(), c.mas.begin(), c.mas.end());
        const Proceso r = cli(args);
        if (c.err.empty()) {
            EXPECT_EQ(r.estado, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.estado, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(ruta("o.vcd"))) << "nothing was written";
    }
    // A program that does not assemble is bad input, after the stimulus is read.
    prueba::escribe(ruta("e.txt"), "10 GP0=1\n");
    prueba::escribe(ruta("m.asm"), "  MOVLW\r\n");
    const Proceso m = cli({"run", "m.asm", "-m", "12C508", "--estimulo", "e.txt", "--vcd", "o.vcd"});
    EXPECT_EQ(m.estado, 1);
    EXPECT_EQ(m.err, "m.asm:1: Instrucción incorrecta.\n");
    EXPECT_FALSE(fs::exists(ruta("o.vcd")));
}

TEST_F(Estimulos, NombresYEntradaEstandar) {
    prueba::escribe(ruta("d.asm"), dormilon);
    Como como;
    como.entrada = "100 GP0=1\n";
    const Proceso r = cli({"run", "d.asm", "-m", "12C508", "--ciclos", "1000", "--estimulo", "-"}, como);
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(campo(r.out, "PINESB"), "05");
    EXPECT_EQ(cli({"run", "-", "--estimulo", "-"}, como).estado, 2);
    // The waveform would replace an input.
    prueba::escribe(ruta("e.txt"), "100 GP0=1\n");
    EXPECT_EQ(cli({"run", "d.asm", "-m", "12C508", "--estimulo", "e.txt", "--vcd", "./d.asm"}).estado, 2);
    EXPECT_EQ(cli({"run", "d.asm", "-m", "12C508", "--estimulo", "e.txt", "--vcd", "e.txt"}).estado, 2);
    EXPECT_EQ(prueba::lee(ruta("e.txt")), "100 GP0=1\n");
    EXPECT_EQ(cli({"run", "d.asm", "--estimulo", ""}).estado, 2);
    // --pin takes GP names too, like the stimuli.
    const Proceso p = cli({"run", "d.asm", "-m", "12C508", "-n", "20", "--pin", "GP0=1"});
    EXPECT_EQ(campo(p.out, "PINESB"), "05") << p.err;
}

TEST_F(Estimulos, ConPasosYConTraza) {
    prueba::escribe(ruta("d.asm"), dormilon);
    prueba::escribe(ruta("e.txt"), "20 GP0=1\n");
    const Proceso n = cli({"run", "d.asm", "-m", "12C508", "-n", "30", "--estimulo", "e.txt"});
    EXPECT_EQ(n.estado, 0) << n.err;
    EXPECT_EQ(campo(n.out, "PINESB"), "05");
    const Proceso t = cli({"run", "d.asm", "-m", "12C508", "-n", "30", "--estimulo", "e.txt", "--traza"});
    EXPECT_EQ(t.estado, 0) << t.err;
    EXPECT_EQ(std::count(t.out.begin(), t.out.end(), '\n'), 30 + 7) << "every step and the state";
    EXPECT_EQ(campo(t.out.substr(t.out.find("\nPC=")), "PINESB"), "05");
}

}  // namespace
}  // namespace picaro
