// picaro-cli prueba: pon sets registers and RAM through the register
// editor, espera ciclos< and ciclos> compare the count, mide tells the
// cycles from one label to the next; and what each refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/encarpeta.h"
#include "cli/ondas.h"

namespace picaro {
namespace {

using prueba::Proceso;

// A count down from CUENTA: 3 cycles a turn, 2 for the last.
const char* const cuenta =
    "CUENTA: EQU 10\r\n"
    "OTRO:   EQU 11\r\n"
    "INICIO: MOVF CUENTA,W\r\n"
    "        MOVWF OTRO\r\n"
    "ANTES:  DECFSZ CUENTA,1\r\n"
    "        GOTO ANTES\r\n"
    "FIN:    NOP\r\n"
    "        GOTO FIN\r\n"
    "        ORG 7FF\r\n"
    "        GOTO INICIO\r\n";

class PonYMide : public prueba::EnCarpeta {
protected:
    void SetUp() override { prueba::escribe(ruta("c.asm"), cuenta); }
    Proceso corre(const std::string& casos) {
        prueba::escribe(ruta("t.prueba"), "programa c.asm\nmodelo 16C57\n" + casos);
        return cli({"prueba", "t.prueba", "--junit", "r.xml"});
    }
};

TEST_F(PonYMide, PonEsperaYMide) {
    struct Caso {
        const char* texto;
        const char* salida;  // the case's lines
    } casos[] = {
        // Before the run, by symbol, by file, in a bank FSR selects or
        // named, W and the special registers; RAM in bank 2 with FSR there.
        {"caso a\n  pon CUENTA=5 W=3 B2:1F=7 FSR=40 F1F=9 TRISC=0F OPTION=1F\n"
         "  espera B0:10=05 W=03 B2:1F=09 TRISC=0F OPTION=1F FSR=C0\n",
         "ok a\n"},
        // Where it stands in the case: the program reads it from there.
        {"caso b\n  ejecuta hasta ANTES\n  pon CUENTA=2\n  ejecuta hasta FIN\n  espera F11=00 ciclos=10 ciclos<11 "
         "ciclos>9\n",
         "ok b\n"},
        {"caso c\n  pon CUENTA=64\n  mide ANTES FIN\n  mide FIN FIN\n  mide 004 005\n",
         "ok c\n    mide ANTES FIN: 299 ciclos\n    mide FIN FIN: 3 ciclos\n    mide 004 005: 1 ciclo\n"},
        {"caso d\n  pon CUENTA=FF\n  ejecuta hasta FIN\n  espera ciclos<700\n",
         "FALLA d: t.prueba:6: se esperaba ciclos<700 y es 769\n"},
        {"caso e\n  ejecuta hasta FIN\n  espera ciclos>800\n",
         "FALLA e: t.prueba:5: se esperaba ciclos>800 y es 772\n"},
        // FIN reached, ANTES never again.
        {"caso f\n  limite 5000\n  mide FIN ANTES\n", "FALLA f: t.prueba:5: PC no llegó a ANTES en 5000 ciclos\n"},
        // The editor refuses a value the register cannot hold.
        {"caso g\n  pon TRISA=1F\n",
         "FALLA g: t.prueba:4: no se puede poner TRISA=1F: el valor no cabe en el registro\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const Proceso r = corre(c.texto);
        std::string sinpasos;  // the failure's detail left out
        for (size_t i = 0, fin; (fin = r.out.find('\n', i)) != std::string::npos; i = fin + 1) {
            const std::string l = r.out.substr(i, fin + 1 - i);
            if (!l.starts_with("      ") && !l.starts_with("    PC=") && !l.starts_with("    últimos") &&
                !l.starts_with("    ningún") && l.find(" passed, ") == std::string::npos)
                sinpasos += l;
        }
        EXPECT_EQ(sinpasos, c.salida) << r.out << r.err;
        EXPECT_EQ(r.estado, std::string(c.salida).starts_with("ok") ? 0 : 1);
    }
}

TEST_F(PonYMide, LoQueNoSePuede) {
    struct Caso {
        const char* linea;
        const char* error;
    } casos[] = {
        {"pon PC=5", "PC no se pone con pon: ejecuta hasta DIRECCIÓN o ETIQUETA lleva allí"},
        {"pon PCL=1", "PCL no se pone con pon: cambiaría PC (ejecuta hasta lleva a una dirección)"},
        {"pon F02=1", "PCL no se pone con pon: cambiaría PC (ejecuta hasta lleva a una dirección)"},
        {"pon F00=1", "INDF no se pone: ponga el fichero al que apunta FSR"},
        {"pon NADA=1", "símbolo desconocido: NADA"},
        {"pon INICIO=1", "INICIO vale 00, que no es un registro que se pueda poner (de 01 a 1F, sin PCL)"},
        {"pon W<1", "se pone NOMBRE=VALOR, como F10=5, W=3 o CUENTA=0: W<1"},
        {"pon B0=1", "un pin se pone con pin: B0=1"},
        {"pon W=100", "en W=100: el valor va de 00 a FF (hexadecimal)"},
        {"pon CICLOS=1", "CICLOS no se puede poner"},
        {"pon", "falta lo que se pone (por ejemplo pon F10=5 W=3)"},
        {"espera W<1", "solo los ciclos se comparan con < o >: W<1 (por ejemplo ciclos<1200)"},
        {"mide ANTES", "mide va seguido de INICIO y FIN (etiquetas o direcciones)"},
        {"mide ANTES FIN OTRA", "sobra OTRA"},
        {"mide ANTES NINGUNA", "etiqueta desconocida: NINGUNA"},
        {"mide ANTES 800", "dirección no válida: 800 (de 000 a 7FF)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        const Proceso r = corre(std::string("caso x\n  ") + c.linea + "\n");
        EXPECT_EQ(r.estado, 2);
        EXPECT_NE(r.err.find("t.prueba:4: " + std::string(c.error)), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // On a model with fewer banks.
    prueba::escribe(ruta("n.asm"), "        NOP\r\n");
    prueba::escribe(ruta("t.prueba"), "programa n.asm\nmodelo 16C56\ncaso x\n  pon B3:10=1\n");
    const Proceso r = cli({"prueba", "t.prueba"});
    EXPECT_NE(r.err.find("t.prueba:4: el 16C56 no tiene el banco 3: B3:10"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace picaro
