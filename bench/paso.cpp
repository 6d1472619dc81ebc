// The step as the continuous run performs it: instruction, refresh side of the
// simulation, list row and PC mark, against a window that does nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "app/simulador.h"
#include "app/ventananula.h"
#include "programa.h"

namespace {

using namespace picaro;

// The stop click after `quedan` steps of a run, which goes in batches of
// 1000 steps as in a window.
struct Muda : VentanaNula {
    static constexpr int tanda = 1000;
    Simulador* s = nullptr;
    long quedan = 0;
    int pasosentreeventos() override { return tanda; }
    void procesaeventos() override {
        if (s != nullptr && (quedan -= tanda) <= 0) s->ejecutar();
    }
};

void pasos(benchmark::State& estado, std::initializer_list<const char*> programa, bool watchdog) {
    Muda v;
    Simulador s(v);
    s.arranque();
    int dir = 0;
    for (const char* l : programa) s.pic().memprog[static_cast<size_t>(dir++)] = banco::palabra(l);
    s.pic().memprog[2047] = banco::palabra("GOTO 0");
    s.por();
    if (watchdog) s.watchdog(true);
    for (auto _ : estado) s.eje1();
    benchmark::DoNotOptimize(s.pic().regfich);
    estado.SetItemsProcessed(estado.iterations());
}

// A counting loop that writes a port: the row and the mark move every step.
void BM_bucle(benchmark::State& e) {
    pasos(e, {"MOVLW 0", "TRIS 6", "INCF 10,1", "MOVF 10,W", "MOVWF 6", "DECFSZ 11,1", "GOTO 2", "GOTO 2"}, false);
}
BENCHMARK(BM_bucle);

// The same with the watchdog on (CLRWDT keeps it from firing).
void BM_bucle_watchdog(benchmark::State& e) {
    pasos(e, {"MOVLW 0", "TRIS 6", "INCF 10,1", "MOVWF 6", "CLRWDT", "GOTO 2"}, true);
}
BENCHMARK(BM_bucle_watchdog);

// For comparison, the chip alone doing the same loop: the core's step
// (fetch, execution, Timer 0), normalisation and pins, without the
// application around it.
void BM_bucle_solochip(benchmark::State& e) {
    Pic p;
    p.ponmodelo(modelo16C57);
    p.memprog.fill(vacia);
    int dir = 0;
    for (const char* l : {"MOVLW 0", "TRIS 6", "INCF 10,1", "MOVF 10,W", "MOVWF 6", "DECFSZ 11,1", "GOTO 2", "GOTO 2"})
        p.memprog[static_cast<size_t>(dir++)] = banco::palabra(l);
    p.poweron();
    p.pc() = 0;
    for (auto _ : e) {
        p.paso(false);
        p.ponmascaras();
        p.siguelatches();
    }
    benchmark::DoNotOptimize(p.regfich);
    e.SetItemsProcessed(e.iterations());
}
BENCHMARK(BM_bucle_solochip);

// The continuous run over the same loop, stopped every 100000 steps.
void BM_ejecutar(benchmark::State& e) {
    Muda v;
    Simulador s(v);
    s.arranque();
    int dir = 0;
    for (const char* l : {"MOVLW 0", "TRIS 6", "INCF 10,1", "MOVF 10,W", "MOVWF 6", "DECFSZ 11,1", "GOTO 2", "GOTO 2"})
        s.pic().memprog[static_cast<size_t>(dir++)] = banco::palabra(l);
    s.pic().memprog[2047] = banco::palabra("GOTO 0");
    s.por();
    v.s = &s;
    constexpr long porvuelta = 100000;
    for (auto _ : e) {
        v.quedan = porvuelta;
        s.ejecutar();
    }
    e.SetItemsProcessed(e.iterations() * porvuelta);
}
BENCHMARK(BM_ejecutar)->Unit(benchmark::kMillisecond);

// The same run with a board of 8 LEDs on port B, an LCD and a terminal on
// the other ports: the board sees every step.
void BM_ejecutar_placa(benchmark::State& e) {
    Muda v;
    Simulador s(v);
    s.arranque();
    int dir = 0;
    for (const char* l : {"MOVLW 0", "TRIS 6", "INCF 10,1", "MOVF 10,W", "MOVWF 6", "DECFSZ 11,1", "GOTO 2", "GOTO 2"})
        s.pic().memprog[static_cast<size_t>(dir++)] = banco::palabra(l);
    s.pic().memprog[2047] = banco::palabra("GOTO 0");
    s.por();
    std::string texto;
    for (int b = 0; b < 8; ++b) texto += "led L" + std::to_string(b) + " B" + std::to_string(b) + "\n";
    texto += "lcd LCD 16x2 rs=A0 e=A1 d4=C4 d5=C5 d6=C6 d7=C7\nserie TERM tx=A2 rx=A3 9600\n";
    const LecturaPlaca l = leeplaca(texto, s.pic().modelo);
    if (l.error) std::abort();
    s.ponesquema(l.esquema, {});
    v.s = &s;
    constexpr long porvuelta = 100000;
    for (auto _ : e) {
        v.quedan = porvuelta;
        s.ejecutar();
    }
    e.SetItemsProcessed(e.iterations() * porvuelta);
}
BENCHMARK(BM_ejecutar_placa)->Unit(benchmark::kMillisecond);

// A jump onto itself: nothing of the display changes.
void BM_quieto(benchmark::State& e) { pasos(e, {"GOTO 0"}, false); }
BENCHMARK(BM_quieto);

}  // namespace
