// HEX files between gputils and this reader and writer.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <regex>
#include <sstream>

#include "core/instrucciones.h"
#include "core/modelos.h"
#include "disasm/listado.h"
#include "files/carpeta_temporal.h"
#include "files/hex.h"
#include "gputils.h"
#include "tests/memoria.h"

namespace picaro {
namespace {

using prueba::celdas;
using prueba::vacio;

// Program memory 0..ultdir with random instructions, every kind, and a few
// empty runs.
Pic programa(int ultdir, unsigned semilla) {
    std::vector<int> instrucciones;
    for (int w = 0; w < 4096; ++w)
        if (decodifica(w).op != Op::Ninguna) instrucciones.push_back(w);
    std::mt19937 azar(semilla);
    Pic p = vacio(ultdir);
    for (int dir = 0; dir <= ultdir; ++dir)
        if (azar() % 16 != 0)
            p.memprog[static_cast<size_t>(dir)] = static_cast<int16_t>(instrucciones[azar() % instrucciones.size()]);
    return p;
}

// Address and word of every line of a gpasm listing that holds code.
std::map<int, int> palabraslistado(const std::string& listado) {
    static const std::regex codigo(R"(^([0-9A-F]{4})   ([0-9A-F]{4}) +\d{5} )");
    std::map<int, int> m;
    std::istringstream in(listado);
    std::string l;
    std::smatch g;
    while (std::getline(in, l))
        if (std::regex_search(l, g, codigo)) m[std::stoi(g[1], nullptr, 16)] = std::stoi(g[2], nullptr, 16);
    return m;
}

struct Ensamblado {
    std::string hex;  // path of the HEX gpasm wrote
    std::map<int, int> listado;
};

std::optional<Ensamblado> gpasm(const prueba::CarpetaTemporal& dir, const std::string& procesador,
                                const std::string& fuente) {
    prueba::escribe(dir / "prog.asm", fuente);
    if (!prueba::ejecuta("cd '" + dir.ruta().string() + "' && gpasm -p" + procesador +
                         " -a inhx8m prog.asm >/dev/null 2>&1"))
        return std::nullopt;
    return Ensamblado{dir / "prog.hex", palabraslistado(prueba::lee(dir / "prog.lst"))};
}

// The regenerated source of a program, assembled by gpasm (which wants an
// END the regenerated text does not carry), loads back into the same words:
// gpasm's listing, our reader and the original memory agree.
TEST(HexGpasm, LoQueGpasmEnsamblaSeCargaIgual) {
    if (!prueba::hay("gpasm")) GTEST_SKIP() << "gpasm (gputils) is not installed";
    const std::pair<const char*, const char*> casos[] = {{"16c54", "16C54"}, {"16c57", "16C57"}, {"12c509", "12C509"}};
    for (auto [procesador, nombre] : casos) {
        const int ultdir = modelos[static_cast<size_t>(buscamodelo(nombre))].ultdir;
        const Pic original = programa(ultdir, 7);
        prueba::CarpetaTemporal dir;
        const auto e = gpasm(dir, procesador, fuenteregenerada(original) + "          END\r\n");
        ASSERT_TRUE(e) << procesador;
        EXPECT_EQ(e->listado, celdas(original)) << procesador;

        Pic leido = vacio(ultdir);
        const InformeCarga r = carga(e->hex, "prog.hex", leido);
        EXPECT_TRUE(r.mensajes.empty()) << procesador << " " << (r.mensajes.empty() ? "" : r.mensajes[0].texto);
        EXPECT_EQ(celdas(leido), e->listado) << procesador;
    }
}

// gpasm writes the configuration word as a record at byte address 0x1FFE,
// beyond every model's memory: it is read as the configuration, not as a
// program word, and the program around it loads whole.
TEST(HexGpasm, LaPalabraDeConfiguracionNoEsMemoriaDePrograma) {
    if (!prueba::hay("gpasm")) GTEST_SKIP() << "gpasm (gputils) is not installed";
    prueba::CarpetaTemporal dir;
    const auto e =
        gpasm(dir, "16c54", "  __config 0xFF9\r\n  movlw 0x5a\r\n  movwf 0x07\r\n  org 0x1ff\r\n  goto 0\r\n  end\r\n");
    ASSERT_TRUE(e);
    Pic p = vacio(511);
    const InformeCarga r = carga(e->hex, "prog.hex", p);
    EXPECT_TRUE(r.mensajes.empty());
    EXPECT_EQ(r.configuracion, 0xFF9);
    EXPECT_EQ(celdas(p), (std::map<int, int>{{0, 0xC5A}, {1, 0x027}, {0x1FF, 0xA00}}));
}

// What salva writes, gpdasm reads as the same words at the same addresses,
// non-instructions included.
TEST(HexGpdasm, GpdasmLeeLoQueSalvaEscribe) {
    if (!prueba::hay("gpdasm")) GTEST_SKIP() << "gpdasm (gputils) is not installed";
    std::mt19937 azar(3);
    Pic p = vacio(2047);
    for (int dir = 0; dir < 2048; ++dir)
        if (azar() % 5 != 0) p.memprog[static_cast<size_t>(dir)] = static_cast<int16_t>(azar() % 4096);
    prueba::CarpetaTemporal dir;
    ASSERT_TRUE(salva(dir / "p.hex", p).completo);
    const auto salida = prueba::ejecuta("gpdasm -p16c57 '" + dir / "p.hex" + "'");
    ASSERT_TRUE(salida);
    std::map<int, int> leidas;
    for (const auto& [d, l] : prueba::leegpdasm(*salida)) leidas[d] = l.palabra;
    EXPECT_EQ(leidas, celdas(p));
}

}  // namespace
}  // namespace picaro
