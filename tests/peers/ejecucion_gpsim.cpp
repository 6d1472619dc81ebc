// Execution cross-check: every program of datos/gpsim, assembled by gpasm, is
// run step by step by picaro-cli (--traza) and by gpsim, and the two are
// compared after every step: executed address and word, PC, W, STATUS, FSR,
// TMR0 and the cycle count; RAM at the end.
//
// Each program says in its first comment lines on which models it runs
// ("; modelos:"), how many steps ("; pasos:"), optional assembly variants
// ("; variantes: NAME=VALUE ...", one run each) and optional T0CKI signals
// ("; tocki: HZ ...", one run each: --fr HZ here, a square wave on the pin
// there). Where the two part on
// purpose, the program names the one step and register where that happens,
// with the value this simulator must hold there; all steps before it must
// agree and nothing after it is compared:
// - "; difiere: STEP FIELD=VALUE": this simulator departs from the chip by
//   design (the programs of diferencias/);
// - "; falla: MODEL|todos STEP FIELD=VALUE": gpsim departs from the chip
//   (the programs of fallas/, and models where gpsim lacks a feature).
//
// Differences that hold for every program and are allowed for here:
// - The first step after a reset counts one extra cycle here; gpsim's
//   count also starts at -1 after its reset, so CICLOS = gpsim's count + 2.
// - gpsim's step line names the wrong instruction for a store into PCL (the
//   one before the jump's target); the state after the step is compared as
//   usual.
// - A T0CKI edge here is counted at Timer 0's cycle k x P of the signal's
//   period P (4000 kHz x 250 / HZ cycles); gpsim's wave falls at its cycle
//   k x P - 2, so that with the cycle its synchroniser takes TMR0 moves in
//   the same step. Both count one edge per period whatever T0SE holds only
//   while T0SE = 1 (falling edges), so the programs keep it set.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/modelos.h"

namespace picaro {
namespace {

namespace fs = std::filesystem;

const fs::path corpus = fs::path(PICARO_DATOS) / "gpsim";

struct Diferencia {
    int paso = 0;
    std::string campo;
    int nuestro = 0;
    bool delpar = false;  // gpsim's fault, not a difference by design
};

struct Caso {
    fs::path fuente;
    std::string modelo;
    std::string variante;  // "NAME=VALUE" or empty
    int tocki = 0;         // Hz of the T0CKI signal, 0 none
    int pasos = 0;
    std::optional<Diferencia> difiere;
    std::string nombre;
};

// A number of the header, or -1: a bad header fails its case, not the run.
int numero(const std::string& s, int base = 10) {
    try {
        return std::stoi(s, nullptr, base);
    } catch (...) {
        return -1;
    }
}

std::vector<std::string> palabras(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> v;
    for (std::string p; in >> p;) v.push_back(p);
    return v;
}

// "STEP FIELD=VALUE" of a header line.
Diferencia diferencia(std::vector<std::string> p, bool delpar) {
    p.resize(2);
    const auto igual = p[1].find('=');
    return {numero(p[0]), p[1].substr(0, igual), igual == std::string::npos ? -1 : numero(p[1].substr(igual + 1), 16),
            delpar};
}

// The header of one program: its comment lines up to the first statement.
void anadeprograma(const fs::path& f, std::vector<Caso>& casos) {
    std::ifstream in(f);
    std::vector<std::string> modelos, variantes{""};
    std::vector<int> tocki{0};
    int pasos = 0;
    std::optional<Diferencia> difiere;
    std::vector<std::pair<std::string, Diferencia>> fallas;  // by model
    for (std::string l; std::getline(in, l) && l.rfind(";", 0) == 0;) {
        auto valor = [&](const char* clave) -> std::optional<std::string> {
            const std::string c = std::string("; ") + clave + ":";
            if (l.rfind(c, 0) != 0) return std::nullopt;
            return l.substr(c.size());
        };
        if (auto v = valor("modelos")) {
            modelos = palabras(*v);
            if (modelos == std::vector<std::string>{"todos"}) modelos = {"16C54", "16C55", "16C56", "12C508", "12C509"};
        } else if (auto v = valor("pasos")) {
            pasos = numero(*v);
        } else if (auto v = valor("variantes")) {
            variantes = palabras(*v);
        } else if (auto v = valor("tocki")) {
            tocki.clear();
            for (const auto& hz : palabras(*v)) tocki.push_back(numero(hz));
        } else if (auto v = valor("difiere")) {
            difiere = diferencia(palabras(*v), false);
        } else if (auto v = valor("falla")) {
            auto p = palabras(*v);
            if (!p.empty()) {
                fallas.emplace_back(p[0], diferencia({p.begin() + 1, p.end()}, true));
            }
        }
    }
    const std::string base =
        (f.parent_path() == corpus ? "" : f.parent_path().filename().string() + "_") + f.stem().string();
    for (const auto& m : modelos)
        for (const auto& v : variantes)
            for (const int hz : tocki) {
                std::string n =
                    base + "_" + m + (v.empty() ? "" : "_" + v) + (hz == 0 ? "" : "_" + std::to_string(hz) + "Hz");
                for (char& c : n)
                    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                std::optional<Diferencia> d = difiere;
                for (const auto& [modelo, falla] : fallas)
                    if (modelo == "todos" || modelo == m) d = falla;
                casos.push_back({f, m, v, hz, pasos, d, n});
            }
}

std::vector<Caso> casos() {
    std::vector<Caso> v;
    std::vector<fs::path> fuentes;
    for (const auto& e : fs::recursive_directory_iterator(corpus))
        if (e.path().extension() == ".asm") fuentes.push_back(e.path());
    std::sort(fuentes.begin(), fuentes.end());
    for (const auto& f : fuentes) anadeprograma(f, v);
    return v;
}

// The state after one step, as either simulator shows it.
struct Paso {
    int dir = -1, palabra = -1;
    int pc = -1, w = -1, status = -1, fsr = -1, tmr0 = -1;
    long long ciclos = -1;
};

struct Traza {
    std::vector<Paso> pasos;
    std::array<int, 0x40> ram{};  // gpsim's file map: 00..1F and, bank 1, 20..3F
};

bool hay(const char* programa) {
    return std::system((std::string("command -v ") + programa + " >/dev/null 2>&1").c_str()) == 0;
}

std::string comillas(const fs::path& p) { return "'" + p.string() + "'"; }

int ejecuta(const std::string& orden) {
    const int r = std::system(orden.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

std::string lee(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int hex(const std::string& s) { return std::stoi(s, nullptr, 16); }

Traza leepicaro(const std::string& texto, bool dosbancos) {
    Traza t;
    // An empty cell shows "???" for its word, a sleeping step "---".
    static const std::regex paso(
        R"(^([0-9A-F]{3}) ([0-9A-F]{3}|\?\?\?|---).* \| PC=([0-9A-F]{3}) W=([0-9A-F]{2}) STATUS=([0-9A-F]{2}) )"
        R"(FSR=([0-9A-F]{2}) TMR0=([0-9A-F]{2}) CICLOS=(\d+)$)");
    static const std::regex fila(R"(^(F|B0|B1): ((?:[0-9A-F]{2} ?){16})$)");
    std::istringstream in(texto);
    std::smatch m;
    for (std::string l; std::getline(in, l);) {
        if (std::regex_match(l, m, paso)) {
            t.pasos.push_back({hex(m[1]), m[2].str()[0] == '?' || m[2].str()[0] == '-' ? -1 : hex(m[2]), hex(m[3]),
                               hex(m[4]), hex(m[5]), hex(m[6]), hex(m[7]), std::stoll(m[8])});
        } else if (std::regex_match(l, m, fila)) {
            const auto v = palabras(m[2]);
            // gpsim's map: bank 0 at 10..1F, bank 1 at 30..3F (00..0F repeat at 20..2F).
            const int base = m[1] == "F" ? 0 : m[1] == "B0" ? 0x10 : 0x30;
            if (m[1] == "B1" && !dosbancos) continue;
            for (int i = 0; i < 16; ++i) t.ram[base + i] = hex(v[i]);
        }
    }
    return t;
}

Traza leegpsim(const std::string& texto) {
    Traza t;
    static const std::regex paso(R"(^0x[0-9A-F]{16} p\w+ 0x([0-9A-F]{4}) 0x([0-9A-F]{4}) )");
    static const std::regex fila(R"(^00([0-3])0:  ((?:[0-9a-f]{2} ){16}))");
    static const std::regex w(R"(^W = ([0-9a-f]{2})$)");
    static const std::regex pc(R"(^pc = 0x([0-9a-f]+)$)");
    static const std::regex ciclos(R"(^(-?\d+) = 0x[0-9A-F]+$)");
    std::istringstream in(texto);
    std::smatch m;
    for (std::string l; std::getline(in, l);) {
        while (l.rfind("**gpsim> ", 0) == 0) l = l.substr(9);
        if (std::regex_search(l, m, paso)) {
            t.pasos.push_back({});
            t.pasos.back().dir = hex(m[1]);
            t.pasos.back().palabra = hex(m[2]);
        } else if (t.pasos.empty()) {
            continue;
        } else if (std::regex_search(l, m, fila)) {
            const auto v = palabras(m[2]);
            const int base = hex(m[1]) * 16;
            for (int i = 0; i < 16; ++i) t.ram[base + i] = hex(v[i]);
            if (base == 0) {
                t.pasos.back().tmr0 = t.ram[1];
                t.pasos.back().status = t.ram[3];
                t.pasos.back().fsr = t.ram[4];
            }
        } else if (std::regex_match(l, m, w)) {
            t.pasos.back().w = hex(m[1]);
        } else if (std::regex_match(l, m, pc)) {
            t.pasos.back().pc = hex(m[1]);
        } else if (std::regex_match(l, m, ciclos)) {
            t.pasos.back().ciclos = std::stoll(m[1]);
        }
    }
    return t;
}

// A store into PCL by f = 2 itself (not through INDF).
bool escribepcl(int palabra) {
    if ((palabra & 0x1F) != 2) return false;
    return (palabra >= 0x020 && palabra < 0x040) || (palabra >= 0x060 && palabra < 0x080) ||
           (palabra >= 0x080 && palabra < 0x400 && (palabra & 0x20) != 0) || (palabra >= 0x400 && palabra < 0x600);
}

// The registers of one step, by name, as they are to agree.
std::map<std::string, int> campos(const Paso& p) {
    return {{"DIR", p.dir},       {"PALABRA", p.palabra}, {"PC", p.pc},     {"W", p.w},
            {"STATUS", p.status}, {"FSR", p.fsr},         {"TMR0", p.tmr0}, {"CICLOS", static_cast<int>(p.ciclos)}};
}

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class EjecucionGpsim : public ::testing::TestWithParam<Caso> {};

TEST_P(EjecucionGpsim, CadaPasoComoGpsim) {
    const Caso& c = GetParam();
    ASSERT_GT(c.pasos, 0) << "cabecera sin \"; pasos:\"";
    // Four cycles at least: gpsim's wave takes no event at its cycle 0 and
    // needs a cycle high before it falls.
    ASSERT_TRUE(c.tocki >= 0 && c.tocki <= 1'000'000 / 4) << "\"; tocki:\" fuera de 0..250000";
    if (c.difiere) {
        ASSERT_TRUE(c.difiere->paso > 0 && c.difiere->nuestro >= 0) << "cabecera \"; difiere:\" mal escrita";
    }
    if (!hay("gpasm") || !hay("gpsim")) GTEST_SKIP() << "gpasm o gpsim no están instalados";
    const Modelo& modelo = modelos[buscamodelo(c.modelo)];
    std::string proc = "p" + c.modelo;
    for (char& ch : proc) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));

    const fs::path dir = fs::temp_directory_path() / ("picaro_gpsim_" + c.nombre + "_" + std::to_string(getpid()));
    fs::create_directories(dir);
    struct Borra {
        fs::path d;
        ~Borra() { fs::remove_all(d); }
    } borra{dir};
    const fs::path hexbruto = dir / "bruto.hex", hexf = dir / "p.hex";

    // Assemble; the configuration word (byte address 1FFE), if any, is dropped.
    char vector[16];
    std::snprintf(vector, sizeof vector, "0x%X", modelo.ultdir);
    std::string gpasm = "gpasm -q -a inhx8m -p " + proc + " -D VECTOR=" + vector;
    if (!c.variante.empty()) gpasm += " -D " + c.variante;
    gpasm += " -o " + comillas(hexbruto) + " " + comillas(c.fuente) + " >" + comillas(dir / "gpasm.txt") + " 2>&1";
    ASSERT_EQ(ejecuta(gpasm), 0) << lee(dir / "gpasm.txt");
    {
        std::istringstream in(lee(hexbruto));
        std::ofstream out(hexf);
        for (std::string l; std::getline(in, l);)
            if (l.rfind(":021FFE00", 0) != 0) out << l << "\n";
    }

    const std::string senal = c.tocki == 0 ? "" : " --fr " + std::to_string(c.tocki);
    const std::string cli = std::string(PICARO_CLI) + " run " + comillas(hexf) + " -m " + c.modelo + " -n " +
                            std::to_string(c.pasos) + senal + " --traza >" + comillas(dir / "picaro.txt") + " 2>&1";
    ASSERT_EQ(ejecuta(cli), 0) << lee(dir / "picaro.txt");
    {
        std::ofstream o(dir / "ordenes.txt");
        if (c.tocki != 0) {
            // The period as this simulator rounds it; high for half of it
            // up to the fall, low after.
            const int periodo = static_cast<int>(std::lround(1'000'000.0 / c.tocki));
            const int cae = periodo - 2, sube = std::max(1, cae - periodo / 2);
            o << "stimulus asynchronous_stimulus initial_state 0 start_cycle 0 period " << periodo << " { " << sube
              << ", 1, " << cae << ", 0 } name senal end\n"
              << "node t0cki\nattach t0cki senal " << proc << "."
              << (modelo.pintocki < 0 ? "tocki" : "gpio" + std::to_string(modelo.pintocki)) << "\n";
        }
        o << "reset\n";
        for (int i = 0; i < c.pasos; ++i) o << "step\nx\ncycles\n";
        o << "quit\n";
    }
    ASSERT_EQ(ejecuta("gpsim -i -p " + proc + " " + comillas(hexf) + " <" + comillas(dir / "ordenes.txt") + " >" +
                      comillas(dir / "gpsim.txt") + " 2>&1"),
              0);

    // The same run without the trace takes the console's fast step: it must
    // end in the same state.
    ASSERT_EQ(ejecuta(std::string(PICARO_CLI) + " run " + comillas(hexf) + " -m " + c.modelo + " -n " +
                      std::to_string(c.pasos) + senal + " >" + comillas(dir / "rapido.txt") + " 2>&1"),
              0);
    {
        const std::string trazada = lee(dir / "picaro.txt");
        EXPECT_EQ(lee(dir / "rapido.txt"), trazada.substr(trazada.find("\nPC=") + 1)) << "sin --traza";
    }

    const bool dosbancos = modelo.mascfsr == 63;
    const Traza nuestra = leepicaro(lee(dir / "picaro.txt"), dosbancos);
    const Traza suya = leegpsim(lee(dir / "gpsim.txt"));
    ASSERT_EQ(nuestra.pasos.size(), static_cast<size_t>(c.pasos)) << lee(dir / "picaro.txt");
    ASSERT_GE(suya.pasos.size(), static_cast<size_t>(c.pasos)) << lee(dir / "gpsim.txt");

    for (int i = 0; i < c.pasos; ++i) {
        Paso g = suya.pasos[i];
        g.ciclos += 2;  // our extra first cycle, and gpsim counting from -1
        Paso n = nuestra.pasos[i];
        if (escribepcl(n.palabra) && g.dir == ((g.pc - 1) & modelo.ultdir)) {
            g.dir = n.dir;  // gpsim's step line for a store into PCL
            g.palabra = n.palabra;
        }
        const auto a = campos(n), b = campos(g);
        std::string distintos;
        for (const auto& [k, v] : a)
            if (b.at(k) != v) distintos += " " + k;
        const int paso = i + 1;
        char donde[96];
        std::snprintf(donde, sizeof donde, "paso %d (%03X %03X): ", paso, n.dir, n.palabra);
        std::string detalle = donde;
        for (const auto& [k, v] : a) detalle += k + " " + std::to_string(v) + "/" + std::to_string(b.at(k)) + " ";
        if (c.difiere && paso == c.difiere->paso) {
            const char* quien = c.difiere->delpar ? "gpsim's fault: " : "difference by design: ";
            EXPECT_NE(distintos.find(" " + c.difiere->campo), std::string::npos)
                << quien << detalle << "(Picaro/gpsim)";
            EXPECT_EQ(a.at(c.difiere->campo), c.difiere->nuestro) << quien << detalle;
            return;  // the states have parted: nothing after is comparable
        }
        ASSERT_EQ(distintos, "") << detalle << "(Picaro/gpsim)";
    }
    ASSERT_FALSE(c.difiere) << "no difference where the program expects one";

    // RAM at the end: files 07 (where it is RAM) to 1F, and bank 1.
    for (int f = 7; f < 0x40; ++f) {
        if ((f == 7 && tienepuerto(modelo, 2)) || (f >= 0x20 && f < 0x30) || (f >= 0x30 && !dosbancos)) continue;
        EXPECT_EQ(nuestra.ram[f], suya.ram[f]) << "RAM " << std::hex << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, EjecucionGpsim, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return i.param.nombre; });

}  // namespace
}  // namespace picaro
