// Data stops from the command line: run --parar-si and the test files'
// `ejecuta hasta CONDICIÓN`, through the real program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/encarpeta.h"

namespace picaro {
namespace {

using prueba::Proceso;

// CUENTA counts up and shows on port B; its copy in bank 1 goes through INDF.
const char* const cuenta =
    "CUENTA: EQU 10\r\n"
    "COPIA:  EQU 30\r\n"
    "LEJOS:  EQU 200\r\n"
    "        ORG 0\r\n"
    "INICIO: CLRF CUENTA\r\n"
    "        MOVLW 0\r\n"
    "        TRIS 6\r\n"
    "        MOVLW COPIA\r\n"
    "        MOVWF 4\r\n"
    "LAZO:   INCF CUENTA,1\r\n"
    "        MOVF CUENTA,0\r\n"
    "        MOVWF 0\r\n"
    "        MOVWF 6\r\n"
    "        GOTO LAZO\r\n"
    "        ORG 7FF\r\n"
    "        GOTO INICIO\r\n";

// Both tests share one program whose loop increments the counter at address 5, loads it into W at
// 6, and copies it through INDF and to port B at 7 and 8. The expected PC and W values follow from
// that layout, so an instruction added or moved in the program changes them.
class Paradas : public prueba::EnCarpeta {
protected:
    void SetUp() override { prueba::escribe(ruta("cuenta.asm"), cuenta); }
    // The line of standard output that begins with `cabeza`, or empty.
    static std::string linea(const std::string& salida, const std::string& cabeza) {
        // Only text closed by a newline counts as a line; an unfinished last line is not looked
        // at. The result leaves the newline out.
        for (size_t i = 0, fin; (fin = salida.find('\n', i)) != std::string::npos; i = fin + 1)
            if (salida.compare(i, cabeza.size(), cabeza) == 0) return salida.substr(i, fin - i);
        return {};
    }
};

// A stop takes effect after the instruction that makes it true. With CUENTA>80 the INCF at 5
// leaves 81, so PC is 006 while W still holds 80 from the previous pass.
TEST_F(Paradas, RunParaEnLaPrimeraQueSeCumpleYLoDice) {
    // Where nothing fires, 1000 instructions are the GOTO at 7FF, five of setup, 198 full passes
    // of five and four more: PC is 009 and W is C7, the 199th count. B0:10=1 ends so because FSR
    // is already 30 when INCF first runs, and the count goes to bank 1.
    struct {
        std::vector<std::string> paradas;
        std::string parada;  // the PARADA line, or empty
        std::string estado;  // the start of the first state line
    } casos[] = {
        {{"CUENTA>80"}, "PARADA 1: CUENTA>80", "PC=006 W=80"},
        {{"F10=5"}, "PARADA 1: F10=05", "PC=006 W=04"},
        // FSR selects bank 1: CUENTA is its cell 10, which MOVWF 0 writes too.
        {{"B1:10=7"}, "PARADA 1: B1:10=07", "PC=006 W=06"},
        {{"COPIA=7"}, "PARADA 1: COPIA=07", "PC=006 W=06"},
        {{"B0:10=1"}, "", "PC=009 W=C7"},
        // The first to fire is told, by its place among the options.
        {{"W=3", "escrito TRISB"}, "PARADA 2: escrito TRISB", "PC=003 W=00"},
        {{"PB.2=1", "W≠0"}, "PARADA 2: W≠00", "PC=004 W=30"},
        {{"pb != 0"}, "PARADA 1: pb≠00", "PC=009 W=01"},
        {{"escrito F06"}, "PARADA 1: escrito F06", "PC=009 W=01"},
        // None fires: the run ends at its count.
        {{"F11=1"}, "", "PC=009 W=C7"},
    };
    // Each condition gets its own --parar-si, in table order, which is the number the PARADA line
    // reports.
    for (const auto& k : casos) {
        std::vector<std::string> args = {"run", "cuenta.asm", "-n", "1000"};
        for (const std::string& p : k.paradas) {
            args.push_back("--parar-si");
            args.push_back(p);
        }
        SCOPED_TRACE(k.paradas[0]);
        const Proceso r = cli(args);
        EXPECT_EQ(r.estado, 0) << r.err;
        // An empty expectation also checks something: no line may begin with PARADA.
        EXPECT_EQ(linea(r.out, "PARADA"), k.parada);
        // Only the first PC= line is compared, cut to the length of the expected start, so the
        // registers after W do not matter.
        EXPECT_EQ(linea(r.out, "PC=").substr(0, k.estado.size()), k.estado);
    }
}

TEST_F(Paradas, UnaCondicionMalaEsUnErrorDeUso) {
    // Values are hexadecimal, so 100 is 256 and does not fit a byte. LEJOS is a defined symbol,
    // but its value 200 is no register, which gives a different error from the unknown name NADA.
    struct {
        const char* condicion;
        const char* mensaje;
    } casos[] = {
        {"F10", "picaro-cli: --parar-si F10: falta el operador en F10 (=, ≠ o !=, <, >; por ejemplo F10=5)\n"},
        {"F20=1", "picaro-cli: --parar-si F20=1: fichero no válido: F20 (de F00 a F1F)\n"},
        {"NADA=1",
         "picaro-cli: --parar-si NADA=1: no hay nada que se llame NADA (W, Fxx de 00 a 1F, Bn:xx, TMR0, PCL, "
         "STATUS, FSR, OPTION, TRISA.., los nombres de los puertos o un símbolo EQU del programa)\n"},
        {"F10=100", "picaro-cli: --parar-si F10=100: valor no válido en F10=100 (de 00 a FF, hexadecimal)\n"},
        {"PB.8=1", "picaro-cli: --parar-si PB.8=1: bit no válido en PB.8=1 (de 0 a 7, como PB.3=1)\n"},
        {"PB.3=2", "picaro-cli: --parar-si PB.3=2: en PB.3=2: el valor de un bit es 0 o 1\n"},
        {"B4:10=1", "picaro-cli: --parar-si B4:10=1: celda no válida: B4:10 (Bn:xx con n de 0 a 3 y xx de 10 a 1F)\n"},
        {"escrito W", "picaro-cli: --parar-si escrito W: W no se escribe en la memoria de datos: use W=valor\n"},
        {"LEJOS=1", "picaro-cli: --parar-si LEJOS=1: LEJOS vale 200, que no es un registro del 16C57\n"},
        {"", "picaro-cli: Falta la condición de --parar-si (por ejemplo --parar-si F10=5)\n"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.condicion);
        const Proceso r = cli({"run", "cuenta.asm", "--parar-si", k.condicion});
        EXPECT_EQ(r.estado, 2);
        // Only the beginning of the error output is compared, so text may follow the message.
        EXPECT_EQ(r.err.substr(0, std::string(k.mensaje).size()), k.mensaje);
        EXPECT_EQ(r.out, "");
    }
}

// Steps of a case continue from where the last one stopped: after CUENTA > 80 stops at 81, the
// next write of F06 in that same pass puts 81 on the port. The case "ya cierta" expects a
// condition on F11, which the program never writes, to run out its 2000 cycles instead of stopping
// at once.
TEST_F(Paradas, EjecutaHastaUnaCondicion) {
    prueba::escribe(ruta("t.prueba"),
                    "programa cuenta.asm\n"
                    "caso \"cuenta\"\n"
                    "  ejecuta hasta F10=5\n"
                    "  espera W=04 PC=006\n"
                    "  ejecuta hasta CUENTA > 80\n"
                    "  espera F10=81\n"
                    "  ejecuta hasta escrito F06\n"
                    "  espera F06=81\n"
                    "  ejecuta hasta LAZO\n"
                    "caso \"ya cierta\"\n"
                    "  limite 2000\n"
                    "  ejecuta hasta F11=0\n"
                    "caso \"en el banco 1\"\n"
                    "  ejecuta hasta B1:10=3\n"
                    "  espera B1:10=03 F10=03\n");
    const Proceso r = cli({"prueba", "t.prueba"});
    // A failed case gives status 1 and does not keep the next case from running; a condition that
    // cannot be read gives 2, as below.
    EXPECT_EQ(r.estado, 1) << r.err;
    EXPECT_EQ(linea(r.out, "ok cuenta"), "ok cuenta");
    EXPECT_EQ(linea(r.out, "FALLA"), "FALLA ya cierta: t.prueba:12: no se cumplió F11=00 en 2000 ciclos");
    EXPECT_EQ(linea(r.out, "ok en"), "ok en el banco 1");

    prueba::escribe(ruta("m.prueba"), "programa cuenta.asm\ncaso \"c\"\n  ejecuta hasta CUENTA=100\n");
    const Proceso m = cli({"prueba", "m.prueba"});
    EXPECT_EQ(m.estado, 2);
    // The message carries the file and line of the step, here the third line.
    EXPECT_EQ(m.err, "m.prueba:3: valor no válido en CUENTA=100 (de 00 a FF, hexadecimal)\n");
}

}  // namespace
}  // namespace picaro
