// Assembling a full 16C57 program: 2048 instructions with labels, symbols
// and comments, as a user presses the button.
#include <benchmark/benchmark.h>

#include <string>

#include "asm/codificador.h"
#include "asm/ensamblador.h"

namespace {

std::string programa() {
    static const char* cuerpo[] = {
        "movlw 0A",     "movwf CUENTA",   "decfsz CUENTA,1", "bsf STATUS,Z",
        "addwf TEMP,W", "btfss STATUS,C", "iorlw 0F0",       "rlf TEMP,1",
    };
    std::string s =
        "; generated program\r\nSTATUS: EQU 3\r\nZ: EQU 2\r\nC: EQU 0\r\nCUENTA: EQU 0C\r\nTEMP: EQU 0D\r\n";
    for (int i = 0; i < 2048; ++i) {
        if (i % 8 == 0) s += "etiqueta" + std::to_string(i) + ":";
        if (i % 64 == 63) s += "  goto etiqueta" + std::to_string(i % 512 - 63) + "   ; back to the block\r\n";
        else s += std::string("  ") + cuerpo[i % 8] + "   ; paso " + std::to_string(i) + "\r\n";
    }
    return s + "  end\r\n";
}

void BM_ensambla2048(benchmark::State& state) {
    const std::string fuente = programa();
    for (auto _ : state) {
        picaro::Ensamblado r = picaro::ensambla(fuente, 0x7FF);
        if (!r.correcto()) state.SkipWithError(r.error->mensaje.c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fuente.size()));
}
BENCHMARK(BM_ensambla2048)->Unit(benchmark::kMillisecond);

// A program buried in a million comment and blank lines: the work and the
// memory follow the statements, the lines only cost their scan and listing.
void BM_ensamblaComentarios(benchmark::State& state) {
    std::string fuente = "  movlw 05\r\n";
    for (int i = 0; i < 500000; ++i) fuente += "; comentario de relleno\r\n\r\n";
    fuente += "  movwf 05\r\n  end\r\n";
    for (auto _ : state) {
        picaro::Ensamblado r = picaro::ensambla(fuente, 0x7FF);
        if (!r.correcto()) state.SkipWithError(r.error->mensaje.c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fuente.size()));
}
BENCHMARK(BM_ensamblaComentarios)->Unit(benchmark::kMillisecond);

// The word editor encodes on every keystroke.
void BM_ensamblarins(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(picaro::ensamblarins("bsf STATUS,Z"));
        benchmark::DoNotOptimize(picaro::ensamblarins("  ADDWF 0C,W"));
    }
}
BENCHMARK(BM_ensamblarins);

}  // namespace
