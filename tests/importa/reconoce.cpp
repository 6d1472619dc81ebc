// Which sources the window offers to convert: those in gpasm's language, and
// never one in Picaro's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "importa/importa.h"

namespace picaro {
namespace {

namespace fs = std::filesystem;

// Binary mode passes the line endings on unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string lee(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(EsGpasm, PorSusLineas) {
    // The false rows are near misses: gpasm words inside a comment, LIST used as a label, and
    // plain hexadecimal such as 0d or 0FA, whose letters could pass for a base mark.
    const std::pair<const char*, bool> casos[] = {
        {"\tLIST P=16C54", true},
        {"        list p=16c54, r=dec", true},
        {"\tprocessor 16c57", true},
        {"#include <p16c54.inc>", true},
        {"  INCLUDE \"mio.inc\"", true},
        {"\t__CONFIG _XT_OSC & _WDT_OFF", true},
        {"\tcblock 0x10", true},
        {"retardo macro n", true},
        {"#define LED PORTB,0", true},
        {"\terrorlevel -302", true},
        {"\tbanksel PORTB", true},
        {"tabla\tdt \"hola\"", true},
        {"bucle: pagesel otra", true},
        {"        movlw 0x1F", true},
        {"        movlw H'1F'", true},
        {"        movlw d'250'", true},
        {"        movlw .200", true},
        {"        movlw B'0101'", true},
        {"        movlw A'c'", true},
        {"        movwf 0x07 ; comment", true},
        {"", false},
        {"        movlw 1F", false},
        {"        movlw 0FA ; movlw D'250' as a comment", false},
        {"; #include <p16c54.inc>", false},
        {"; __CONFIG 0x0FF9", false},
        {"VECTOR: EQU 7FF", false},
        {"        ORG 0", false},
        {"LIST:   goto LIST", false},
        {"fin:    END", false},
        {"        movf 0d,w", false},
        {"        movlw 0", false},
        {"        bsf 3,5", false},
    };
    // The line under test comes second, after a NOP that tells nothing, so recognition cannot rest
    // on the first line alone.
    for (auto [linea, gpasm] : casos)
        EXPECT_EQ(esgpasm(std::string("        nop\r\n") + linea + "\r\n"), gpasm) << linea;
}

// Every source of the gpasm corpus is recognised; no source in Picaro's own
// language that the project holds is.
TEST(EsGpasm, LosFicherosDelProyecto) {
    // PICARO_DATOS is a macro that has to be defined when this is compiled. The folders of the
    // second loop are reached from two levels above it.
    const fs::path datos = PICARO_DATOS;
    int gpasm = 0, propias = 0;
    for (const fs::path& carpeta : {datos / "gpasm" / "programas", datos / "gpasm" / "construcciones", datos / "asm"})
        for (const auto& e : fs::directory_iterator(carpeta)) {
            const std::string n = e.path().filename().string();
            if (e.path().extension() != ".asm") continue;
            // The "asm" folder holds both languages, and there only the ending ".gp.asm" marks a
            // gpasm source. The other two folders are gpasm throughout.
            const bool esperado = carpeta != datos / "asm" || n.ends_with(".gp.asm");
            EXPECT_EQ(esgpasm(lee(e.path())), esperado) << e.path();
            // The conditional yields the counter itself, so the increment reaches one of the two
            // variables.
            ++(esperado ? gpasm : propias);
        }
    for (const fs::path& carpeta : {datos / "cli", datos.parent_path().parent_path() / "fuzz" / "semillas" / "fuzz_asm",
                                    datos.parent_path().parent_path() / "docs" / "ejemplo"})
        for (const auto& e : fs::directory_iterator(carpeta))
            if (e.path().extension() == ".asm") {
                EXPECT_FALSE(esgpasm(lee(e.path()))) << e.path();
                ++propias;
            }
    // A folder that is missing makes directory_iterator throw, but an empty one would pass without
    // checking anything. These minimums catch that.
    EXPECT_GT(gpasm, 40);
    EXPECT_GT(propias, 10);
}

}  // namespace
}  // namespace picaro
