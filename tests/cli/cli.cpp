// picaro-cli as a user runs it: each command, its output, its exit status and
// its messages.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path datos = fs::path(PICARO_DATOS) / "cli";

struct Salida {
    int estado = -1;
    std::string out, err;
};

std::string lee(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Cli : public ::testing::Test {
protected:
    fs::path tmp;

    void SetUp() override {
        const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
        tmp = fs::temp_directory_path() / ("picaro_cli_" + std::string(t->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(tmp);
        fs::create_directories(tmp);
    }
    void TearDown() override { fs::remove_all(tmp); }

    // Runs picaro-cli with the arguments (each quoted as given).
    Salida corre(const std::vector<std::string>& args) {
        std::string orden = PICARO_CLI;
        for (const auto& a : args) orden += " '" + a + "'";
        orden += " >'" + (tmp / "out").string() + "' 2>'" + (tmp / "err").string() + "'";
        const int r = std::system(orden.c_str());
        return {WIFEXITED(r) ? WEXITSTATUS(r) : -1, lee(tmp / "out"), lee(tmp / "err")};
    }

    fs::path copia(const char* nombre) {
        fs::copy_file(datos / nombre, tmp / nombre);
        return tmp / nombre;
    }
};

std::string dato(const char* n) { return (datos / n).string(); }

// A package's install test and scripts read the version from one line.
TEST_F(Cli, Version) {
    const Salida v = corre({"--version"});
    EXPECT_EQ(v.estado, 0);
    EXPECT_EQ(v.out.rfind("picaro-cli 1.", 0), 0u) << v.out;
    EXPECT_EQ(v.out.find('\n'), v.out.size() - 1) << v.out;
    EXPECT_EQ(corre({"--version", "asm"}).estado, 2);  // only by itself
}

TEST_F(Cli, AyudaYUsoIncorrecto) {
    const Salida a = corre({"--help"});
    EXPECT_EQ(a.estado, 0);
    EXPECT_NE(a.out.find("Uso:"), std::string::npos);
    EXPECT_NE(a.out.find("picaro-cli run FICHERO.hex|FUENTE.asm"), std::string::npos);

    const std::vector<std::vector<std::string>> malos = {
        {},                                                         // no command
        {"compila", dato("dos.asm")},                               // unknown command
        {"asm"},                                                    // no file
        {"asm", dato("dos.asm"), "--traza"},                        // option of another command
        {"run", dato("dos.hex"), "-n"},                             // missing value
        {"run", dato("dos.hex"), "-n", "diez"},                     // not a number
        {"run", dato("dos.hex"), "-n", "5", "--ciclos", "9"},       // both limits
        {"run", dato("dos.hex"), "--pin", "B8=1"},                  // no such bit
        {"run", dato("dos.hex"), "--pin", "D0=1"},                  // no such port
        {"run", dato("dos.hex"), "--pin", "GPIO6=1"},               // GPIO has six pins
        {"run", dato("dos.hex"), "-m", "16C54", "--pin", "C0=1"},   // no port C
        {"run", dato("dos.hex"), "-m", "12C508", "--pin", "A0=1"},  // no port A
        {"run", dato("dos.hex"), "-m", "16F84"},                    // unknown model
        {"run", dato("dos.hex"), "--frec", "4 MHz"},                // not a frequency
        {"run", dato("dos.hex"), "--frec", "31.4"},                 // the first step would make it 4000
        {"run", dato("dos.hex"), "--frec", "20001"},
        {"run", dato("dos.hex"), "--fr", "1000001"},                                   // the box would make it 1000000
        {"run", dato("dos.hex"), "-m", "12C508", "--frec", "32", "--pin", "GPIO4=1"},  // an oscillator pin
        {"hex84", dato("dos.hex")},                                                    // no output
        {"dis", dato("dos.hex"), dato("vacio.hex")},                                   // two files
    };
    for (const auto& m : malos) {
        const Salida s = corre(m);
        std::string linea;
        for (const auto& a : m) linea += a + " ";
        EXPECT_EQ(s.estado, 2) << linea;
        EXPECT_NE(s.err, "") << linea;
        EXPECT_EQ(s.out, "") << linea;
    }
}

TEST_F(Cli, AsmEscribeElHexJuntoALaFuenteYElListado) {
    const fs::path fuente = copia("dos.asm");
    const Salida s = corre({"asm", fuente.string(), "-l", (tmp / "dos.lst").string()});
    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.err, "");
    EXPECT_EQ(lee(tmp / "dos.hex"), ":04000000050C2500C6\r\n:00000001FF\r\n");
    const std::string lst = lee(tmp / "dos.lst");
    EXPECT_NE(lst.find("000  C05\t\tmovlw\t05\r\n"), std::string::npos) << lst;
    EXPECT_NE(lst.find("SIMBOLOS"), std::string::npos);

    // -o names another file, and an existing one is replaced.
    std::ofstream(tmp / "otro.hex") << "viejo";
    EXPECT_EQ(corre({"asm", fuente.string(), "-o", (tmp / "otro.hex").string()}).estado, 0);
    EXPECT_EQ(lee(tmp / "otro.hex"), ":04000000050C2500C6\r\n:00000001FF\r\n");
}

TEST_F(Cli, AsmConErrorDiceFicheroLineaYMensajeYNoEscribeNada) {
    const fs::path fuente = copia("error.asm");
    const Salida s = corre({"asm", fuente.string(), "-l", (tmp / "e.lst").string()});
    EXPECT_EQ(s.estado, 1);
    EXPECT_EQ(s.err, fuente.string() + ":3: Instrucción incorrecta.\n");
    EXPECT_FALSE(fs::exists(tmp / "error.hex"));
    EXPECT_FALSE(fs::exists(tmp / "e.lst"));

    // The model decides where memory ends.
    std::ofstream(tmp / "largo.asm") << "        org 1FF\r\n        nop\r\n        nop\r\n";
    const Salida m = corre({"asm", (tmp / "largo.asm").string(), "-m", "16C54"});
    EXPECT_EQ(m.estado, 1);
    EXPECT_EQ(m.err, (tmp / "largo.asm").string() + ":3: Alcanzado el final de la memoria.\n");
    EXPECT_EQ(corre({"asm", (tmp / "largo.asm").string(), "-m", "16C56"}).estado, 0);

    EXPECT_EQ(corre({"asm", (tmp / "no_existe.asm").string()}).estado, 1);
}

// Each command reads its file by what the command takes, not by the file's
// extension, and asm never writes over its own source.
TEST_F(Cli, CadaOrdenLeeSuFicheroSeaCualSeaSuNombre) {
    const std::string hex = lee(datos / "dos.hex");
    const fs::path h = tmp / "dos.hex";
    std::ofstream(h, std::ios::binary) << hex;
    EXPECT_EQ(corre({"asm", h.string()}).estado, 2) << "its HEX would be the file itself";
    const Salida a = corre({"asm", h.string(), "-o", (tmp / "x.hex").string()});
    EXPECT_EQ(a.estado, 1);
    EXPECT_EQ(a.err, h.string() + ":1: Instrucción incorrecta.\n");
    EXPECT_EQ(lee(h), hex) << "a HEX file given to asm is read as a source, and kept";
    EXPECT_FALSE(fs::exists(tmp / "x.hex"));

    const fs::path f = tmp / "fuente.hex";
    fs::copy_file(datos / "dos.asm", f);
    const std::string fuente = lee(f);
    EXPECT_EQ(corre({"asm", f.string()}).estado, 2);
    EXPECT_EQ(corre({"asm", f.string(), "-o", f.string()}).estado, 2);
    EXPECT_EQ(lee(f), fuente);
    EXPECT_EQ(corre({"asm", f.string(), "-o", (tmp / "p.hex").string()}).estado, 0);
    EXPECT_EQ(lee(tmp / "p.hex"), hex);

    const fs::path d = tmp / "programa.dat";
    fs::copy_file(datos / "dos.hex", d);
    const Salida s = corre({"dis", d.string(), "-m", "16C54"});
    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.out.substr(0, 18), "000 \tC05\tMOVLW 05\n");
    const Salida r = corre({"run", d.string(), "-n", "2"});
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 12), "PC=001 W=05 ");
    // A source without .asm runs as the window opens it: as source.
    const fs::path f2 = tmp / "programa.fuente";
    fs::copy_file(datos / "dos.asm", f2);
    const Salida q = corre({"run", f2.string(), "-m", "16C54", "-n", "2"});
    EXPECT_EQ(q.estado, 0) << q.err;
    EXPECT_EQ(q.out, corre({"run", dato("dos.asm"), "-m", "16C54", "-n", "2"}).out);
}

TEST_F(Cli, DisMuestraLaListaOLaFuenteRegenerada) {
    const Salida s = corre({"dis", dato("dos.hex"), "-m", "16C54"});
    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.out.rfind("000 \tC05\tMOVLW 05\n001 \t025\tMOVWF 05\n002 \t???\n", 0), 0u) << s.out.substr(0, 60);
    EXPECT_EQ(std::count(s.out.begin(), s.out.end(), '\n'), 512);
    const std::string todas = corre({"dis", dato("dos.hex")}).out;
    EXPECT_EQ(std::count(todas.begin(), todas.end(), '\n'), 2048);

    const Salida f = corre({"dis", dato("dos.hex"), "--fuente"});
    EXPECT_EQ(f.estado, 0);
    EXPECT_EQ(f.out, "          ORG 000\n          MOVLW 05\n          MOVWF 05\n");
}

TEST_F(Cli, DisInformaDeLosErroresDelFicheroHex) {
    const Salida f = corre({"dis", dato("formato.hex")});
    EXPECT_EQ(f.estado, 1);  // the reader stopped
    EXPECT_NE(f.err.find("Formato incorrecto."), std::string::npos) << f.err;
    EXPECT_EQ(f.out.substr(0, 18), "000 \tC05\tMOVLW 05\n");  // what was read stays

    const Salida c = corre({"dis", dato("checksum.hex")});
    EXPECT_EQ(c.estado, 0);  // stored all the same, the message is a warning
    EXPECT_NE(c.err.find("\nError de checksum."), std::string::npos) << c.err;

    EXPECT_EQ(corre({"dis", (tmp / "no_existe.hex").string()}).estado, 1);
}

TEST_F(Cli, Hex84EscribeLaTraduccion) {
    const Salida s = corre({"hex84", dato("dos.hex"), "-o", (tmp / "84.hex").string()});
    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(lee(tmp / "84.hex"), ":040000000530850042\r\n:00000001FF\r\n");
    EXPECT_EQ(corre({"hex84", dato("formato.hex"), "-o", (tmp / "no.hex").string()}).estado, 1);
    EXPECT_FALSE(fs::exists(tmp / "no.hex"));
}

TEST_F(Cli, RunSinPasosMuestraElEstadoTrasElResetDeEncendido) {
    const std::string bancos =
        "B0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
        "B1: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
        "B2: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
        "B3: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n";
    struct {
        const char* modelo;
        std::string estado;
    } casos[] = {
        {"16C57",
         "PC=7FF W=00 STATUS=18 FSR=80 OPTION=3F TMR0=00 PCL=FF TRISA=0F TRISB=FF TRISC=FF\n"
         "PINESA=00 PINESB=00 PINESC=00 PILA=000,000 CICLOS=0 SLEEP=0\n"
         "F: 00 00 FF 18 80 00 00 00 00 00 00 00 00 00 00 00\n"},
        {"12C508",
         "PC=1FF W=00 STATUS=18 FSR=E0 OPTION=FF TMR0=00 PCL=FF TRISA=FC TRISB=3F TRISC=FF\n"
         "PINESA=00 PINESB=00 PINESC=00 PILA=000,000 CICLOS=0 SLEEP=0\n"
         "F: 00 00 FF 18 E0 70 00 00 00 00 00 00 00 00 00 00\n"},
        // FSR and the ports as an instruction reads them: the unimplemented
        // FSR bits at 1, input pins at their levels.
        {"12C508 GP0=1 GP1=1",
         "PC=1FF W=00 STATUS=18 FSR=E0 OPTION=FF TMR0=00 PCL=FF TRISA=FC TRISB=3F TRISC=FF\n"
         "PINESA=00 PINESB=03 PINESC=00 PILA=000,000 CICLOS=0 SLEEP=0\n"
         "F: 00 00 FF 18 E0 70 03 00 00 00 00 00 00 00 00 00\n"},
    };
    for (const auto& c : casos) {
        const std::string modelo = std::string(c.modelo).substr(0, 6);
        std::vector<std::string> args{"run", dato("vacio.hex"), "-m", modelo, "-n", "0"};
        if (modelo != c.modelo) args.insert(args.end(), {"--pin", "GP0=1", "--pin", "GP1=1"});
        const Salida s = corre(args);
        EXPECT_EQ(s.estado, 0) << s.err;
        EXPECT_EQ(s.out, c.estado + bancos) << c.modelo;
    }
}

TEST_F(Cli, RunConTrazaDeUnaFuente) {
    const Salida s = corre({"run", dato("traza.asm"), "-m", "16C54", "-n", "6", "--traza"});
    EXPECT_EQ(s.estado, 0) << s.err;
    const std::string traza =
        "1FF A00 GOTO 000 | PC=000 W=00 STATUS=18 FSR=E0 TMR0=00 CICLOS=3\n"
        "000 C0A MOVLW 0A | PC=001 W=0A STATUS=18 FSR=E0 TMR0=00 CICLOS=4\n"
        "001 030 MOVWF 10 | PC=002 W=0A STATUS=18 FSR=E0 TMR0=00 CICLOS=5\n"
        "002 2F0 DECFSZ 10 | PC=003 W=0A STATUS=18 FSR=E0 TMR0=00 CICLOS=6\n"
        "003 A02 GOTO 002 | PC=002 W=0A STATUS=18 FSR=E0 TMR0=00 CICLOS=8\n"
        "002 2F0 DECFSZ 10 | PC=003 W=0A STATUS=18 FSR=E0 TMR0=00 CICLOS=9\n";
    ASSERT_EQ(s.out.substr(0, traza.size()), traza);
    EXPECT_EQ(s.out.substr(traza.size(), 18), "PC=003 W=0A STATUS");
    EXPECT_NE(s.out.find("\nB0: 08 00"), std::string::npos) << s.out;

    const Salida e = corre({"run", copia("error.asm").string()});
    EXPECT_EQ(e.estado, 1);
    EXPECT_EQ(e.err, (tmp / "error.asm").string() + ":3: Instrucción incorrecta.\n");
    EXPECT_EQ(e.out, "");
    EXPECT_EQ(corre({"run", dato("formato.hex")}).estado, 1);
}

TEST_F(Cli, RunHastaUnNumeroDeCiclos) {
    // GOTO 0 at 0: three cycles for the first step, two for each after it.
    const Salida s = corre({"run", dato("bucle.asm"), "-m", "16C54", "--ciclos", "10"});
    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_NE(s.out.find("CICLOS=11 "), std::string::npos) << s.out;
    // Past 1,000,000,000 the count goes on whole.
    const Salida g = corre({"run", dato("bucle.asm"), "-m", "16C54", "--ciclos", "1100000000"});
    EXPECT_NE(g.out.find("CICLOS=1100000001 "), std::string::npos) << g.out;

    // A sleeping chip never gets there: the run ends, it does not hang.
    const Salida d = corre({"run", dato("dormir.asm"), "--ciclos", "1000000000000"});
    EXPECT_EQ(d.estado, 0);
    EXPECT_NE(d.out.find("SLEEP=1"), std::string::npos);
    EXPECT_NE(d.err.find("SLEEP"), std::string::npos);
    // And neither does memory without a single instruction.
    EXPECT_EQ(corre({"run", dato("vacio.hex"), "--ciclos", "5"}).estado, 0);
}

// A T0CKI signal given with --fr counts from the very first step: a GOTO at
// the reset vector of the 16C57 and another at 0, two cycles each, and one
// edge per FREC x 250 / FR cycles.
TEST_F(Cli, RunConSennalEnT0ckiCuentaDesdeElPrimerPaso) {
    {
        std::ofstream f(tmp / "bucle.asm");
        f << "bucle: GOTO bucle\r\n      ORG 7FF\r\n      GOTO bucle\r\n";
    }
    ASSERT_EQ(corre({"asm", (tmp / "bucle.asm").string(), "-o", (tmp / "bucle.hex").string()}).estado, 0);
    struct {
        const char *pasos, *frec, *tmr0;
    } casos[] = {
        {"1", "4000", "00"},    {"499", "4000", "00"}, {"500", "4000", "01"},
        {"1000", "4000", "02"}, {"999", "8000", "00"}, {"1000", "8000", "01"},
    };
    for (const auto& k : casos)
        for (bool traza : {false, true}) {
            SCOPED_TRACE(std::string(k.pasos) + " pasos a " + k.frec + (traza ? " con traza" : ""));
            std::vector<std::string> args{"run", (tmp / "bucle.hex").string(), "-n", k.pasos, "--fr", "1000", "--frec",
                                          k.frec};
            if (traza) args.push_back("--traza");
            const Salida s = corre(args);
            ASSERT_EQ(s.estado, 0) << s.err;
            const size_t estado = s.out.rfind("\nPC=");
            const std::string linea = s.out.substr(estado == std::string::npos ? 0 : estado + 1);
            EXPECT_NE(linea.find(std::string(" TMR0=") + k.tmr0 + " "), std::string::npos) << linea;
        }
}

TEST_F(Cli, RunConWatchdogSigueTrasElDesbordamiento) {
    // 32 kHz and the postscaler 1:128 of the reset: 32 x 128 x 4.5 = 18432 cycles.
    const Salida s = corre({"run", dato("bucle.asm"), "-m", "16C54", "--wdt", "--frec", "32", "--ciclos", "20000"});
    EXPECT_EQ(s.estado, 0);
    EXPECT_EQ(s.err, "Se ha desbordado el Watchdog.\nSe producirá un Reset.\n");
    EXPECT_EQ(s.out.substr(0, 22), "PC=000 W=00 STATUS=08 ");  // /TO = 0
    EXPECT_EQ(corre({"run", dato("bucle.asm"), "-m", "16C54", "--ciclos", "20000"}).err, "");
}

// With the watchdog on, its overflow wakes a sleeping chip (/TO = 0, /PD = 0,
// at the reset vector) after the period, which the count spans; a count of
// cycles met before it is met asleep. Timer 0 stays frozen.
TEST_F(Cli, RunElWatchdogDespiertaAlPicDormido) {
    {
        std::ofstream f(tmp / "d.asm");
        f << "INICIO: MOVLW 0F\r\n        OPTION\r\n        INCF 10,1\r\n        SLEEP\r\n"
             "        ORG 1FF\r\n        GOTO INICIO\r\n";
    }
    const std::string d = (tmp / "d.asm").string();
    // 4000 kHz x 4.5 x 128 = 2,304,000 cycles after SLEEP.
    const Salida t = corre({"run", d, "-m", "12C508", "--wdt", "-n", "6", "--traza"});
    EXPECT_EQ(t.estado, 0) << t.err;
    EXPECT_NE(t.out.find("003 003 SLEEP | PC=004 W=0F STATUS=10 FSR=E0 TMR0=03 CICLOS=7\n"
                         "004 --- (dormido) | PC=1FF W=0F STATUS=00 FSR=E0 TMR0=03 CICLOS=2304007\n"),
              std::string::npos)
        << t.out;
    EXPECT_EQ(t.err, "") << "a wake-up is no overflow message";
    const struct {
        const char* ciclos;
        const char* fin;
    } casos[] = {
        {"2000000", "CICLOS=2000000 SLEEP=1"},
        {"2304008", "CICLOS=2304010 SLEEP=0"},
        {"5000000", "CICLOS=5000000 SLEEP=1"},
    };
    for (const auto& c : casos) {
        const Salida s = corre({"run", d, "-m", "12C508", "--wdt", "--ciclos", c.ciclos});
        EXPECT_EQ(s.estado, 0) << s.err;
        EXPECT_NE(s.out.find(c.fin), std::string::npos) << c.ciclos << "\n" << s.out;
        EXPECT_EQ(s.err, "");
    }
}

// A write to TMR0 holds it for two cycles: after CLRF TMR0 at 1:1, reads
// every two cycles give 00, 01, 03 (as the chip), in steps and in batches.
TEST_F(Cli, RunEscribirTmr0LoDetieneDosCiclos) {
    {
        std::ofstream f(tmp / "t.asm");
        f << "        MOVLW 08\r\n        OPTION\r\n        CLRF 01\r\n"
             "        MOVF 01,W\r\n        MOVWF 10\r\n        MOVF 01,W\r\n        MOVWF 11\r\n"
             "        MOVF 01,W\r\n        MOVWF 12\r\nFIN:    GOTO FIN\r\n        ORG 1FF\r\n        GOTO 0\r\n";
    }
    for (const char* pasos : {"10", "1000"}) {
        const Salida s = corre({"run", (tmp / "t.asm").string(), "-m", "12C508", "-n", pasos});
        EXPECT_EQ(s.estado, 0) << s.err;
        EXPECT_NE(s.out.find("\nB0: 00 01 03 00"), std::string::npos) << pasos << "\n" << s.out;
    }
}

// A HEX file's configuration word, as gpasm writes it, decides the watchdog
// of run; --wdt turns it on whatever the word says.
TEST_F(Cli, RunSigueElWatchdogDeLaPalabraDeConfiguracion) {
    const std::string bucle = ":020000040000FA\r\n:02000000000AF4\r\n";
    const std::string aviso = "Se ha desbordado el Watchdog.\nSe producirá un Reset.\n";
    const struct {
        std::string config;
        bool wdt;
        std::string err;
    } casos[] = {
        {":021FFE00FF0FD3\r\n", false, aviso},
        {":021FFE00FB0FD7\r\n", false, ""},
        {":021FFE00FB0FD7\r\n", true, aviso},
        {"", false, ""},
    };
    for (const auto& c : casos) {
        std::ofstream(tmp / "config.hex", std::ios::binary) << bucle << c.config << ":00000001FF\r\n";
        std::vector<std::string> args{"run",  (tmp / "config.hex").string(), "-m", "16C54", "--frec", "32", "--ciclos",
                                      "20000"};
        if (c.wdt) args.push_back("--wdt");
        const Salida s = corre(args);
        EXPECT_EQ(s.estado, 0) << c.config;
        EXPECT_EQ(s.err, c.err) << c.config << (c.wdt ? " --wdt" : "");
    }
    // On the 12C50x the word may choose the external clock, whose pins are
    // then no input.
    std::ofstream(tmp / "rc.hex", std::ios::binary) << bucle << ":021FFE00FF0FD3\r\n:00000001FF\r\n";
    const Salida rc = corre({"run", (tmp / "rc.hex").string(), "-m", "12C508", "--pin", "GP4=1"});
    EXPECT_EQ(rc.estado, 2);
    EXPECT_EQ(rc.err,
              "picaro-cli: con el reloj externo de la palabra de configuración, el pin GP4=1 del 12C508 es del "
              "oscilador\n");
}

// Untraced, the steps go in batches that skip the window's side: the final
// state is that of the traced steps, watchdog resets and all.
TEST_F(Cli, RunSinTrazaAcabaComoConTraza) {
    for (const char* m : {"16C54", "16C57", "12C509"})
        for (bool wdt : {false, true}) {
            std::vector<std::string> args{"run", dato("vueltas.asm"), "-m", m, "--ciclos", "100001"};
            if (wdt) args.insert(args.end(), {"--wdt", "--frec", "32"});
            const Salida rapida = corre(args);
            args.push_back("--traza");
            const Salida trazada = corre(args);
            ASSERT_EQ(rapida.estado, 0) << rapida.err;
            const size_t fin = trazada.out.rfind(" | ");
            ASSERT_NE(fin, std::string::npos);
            EXPECT_EQ(trazada.out.substr(trazada.out.find('\n', fin) + 1), rapida.out) << m << (wdt ? " --wdt" : "");
            EXPECT_EQ(trazada.err, rapida.err);
            EXPECT_EQ(rapida.err.empty(), !wdt);
        }
}

TEST_F(Cli, RunConPinesDeEntrada) {
    const Salida s =
        corre({"run", dato("pines.asm"), "-m", "16C54", "-n", "5", "--pin", "B0=1", "--pin", "b7=1", "--pin", "A3=1"});
    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_NE(s.out.find("PINESA=08 PINESB=81 PINESC=00"), std::string::npos) << s.out;
    EXPECT_NE(s.out.find("\nB0: 81 08 "), std::string::npos) << s.out;

    const Salida g = corre({"run", dato("pines.asm"), "-m", "12C508", "-n", "5", "--pin", "GPIO3=1"});
    EXPECT_EQ(g.estado, 0) << g.err;
    EXPECT_NE(g.out.find("PINESB=08"), std::string::npos) << g.out;
}

// A file that cannot be read or written is named, with the reason when the
// file system tells it, and nothing else is printed.
TEST_F(Cli, FicherosQueNoSePuedenLeerNiEscribir) {
    const std::string no = (tmp / "no_existe.hex").string(), carpeta = tmp.string();
    std::ofstream(tmp / "vacio.asm").flush();
    const std::string vacio = (tmp / "vacio.asm").string();
    const struct {
        std::vector<std::string> args;
        std::string err;
    } casos[] = {
        {{"dis", no}, no + ": Error en lectura (no existe)\n"},
        {{"run", carpeta}, carpeta + ": Error en lectura (es una carpeta)\n"},
        {{"asm", vacio}, vacio + ": Error en lectura (está vacío)\n"},
        {{"asm", dato("dos.asm"), "-o", (tmp / "no" / "x.hex").string()},
         (tmp / "no" / "x.hex").string() + ": Error en escritura (no existe la carpeta)\n"},
        {{"asm", dato("dos.asm"), "-o", carpeta}, carpeta + ": Error en escritura (es una carpeta)\n"},
        {{"asm", dato("dos.asm"), "-o", (tmp / "d.hex").string(), "-l", "/dev/full"},
         "/dev/full: Error en escritura (no queda espacio)\n"},
        {{"hex84", dato("dos.hex"), "-o", "/dev/full"}, "/dev/full: Error en escritura (no queda espacio)\n"},
    };
    for (const auto& c : casos) {
        const Salida s = corre(c.args);
        EXPECT_EQ(s.estado, 1) << c.args[1];
        EXPECT_EQ(s.err, c.err);
        EXPECT_EQ(s.out, "") << "no list of a file never read";
    }

    // The reader names the file as it was written, not in lower case.
    const fs::path mayus = tmp / "Formato.HEX";
    fs::copy_file(datos / "formato.hex", mayus);
    EXPECT_EQ(corre({"dis", mayus.string()}).err.rfind("Error en fichero " + mayus.string() + ".\n", 0), 0u);

    // Output nobody can take is a failure, not a success.
    const std::string orden = std::string(PICARO_CLI) + " dis '" + dato("dos.hex") + "' >/dev/full 2>/dev/null";
    const int r = std::system(orden.c_str());
    EXPECT_TRUE(WIFEXITED(r) && WEXITSTATUS(r) == 1);
}

// No command writes over the file it reads, nor the listing over the HEX.
TEST_F(Cli, NingunaOrdenSustituyeSuPropiaEntrada) {
    const fs::path f = copia("dos.asm"), h = copia("dos.hex");
    const std::string fuente = lee(f), hex = lee(h);
    const std::vector<std::vector<std::string>> casos = {
        {"asm", f.string(), "-o", (tmp / "n.hex").string(), "-l", f.string()},
        {"asm", f.string(), "-o", (tmp / "n.hex").string(), "-l", (tmp / "." / "n.hex").string()},
        {"hex84", h.string(), "-o", (tmp / "." / "dos.hex").string()},
    };
    for (const auto& c : casos) {
        const Salida s = corre(c);
        EXPECT_EQ(s.estado, 2) << c[0] << " " << c.back();
        EXPECT_NE(s.err, "");
    }
    EXPECT_EQ(lee(f), fuente);
    EXPECT_EQ(lee(h), hex);
    EXPECT_FALSE(fs::exists(tmp / "n.hex"));
}

}  // namespace

namespace {

std::vector<std::string> lineas(const std::string& s) {
    std::vector<std::string> l;
    size_t i = 0;
    for (size_t j; (j = s.find('\n', i)) != std::string::npos; i = j + 1) l.push_back(s.substr(i, j - i));
    return l;
}

}  // namespace

// Going back K steps after N prints what N-K steps print; traced, each
// step undone prints its own line again, marked, newest first.
TEST_F(Cli, RunAtrasImprimeLoQueNMenosKPasos) {
    struct Caso {
        const char* fichero;
        std::vector<std::string> opciones;
        int64_t n, k;
    };
    const Caso casos[] = {
        {"traza.asm", {"-m", "16C54"}, 20, 3},
        {"traza.asm", {"-m", "16C54"}, 20, 20},
        {"traza.asm", {"-m", "16C54"}, 40, 1},  // the chip slept before step 40
        {"dormir.asm", {"-m", "12C508", "--wdt"}, 30000, 7},
        // Across snapshots, and traced in several pieces.
        {"pines.asm", {"--pin", "B0=1", "--fr", "1000"}, 300000, 200001},
        {"bucle.asm", {"-m", "16C58", "--wdt"}, 3000000, 2999999},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fichero) + " " + std::to_string(c.n) + " " + std::to_string(c.k));
        std::vector<std::string> a{"run", dato(c.fichero)};
        a.insert(a.end(), c.opciones.begin(), c.opciones.end());
        auto con = [&](std::vector<std::string> mas) {
            std::vector<std::string> x = a;
            x.insert(x.end(), mas.begin(), mas.end());
            return corre(x);
        };
        const Salida atras = con({"-n", std::to_string(c.n), "--atras", std::to_string(c.k)});
        const Salida menos = con({"-n", std::to_string(c.n - c.k)});
        EXPECT_EQ(atras.estado, 0) << atras.err;
        // The watchdog's messages are printed as the steps go, undone or not.
        EXPECT_EQ(atras.out, menos.out);
        if (c.n > 300000) continue;
        const Salida traza = con({"-n", std::to_string(c.n), "--atras", std::to_string(c.k), "--traza"});
        const Salida adelante = con({"-n", std::to_string(c.n), "--traza"});
        const Salida final = con({"-n", std::to_string(c.n - c.k), "--traza"});
        const auto t = lineas(traza.out), f = lineas(adelante.out), m = lineas(final.out);
        const size_t estado = 7;  // lines of the final state
        ASSERT_GE(f.size(), estado);
        const size_t pasos = f.size() - estado;
        const size_t deshechos = std::min<size_t>(static_cast<size_t>(c.k), pasos - (m.size() - estado));
        ASSERT_EQ(t.size(), pasos + deshechos + estado);
        for (size_t i = 0; i < pasos; ++i) EXPECT_EQ(t[i], f[i]);
        for (size_t i = 0; i < deshechos; ++i) EXPECT_EQ(t[pasos + i], "< " + f[pasos - 1 - i]);
        for (size_t i = 0; i < estado; ++i) EXPECT_EQ(t[pasos + deshechos + i], m[m.size() - estado + i]);
    }
}

TEST_F(Cli, RunAtrasMalUsado) {
    for (const auto& a : std::vector<std::vector<std::string>>{
             {"run", dato("traza.asm"), "-n", "5", "--atras", "6"},
             {"run", dato("traza.asm"), "--ciclos", "50", "--atras", "1"},
             {"run", dato("traza.asm"), "--atras", "x"},
             {"run", dato("traza.asm"), "--atras", "1", "--vcd", (tmp / "v.vcd").string()},
             {"asm", dato("traza.asm"), "--atras", "1"},
         }) {
        const Salida s = corre(a);
        EXPECT_EQ(s.estado, 2) << a[2] << ' ' << s.err;
        EXPECT_EQ(s.out, "");
        EXPECT_FALSE(s.err.empty());
    }
}
