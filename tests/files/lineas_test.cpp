#include "files/lineas.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "carpeta_temporal.h"

namespace picaro {
namespace {

using Estado = LectorLineas::Estado;

// Every line up to the end, or "<error>" appended where reading failed.
std::vector<std::string> lineas(const std::string& ruta, size_t limite = LectorLineas::maxlinea) {
    LectorLineas lector(ruta, limite);
    std::vector<std::string> v;
    std::string l;
    for (;;) {
        const Estado e = lector.siguiente(l);
        if (e == Estado::fin) return v;
        if (e == Estado::error) {
            v.push_back("<error>");
            return v;
        }
        v.push_back(l);
    }
}

using V = std::vector<std::string>;

TEST(LectorLineas, FinesDeLinea) {
    struct Caso {
        std::string contenido;
        V esperado;
        const char* por;
    };
    const std::string n1("a\0b", 3);
    const Caso casos[] = {
        {"", {}, "empty file"},
        {"abc", {"abc"}, "no final line end"},
        {"a\r\nb\r\n", {"a", "b"}, "CR LF"},
        {"a\nb\n", {"a", "b"}, "LF"},
        {"a\rb\r", {"a", "b"}, "lone CR"},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}, "mixed"},
        {"\r\n", {""}, "one empty line"},
        {"a\r\r\nb", {"a", "", "b"}, "CR then CR LF"},
        {"a\n\rb", {"a", "", "b"}, "LF then CR"},
        {"\n\n", {"", ""}, "two empty lines"},
        {n1 + "\r\n\xff\xfe", {n1, "\xff\xfe"}, "NUL and binary bytes"},
    };
    prueba::CarpetaTemporal dir;
    for (const Caso& c : casos) {
        const std::string ruta = dir / "f.txt";
        prueba::escribe(ruta, c.contenido);
        EXPECT_EQ(lineas(ruta), c.esperado) << c.por;
    }
}

// A CR LF cut by the read buffer is still one line end; a long line spans
// many buffers.
TEST(LectorLineas, LineasQueCruzanElBuffer) {
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "f.txt";
    for (size_t antes : {65535u, 65536u, 65534u}) {
        const std::string a(antes, 'x');
        prueba::escribe(ruta, a + "\r\nb");
        EXPECT_EQ(lineas(ruta), (V{a, "b"})) << antes;
    }
    const std::string larga(5u << 20, ':');
    prueba::escribe(ruta, larga + "\nfin");
    EXPECT_EQ(lineas(ruta), (V{larga, "fin"}));
}

TEST(LectorLineas, FallosDeLectura) {
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "f.txt";
    prueba::escribe(ruta, "corta\r\n" + std::string(100, 'x') + "\r\n");
    EXPECT_EQ(lineas(ruta, 50), (V{"corta", "<error>"})) << "line over the limit";
    EXPECT_EQ(lineas(dir / "no"), V{"<error>"}) << "missing";
    EXPECT_EQ(lineas(dir.ruta().string()), V{"<error>"}) << "a folder";
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(lineas(fifo), V{"<error>"}) << "a pipe without writer must not block";
    EXPECT_EQ(lineas("/dev/zero"), V{"<error>"}) << "an endless device";
}

}  // namespace
}  // namespace picaro
