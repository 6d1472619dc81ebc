// The way back: program memory -> regenerated source -> assembler gives the
// same cells 0..ultdir, on every model.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "asm/ensamblador.h"
#include "core/modelos.h"
#include "core/pic.h"
#include "disasm/listado.h"

namespace picaro {
namespace {

// Every word, also those no instruction gives: they come back as data words.
std::vector<int16_t> palabras() {
    std::vector<int16_t> r;
    for (int w = 0; w < 4096; ++w) r.push_back(static_cast<int16_t>(w));
    return r;
}

void vuelve(const Pic& p, const char* que) {
    const Ensamblado r = ensambla(fuenteregenerada(p), p.modelo.ultdir);
    ASSERT_TRUE(r.correcto()) << que << ": " << r.error->mensaje << " line " << r.error->linea;
    for (int a = 0; a <= p.modelo.ultdir; ++a) ASSERT_EQ(r.memoria[a], p.memprog[a]) << que << " @" << a;
}

TEST(Regeneracion, MemoriasAlAzarVuelvenALasMismasPalabras) {
    const std::vector<int16_t> validas = palabras();
    std::mt19937 azar(2024);
    std::uniform_int_distribution<size_t> cual(0, validas.size() - 1);
    for (int m = 0; m < static_cast<int>(modelos.size()); ++m) {
        SCOPED_TRACE(std::string(modelos[m].nombre));
        Pic p;
        p.ponmodelo(m);
        // Full memory, every word in turn: no ORG but the first.
        for (int a = 0; a < celdas; ++a) p.memprog[a] = validas[static_cast<size_t>(a) % validas.size()];
        vuelve(p, "full");
        // Random words with gaps of every length, ending and not ending at ultdir.
        for (int vuelta = 0; vuelta < 20; ++vuelta) {
            std::bernoulli_distribution hueco(vuelta % 2 ? 0.5 : 0.1);
            for (int a = 0; a < celdas; ++a) p.memprog[a] = hueco(azar) ? int16_t{-1} : validas[cual(azar)];
            vuelve(p, "random");
        }
    }
}

}  // namespace
}  // namespace picaro
