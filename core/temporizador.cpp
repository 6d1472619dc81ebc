#include "core/pic.h"

#include <cmath>

namespace picaro {

namespace {

// Nearest integer, halves to even, within 0..techociclos: typed frequencies
// can be anything, the periods must stay sensible counts.
int32_t redondea(double x) {
    if (!(x > 0)) return 0;  // also NaN
    if (x >= techociclos) return techociclos;
    const double base = std::floor(x);
    const double resto = x - base;
    auto n = static_cast<int32_t>(base);
    if (resto > 0.5 || (resto == 0.5 && (n & 1) != 0)) ++n;
    return n;
}

}  // namespace

void Pic::calculaperiodos(double frec_khz, bool watchdog, double fr_hz) {
    if (watchdog) periodowdt = redondea(frec_khz * divisor(0) * 4.5);
    // A zero, negative or meaningless T0CKI frequency leaves the period alone.
    // Kept current whatever T0CS holds: a program that selects T0CKI counts
    // its very next cycle at the period of the signal.
    if (fr_hz > 0 && std::isfinite(fr_hz)) ciclosflanco = redondea(frec_khz * 250 / fr_hz);
}

}  // namespace picaro
