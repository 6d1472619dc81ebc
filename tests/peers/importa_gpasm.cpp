// The importer against gpasm (gputils): every program of the corpus, written
// in gpasm's language, gives gpasm's words once picaro-cli has converted and
// assembled it; the configuration word and the ID locations, which are no
// program memory, come out of the conversion as gpasm writes them. The names of the
// device files are checked against gpasm's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/simulador.h"
#include "core/modelos.h"
#include "files/hex.h"
#include "importa/dispositivos.h"
#include "importa/importa.h"
#include "peers/gputils.h"
#include "tests/app/ventana_falsa.h"
#include "tests/memoria.h"

namespace picaro {
namespace {

namespace fs = std::filesystem;

const fs::path raiz = fs::path(PICARO_DATOS) / "gpasm";

std::optional<std::string> lee(const std::string& ruta) {
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec)) return std::nullopt;
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

int byte(const std::string& l, size_t i) { return std::stoi(l.substr(i, 2), nullptr, 16); }

// Every word of an INHX8M file by its word address, configuration included.
std::map<int, int> palabras(const std::string& texto) {
    std::map<int, int> m;
    std::istringstream in(texto);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.size() < 11 || l[0] != ':') continue;
        const int n = byte(l, 1), dir = byte(l, 3) * 256 + byte(l, 5);
        if (byte(l, 7) != 0) continue;
        for (int i = 0; i + 1 < n; i += 2)
            m[(dir + i) / 2] = byte(l, 9 + 2 * static_cast<size_t>(i)) + 256 * byte(l, 11 + 2 * static_cast<size_t>(i));
    }
    return m;
}

// A scratch folder of this process.
struct Temporal {
    fs::path dir = fs::temp_directory_path() / ("picaro_importa_" + std::to_string(::getpid()));
    Temporal() { fs::create_directories(dir); }
    ~Temporal() { fs::remove_all(dir); }
};

// gpasm run in the source's folder, as its includes expect: the words, or
// nothing when it fails.
std::optional<std::map<int, int>> gpasm(const fs::path& fuente, const Temporal& t) {
    const fs::path hex = t.dir / (fuente.stem().string() + ".hex");
    const std::string orden = "cd '" + fuente.parent_path().string() + "' && gpasm -q -a inhx8m -o '" + hex.string() +
                              "' '" + fuente.filename().string() + "' >/dev/null 2>&1";
    if (std::system(orden.c_str()) != 0) return std::nullopt;
    const std::optional<std::string> texto = lee(hex.string());
    if (!texto) return std::nullopt;
    return palabras(*texto);
}

std::vector<std::string> corpus() {
    std::vector<std::string> r;
    for (const char* carpeta : {"programas", "construcciones"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(raiz / carpeta, ec))
            if (e.path().extension() == ".asm") r.push_back(std::string(carpeta) + "/" + e.path().filename().string());
    }
    std::sort(r.begin(), r.end());
    return r;
}

class ImportaGpasm : public ::testing::TestWithParam<std::string> {};

TEST_P(ImportaGpasm, mismasPalabras) {
    if (!prueba::hay("gpasm")) GTEST_SKIP() << "gpasm not installed";
    const fs::path fuente = raiz / GetParam();
    Temporal t;
    const std::optional<std::map<int, int>> g = gpasm(fuente, t);
    ASSERT_TRUE(g) << "gpasm refuses " << fuente;

    const Importacion r = importa(*lee(fuente.string()), fuente.string(), modelo16C57, lee);
    ASSERT_TRUE(r.correcto()) << r.errores[0].fichero << ":" << r.errores[0].linea << ": " << r.errores[0].texto;
    ASSERT_TRUE(r.modelodefuente) << "every file of the corpus names its processor";
    const Modelo& m = modelos[static_cast<size_t>(r.modelo)];

    // The user's road: picaro-cli importa, then picaro-cli asm with the model.
    const fs::path convertida = t.dir / "convertida.asm", hex = t.dir / "convertida.hex";
    const std::string cli = std::string("'") + PICARO_CLI + "' ";
    ASSERT_EQ(std::system((cli + "importa '" + fuente.string() + "' -o '" + convertida.string() + "'").c_str()), 0);
    ASSERT_EQ(std::system(
                  (cli + "asm '" + convertida.string() + "' -m " + std::string(m.nombre) + " -o '" + hex.string() + "'")
                      .c_str()),
              0)
        << *lee(convertida.string());
    const std::map<int, int> p = palabras(*lee(hex.string()));

    for (int a = 0; a < static_cast<int>(r.memoria.size()); ++a) {
        const auto it = g->find(a);
        const int esperada = a <= m.ultdir && it != g->end() ? it->second : -1;
        const auto q = p.find(a);
        ASSERT_EQ(q == p.end() ? -1 : q->second, esperada) << "address " << std::hex << a << " of\n"
                                                           << *lee(convertida.string());
        ASSERT_EQ(r.memoria[static_cast<size_t>(a)], esperada) << "address " << std::hex << a;
    }
    const auto config = g->find(0xFFF);
    if (config == g->end()) EXPECT_FALSE(r.configuracion);
    else EXPECT_EQ(r.configuracion, config->second);
    std::vector<int> id;
    for (int a = m.ultdir + 1; a <= m.ultdir + 4; ++a)
        if (g->count(a)) id.push_back(g->at(a));
    EXPECT_EQ(r.idlocs, id);
}

INSTANTIATE_TEST_SUITE_P(Corpus, ImportaGpasm, ::testing::ValuesIn(corpus()), [](const auto& info) {
    std::string n = info.param.substr(0, info.param.size() - 4);
    std::replace(n.begin(), n.end(), '/', '_');
    return n;
});

// The corpus covers the seven models.
TEST(ImportaGpasm, corpusDeLosSieteModelos) {
    std::map<int, int> porsmodelo;
    for (const std::string& f : corpus()) {
        if (f.rfind("programas/", 0) != 0) continue;
        const fs::path p = raiz / f;
        const Importacion r = importa(*lee(p.string()), p.string(), modelo16C57, lee);
        ++porsmodelo[r.modelo];
    }
    for (int m = 0; m < static_cast<int>(modelos.size()); ++m)
        EXPECT_GE(porsmodelo[m], 5) << modelos[static_cast<size_t>(m)].nombre;
}

// gpasm's HEX files of every program of the corpus, in its default INHX32 and
// in INHX8M, load without a message into the words gpasm listed, with the
// configuration word beside them; picaro-cli dis loads them too.
class HexDeGpasm : public ::testing::TestWithParam<std::string> {};

TEST_P(HexDeGpasm, seCarganConSusPalabras) {
    if (!prueba::hay("gpasm")) GTEST_SKIP() << "gpasm not installed";
    const fs::path fuente = raiz / GetParam();
    Temporal t;
    const std::optional<std::map<int, int>> g = gpasm(fuente, t);
    ASSERT_TRUE(g) << "gpasm refuses " << fuente;
    const Importacion imp = importa(*lee(fuente.string()), fuente.string(), modelo16C57, lee);
    const Modelo& m = modelos[static_cast<size_t>(imp.modelo)];
    const auto config = g->find(0xFFF);

    for (const char* formato : {"", "-a inhx8m "}) {
        const fs::path hex = t.dir / "gpasm.hex";
        const std::string orden = "cd '" + fuente.parent_path().string() + "' && gpasm -q " + formato + "-o '" +
                                  hex.string() + "' '" + fuente.filename().string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(orden.c_str()), 0) << orden;
        Pic p = prueba::vacio(m.ultdir);
        const InformeCarga r = carga(hex.string(), "gpasm.hex", p);
        ASSERT_TRUE(r.mensajes.empty()) << formato << r.mensajes[0].texto;
        std::map<int, int> esperadas;
        for (const auto& [dir, palabra] : *g)
            if (dir <= m.ultdir) esperadas[dir] = palabra;
        EXPECT_EQ(prueba::celdas(p), esperadas) << formato;
        if (config == g->end()) EXPECT_FALSE(r.configuracion) << formato;
        else EXPECT_EQ(r.configuracion, config->second) << formato;

        const std::string dis = std::string("'") + PICARO_CLI + "' dis '" + hex.string() + "' -m " +
                                std::string(m.nombre) + " >/dev/null 2>'" + (t.dir / "error").string() + "'";
        EXPECT_EQ(std::system(dis.c_str()), 0) << formato;
        EXPECT_EQ(*lee((t.dir / "error").string()), "") << formato;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, HexDeGpasm, ::testing::ValuesIn(corpus()), [](const auto& info) {
    std::string n = info.param.substr(0, info.param.size() - 4);
    std::replace(n.begin(), n.end(), '/', '_');
    return n;
});

// gpasm's __CONFIG, with each model's own names, ticks the boxes of the
// window as the chip reads the word: the watchdog on every model, MCLR and
// the external clock on the 12C50x (their boxes stay hidden and unticked on
// the 16C5x, which have neither).
TEST(HexDeGpasm, LaConfiguracionMarcaLasCasillas) {
    if (!prueba::hay("gpasm")) GTEST_SKIP() << "gpasm not installed";
    struct Caso {
        const char* procesador;
        const char* modelo;
        const char* config;
        bool watchdog, mclr, externo;
    };
    const Caso casos[] = {
        {"16c54", "16C54", "_WDT_ON & _XT_OSC", true, false, false},
        {"16c54", "16C54", "_WDT_OFF & _RC_OSC & _CP_ON", false, false, false},
        {"16c55", "16C55", "_WDT_ON & _HS_OSC", true, false, false},
        {"16c56", "16C56", "_WDT_OFF & _LP_OSC", false, false, false},
        {"16c57", "16C57", "_WDT_ON & _CP_OFF & _XT_OSC", true, false, false},
        {"16c58b", "16C58", "_WDT_ON & _RC_OSC", true, false, false},
        {"16c58b", "16C58", "_WDT_OFF & _XT_OSC", false, false, false},
        {"12c508", "12C508", "_WDT_ON & _MCLRE_ON & _IntRC_OSC", true, true, false},
        {"12c508", "12C508", "_WDT_OFF & _MCLRE_OFF & _XT_OSC", false, false, true},
        {"12c508", "12C508", "_WDT_OFF & _MCLRE_ON & _ExtRC_OSC", false, true, true},
        {"12c509", "12C509", "_WDT_ON & _MCLRE_OFF & _LP_OSC & _CP_ON", true, false, true},
        {"12c509", "12C509", "_WDT_OFF & _MCLRE_OFF & _IntRC_OSC", false, false, false},
    };
    for (const Caso& c : casos) {
        Temporal t;
        const fs::path fuente = t.dir / "config.asm";
        std::ofstream(fuente) << "\tlist p=" << c.procesador << "\n\t#include <p" << c.procesador
                              << ".inc>\n\t__config " << c.config << "\n\torg 0\n\tgoto 0\n\tend\n";
        ASSERT_EQ(std::system(("cd '" + t.dir.string() + "' && gpasm -q config.asm >/dev/null 2>&1").c_str()), 0)
            << c.config;
        VentanaFalsa v;
        Simulador s{v};
        s.arranque();
        s.eligemodelo(buscamodelo(c.modelo));
        // The boxes start the other way round where a user can tick them, to
        // see each set.
        s.watchdog(!c.watchdog);
        if (s.pic().modelo.pinmclr >= 0) {
            s.cmclr(!c.mclr);
            s.fextclick(!c.externo);
        }
        s.abrehex((t.dir / "config.hex").string(), "config.hex");
        const Controles& k = s.controles();
        EXPECT_TRUE(v.mensajes.empty()) << c.config << ": " << v.mensajes[0].texto;
        EXPECT_EQ(k.WATCHDOG.marcado, c.watchdog) << c.modelo << " " << c.config;
        EXPECT_EQ(k.CMCLR.marcado, c.mclr) << c.modelo << " " << c.config;
        EXPECT_EQ(k.fext.marcado, c.externo) << c.modelo << " " << c.config;
        EXPECT_EQ(s.pic().memprog[0], 0xA00) << c.config;
    }
}

// Each name of each device file has gpasm's value for it, read through one
// DW per name.
TEST(DispositivosGpasm, nombresConElValorDeGpasm) {
    if (!prueba::hay("gpasm")) GTEST_SKIP() << "gpasm not installed";
    Temporal t;
    for (const imp::FicheroDispositivo& f : imp::dispositivos()) {
        std::string proc(f.fichero.substr(1, f.fichero.size() - 5));
        if (proc == "16c58") continue;  // gputils has only the A and B revisions
        if (proc == "16c5x") proc = "16c57";
        std::string s = "\tlist p=" + proc + "\n\t#include <" + std::string(f.fichero) + ">\n\torg 0\n";
        for (const imp::Nombre& n : f.nombres) s += "\tdw " + n.nombre + "\n";
        s += "\tend\n";
        const fs::path fuente = t.dir / ("nombres_" + proc + ".asm");
        std::ofstream(fuente) << s;
        const std::optional<std::map<int, int>> g = gpasm(fuente, t);
        ASSERT_TRUE(g) << "gpasm does not know a name of " << f.fichero;
        for (size_t i = 0; i < f.nombres.size(); ++i)
            EXPECT_EQ(g->at(static_cast<int>(i)), f.nombres[i].valor & 0xFFF)
                << f.fichero << " " << f.nombres[i].nombre;
    }
}

}  // namespace
}  // namespace picaro
