// Random program memory and registers, run for many steps on every model:
// by the application in batches of random length, as a run and picaro-cli
// make them (the fast run with the steps it leaves), and by the reference
// step one at a time. No crash, no out-of-bounds access, the state within
// its ranges, and the two chips the same after every batch.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/simulador.h"
#include "app/ventananula.h"
#include "tests/core/referencia.h"

using namespace picaro;

namespace {

void comprueba(bool c) {
    if (!c) std::abort();
}

// The two chips the same, all of them but the application's own bookkeeping
// (a run going on, a refresh owed, the last mark reached).
bool iguales(const Pic& a, Pic b) {
    b.ejecutando = a.ejecutando;
    b.tocado = a.tocado;
    b.dirmarca = a.dirmarca;
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    if (n < 4) return 0;
    static VentanaNula v;
    const int modelo = datos[0] % static_cast<int>(modelos.size());
    // The rest of that byte is a T0CKI signal, none for the first models'
    // values; above 1 MHz FR's own rule cuts it.
    const int fr = datos[0] / static_cast<int>(modelos.size()) * 30000;
    const bool watchdog = datos[1] & 1;
    const int pasos = 2000 + (datos[1] >> 1) * 400;
    Simulador t(v);
    t.arranque();
    t.eligemodelo(modelo);
    Pic& p = t.pic();
    // Words from pairs of bytes: 13 bits, so empty-like and out-of-range cells occur too.
    size_t i = 2;
    for (int dir = 0; dir < 2048 && i + 1 < n; ++dir, i += 2) {
        const int w = (datos[i] | (datos[i + 1] << 8)) & 0x1FFF;
        p.memprog[static_cast<size_t>(dir)] = static_cast<int16_t>(w == 0x1FFF ? -1 : (w & 0xFFF));
    }
    if (watchdog) t.watchdog(true);
    t.ponfr(std::to_string(fr));
    t.pinclick('B', datos[2] & 7, true);
    // The reference starts from the chip the application set up, with the
    // settings its controls hold.
    Pic r = p;
    const prueba::Ajustes e{4000, watchdog, static_cast<double>(p.frectocki)};
    int clic = 512;
    for (int k = 0; k < pasos;) {
        const int64_t hechos = t.avanzavarios(1 + datos[static_cast<size_t>(k) % n] % 200);
        for (int64_t j = 0; j < hechos; ++j, ++k) prueba::paso(r, e);
        comprueba(iguales(p, r));
        comprueba(p.pc() >= 0 && p.pc() <= p.modelo.ultdir);
        comprueba(p.contciclos >= 0);
        comprueba((p.regfich[FSR] & ~p.modelo.mascfsr) == 0);
        comprueba(p.banco() >= 0 && p.banco() < 4);
        for (int16_t x : p.regfich) comprueba(x >= 0 && x <= 255);
        comprueba((p.regesp[RTRISB] & p.modelo.soloentrada) == p.modelo.soloentrada);  // GP3 an input
        if (k >= clic) {
            clic += 512;
            t.pinclick('B', k % 8, k & 1024);
            prueba::pulsapin(r, e, 'B', k % 8, k & 1024);
        }
    }
    return 0;
}
