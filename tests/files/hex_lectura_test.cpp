/*
 * Checks the reading of Intel HEX files into program memory at two levels. extlinfic takes one
 * line, stores its words in the Pic and returns a verdict; carga reads a whole file, turns the
 * verdicts into messages and goes on or stops. A bad checksum is noted and reading continues,
 * while a format, address, opcode or read error ends it. Words stored before a stop stay in
 * memory, which the tests confirm by comparing the filled cells through celdas.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "carpeta_temporal.h"
#include "core/modelos.h"
#include "files/hex.h"
#include "tests/memoria.h"

namespace picaro {
namespace {

using prueba::celdas;
using prueba::vacio;

TEST(Extlinfic, Veredictos) {
    struct Caso {
        std::string linea;
        int ultdir;
        int16_t veredicto;
        // Compared even when the verdict is an error, since a record can be refused after some of
        // its words are stored.
        std::map<int, int> guardadas;
        const char* por;
    };
    namespace v = veredicto;
    // Words are stored as they are decoded and the checksum is compared afterwards, so C7 in place
    // of C6 still leaves both words. Halves round to the even number, for addresses and counts
    // alike: address 3 is 1.5 and goes to word 2, address 5 is 2.5 and also goes to word 2, and a
    // count of 1 is half a word and gives none. The address limit holds in bytes: 0x3FF is 1023,
    // above 2 x 511, so it is refused.
    const Caso casos[] = {
        {":04000000050C2500C6", 2047, v::aceptado, {{0, 0xC05}, {1, 0x025}}, "data record"},
        {":04000000050c2500c6", 2047, v::aceptado, {{0, 0xC05}, {1, 0x025}}, "lower case"},
        {":00000001FF", 2047, v::fin, {}, "end record"},
        {":00000001ff", 511, v::fin, {}, "end record, lower case"},
        {":00000001FE", 2047, v::checksum, {}, "end record, bad checksum"},
        {":04000000050C2500C7", 2047, v::checksum, {{0, 0xC05}, {1, 0x025}}, "stored despite checksum"},
        {":02000000050Cxx", 2047, v::checksum, {{0, 0xC05}}, "checksum without digits reads 0"},
        {"", 2047, v::formato, {}, "blank line"},
        {"04000000050C2500C6", 2047, v::formato, {}, "no start code"},
        {" :00000001FF", 2047, v::formato, {}, "blank before the start code"},
        {":020000021000EC", 2047, v::formato, {}, "extended segment address"},
        {":04000000050C2510B6", 2047, v::codigo, {{0, 0xC05}}, "high byte 0x10 stops the record"},
        {":0203FE00FF08F6", 511, v::aceptado, {{511, 0x8FF}}, "last word of 16C54"},
        {":020400000000FA", 511, v::direccion, {}, "beyond 16C54"},
        {":020400000000FA", 1023, v::aceptado, {{512, 0}}, "within 16C56"},
        {":00040001FB", 511, v::direccion, {}, "end record beyond memory"},
        {":0203FF00FF08F5", 511, v::direccion, {}, "odd address past 2 x ultdir"},
        {":02000300050CEA", 2047, v::aceptado, {{2, 0xC05}}, "address 3 -> word 2"},
        {":02000100050CEC", 2047, v::aceptado, {{0, 0xC05}}, "address 1 -> word 0"},
        {":02000500050CE8", 2047, v::aceptado, {{2, 0xC05}}, "address 5 -> word 2"},
        {":01000000050A", 2047, v::checksum, {}, "byte count 1 -> no word, its byte not summed"},
        {":03000000050C25C3", 2047, v::checksum, {{0, 0xC05}, {1, 0x025}}, "byte count 3 -> 2 words"},
        {":0000000000", 2047, v::aceptado, {}, "empty data record"},
        {":00000000", 2047, v::lectura, {}, "no room for the checksum"},
        {":", 2047, v::lectura, {}, "start code alone"},
        {":040FFE0001000200EC", 2047, v::lectura, {{2047, 0x001}}, "second word would be 2048"},
        {":100FFE00" + std::string(32, '0') + "F3", 2047, v::lectura, {{2047, 0}}, "full record at 2047"},
        {":1000000000", 2047, v::formato, {}, "data shorter than its count"},
        {":FF00000000", 2047, v::formato, {}, "no 128 NOPs from a count alone"},
    };
    for (const Caso& c : casos) {
        Pic p = vacio(c.ultdir);
        // extlinfic cuts up the string it is given, so each case hands it a copy.
        std::string linea = c.linea;
        EXPECT_EQ(extlinfic(linea, p), c.veredicto) << c.por;
        EXPECT_EQ(celdas(p), c.guardadas) << c.por;
    }
}

// What assemblers for these chips write besides program memory: the INHX32
// upper address (only 0000 exists here), the configuration word at byte
// address 1FFE and the four ID locations after the last word.
TEST(Extlinfic, RegistrosFueraDeLaMemoriaDePrograma) {
    struct Caso {
        std::string linea;
        int ultdir;
        int16_t veredicto;
        std::map<int, int> guardadas;
        std::optional<int> configuracion;
        const char* por;
    };
    namespace v = veredicto;
    // Byte address 1FFE is word FFF, and the bytes EF 0F give 0xFEF, which is delivered even when
    // the checksum is wrong. ID locations are known by position and shape: directly after ultdir
    // (0400 is word 512 when ultdir is 511), four words, none above 0xF. They are accepted without
    // being stored. With ultdir 1023 the same address is ordinary memory and the words are stored.
    const Caso casos[] = {
        {":020000040000FA", 511, v::aceptado, {}, {}, "upper address 0000"},
        {":020000040000fa", 511, v::aceptado, {}, {}, "upper address 0000, lower case"},
        {":020000040000FB", 511, v::checksum, {}, {}, "upper address 0000, bad checksum"},
        {":020000040001F9", 2047, v::formato, {}, {}, "upper address 0001"},
        {":020000041000EA", 2047, v::formato, {}, {}, "upper address 1000"},
        {":0400000400000000F8", 2047, v::formato, {}, {}, "upper address of four bytes"},
        {":020010040000EA", 2047, v::formato, {}, {}, "upper address record at address 0010"},
        {":0200000400xxFA", 2047, v::formato, {}, {}, "upper address without digits"},
        {":021FFE00EF0FE3", 511, v::aceptado, {}, 0xFEF, "configuration word"},
        {":021FFE00EF0FE3", 2047, v::aceptado, {}, 0xFEF, "configuration word, 16C58"},
        {":021FFE00EF0FE4", 511, v::checksum, {}, 0xFEF, "configuration word, bad checksum"},
        {":021FFE00EF10E2", 511, v::codigo, {}, {}, "configuration word above 12 bits"},
        {":041FFE00EF0F0000D4", 511, v::direccion, {}, {}, "two words at 1FFE"},
        {":021FFC00000AD7", 2047, v::direccion, {}, {}, "a word at 1FFC is no configuration"},
        {":0804000000000F000F000F00C7", 511, v::aceptado, {}, {}, "ID locations of the 16C54"},
        {":081000000200000002000400E0", 2047, v::aceptado, {}, {}, "ID locations of the 16C58"},
        {":0804000000000F001F000F00B7", 511, v::direccion, {}, {}, "a word of more than a nibble"},
        {":0604000000000F000F00D7", 511, v::direccion, {}, {}, "three words after the memory"},
        {":0804000000000F000F000F00C7",
         1023,
         v::aceptado,
         {{512, 0}, {513, 0xF}, {514, 0xF}, {515, 0xF}},
         {},
         "the same record is program memory on the 16C56"},
    };
    for (const Caso& c : casos) {
        Pic p = vacio(c.ultdir);
        std::string linea = c.linea;
        // Declared inside the loop so that a value from one case cannot pass for the result of the
        // next.
        std::optional<int> configuracion;
        EXPECT_EQ(extlinfic(linea, p, &configuracion), c.veredicto) << c.por;
        EXPECT_EQ(celdas(p), c.guardadas) << c.por;
        EXPECT_EQ(configuracion, c.configuracion) << c.por;
    }
}

TEST(Extlinfic, ConsumeLaLinea) {
    Pic p = vacio(2047);
    std::string linea = ":04000000050C2500C6";
    extlinfic(linea, p);
    // The start code, count, address, type and checksum are gone; the four data bytes are read
    // without being removed.
    EXPECT_EQ(linea, "050C2500");
}

class Carga : public ::testing::Test {
protected:
    // carga gets the real path to open and a separate name to show, so the expected messages do
    // not depend on where the temporary folder is.
    InformeCarga lee(const std::string& contenido, Pic& p) {
        const std::string ruta = dir / "prog.hex";
        prueba::escribe(ruta, contenido);
        return carga(ruta, "c:\\pic\\prog.hex", p);
    }
    // Builds the message for a fault in the contents: a lone CR parts the heading from the reason,
    // and the flag is true, while read errors carry false and no file name.
    static Mensaje motivo(const std::string& texto) { return {"Error en fichero c:\\pic\\prog.hex.\r" + texto, true}; }
    prueba::CarpetaTemporal dir;
};

TEST_F(Carga, Mensajes) {
    struct Caso {
        std::string contenido;
        std::vector<Mensaje> mensajes;
        FinCarga fin;
        std::map<int, int> guardadas;
        const char* por;
    };
    const std::string d = ":04000000050C2500C6\r\n";
    const std::map<int, int> dos{{0, 0xC05}, {1, 0x025}};
    const std::string malo = ":04000000050C2500C7\r\n";
    const std::string fin = ":00000001FF\r\n";
    const Mensaje sinfin = motivo("No hay código de fin.");
    const Mensaje checksum = motivo("Error de checksum.");
    const Mensaje lectura{"Error en lectura", false};
    // The end-code message comes before the checksum one, which appears once however many records
    // are wrong. :00000001FE gives a checksum verdict instead of fin, so reading runs on to the
    // end of the file and both messages appear. After a stop only its cause is reported. A
    // byte-order mark is dropped at the start of the file only. The 3 MB record is all zeros:
    // count 0, type 00 and checksum 00 agree, so it is accepted and stores nothing.
    const Caso casos[] = {
        {d + fin, {}, FinCarga::codigofin, dos, "clean file"},
        {d + fin + "basura\r\n", {}, FinCarga::codigofin, dos, "nothing read after the end record"},
        {":04000000050C2500C6\n:00000001FF", {}, FinCarga::codigofin, dos, "LF, no final line end"},
        {":04000000050C2500C6\r:00000001FF\r", {}, FinCarga::codigofin, dos, "lone CR"},
        {d, {sinfin}, FinCarga::sincodigofin, dos, "no end record"},
        {malo + fin, {checksum}, FinCarga::codigofin, dos, "bad checksum, stored"},
        {malo + malo + fin, {checksum}, FinCarga::codigofin, dos, "checksum shown once"},
        {":00000001FE\r\n" + d,
         {sinfin, checksum},
         FinCarga::sincodigofin,
         dos,
         "bad end record does not end the reading"},
        {d + "\r\n" + fin, {motivo("Formato incorrecto.")}, FinCarga::error, dos, "blank line"},
        {malo + ":020000040001F9\r\n" + fin,
         {motivo("Formato incorrecto.")},
         FinCarga::error,
         dos,
         "a stop hides the checksum error"},
        {":040000000530850042\r\n" + fin,
         {motivo("Código de operación no valido.")},
         FinCarga::error,
         {},
         "a 16C84 export"},
        {d + ":021000000000EE\r\n" + fin, {motivo("Dirección no valida.")}, FinCarga::error, dos, "beyond 16C54"},
        {"", {{"Error en lectura (está vacío)", false}}, FinCarga::error, {}, "empty file"},
        {d + ":00000000\r\n" + fin,
         {{"Error en lectura (registro sin checksum, línea 2)", false}},
         FinCarga::error,
         dos,
         "record without checksum"},
        {"\xEF\xBB\xBF" + d + fin, {}, FinCarga::codigofin, dos, "a byte-order mark before the first record"},
        {d + "\xEF\xBB\xBF" + fin,
         {motivo("Formato incorrecto.")},
         FinCarga::error,
         dos,
         "a mark elsewhere is no record"},
        {std::string("\0\x01\xff:\r\n", 6), {motivo("Formato incorrecto.")}, FinCarga::error, {}, "binary"},
        {":" + std::string(3u << 20, '0') + "\r\n" + fin, {}, FinCarga::codigofin, {}, "a 3 MB record"},
    };
    for (const Caso& c : casos) {
        Pic p = vacio(511);
        const InformeCarga r = lee(c.contenido, p);
        EXPECT_EQ(r.mensajes, c.mensajes) << c.por;
        EXPECT_EQ(r.fin, c.fin) << c.por;
        // A wrong checksum makes completo false even when the end record was reached, so fin and
        // completo have to be looked at separately.
        EXPECT_EQ(r.completo, c.mensajes.empty()) << c.por;
        EXPECT_EQ(celdas(p), c.guardadas) << c.por;
    }
}

// A file as gpasm writes it by default loads without a message, and its
// configuration word comes back beside the program.
TEST_F(Carga, LaPalabraDeConfiguracion) {
    const std::string d = ":04000000050C2500C6\r\n", fin = ":00000001FF\r\n";
    const std::map<int, int> dos{{0, 0xC05}, {1, 0x025}};
    // Configuration words do not reach memprog, so celdas gives the same two words in each case;
    // where there are two, the later one, 0xFFB, replaces 0xFEF.
    struct {
        std::string contenido;
        std::optional<int> configuracion;
        const char* por;
    } casos[] = {
        {":020000040000FA\r\n" + d + ":021FFE00EF0FE3\r\n" + fin, 0xFEF, "INHX32"},
        {d + ":021FFE00EF0FE3\r\n" + fin, 0xFEF, "INHX8M"},
        {":021FFE00EF0FE3\r\n" + d + ":021FFE00FB0FD7\r\n" + fin, 0xFFB, "the last one counts"},
        {":020000040000FA\r\n" + d + fin, {}, "none"},
    };
    for (const auto& c : casos) {
        Pic p = vacio(511);
        const InformeCarga r = lee(c.contenido, p);
        EXPECT_TRUE(r.mensajes.empty()) << c.por;
        EXPECT_EQ(r.configuracion, c.configuracion) << c.por;
        EXPECT_EQ(celdas(p), dos) << c.por;
    }
}

// The record that stopped the reading is told by its line and address, for
// the caller's hints; a record that runs past program memory says so.
TEST_F(Carga, DiceQueRegistroDetuvoLaLectura) {
    const std::string d = ":04000000050C2500C6\r\n";
    struct {
        std::string contenido;
        int ultdir;
        std::string mensaje;
        // Counted from 1, with 0 when nothing stopped the reading.
        int64_t linea;
        // The byte address as the record writes it, not the word: 0xFFE is word 2047. It is -1
        // when the line has no address to read or nothing stopped the reading.
        int direccion;
    } casos[] = {
        {d + ":040FFE0001000200EC\r\n", 2047, "Error en lectura (registro más allá de la memoria de programa, línea 2)",
         2, 0xFFE},
        {"\xEF\xBB\xBF:021FFC00F90FDB\r\n" + d, 511, "Error en fichero p.hex.\rDirección no valida.", 1, 0x1FFC},
        {d + d + "x\r\n", 511, "Error en fichero p.hex.\rFormato incorrecto.", 3, -1},
        {d + ":00000001FF\r\n", 511, "", 0, -1},
    };
    for (const auto& c : casos) {
        Pic p = vacio(c.ultdir);
        prueba::escribe(dir / "p.hex", c.contenido);
        const InformeCarga r = carga(dir / "p.hex", "p.hex", p);
        EXPECT_EQ(r.mensajes.empty() ? "" : r.mensajes[0].texto, c.mensaje) << c.contenido;
        EXPECT_EQ(r.lineaparada, c.linea) << c.contenido;
        EXPECT_EQ(r.direccionparada, c.direccion) << c.contenido;
    }
}

TEST_F(Carga, FicherosQueNoSePuedenLeer) {
    Pic p = vacio(2047);
    // Gives the count instead of the text unless there is exactly one message, so a surplus
    // message fails the comparison too.
    const auto mensaje = [&](const std::string& ruta) {
        const std::vector<Mensaje> m = carga(ruta, "x", p).mensajes;
        return m.size() == 1 ? m[0].texto : "<" + std::to_string(m.size()) + " mensajes>";
    };
    EXPECT_EQ(mensaje(dir / "no.hex"), "Error en lectura (no existe)");
    EXPECT_EQ(mensaje(dir.ruta().string()), "Error en lectura (es una carpeta)");
    // /dev/null would read as an empty file; the expected message shows that the kind of file
    // decides first.
    EXPECT_EQ(mensaje("/dev/null"), "Error en lectura (es un dispositivo)");
    EXPECT_EQ(celdas(p), (std::map<int, int>{}));
}

TEST_F(Carga, CargaSobreLaMemoriaQueHay) {
    Pic p = vacio(2047);
    // carga does not clear memory first: cell 5, absent from the file, keeps 0x123, while cell 0
    // is overwritten. A caller that wants only the file's program has to empty memprog before.
    p.memprog[5] = 0x123;
    p.memprog[0] = 0x456;
    lee(":04000000050C2500C6\r\n:00000001FF\r\n", p);
    EXPECT_EQ(celdas(p), (std::map<int, int>{{0, 0xC05}, {1, 0x025}, {5, 0x123}}));
}

// What salva writes, carga reads back, for every model, without a message.
TEST_F(Carga, LeeLoQueSalvaEscribe) {
    // A fixed seed gives the same words in each run, so a failure can be repeated.
    std::mt19937 azar(12);
    for (const Modelo& m : modelos) {
        Pic p = vacio(m.ultdir);
        // About one cell in three stays empty, so salva has to break its records at gaps, and the
        // range reaches ultdir itself.
        for (int i = 0; i <= m.ultdir; ++i)
            if (azar() % 3 != 0) p.memprog[static_cast<size_t>(i)] = static_cast<int16_t>(azar() % 4096);
        const std::string ruta = dir / "ida.hex";
        ASSERT_TRUE(salva(ruta, p).completo);
        Pic q = vacio(m.ultdir);
        const InformeCarga r = carga(ruta, "ida.hex", q);
        EXPECT_TRUE(r.mensajes.empty()) << m.nombre;
        EXPECT_EQ(celdas(q), celdas(p)) << m.nombre;
    }
}

}  // namespace
}  // namespace picaro
