// The assembler against gpasm (gputils): the same program written in each
// language gives the same program words.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "asm/ensamblador.h"

namespace picaro {
namespace {

namespace fs = std::filesystem;
using Memoria = std::array<int16_t, celdas>;

std::string lee(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The files are kept with LF ends; the assembler reads CR LF lines.
std::string concrlf(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == '\n') r += '\r';
        r += c;
    }
    return r;
}

int byte(const std::string& l, size_t i) { return std::stoi(l.substr(i, 2), nullptr, 16); }

// Data records of an 8-bit merged HEX file: words little-endian at twice
// their address. Any malformed record fails the test.
Memoria leehex(const std::string& texto) {
    Memoria m;
    m.fill(-1);
    std::istringstream in(texto);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty()) continue;
        EXPECT_EQ(l[0], ':') << l;
        const int n = byte(l, 1);
        EXPECT_EQ(l.size(), static_cast<size_t>(11 + 2 * n)) << l;
        int suma = 0;
        for (int i = 0; i < n + 5; ++i) suma += byte(l, 1 + 2 * static_cast<size_t>(i));
        EXPECT_EQ(suma & 0xFF, 0) << "checksum " << l;
        const int tipo = byte(l, 7);
        if (tipo == 1) break;
        EXPECT_EQ(tipo, 0) << l;
        const int dir = byte(l, 3) * 256 + byte(l, 5);
        for (int i = 0; i + 1 < n; i += 2) {
            const int a = (dir + i) / 2;
            const size_t d = 9 + 2 * static_cast<size_t>(i);
            if (a < celdas) m[static_cast<size_t>(a)] = static_cast<int16_t>(byte(l, d) + 256 * byte(l, d + 2));
        }
    }
    return m;
}

struct Par {
    const char* nombre;  // NAME.asm in this language, NAME.gp.asm in gpasm's
    int ultdir;          // of the processor the gpasm source names
};

class EnsambladorGpasm : public ::testing::TestWithParam<Par> {};

TEST_P(EnsambladorGpasm, mismasPalabras) {
    if (std::system("gpasm -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "gpasm not installed";
    const Par par = GetParam();
    const fs::path datos = fs::path(PICARO_DATOS) / "asm";
    const fs::path dir = fs::temp_directory_path() / ("picaro_gpasm_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path hex = dir / (std::string(par.nombre) + ".hex");
    const std::string orden = "gpasm -q -a inhx8m -o '" + hex.string() + "' '" +
                              (datos / (std::string(par.nombre) + ".gp.asm")).string() + "'";
    ASSERT_EQ(std::system(orden.c_str()), 0) << orden;
    const Memoria esperada = leehex(lee(hex));
    fs::remove_all(dir);

    const std::string fuente = concrlf(lee(datos / (std::string(par.nombre) + ".asm")));
    ASSERT_FALSE(fuente.empty());
    const Ensamblado r = ensambla(fuente, par.ultdir);
    ASSERT_TRUE(r.correcto()) << r.error->mensaje << " line " << r.error->linea;
    for (int a = 0; a < celdas; ++a) EXPECT_EQ(r.memoria[a], esperada[a]) << par.nombre << " address " << std::hex << a;
}

INSTANTIATE_TEST_SUITE_P(Corpus, EnsambladorGpasm,
                         ::testing::Values(Par{"instrucciones", 0x1FF}, Par{"simbolos", 0x7FF}, Par{"bloques", 0x7FF},
                                           Par{"sinsimbolos", 0x1FF}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace picaro
