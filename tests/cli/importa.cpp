// picaro-cli importa as a user runs it: the converted source, its messages
// and exit statuses, and the source that Picaro's asm then assembles.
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
using prueba::lee;
using prueba::Proceso;

// A source in gpasm's style: LF line ends, labels without a colon, D'10' and 0x0C as numbers, f as
// a destination. The first test pins its conversion line by line and the HEX that comes from it,
// so a change here has to be carried there.
const char* const programa =
    "\tlist\tp=16c54\n"
    "\t#include <p16c54.inc>\n"
    "cuenta\tequ\t0x0C\n"
    "inicio\tmovlw\tD'10'\t; diez vueltas\n"
    "\tmovwf\tcuenta\n"
    "vuelta\tdecfsz\tcuenta, f\n"
    "\tgoto\tvuelta\n"
    "\tgoto\tinicio\n"
    "\tend\n";

class CliImporta : public prueba::EnCarpeta {
protected:
    fs::path tmp;

    // gtest builds a new fixture for each test, so every test starts with its own prog.asm,
    // whatever an earlier one wrote.
    void SetUp() override {
        tmp = dir.ruta();
        escribe(tmp / "prog.asm", programa);
    }
    // The qualified name matters: inside the class a plain escribe would find this member first
    // and call itself without end.
    static void escribe(const fs::path& p, const std::string& t) { prueba::escribe(p, t); }

    // Runs picaro-cli in `carpeta` (the test's folder when empty), with
    // `entrada` through a pipe as standard input.
    Proceso corre(const std::vector<std::string>& args, const std::string& entrada = "",
                  const std::string& carpeta = {}) {
        Como como;
        como.entrada = entrada;
        como.carpeta = carpeta;
        return cli(args, como);
    }
};

TEST_F(CliImporta, convierteYAsmDaLasPalabras) {
    const Proceso s = corre({"importa", "prog.asm"});
    ASSERT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.err, "");
    // D'10' becomes 0A and the destination f becomes 1, while list and #include survive as
    // comments. On standard output without -o the lines end in a bare LF.
    EXPECT_EQ(s.out,
              ";\tlist\tp=16c54\n"
              ";\t#include <p16c54.inc>\n"
              "cuenta: equ     0C\n"
              "inicio: movlw   0A      ; inicio movlw D'10' ; diez vueltas\n"
              "        movwf   cuenta\n"
              "vuelta: decfsz  cuenta,1\n"
              "        goto    vuelta\n"
              "        goto    inicio\n"
              "        end\n");

    ASSERT_EQ(corre({"importa", "prog.asm", "-o", "picaro.asm"}).estado, 0);
    // The file has the CR LF lines of Picaro's sources.
    const std::string f = lee(tmp / "picaro.asm");
    EXPECT_NE(f.find(";\t#include <p16c54.inc>\r\ncuenta: equ     0C\r\n"), std::string::npos);
    // The search above sees only two line ends. Equal counts extend the check to the whole file,
    // since a line ending in LF alone would leave more LFs than CRs.
    EXPECT_EQ(std::count(f.begin(), f.end(), '\n'), std::count(f.begin(), f.end(), '\r'));
    // The words gpasm writes for prog.asm.
    const Proceso a = corre({"asm", "picaro.asm", "-m", "16C54"});
    ASSERT_EQ(a.estado, 0) << a.err;
    // Each word goes low byte first: 0A 0C is C0A, MOVLW 0A, and EC 02 is 2EC, DECFSZ on register
    // 0C with destination 1. The five words take 0A bytes.
    EXPECT_EQ(lee(tmp / "picaro.hex"), ":0A0000000A0C2C00EC02020A000AB0\r\n:00000001FF\r\n");
}

TEST_F(CliImporta, fuenteYSalidaEstandar) {
    // Named, "-" gets the file's bytes; unnamed, the console's lines.
    const Proceso s = corre({"importa", "-", "-o", "-"}, "\tmovlw 0x10\n");
    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.out, "        movlw 10\r\n");
    EXPECT_EQ(corre({"importa", "-"}, "\tmovlw 0x10\n").out, "        movlw 10\n");
}

TEST_F(CliImporta, elModeloSinProcesadorEnLaFuente) {
    escribe(tmp / "sin.asm", "\tpagesel 0x200\n");
    // Register 3 is STATUS, whose bits 5 and 6 choose the 512-word page. Address 0x200 is the
    // start of page 1, so bit 5 is set and bit 6 cleared. With no model named, both bits are
    // written.
    EXPECT_EQ(corre({"importa", "sin.asm"}).out,
              "        bsf     3,5                     ; pagesel 0x200\n"
              "        bcf     3,6\n");
    // The 16C56 has two pages, so bit 5 alone is enough.
    EXPECT_EQ(corre({"importa", "sin.asm", "-m", "16c56"}).out,
              "        bsf     3,5                     ; pagesel 0x200\n");
    // The processor of the source wins over -m.
    escribe(tmp / "con.asm", "\tlist p=16c54\n\tpagesel 0x200\n");
    // A 16C54 has a single page, so pagesel yields no instruction and stays as a comment. Had -m
    // 16C57 counted, bit instructions would appear here.
    EXPECT_EQ(corre({"importa", "con.asm", "-m", "16C57"}).out, ";\tlist p=16c54\n;\tpagesel 0x200\n");
}

TEST_F(CliImporta, losFicherosIncluidosDesdeLaCarpetaDeLaFuente) {
    fs::create_directories(tmp / "proyecto");
    escribe(tmp / "proyecto" / "main.asm", "\tinclude \"defs.inc\"\n\tmovlw VALOR\n");
    escribe(tmp / "proyecto" / "defs.inc", "VALOR\tequ\t0x33\n");
    // Running in "/" keeps the working folder apart from the source's, so defs.inc can be found
    // only by looking beside main.asm. Its text takes the place of the include line.
    const Proceso s = corre({"importa", (tmp / "proyecto" / "main.asm").string()}, "", "/");
    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.out, ";\tinclude \"defs.inc\"\nVALOR:  equ     33\n        movlw VALOR\n");
}

TEST_F(CliImporta, unaFuenteQueNoSeConvierteNoEscribeNada) {
    escribe(tmp / "mal.asm", "\tnop\n\tmovlw cuenta\n\taddlw 1\n");
    escribe(tmp / "salida.asm", "anterior");
    const Proceso s = corre({"importa", "mal.asm", "-o", "salida.asm"});
    EXPECT_EQ(s.estado, 1);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err, "mal.asm:2: Símbolo no definido: cuenta.\nmal.asm:3: Instrucción desconocida: addlw.\n");
    EXPECT_EQ(lee(tmp / "salida.asm"), "anterior");
}

TEST_F(CliImporta, ficherosQueNoSePuedenLeerNiEscribir) {
    Proceso s = corre({"importa", "no.asm"});
    EXPECT_EQ(s.estado, 1);
    EXPECT_EQ(s.err, "no.asm: Error en lectura (no existe)\n");
    // /dev/full is a Linux device that opens normally and fails each write for lack of space, so
    // this reaches the write error, while no/existe.asm below fails for want of its folder.
    s = corre({"importa", "prog.asm", "-o", "/dev/full"});
    EXPECT_EQ(s.estado, 1);
    EXPECT_EQ(s.err, "/dev/full: Error en escritura (no queda espacio)\n");
    s = corre({"importa", "prog.asm", "-o", "no/existe.asm"});
    EXPECT_EQ(s.estado, 1);
    EXPECT_EQ(s.err, "no/existe.asm: Error en escritura (no existe la carpeta)\n");
}

TEST_F(CliImporta, usoIncorrecto) {
    // In order: no source, a model that is refused, an option importa does not take, two sources,
    // and the output naming the source itself. The last spells it ./prog.asm, so comparing the two
    // names as text would not be enough to catch it.
    const std::vector<std::vector<std::string>> casos = {
        {"importa"},
        {"importa", "prog.asm", "-m", "16F84"},
        {"importa", "prog.asm", "-l", "x.lst"},
        {"importa", "prog.asm", "otro.asm"},
        {"importa", "prog.asm", "-o", "prog.asm"},
        {"importa", "prog.asm", "-o", "./prog.asm"},
    };
    for (const auto& c : casos) {
        const Proceso s = corre(c);
        // Status 2 marks wrong usage, against 1 for a source or file that fails. The wording is
        // left open here; only silence is an error.
        EXPECT_EQ(s.estado, 2) << c.back();
        EXPECT_NE(s.err, "") << c.back();
    }
    // Checked after all the cases, since those with -o prog.asm would have overwritten the source
    // had they gone ahead.
    EXPECT_EQ(lee(tmp / "prog.asm"), programa);
    EXPECT_NE(corre({"--help"}).out.find("  picaro-cli importa FUENTE.asm [-m MODELO] [-o SALIDA.asm]\n"),
              std::string::npos);
}

}  // namespace
}  // namespace picaro
