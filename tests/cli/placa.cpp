// picaro-cli run --placa and --terminal: the board's state after the run, its
// shorts, the terminal on real pipes, and what is refused before anything runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/simulador.h"
#include "app/ventana_falsa.h"
#include "cli/encarpeta.h"
#include "core/modelos.h"
#include "placa/placa.h"

namespace picaro {
namespace {

using prueba::Como;
using prueba::Proceso;

// RX (A1) copied to TX (A0) for ever: the terminal hears what it sends.
const char* const eco =
    "INICIO: BSF 5,0\r\n"
    "        MOVLW 0E\r\n"
    "        TRIS 5\r\n"
    "LAZO:   BTFSC 5,1\r\n"
    "        BSF 5,0\r\n"
    "        BTFSS 5,1\r\n"
    "        BCF 5,0\r\n"
    "        GOTO LAZO\r\n"
    "        ORG 1FF\r\n"
    "        GOTO INICIO\r\n";

// B0 an output at 1, B1 an output at 0.
const char* const salidas =
    "INICIO: MOVLW 01\r\n"
    "        MOVWF 6\r\n"
    "        MOVLW 0FC\r\n"
    "        TRIS 6\r\n"
    "LAZO:   GOTO LAZO\r\n"
    "        ORG 1FF\r\n"
    "        GOTO INICIO\r\n";

class Placa : public prueba::EnCarpeta {};

TEST_F(Placa, ElEstadoDeLaPlacaVaTrasLasLineasDeEstado) {
    prueba::escribe(ruta("s.asm"), salidas);
    prueba::escribe(ruta("s.placa"), "led ROJO B0\nled VERDE B1\nboton PULSA B0 cierra 0\n");
    prueba::escribe(ruta("s.estimulo"), "100 pulsa PULSA\n");
    struct Caso {
        std::vector<std::string> mas;
        std::string placa;
    } casos[] = {
        {{}, "led ROJO 1\nled VERDE 0\nboton PULSA 0\n"},
        // The closed button ties B0 to 0 against the chip's 1.
        {{"--estimulo", "s.estimulo"}, "led ROJO 0\nled VERDE 0\nboton PULSA 1\nCortocircuito en B0\n"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args{"run", "s.asm", "-m", "16C54", "--ciclos", "1000", "--placa", "s.placa"};
        args.insert(args.end(), c.mas.begin(), c.mas.end());
        const Proceso r = cli(args);
        EXPECT_EQ(r.estado, 0) << r.err;
        const size_t b3 = r.out.find("\nB3: ");
        ASSERT_NE(b3, std::string::npos) << r.out;
        EXPECT_EQ(r.out.substr(r.out.find('\n', b3 + 1) + 1), c.placa);
    }
}

TEST_F(Placa, LoQueSeRechazaAntesDeEjecutar) {
    prueba::escribe(ruta("s.asm"), salidas);
    prueba::escribe(ruta("bien.placa"), "led ROJO B0\n");
    prueba::escribe(ruta("mal.placa"), "led ROJO B0\nvela V B1\n");
    prueba::escribe(ruta("c.placa"), "led ROJO C0\n");
    prueba::escribe(ruta("boton.placa"), "boton PULSA B2\n");
    prueba::escribe(ruta("nadie.estimulo"), "10 pulsa OTRO\n");
    prueba::escribe(ruta("mal.estimulo"), "10 pulsa PULSA 0 ms\n");
    struct Caso {
        std::vector<std::string> args;
        int estado;
        std::string err;  // its start
    } casos[] = {
        {{"--placa", "mal.placa"}, 2, "mal.placa:2: "},
        {{"--placa", "c.placa"}, 2, "c.placa:1: "},
        {{"--placa", "no.placa"}, 2, "no.placa: Error en lectura"},
        {{"--placa", "-"}, 2, "picaro-cli: --placa necesita un fichero"},
        {{"--terminal"}, 2, "picaro-cli: --terminal necesita --placa."},
        {{"--placa", "bien.placa", "--terminal"}, 2, "picaro-cli: --terminal: la placa bien.placa no tiene terminal"},
        {{"--placa", "boton.placa", "--pin", "B2=1"}, 2, "picaro-cli: el pin B2 lo fija PULSA de la placa"},
        {{"--placa", "boton.placa", "--estimulo", "nadie.estimulo"}, 2, "nadie.estimulo:1: OTRO no es ningún botón"},
        {{"--estimulo", "nadie.estimulo"}, 2, "nadie.estimulo:1: no hay placa"},
        {{"--placa", "boton.placa", "--estimulo", "mal.estimulo"}, 2, "mal.estimulo:1: tiempo no válido"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> args{"run", "s.asm", "-m", "16C54"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Proceso r = cli(args);
        EXPECT_EQ(r.estado, c.estado) << c.err << r.err;
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
        EXPECT_EQ(r.out.find("PC="), std::string::npos) << c.err;
    }
}

// What comes on standard input goes out on RX at the baud rate, comes back
// on TX and is written to standard output before the state.
TEST_F(Placa, ElTerminalPorTuberias) {
    prueba::escribe(ruta("e.asm"), eco);
    prueba::escribe(ruta("e.placa"), "serie TERM tx=A0 rx=A1 9600\n");
    Como como;
    como.entrada = "HOLA\r\n";
    // Six bytes at 9600 baud: about 6.3 ms, 6300 cycles at 4 MHz.
    const Proceso r =
        cli({"run", "e.asm", "-m", "16C54", "--ciclos", "20000", "--placa", "e.placa", "--terminal"}, como);
    EXPECT_EQ(r.estado, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 9), "HOLA\r\nPC=") << r.out;
    EXPECT_NE(r.out.find("\nserie TERM \"HOLA\\r\\n\"\n"), std::string::npos) << r.out;
}

// An endless input is taken as the terminal sends it, not kept: the run ends
// at its cycles with most of the input never read.
TEST_F(Placa, UnaEntradaSinFinNoLlenaLaMemoria) {
    if (prueba::consanitizador()) GTEST_SKIP() << "the sanitizer cannot start in a limited address space";
    prueba::escribe(ruta("e.asm"), eco);
    prueba::escribe(ruta("e.placa"), "serie TERM tx=A0 rx=A1 19200\n");
    Como como;
    como.entrada = std::string(size_t{96} << 20, 'x');
    como.limiteas = rlim_t{64} << 20;
    const Proceso r =
        cli({"run", "e.asm", "-m", "16C54", "--ciclos", "1000000", "--placa", "e.placa", "--terminal"}, como);
    EXPECT_EQ(r.estado, 0) << r.err << " signal " << r.senal;
    const size_t pc = r.out.find("PC=");
    ASSERT_NE(pc, std::string::npos);
    // 1 s at 19200 baud: some 1900 bytes.
    EXPECT_GT(pc, 1700u);
    EXPECT_LT(pc, 2000u);
    EXPECT_TRUE(r.out.substr(0, pc) == std::string(pc, 'x'));
}

// With --vcd, each byte the terminal receives is a named value and an event
// at its time.
TEST_F(Placa, ElVcdLlevaLosBytesDelTerminal) {
    prueba::escribe(ruta("e.asm"), eco);
    prueba::escribe(ruta("e.placa"), "serie TERM tx=A0 rx=A1 9600\n");
    prueba::escribe(ruta("e.estimulo"), "100 escribe TERM \"5\"\n");
    const Proceso r = cli({"run", "e.asm", "-m", "16C54", "--ciclos", "3000", "--placa", "e.placa", "--estimulo",
                           "e.estimulo", "--vcd", "e.vcd"});
    ASSERT_EQ(r.estado, 0) << r.err;
    const std::string v = prueba::lee(ruta("e.vcd"));
    EXPECT_NE(v.find("$scope module placa $end\n$var wire 1 }( TERM[7] $end\n"), std::string::npos) << v;
    EXPECT_NE(v.find("$var event 1 }) TERM_byte $end\n"), std::string::npos);
    // 0x35 in the middle of its stop bit (9.5 bits of 104 us), from cycle 100
    // and a few of the echo.
    const size_t byte = v.find("1}!\n1}#\n1}%\n1}&\n1})\n");
    ASSERT_NE(byte, std::string::npos) << v;
    const size_t almohadilla = v.rfind('#', byte);
    const long t = std::stol(v.substr(almohadilla + 1));
    EXPECT_GT(t, 100 + 989);
    EXPECT_LT(t, 100 + 989 + 30);
}

// The window's continuous run at full speed, acting and looking between its
// batches: each at the first instruction boundary at or past its cycle, as
// picaro-cli applies a stimulus and ends --ciclos. A step takes at most two
// cycles, so a batch of half the cycles left never passes that boundary.
struct VentanaGuion : VentanaFalsa {
    Simulador* s = nullptr;
    std::vector<std::pair<int64_t, std::function<void()>>> guion;  // by cycle
    size_t siguiente = 0;
    int pasosentreeventos() override {
        if (siguiente >= guion.size()) return 1;
        const int64_t falta = guion[siguiente].first - s->pic().contciclos;
        return static_cast<int>(std::clamp<int64_t>(falta / 2, 1, 997));
    }
    void procesaeventos() override {
        while (siguiente < guion.size() && s->pic().contciclos >= guion[siguiente].first) guion[siguiente++].second();
    }
};

// One board program of docs/placas, run in the window and by picaro-cli with
// the same actions at the same cycles: at each look the same cycle count and
// the same board, the LCD, the display, the LEDs and the terminal included.
TEST_F(Placa, LaVentanaYPicaroCliVenLaMismaPlaca) {
    const std::string ejemplos = PICARO_DATOS "/../../docs/placas/";
    struct Accion {
        int64_t ciclo;
        std::string estimulo;  // the stimulus line without its cycle
        std::function<void(Simulador&)> enventana;
    };
    struct Caso {
        std::string nombre;
        std::vector<Accion> acciones;
        std::vector<int64_t> miradas;
        std::string alfinal;  // a line of the board at the last look
    } casos[] = {
        // A key held from then on: the scan finds it and sends it, then waits.
        {"teclado",
         {{10000, "tecla TEC 5 3600000 ms", [](Simulador& s) { s.placatecla("TEC", '5', true); }}},
         {9000, 10400, 11000, 30000},
         "serie TERM \"5\""},
        {"eco",
         {{100, "escribe TERM \"HOLA\\r\\n\"", [](Simulador& s) { s.placaescribe("TERM", "HOLA\r\n"); }}},
         {1500, 4001, 7000},
         "serie TERM \"HOLA\\r\\n\""},
        {"hola", {}, {15000, 21000, 40000, 60000}, "lcd LCD 1 \"HOLA MUNDO      \""},
        // A press with its bounce, then one too short to count.
        {"contador",
         {{100000, "pulsa PULSA", [](Simulador& s) { s.placapulsa("PULSA"); }},
          {200000, "suelta PULSA", [](Simulador& s) { s.placasuelta("PULSA"); }},
          {300000, "pulsa PULSA", [](Simulador& s) { s.placapulsa("PULSA"); }},
          {310000, "suelta PULSA", [](Simulador& s) { s.placasuelta("PULSA"); }}},
         {102001, 150000, 250000, 305003, 400000},
         "display DIG \"01\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string fuente = ejemplos + c.nombre + ".asm", placa = ejemplos + c.nombre + ".placa";
        std::string estimulo;
        for (const Accion& a : c.acciones) estimulo += std::to_string(a.ciclo) + ' ' + a.estimulo + '\n';
        prueba::escribe(ruta("e.estimulo"), estimulo);

        // The window: the source loaded and assembled, the board loaded, POR, run.
        VentanaGuion v;
        Simulador s{v};
        v.s = &s;
        s.arranque();
        s.eligemodelo(buscamodelo("16C54"));
        v.rutasabrir = {fuente, placa};
        s.cargarasm();
        s.ensamblar();
        ASSERT_TRUE(s.ultimoensamblado().correcto);
        s.cargarplaca();
        ASSERT_NE(s.placa(), nullptr);
        s.por();
        struct Vista {
            int64_t ciclos;
            std::string placa;
        };
        std::vector<Vista> vistas;
        for (const Accion& a : c.acciones) v.guion.emplace_back(a.ciclo, [&s, &a] { a.enventana(s); });
        for (const int64_t m : c.miradas)
            v.guion.emplace_back(m, [&] { vistas.push_back({s.pic().contciclos, textoplaca(*s.placa())}); });
        std::stable_sort(v.guion.begin(), v.guion.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        v.guion.emplace_back(c.miradas.back(), [&s] { s.ejecutar(); });
        s.ejecutar();
        ASSERT_EQ(vistas.size(), c.miradas.size());
        EXPECT_NE(vistas.back().placa.find(c.alfinal + '\n'), std::string::npos) << vistas.back().placa;

        // picaro-cli, once for each look.
        for (size_t i = 0; i < c.miradas.size(); ++i) {
            SCOPED_TRACE(c.miradas[i]);
            std::vector<std::string> args{"run",     fuente, "-m", "16C54", "--ciclos", std::to_string(c.miradas[i]),
                                          "--placa", placa};
            if (!estimulo.empty()) args.insert(args.end(), {"--estimulo", "e.estimulo"});
            const Proceso r = cli(args);
            ASSERT_EQ(r.estado, 0) << r.err;
            EXPECT_NE(r.out.find(" CICLOS=" + std::to_string(vistas[i].ciclos) + " "), std::string::npos) << r.out;
            const size_t b3 = r.out.find("\nB3: ");
            ASSERT_NE(b3, std::string::npos) << r.out;
            EXPECT_EQ(r.out.substr(r.out.find('\n', b3 + 1) + 1), vistas[i].placa);
        }
    }
}

}  // namespace
}  // namespace picaro
