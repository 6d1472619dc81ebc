// The board's cost per call: a pin change on a board of 8 LEDs, an LCD and
// a terminal (the LCD's E toggling, the terminal's TX sending), and a call
// with nothing changed, as a caller that hands over the pins after every
// instruction makes most of them.
#include <benchmark/benchmark.h>

#include "core/modelos.h"
#include "placa/placa.h"

namespace {

using namespace picaro;

constexpr std::string_view tablero = R"(led L0 B0
led L1 B1
led L2 B2
led L3 B3
led L4 B4
led L5 B5
led L6 B6
led L7 B7
lcd LCD 16x2 rs=A0 e=A1 d4=C4 d5=C5 d6=C6 d7=C7
serie TERM tx=A2 rx=A3 9600
)";

Placa placa() {
    const Modelo& m = modelos[buscamodelo("16C57")];
    return Placa(leeplaca(tablero, m).esquema, m);
}

void CambioDePin(benchmark::State& estado) {
    Placa p = placa();
    Pines pines;
    pines.salidas = {0x07, 0xFF, 0xFF};  // A3 is the terminal's RX
    double t = 0.02;
    uint32_t k = 0;
    for (auto _ : estado) {
        ++k;
        pines.niveles[1] = static_cast<uint8_t>(k);            // the LEDs count
        pines.niveles[0] = static_cast<uint8_t>((k & 2) | 4);  // E up and down, TX idle
        pines.niveles[2] = static_cast<uint8_t>(k << 3);
        t += 1e-6;
        p.avanza(t, pines);
    }
    benchmark::DoNotOptimize(p.entradas());
}
BENCHMARK(CambioDePin);

void SinCambios(benchmark::State& estado) {
    Placa p = placa();
    Pines pines;
    pines.salidas = {0x07, 0xFF, 0xFF};  // A3 is the terminal's RX
    double t = 0.02;
    for (auto _ : estado) {
        t += 1e-6;
        p.avanza(t, pines);
    }
    benchmark::DoNotOptimize(p.entradas());
}
BENCHMARK(SinCambios);

// The terminal receiving: TX toggling as a byte goes out every bit time.
void TerminalRecibe(benchmark::State& estado) {
    Placa p = placa();
    Pines pines;
    pines.salidas = {0x07, 0xFF, 0xFF};  // A3 is the terminal's RX
    double t = 0.02;
    uint32_t k = 0;
    for (auto _ : estado) {
        const int bit = static_cast<int>(k++ % 10);
        const bool uno = bit == 0 ? false : bit == 9 ? true : ((k / 10) >> (bit - 1)) & 1;
        pines.niveles[0] = uno ? 4 : 0;
        t += 1 / 9600.0;
        p.avanza(t, pines);
    }
    benchmark::DoNotOptimize(p.terminal(9)->recibido.size());
}
BENCHMARK(TerminalRecibe);

}  // namespace
