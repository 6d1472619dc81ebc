// picaro-cli prueba -j N: the cases run on N threads, and what is printed
// and reported is what -j 1 prints and reports, in its order; Ctrl+C stops
// them all and the lines printed are those of -j 1 up to where it stopped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "cli/encarpeta.h"
#include "cli/ondas.h"

namespace picaro {
namespace {

using prueba::Proceso;

class Trabajos : public prueba::EnCarpeta {
protected:
    void SetUp() override {
        prueba::escribe(ruta("p.asm"),
                        "LAZO:   INCF 10,1\r\n        BSF 6,0\r\n        BCF 6,0\r\n        GOTO LAZO\r\n"
                        "        ORG 1FF\r\n        GOTO LAZO\r\n");
    }
    // `n` cases of every kind and length: some fail with their detail,
    // some write a waveform.
    void fichero(const std::string& nombre, int n, int64_t ciclos) {
        std::string t = "programa p.asm\nmodelo 16C54\n";
        for (int i = 0; i < n; ++i) {
            t += "caso \"" + nombre + std::to_string(i) + "\"\n";
            if (i % 9 == 4) t += "  vcd " + nombre + std::to_string(i) + ".vcd\n";
            t += "  ejecuta " + std::to_string(ciclos * (1 + (i * 7) % 5)) + " ciclos\n";
            t += i % 6 == 5 ? "  espera W=01\n" : "  espera TRISB=FF\n";
        }
        prueba::escribe(ruta(nombre + ".prueba"), t);
    }
};

// The report without what differs from run to run: the times.
std::string sintiempos(const std::string& xml) {
    return std::regex_replace(xml, std::regex(R"((time|timestamp)="[^"]*")"), "$1=\"\"");
}

TEST_F(Trabajos, LaSalidaYElInformeSonLosDeUnoAUno) {
    fichero("a", 40, 3000);
    fichero("b", 25, 1000);
    auto corre = [&](const char* j) {
        const Proceso r = cli({"prueba", "a.prueba", "b.prueba", "-j", j, "--junit", std::string("r") + j + ".xml"});
        EXPECT_EQ(r.estado, 1) << r.err;
        return r.out;
    };
    const std::string uno = corre("1");
    ASSERT_NE(uno.find("FALLA a5: a.prueba:"), std::string::npos) << uno;
    ASSERT_NE(uno.find("55 passed, 10 failed\n"), std::string::npos) << uno;
    const std::string xml = sintiempos(prueba::lee(ruta("r1.xml")));
    const std::string vcd = prueba::lee(ruta("a13.vcd"));
    ASSERT_FALSE(vcd.empty());
    for (const char* j : {"2", "8", "200"}) {
        SCOPED_TRACE(j);
        EXPECT_EQ(corre(j), uno);
        EXPECT_EQ(sintiempos(prueba::lee(ruta(std::string("r") + j + ".xml"))), xml);
        EXPECT_EQ(prueba::lee(ruta("a13.vcd")), vcd);
    }
    for (const char* malo : {"0", "257", "x", "-1"}) {
        const Proceso r = cli({"prueba", "a.prueba", "-j", malo});
        EXPECT_EQ(r.estado, 2);
        EXPECT_TRUE(
            r.err.starts_with("picaro-cli: Número de trabajos no válido: " + std::string(malo) + " (de 1 a 256)"))
            << r.err;
    }
}

TEST_F(Trabajos, CtrlCLosParaATodos) {
    // Long cases: Ctrl+C comes while several run.
    fichero("a", 64, 50'000'000);
    const std::string salida = ruta("s");
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.ruta().string().c_str()) != 0) ::_exit(126);
        const int fd = ::open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::execl(PICARO_CLI, PICARO_CLI, "prueba", "a.prueba", "-j", "4", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // While several run (the output may be held until the end).
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(pid, SIGINT);
    int w = 0;
    ::waitpid(pid, &w, 0);
    ASSERT_TRUE(WIFEXITED(w));
    EXPECT_EQ(WEXITSTATUS(w), 128 + SIGINT);
    const std::string s = prueba::lee(salida);
    // The cases in order from the first, each whole; the interrupted ones
    // as interrupted; then the count, and no case after it.
    std::vector<std::string> lineas;
    for (size_t i = 0, fin; (fin = s.find('\n', i)) != std::string::npos; i = fin + 1)
        lineas.push_back(s.substr(i, fin - i));
    ASSERT_GE(lineas.size(), 2u) << s;
    EXPECT_TRUE(std::regex_match(lineas.back(), std::regex(R"(\d+ passed, \d+ failed)"))) << s;
    int caso = 0;
    for (size_t i = 0; i + 1 < lineas.size(); ++i) {
        if (lineas[i].starts_with("    ")) continue;
        const std::string n = "a" + std::to_string(caso++);
        EXPECT_TRUE(lineas[i] == "ok " + n || lineas[i].starts_with("FALLA " + n + ": ")) << lineas[i];
    }
    EXPECT_LT(caso, 64);
    EXPECT_NE(s.find(": interrumpido"), std::string::npos) << s;
}

}  // namespace
}  // namespace picaro
