// The language as a picaro-cli user meets it: data words, the source that
// `dis --fuente` regenerates, destinations, and gpasm sources given straight
// to asm, run and prueba.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/encarpeta.h"
#include "core/modelos.h"
#include "core/pic.h"
#include "files/hex.h"

namespace picaro {
namespace {

using prueba::lee;
using prueba::Proceso;

class Lenguaje : public prueba::EnCarpeta {
protected:
    void pon(const std::string& nombre, const std::string& texto) { prueba::escribe(ruta(nombre), texto); }
};

// Every one of the 4096 words, on every model: the regenerated source
// assembles back into the same HEX file.
TEST_F(Lenguaje, LaFuenteRegeneradaDeCualquierPalabraVuelveALaMismaMemoria) {
    for (size_t m = 0; m < modelos.size(); ++m) {
        const std::string nombre(modelos[m].nombre);
        const int celdas = modelos[m].ultdir + 1;
        for (int primera = 0; primera < 4096; primera += celdas) {
            SCOPED_TRACE(nombre + " desde " + std::to_string(primera));
            Pic p;
            p.ponmodelo(static_cast<int>(m));
            p.memprog.fill(vacia);
            for (int a = 0; a < celdas && primera + a < 4096; ++a)
                if (a % 97 != 5) p.memprog[static_cast<size_t>(a)] = static_cast<int16_t>(primera + a);
            const std::string hex = textohex(p);
            pon("p.hex", hex);
            const Proceso d = cli({"dis", "p.hex", "-m", nombre, "--fuente"});
            ASSERT_EQ(d.estado, 0) << d.err;
            pon("p.asm", d.out);
            const Proceso a = cli({"asm", "p.asm", "-m", nombre, "-o", "q.hex"});
            ASSERT_EQ(a.estado, 0) << a.err;
            ASSERT_EQ(lee(ruta("q.hex")), hex);
        }
    }
}

TEST_F(Lenguaje, UnDatoEsCualquierPalabraConOSinEtiqueta) {
    pon("d.asm",
        "VALOR:  EQU 41\r\n"
        "TABLA:  DW 001\r\n"
        "        dw VALOR\r\n"
        "        DW 0FFF\r\n"
        "        GOTO TABLA\r\n");
    const Proceso s = cli({"asm", "d.asm", "-m", "16C54", "-o", "-", "-l", "d.lst"});
    ASSERT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.out, ":0800000001004100FF0F000A9E\r\n:00000001FF\r\n");
    EXPECT_NE(lee(ruta("d.lst")).find("000  001\tTABLA:\tDW\t001\r\n"), std::string::npos) << lee(ruta("d.lst"));

    struct Malo {
        const char* linea;
        const char* mensaje;
    };
    const Malo malos[] = {
        {" DW 1000", "Error en dirección."},  // more than 12 bits
        {" DW", "Instrucción incorrecta."},
        {" DW 1,2", "Instrucción incorrecta."},
        {" DW NADA", "Operando incorrecto."},
    };
    for (const Malo& c : malos) {
        pon("m.asm", std::string(" NOP\r\n") + c.linea + "\r\n");
        const Proceso e = cli({"asm", "m.asm", "-o", "-"});
        EXPECT_EQ(e.estado, 1) << c.linea;
        EXPECT_EQ(e.err, std::string("m.asm:2: ") + c.mensaje + "\n") << c.linea;
    }
}

// A destination is W, 0, 1 or a symbol of value 0 or 1; anything else is an
// error on its line, with or without symbols in the program.
TEST_F(Lenguaje, UnDestinoQueNoEsWNiCeroNiUnoEsUnError) {
    struct Caso {
        const char* linea;
        const char* palabra;  // nullptr: "Operando incorrecto."
    };
    const Caso casos[] = {
        {" MOVF CUENTA,W", "1002"},   {" MOVF CUENTA,0", "1002"},  {" MOVF CUENTA,1", "3002"},
        {" MOVF CUENTA", "3002"},     {" MOVF CUENTA,", "3002"},   {" MOVF CUENTA,EnW", "1002"},
        {" MOVF CUENTA,EnF", "3002"}, {" MOVF CUENTA,X", nullptr}, {" MOVF CUENTA,WW", nullptr},
        {" MOVF CUENTA,Z", nullptr},  {" MOVF CUENTA,F", nullptr}, {" MOVF CUENTA,DOS", nullptr},
        {" MOVF CUENTA,2", nullptr},
    };
    for (const Caso& c : casos) {
        pon("d.asm", std::string("CUENTA: EQU 10\r\nENW: EQU 0\r\nENF: EQU 1\r\nDOS: EQU 2\r\n") + c.linea + "\r\n");
        const Proceso s = cli({"asm", "d.asm", "-o", "-"});
        if (c.palabra) {
            EXPECT_EQ(s.estado, 0) << c.linea << ": " << s.err;
            EXPECT_EQ(s.out.substr(0, 13), std::string(":02000000") + c.palabra) << c.linea;
        } else {
            EXPECT_EQ(s.estado, 1) << c.linea;
            EXPECT_EQ(s.err, "d.asm:5: Operando incorrecto.\n") << c.linea;
        }
    }
    // Without any symbol, F is no destination either.
    pon("f.asm", " MOVF 10,F\r\n");
    const Proceso f = cli({"asm", "f.asm", "-o", "-"});
    EXPECT_EQ(f.estado, 1);
    EXPECT_EQ(f.err, "f.asm:1: Operando incorrecto.\n");
}

const char* const gpasm =
    "\tlist\tp=12c508\n"
    "\t#include <p12c508.inc>\n"
    "\t__CONFIG\t_MCLRE_OFF & _WDT_ON & _IntRC_OSC\n"
    "cuenta\tequ\t0x10\n"
    "inicio\tmovlw\tD'3'\n"
    "\tmovwf\tcuenta\n"
    "vuelta\tdecfsz\tcuenta, f\n"
    "\tgoto\tvuelta\n"
    "fin\tsleep\n"
    "\tgoto\tinicio\n"
    "\tend\n";

// asm, run and prueba take a gpasm source as the window does: converted,
// on the model it names, with its labels and its __CONFIG.
TEST_F(Lenguaje, AsmRunYPruebaConviertenUnaFuenteGpasm) {
    pon("gp.asm", gpasm);
    const Proceso a = cli({"asm", "gp.asm", "-o", "-"});
    EXPECT_EQ(a.estado, 0) << a.err;
    EXPECT_EQ(a.err, "gp.asm: escrito para gpasm, convertido al lenguaje de Picaro (modelo 12C508)\n");
    EXPECT_EQ(a.out, ":0C000000030C3000F002020A0300000AAA\r\n:00000001FF\r\n");

    const Proceso r = cli({"run", "gp.asm", "-n", "9"});
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 13), "PC=005 W=03 S") << r.out;
    // The pins were checked for another model.
    const Proceso p = cli({"run", "gp.asm", "--pin", "B0=1"});
    EXPECT_EQ(p.estado, 2);
    EXPECT_EQ(p.err, "picaro-cli: gp.asm es para el 12C508 (use -m 12C508)\n");

    // The label, and WDT, which the watchdog bit of __CONFIG allows.
    pon("gp.prueba", "programa gp.asm\ncaso \"lazo\"\nejecuta hasta fin\nespera W=03\npulsa WDT\nespera PC=1FF\n");
    const Proceso t = cli({"prueba", "gp.prueba"});
    EXPECT_EQ(t.estado, 0) << t.out << t.err;
    pon("otro.prueba", "programa gp.asm\nmodelo 12C509\ncaso \"x\"\nejecuta 1 pasos\n");
    const Proceso o = cli({"prueba", "otro.prueba"});
    EXPECT_EQ(o.estado, 2);
    EXPECT_NE(o.err.find("otro.prueba:2: el programa es para el 12C508, no para el 12C509"), std::string::npos)
        << o.err;
}

// From standard input, a gpasm source's own includes are found in the
// working folder, as `importa -` finds them.
TEST_F(Lenguaje, UnaFuenteGpasmPorLaEntradaEstandarIncluyeDesdeLaCarpetaDeTrabajo) {
    pon("cuenta.inc", "CUENTA EQU 0x10\n");
    const std::string fuente = "\tlist p=16c54\n\t#include \"cuenta.inc\"\nbucle\tincf CUENTA,f\n\tgoto bucle\n\tend\n";
    prueba::Como como;
    como.entrada = fuente;
    const Proceso a = cli({"asm", "-", "-o", "-"}, como);
    EXPECT_EQ(a.estado, 0) << a.err;
    EXPECT_EQ(a.out, ":04000000B002000A40\r\n:00000001FF\r\n");
    EXPECT_EQ(a.err, "-: escrito para gpasm, convertido al lenguaje de Picaro (modelo 16C54)\n");
    const Proceso r = cli({"run", "-", "-n", "5"}, como);
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_NE(r.out.find("F: 00 00 00 18 E0 00 00 00 00 00 00 00 00 00 00 00\nB0: 02"), std::string::npos) << r.out;
    // Missing there, the message names standard input and the line.
    como.entrada = "\tlist p=16c54\n\t#include \"nada.inc\"\n\tend\n";
    const Proceso n = cli({"asm", "-", "-o", "-"}, como);
    EXPECT_EQ(n.estado, 1);
    EXPECT_NE(n.err.find("-:2: No se puede leer el fichero: nada.inc."), std::string::npos) << n.err;
}

TEST_F(Lenguaje, UnaFuenteGpasmQueNoSeConvierteDiceCadaProblemaConSuLinea) {
    pon("mal.asm", "\tlist p=16c54\n\tgoto nada\n\taddlw 1\n\tend\n");
    pon("mal.prueba", "programa mal.asm\ncaso \"x\"\nejecuta 1 pasos\n");
    const std::string problemas = "mal.asm:2: Símbolo no definido: nada.\nmal.asm:3: Instrucción desconocida: addlw.\n";
    for (const std::vector<std::string>& orden : std::vector<std::vector<std::string>>{
             {"asm", "mal.asm", "-o", "-"}, {"run", "mal.asm"}, {"prueba", "mal.prueba"}}) {
        const Proceso s = cli(orden);
        EXPECT_EQ(s.estado, 1) << orden[0];
        EXPECT_NE(s.err.find(problemas), std::string::npos) << orden[0] << ": " << s.err;
        EXPECT_EQ(s.err.find("Instrucción incorrecta."), std::string::npos) << orden[0] << ": " << s.err;
    }
}

// The conversion's bound counts statements, not comments or blank lines.
TEST_F(Lenguaje, UnaFuenteGpasmDeUnMillonDeLineasDeComentarioSeConvierte) {
    std::string f = "\tlist p=16c54\n";
    for (int i = 0; i < 1'000'000; ++i) f += i % 2 ? ";\n" : "\n";
    f += "\tmovlw 1\n\tend\n";
    pon("largo.asm", f);
    const Proceso s = cli({"importa", "largo.asm", "-o", "convertido.asm"});
    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.err, "");
    const std::string c = lee(ruta("convertido.asm"));
    EXPECT_TRUE(c.ends_with("\r\n        movlw 1\r\n        end\r\n")) << c.substr(c.size() - 40);
}

}  // namespace
}  // namespace picaro
