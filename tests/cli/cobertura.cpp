// picaro-cli prueba --cobertura and --lcov: the hits of each source line,
// read back from the reports (by xmllint, and lcov's own summary when it is
// there), the report validated against the Cobertura DTD; and run --perfil.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/encarpeta.h"
#include "cli/ondas.h"

namespace picaro {
namespace {

using prueba::Proceso;

// Lines 3..9 place words; the loop runs three times through BUCLE.
const char* const programa =
    "; cuenta tres vueltas\r\n"    // 1
    "CUENTA: EQU 10\r\n"           // 2
    "INICIO: MOVLW 03\r\n"         // 3  000
    "        MOVWF CUENTA\r\n"     // 4  001
    "BUCLE:  DECFSZ CUENTA,1\r\n"  // 5  002
    "        GOTO BUCLE\r\n"       // 6  003
    "FIN:    GOTO FIN\r\n"         // 7  004
    "NUNCA:  NOP\r\n"              // 8  005
    "        ORG 1FF\r\n"          // 9
    "        GOTO INICIO\r\n";     // 10 1FF

const std::string cabecera = "programa cuenta.asm\nmodelo 16C54\n";

class Cobertura : public prueba::EnCarpeta {
protected:
    void SetUp() override {
        ASSERT_FALSE(prueba::herramienta("xmllint").empty()) << "xmllint (scripts/deps.sh installs it)";
        prueba::escribe(ruta("cuenta.asm"), programa);
    }
    std::string xmllint(const std::vector<std::string>& args) {
        const Proceso r = prueba::ejecuta(prueba::herramienta("xmllint"), args);
        EXPECT_EQ(r.estado, 0) << r.err;
        std::string v = r.out;
        if (!v.empty() && v.back() == '\n') v.pop_back();
        return v;
    }
    // line -> hits, read from the attributes of every <line>.
    std::map<int, long> lineasxml(const std::string& fichero) {
        std::map<int, long> r;
        const std::string n = xmllint({"--xpath", "//class[@filename='cuenta.asm']/lines/line/@number", ruta(fichero)});
        const std::string h = xmllint({"--xpath", "//class[@filename='cuenta.asm']/lines/line/@hits", ruta(fichero)});
        auto valores = [](const std::string& t) {
            std::vector<long> v;
            for (size_t i = 0; (i = t.find('"', i)) != std::string::npos;) {
                const size_t fin = t.find('"', i + 1);
                v.push_back(std::stol(t.substr(i + 1, fin - i - 1)));
                i = fin + 1;
            }
            return v;
        };
        const std::vector<long> numeros = valores(n), veces = valores(h);
        EXPECT_EQ(numeros.size(), veces.size());
        for (size_t i = 0; i < numeros.size() && i < veces.size(); ++i) r[static_cast<int>(numeros[i])] = veces[i];
        return r;
    }
    std::map<int, long> lineaslcov(const std::string& fichero, std::string* sf = nullptr) {
        std::map<int, long> r;
        std::istringstream in(prueba::lee(ruta(fichero)));
        for (std::string l; std::getline(in, l);) {
            if (l.starts_with("SF:") && sf) *sf = l.substr(3);
            if (!l.starts_with("DA:")) continue;
            const size_t coma = l.find(',');
            r[std::stoi(l.substr(3, coma - 3))] = std::stol(l.substr(coma + 1));
        }
        return r;
    }
};

// Each case starts at a power-on reset; the hits of a line are the cases
// that executed its word, in every test file of the run, also when a reset
// in the middle of a case cleared the chip's own marks.
TEST_F(Cobertura, LasVecesDeCadaLineaEnTodosLosCasos) {
    prueba::escribe(ruta("a.prueba"), cabecera +
                                          "caso \"solo el principio\"\n  ejecuta 2 pasos\n"
                                          "caso \"hasta el fin\"\n  ejecuta hasta FIN\n");
    prueba::escribe(ruta("b.prueba"),
                    cabecera + "caso \"uno y reset\"\n  ejecuta 3 pasos\n  pulsa POR\n  ejecuta 2 pasos\n");
    const Proceso r = cli({"prueba", "a.prueba", "b.prueba", "--cobertura", "c.xml", "--lcov", "c.info"});
    ASSERT_EQ(r.estado, 0) << r.err << r.out;
    // Reset vector 1FF (line 10), then 000...
    const std::map<int, long> esperado = {{3, 3}, {4, 2}, {5, 1}, {6, 1}, {7, 0}, {8, 0}, {10, 3}};
    EXPECT_EQ(lineasxml("c.xml"), esperado);
    std::string sf;
    EXPECT_EQ(lineaslcov("c.info", &sf), esperado);
    EXPECT_EQ(sf, "cuenta.asm");
    xmllint(
        {"--noout", "--nonet", "--dtdvalid", std::string(PICARO_DATOS) + "/cobertura/coverage-04.dtd", ruta("c.xml")});
    EXPECT_EQ(xmllint({"--xpath", "string(/coverage/@lines-valid)", ruta("c.xml")}), "7");
    EXPECT_EQ(xmllint({"--xpath", "string(/coverage/@lines-covered)", ruta("c.xml")}), "5");
    EXPECT_EQ(xmllint({"--xpath", "string(/coverage/@line-rate)", ruta("c.xml")}), "0.7143");
    if (const std::string l = prueba::herramienta("lcov"); !l.empty()) {
        const Proceso s = prueba::ejecuta(l, {"--summary", ruta("c.info")});
        EXPECT_NE((s.out + s.err).find("71.4% (5 of 7 lines)"), std::string::npos) << s.out << s.err;
    }
}

// The reports replace no input and no other output, and one that cannot be
// written fails the command after the cases ran.
TEST_F(Cobertura, LosInformesNoPisanNada) {
    prueba::escribe(ruta("a.prueba"), cabecera + "caso uno\n  ejecuta 2 pasos\n");
    struct {
        std::vector<std::string> args;
        int estado;
        const char* mensaje;
    } casos[] = {
        {{"--cobertura", "cuenta.asm"}, 2, "el informe de cobertura sustituiría al programa de a.prueba"},
        {{"--lcov", "a.prueba"}, 2, "el informe lcov sustituiría al fichero de pruebas"},
        {{"--cobertura", "r.xml", "--lcov", "./r.xml"}, 2, "el informe lcov sustituiría al informe de cobertura"},
        {{"--junit", "r.xml", "--cobertura", "r.xml"}, 2, "el informe de cobertura sustituiría al informe JUnit"},
        {{"--cobertura", "-"}, 2, "--cobertura escribe en un fichero"},
        {{"--lcov", "/dev/full"}, 1, "/dev/full: Error en escritura"},
        {{"--lcov", "no/existe/c.info"}, 1, "Error en escritura"},
    };
    for (const auto& c : casos) {
        std::vector<std::string> args = {"prueba", "a.prueba"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Proceso r = cli(args);
        EXPECT_EQ(r.estado, c.estado) << c.mensaje;
        EXPECT_NE(r.err.find(c.mensaje), std::string::npos) << r.err;
    }
    EXPECT_EQ(prueba::lee(ruta("cuenta.asm")), programa);
}

// A HEX program has no source lines: it is left out, and said so.
TEST_F(Cobertura, UnHexNoTieneLineas) {
    ASSERT_EQ(cli({"asm", "cuenta.asm", "-m", "16C54", "-o", "cuenta.hex"}).estado, 0);
    prueba::escribe(ruta("h.prueba"), "programa cuenta.hex\nmodelo 16C54\ncaso uno\n  ejecuta 2 pasos\n");
    const Proceso r = cli({"prueba", "h.prueba", "--cobertura", "c.xml", "--lcov", "c.info"});
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_NE(r.err.find("la cobertura no incluye cuenta.hex: es un fichero HEX"), std::string::npos) << r.err;
    EXPECT_EQ(xmllint({"--xpath", "count(//class)", ruta("c.xml")}), "0");
    EXPECT_EQ(prueba::lee(ruta("c.info")), "");
}

// run --perfil: the steps and cycles of each label, by cycles from most; a
// word with no label (the whole of a HEX program) counts as its address.
TEST_F(Cobertura, ElPerfilDeCadaEtiqueta) {
    ASSERT_EQ(cli({"asm", "cuenta.asm", "-m", "16C54", "-o", "cuenta.hex"}).estado, 0);
    auto perfil = [](const std::string& salida) { return salida.substr(salida.find("ETIQUETA")); };
    // 1FF GOTO (2 cycles and the one after the reset), the loop, then FIN.
    const Proceso a = cli({"run", "cuenta.asm", "-m", "16C54", "-n", "20", "--perfil"});
    ASSERT_EQ(a.estado, 0) << a.err;
    EXPECT_EQ(perfil(a.out),
              "ETIQUETA INSTRUCCIONES CICLOS\n"
              "FIN                 12     24\n"
              "BUCLE                5      8\n"
              "NUNCA                1      3\n"
              "INICIO               2      2\n");
    const Proceso h = cli({"run", "cuenta.hex", "-m", "16C54", "-n", "20", "--perfil"});
    ASSERT_EQ(h.estado, 0) << h.err;
    EXPECT_EQ(perfil(h.out),
              "ETIQUETA INSTRUCCIONES CICLOS\n"
              "@004                12     24\n"
              "@002                 3      4\n"
              "@003                 2      4\n"
              "@1FF                 1      3\n"
              "@000                 1      1\n"
              "@001                 1      1\n");
    // The profile's steps are the run's: the state is the same without it.
    const Proceso sin = cli({"run", "cuenta.asm", "-m", "16C54", "-n", "20"});
    EXPECT_EQ(a.out.substr(0, a.out.find("ETIQUETA")), sin.out);
    EXPECT_EQ(cli({"run", "cuenta.asm", "--perfil", "--atras", "1"}).estado, 2);
}

}  // namespace
}  // namespace picaro
