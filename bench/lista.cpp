// The program-memory list rebuilt in full: one row of text per address of a
// 16C57, every cell holding a word and a few with a breakpoint mark.
#include <benchmark/benchmark.h>

#include <string>

#include "core/pic.h"
#include "disasm/listado.h"

namespace {

picaro::Pic memoria() {
    picaro::Pic p;
    p.ponmodelo(picaro::modelo16C57);
    for (int a = 0; a < 2048; ++a) {
        p.memprog[a] = static_cast<int16_t>((a * 37) & 0xFFF);  // every kind of word, "???" too
        p.marcasbreak[a] = a % 64 == 0 ? 1 : 0;
    }
    return p;
}

void BM_lineaprog2048(benchmark::State& state) {
    const picaro::Pic p = memoria();
    size_t caracteres = 0;
    for (auto _ : state) {
        for (int a = 0; a <= p.modelo.ultdir; ++a) {
            std::string fila = picaro::lineaprog(p, a);
            caracteres += fila.size();
            benchmark::DoNotOptimize(fila);
        }
    }
    state.SetItemsProcessed(state.iterations() * (p.modelo.ultdir + 1));
    benchmark::DoNotOptimize(caracteres);
}
BENCHMARK(BM_lineaprog2048);

}  // namespace
