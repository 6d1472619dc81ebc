/*
 * Checks how assembly source text goes to disk and comes back. salvaasm writes the text with one
 * CR LF added; cargaasm takes one final line end off, turns the others into CR LF and reports the
 * file's Forma, from which the exact bytes are rebuilt or, for Forma::otra, are kept in original.
 * A failed read comes back as a message in the report, with the text left empty.
 */
#include "files/fuente.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "sin_privilegios.h"

namespace picaro {
namespace {

TEST(Nomfich, ParteTrasElUltimoSeparador) {
    EXPECT_EQ(nomfich("c:\\pic\\prog.hex"), "prog.hex");
    EXPECT_EQ(nomfich("/home/ana/pic/prog.asm"), "prog.asm");
    EXPECT_EQ(nomfich("prog.asm"), "prog.asm");
    EXPECT_EQ(nomfich("dir/"), "");
    EXPECT_EQ(nomfich(""), "");
}

TEST(Fuente, SalvarYCargarDevuelveElMismoTexto) {
    // The empty text is a real case: it is saved as a lone CR LF and loads as complete, while a
    // file of zero bytes is a read error. The length 10 keeps the bytes after the NUL, where a
    // plain literal would stop at nul.
    const std::string textos[] = {
        "",
        "          MOVLW 05",
        "inicio    MOVLW 05\r\n          GOTO inicio\r\n          END",
        "línea con acentos: ñ\r\n",  // ends with a line break
        "\r\n\r\n",
        std::string("nul\0dentro", 10),
    };
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "p.asm";
    for (const std::string& t : textos) {
        ASSERT_TRUE(salvaasm(ruta, t).completo);
        EXPECT_EQ(prueba::lee(ruta), t + "\r\n");
        const InformeFuente r = cargaasm(ruta);
        EXPECT_TRUE(r.completo);
        EXPECT_TRUE(r.mensajes.empty());
        EXPECT_EQ(r.texto, t);
    }
}

TEST(Fuente, FinesDeLineaAjenos) {
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "p.asm";
    for (const char* contenido : {"a\nb\n", "a\r\nb", "a\rb\r", "a\nb"}) {
        prueba::escribe(ruta, contenido);
        EXPECT_EQ(cargaasm(ruta).texto, "a\r\nb") << contenido;
    }
}

// The bytes of the file beside the text: what a save of the unchanged text
// must write to give the file back as it was.
TEST(Fuente, LaFormaDelFichero) {
    // A string of its own because a hex escape takes in every hex digit after it: \xBF followed by
    // the letter b in one literal would be read as a single, longer escape.
    const std::string bom = "\xEF\xBB\xBF";
    // crlf, sinsalto and lf can each be rebuilt from the text; what fits none of them, such as
    // mixed ends, LF without a final one or a leading mark, is otra and needs its bytes kept.
    const struct {
        std::string contenido;
        std::string texto;
        Forma forma;
        const char* por;
    } casos[] = {
        {"a\r\nb\r\n", "a\r\nb", Forma::crlf, "as salvaasm writes it"},
        {"a\r\nb", "a\r\nb", Forma::sinsalto, "no line end after the last line"},
        {"a\nb\n", "a\r\nb", Forma::lf, "LF"},
        {"\n\n", "\r\n", Forma::lf, "blank lines with LF"},
        {"a\nb", "a\r\nb", Forma::otra, "LF, none after the last line"},
        {"a\nb\r\nc\n", "a\r\nb\r\nc", Forma::otra, "CR LF after LF"},
        {"a\r\nb\rc", "a\r\nb\r\nc", Forma::otra, "a lone CR after CR LF"},
        {bom + "  nop\r\n", "  nop", Forma::otra, "byte-order mark"},
        {bom, "", Forma::otra, "a byte-order mark alone"},
        {"a\r\n" + bom + "b\r\n", "a\r\n" + bom + "b", Forma::crlf, "a mark inside is text"},
    };
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "p.asm", copia = dir / "copia.asm";
    for (const auto& c : casos) {
        prueba::escribe(ruta, c.contenido);
        const InformeFuente r = cargaasm(ruta);
        EXPECT_TRUE(r.completo) << c.por;
        EXPECT_EQ(r.texto, c.texto) << c.por;
        EXPECT_EQ(r.forma, c.forma) << c.por;
        EXPECT_EQ(r.original, c.forma == Forma::otra ? c.contenido : "") << c.por;
        // The bytes written back are the file's, kept or rebuilt.
        const std::string bytes = c.forma == Forma::otra ? r.original : bytesdeforma(r.texto, r.forma);
        // salvabytes adds no line end, unlike salvaasm, so the copy can match a file that has none
        // after its last line.
        ASSERT_TRUE(salvabytes(copia, bytes).completo);
        EXPECT_EQ(prueba::lee(copia), c.contenido) << c.por;
    }
}

// A source with a UTF-8 byte-order mark assembles as without it.
TEST(Fuente, LaMarcaDeOrdenNoEsTexto) {
    prueba::CarpetaTemporal dir;
    const std::string ruta = dir / "p.asm";
    prueba::escribe(ruta,
                    "\xEF\xBB\xBF"
                    "inicio  MOVLW 05\r\n");
    EXPECT_EQ(cargaasm(ruta).texto, "inicio  MOVLW 05");
}

TEST(Fuente, FallosDeLectura) {
    prueba::CarpetaTemporal dir;
    const std::string vacio = dir / "vacio.asm";
    prueba::escribe(vacio, "");
    // /dev/zero never ends, so it has to be refused by its kind and not by reading it through.
    const std::pair<std::string, std::string> casos[] = {
        {vacio, "está vacío"},
        {dir / "no.asm", "no existe"},
        {dir.ruta().string(), "es una carpeta"},
        {"/dev/zero", "es un dispositivo"},
        {dir / std::string(256, 'n'), "nombre demasiado largo"},
    };
    for (const auto& [ruta, motivo] : casos) {
        const InformeFuente r = cargaasm(ruta);
        EXPECT_FALSE(r.completo) << ruta;
        EXPECT_EQ(r.mensajes, (std::vector<Mensaje>{{"Error en lectura (" + motivo + ")", false}})) << ruta;
        EXPECT_EQ(r.texto, "") << ruta;
    }
}

// As an ordinary user meets it: the superuser reads everything.
TEST(Fuente, SinPermisoDeLectura) {
    // The folder gets 0755 so that another user can pass through it; the refusal then comes from
    // the 0600 on the file.
    prueba::CarpetaTemporal dir;
    ::chmod(dir.ruta().c_str(), 0755);
    const std::string ruta = dir / "ajeno.asm";
    prueba::escribe(ruta, "nop");
    ::chmod(ruta.c_str(), 0600);
    EXPECT_EQ(prueba::comonadie([&] {
                  const InformeFuente r = cargaasm(ruta);
                  return r.mensajes.empty() ? std::string("sin mensaje") : r.mensajes[0].texto;
              }),
              "Error en lectura (sin permiso de lectura)");
}

TEST(Fuente, FalloDeEscritura) {
    prueba::CarpetaTemporal dir;
    const Informe r = salvaasm(dir / "falta/p.asm", "x");
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.mensajes, (std::vector<Mensaje>{{"Error en escritura (no existe la carpeta)", false}}));
    // On Linux /dev/full opens normally and fails at the write, while the missing folder above
    // already fails at the open.
    EXPECT_FALSE(salvaasm("/dev/full", "x").completo);
}

}  // namespace
}  // namespace picaro
