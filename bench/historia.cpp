// Going back: the memory the history keeps after 10^9 steps, the forward
// run with the history against without it, one step back where it replays
// the most, and the speed of a run back.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <initializer_list>

#include "app/historia.h"
#include "app/simulador.h"
#include "app/ventananula.h"
#include "programa.h"

namespace {

using namespace picaro;
using reloj = std::chrono::steady_clock;

constexpr int64_t milmillones = 1'000'000'000;

// Resident memory of the process, in KiB.
long residente() {
    std::ifstream in("/proc/self/statm");
    long total = 0, r = 0;
    in >> total >> r;
    return r * (sysconf(_SC_PAGESIZE) / 1024);
}

// A loop over three counters: the state changes at every step, so no two
// snapshots are alike.
void carga(Simulador& s) {
    s.arranque();
    int dir = 0;
    for (const char* l : {"INCF 10,1", "DECFSZ 11,1", "GOTO 0", "INCF 12,1", "GOTO 0"})
        s.pic().memprog[static_cast<size_t>(dir++)] = banco::palabra(l);
    s.pic().memprog[2047] = banco::palabra("GOTO 0");
    s.por();
}

// Steps as picaro-cli makes them, in batches of 2^20.
void adelante(Simulador& s, int64_t pasos) {
    for (int64_t hechos = 0; hechos < pasos;) hechos += s.avanzavarios(std::min<int64_t>(pasos - hechos, 1 << 20));
}

double segundos(reloj::time_point t0) { return std::chrono::duration<double>(reloj::now() - t0).count(); }

// 10^9 steps forward, with the history (1) and without it (0): the time,
// the steps kept and the memory the history took.
void Adelante(benchmark::State& estado) {
    const bool historia = estado.range(0) == 1;
    for (auto _ : estado) {
        VentanaNula v;
        Simulador s(v);
        carga(s);
        if (!historia) s.sinhistoria();
        const long antes = residente();
        const auto t0 = reloj::now();
        adelante(s, milmillones);
        const double t = segundos(t0);
        estado.SetIterationTime(t);
        estado.counters["pasos/s"] = static_cast<double>(milmillones) / t;
        estado.counters["pasos_guardados"] = static_cast<double>(s.historial());
        estado.counters["memoria_KiB"] = static_cast<double>(residente() - antes);
    }
}
BENCHMARK(Adelante)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// One step back at the deepest point: after 10^9 steps, with the newest
// stretch full, so the step back replays Historia::intervalo - 1 steps.
// Each round first makes a whole stretch again after a pin click, which
// starts one.
void UnPasoAtras(benchmark::State& estado) {
    VentanaNula v;
    Simulador s(v);
    carga(s);
    adelante(s, milmillones);
    bool nivel = false;
    for (auto _ : estado) {
        estado.PauseTiming();
        s.pinclick('A', 0, nivel = !nivel);
        adelante(s, Historia::intervalo);
        estado.ResumeTiming();
        s.atras();
    }
    estado.counters["pasos_guardados"] = static_cast<double>(s.historial());
    // And once to the oldest point kept, which replays nothing.
    const auto t0 = reloj::now();
    s.vuelve(0);
    estado.counters["al_principio_ms"] = segundos(t0) * 1000;
}
BENCHMARK(UnPasoAtras)->Unit(benchmark::kMillisecond)->Iterations(50);

// A run back over all that the history keeps of 10^9 steps, with a
// breakpoint on the reset vector, which those steps never reach: every
// stretch is replayed to look for it (1). Without any mark (0) the run back
// only restores snapshots.
void CorrerAtras(benchmark::State& estado) {
    const bool marca = estado.range(0) == 1;
    for (auto _ : estado) {
        estado.PauseTiming();
        VentanaNula v;
        Simulador s(v);
        carga(s);
        adelante(s, milmillones);
        if (marca) s.pic().marcasbreak[2047] = 1;
        const int64_t guardados = s.historial();
        const int pcfinal = s.pic().pc();
        estado.ResumeTiming();
        const auto t0 = reloj::now();
        s.atrascorre();
        const double t = segundos(t0);
        estado.SetIterationTime(t);
        estado.counters["pasos_atras"] = static_cast<double>(guardados - s.historial());
        estado.counters["pasos/s"] = static_cast<double>(guardados - s.historial()) / t;
        benchmark::DoNotOptimize(pcfinal);
    }
}
BENCHMARK(CorrerAtras)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
