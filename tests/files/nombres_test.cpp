/*
 * Checks how a file is classed as program memory or source, and when two paths lead to one file.
 * The first test gives clase a name and opening bytes as plain text, so it needs no disk. The
 * other two write files into a temporary folder of their own, because clasefichero must read the
 * bytes itself and mismofichero must follow links and respelled paths.
 */
#include "files/nombres.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "carpeta_temporal.h"

namespace picaro {
namespace {

// The window and picaro-cli take a file for program memory or for source
// by the same rule.
TEST(Clase, PorElNombreOPorSusPrimerosBytes) {
    struct Caso {
        const char* nombre;
        const char* comienzo;
        Clase clase;
        const char* por;
    };
    // A known extension outweighs the contents: "p.asm" beginning with ":020000" is still source.
    // The bytes decide only for other names, such as "programa", "p.txt" or "-".
    const Caso casos[] = {
        {"p.hex", "; fuente", Clase::hex, "the name tells"},
        {"P.HEX", "", Clase::hex, "in any case"},
        {"p.asm", ":020000", Clase::fuente, "the name tells"},
        {"p.Asm", "", Clase::fuente, "in any case"},
        {"programa", ":020000", Clase::hex, "a first record"},
        {"p.txt", "\xEF\xBB\xBF:02", Clase::hex, "a record after a byte-order mark"},
        {"-", ":0", Clase::hex, "standard input"},
        {"programa", "  movlw 5", Clase::fuente, "anything else"},
        {"p.dat", "", Clase::fuente, "an empty file"},
        {"hex", ";", Clase::fuente, "no extension, only the letters"},
    };
    for (const Caso& c : casos) EXPECT_EQ(clase(c.nombre, c.comienzo), c.clase) << c.nombre << ": " << c.por;
}

TEST(Clase, DeUnFicheroLeeSusPrimerosBytes) {
    prueba::CarpetaTemporal dir;
    prueba::escribe(dir / "p", ":0200000005");
    prueba::escribe(dir / "f", "nop");
    EXPECT_EQ(clasefichero(dir / "p", dir / "p"), Clase::hex);
    EXPECT_EQ(clasefichero(dir / "f", dir / "f"), Clase::fuente);
    EXPECT_EQ(clasefichero("-", dir / "p"), Clase::hex) << "the bytes of the copy of standard input";
    // With no file there are no bytes to read, so "falta" is classed as an empty file would be,
    // while "falta.hex" is settled by its name alone.
    EXPECT_EQ(clasefichero(dir / "falta", dir / "falta"), Clase::fuente);
    EXPECT_EQ(clasefichero(dir / "falta.hex", dir / "falta.hex"), Clase::hex);
}

TEST(Mismofichero, OtrosNombresDelMismoFichero) {
    namespace fs = std::filesystem;
    prueba::CarpetaTemporal dir;
    prueba::escribe(dir / "a.hex", "a");
    prueba::escribe(dir / "otro.hex", "b");
    fs::create_hard_link(dir / "a.hex", dir / "duro.hex");
    fs::create_symlink(dir / "a.hex", dir / "enlace.hex");
    fs::create_directory(dir / "sub");
    struct Caso {
        std::string a, b;
        bool mismo;
        const char* por;
    };
    const Caso casos[] = {
        {dir / "a.hex", dir / "a.hex", true, "the same spelling"},
        {dir / "a.hex", dir / "duro.hex", true, "a hard link"},
        {dir / "enlace.hex", dir / "a.hex", true, "a symbolic link"},
        {dir / "sub/../a.hex", dir / "a.hex", true, "another path"},
        {dir / "a.hex", dir / "otro.hex", false, "another file"},
        {dir / "A.hex", dir / "a.hex", false, "names differing in case are two files here"},
        {dir / "nuevo.hex", dir / "sub/../nuevo.hex", true, "a file still to be made"},
        {dir / "nuevo.hex", dir / "nuevo2.hex", false, "two files still to be made"},
        {dir / "a.hex", "", false, "no name"},
    };
    for (const Caso& c : casos) EXPECT_EQ(mismofichero(c.a, c.b), c.mismo) << c.por;
    // A name relative to the working folder.
    const fs::path antes = fs::current_path();
    // The working folder belongs to the whole process, so it is put back below. The checks in
    // between are EXPECT, which lets a failed one still reach that restore.
    fs::current_path(dir.ruta());
    EXPECT_TRUE(mismofichero("a.hex", dir / "a.hex"));
    EXPECT_TRUE(mismofichero("./nuevo.hex", dir / "nuevo.hex"));
    fs::current_path(antes);
}

}  // namespace
}  // namespace picaro
