/*
 * Checks LectorLineas, which hands out a file one line at a time without its line end. siguiente
 * fills a string and tells whether it got a line, met the end or failed; after a line, fin gives
 * the line end that was taken off, and after a failure motivo gives the reason. CR LF, LF and a
 * lone CR each end a line, in any mixture.
 */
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
    // A line end closes a line and does not open another, so an empty file has no lines and a lone
    // CR LF makes one. In a\r\r\nb the first CR stands alone and the second joins the LF, which
    // gives an empty line between a and b.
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
    // With 65535 letters the CR is byte 65536 of the file and the LF comes right after it; the
    // other two lengths put the whole pair before or after that boundary.
    for (size_t antes : {65535u, 65536u, 65534u}) {
        const std::string a(antes, 'x');
        prueba::escribe(ruta, a + "\r\nb");
        EXPECT_EQ(lineas(ruta), (V{a, "b"})) << antes;
    }
    const std::string larga(5u << 20, ':');
    prueba::escribe(ruta, larga + "\nfin");
    EXPECT_EQ(lineas(ruta), (V{larga, "fin"}));
}

// Each failure with its reason.
TEST(LectorLineas, FallosDeLectura) {
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "f.txt";
    prueba::escribe(ruta, "corta\r\n" + std::string(100, 'x') + "\r\n");
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    const struct {
        std::string ruta;
        size_t limite;
        V esperado;
        std::string motivo;
    } casos[] = {
        {ruta, 50, {"corta", "<error>"}, "línea demasiado larga"},
        {dir / "no", LectorLineas::maxlinea, {"<error>"}, "no existe"},
        {dir / "no/f.txt", LectorLineas::maxlinea, {"<error>"}, "no existe"},
        {dir.ruta().string(), LectorLineas::maxlinea, {"<error>"}, "es una carpeta"},
        {fifo, LectorLineas::maxlinea, {"<error>"}, "es una tubería"},            // must not block either
        {"/dev/zero", LectorLineas::maxlinea, {"<error>"}, "es un dispositivo"},  // nor read forever
        {dir / std::string(300, 'n'), LectorLineas::maxlinea, {"<error>"}, "nombre demasiado largo"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(lineas(c.ruta, c.limite), c.esperado) << c.motivo;
        // lineas drops its reader and with it the reason, so the file is read again with a reader
        // that is still at hand when the error comes.
        LectorLineas lector(c.ruta, c.limite);
        std::string l;
        while (lector.siguiente(l) == Estado::linea) {
        }
        EXPECT_EQ(lector.motivo(), c.motivo);
    }
}

// The end of each line as the file has it, also when the buffer splits a
// CR LF.
TEST(LectorLineas, ElFinDeCadaLinea) {
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "f.txt";
    // Puts a CR at byte 65536, where the reader must see the next byte before it can tell CR LF
    // from a lone CR; both outcomes are tried.
    const std::string larga(65535, 'x');
    const std::pair<std::string, V> casos[] = {
        {"a\r\nb\nc\rd", {"\r\n", "\n", "\r", ""}},
        {"a\r\r\n\n", {"\r", "\r\n", "\n"}},
        {larga + "\r\nb\r", {"\r\n", "\r"}},
        {larga + "\rb", {"\r", ""}},
    };
    for (const auto& [contenido, fines] : casos) {
        prueba::escribe(ruta, contenido);
        // fin has to be taken before the next siguiente, since it speaks of the line just handed
        // out; it is empty for a last line without an end.
        LectorLineas lector(ruta);
        V visto;
        std::string l;
        while (lector.siguiente(l) == Estado::linea) visto.emplace_back(lector.fin());
        EXPECT_EQ(visto, fines) << contenido.size();
    }
}

}  // namespace
}  // namespace picaro
