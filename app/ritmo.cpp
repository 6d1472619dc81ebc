/*
 * Paces a run against a clock: empieza fixes the start and rate, debidos compares the cycles due
 * since then with those made, and espera gives the time left to wait.
 */
#include "app/ritmo.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace picaro {

namespace {

class Firme final : public Reloj {
public:
    int64_t ahora() override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace

Reloj& relojfirme() {
    static Firme r;
    return r;
}

void Ritmo::empieza(int64_t ahora, double tasa) {
    inicio_ = ahora;
    tasa_ = tasa / 1e9;
    hechos_ = 0;
}

int64_t Ritmo::debidos(int64_t ahora, int64_t aguarda) {
    const double transcurrido = static_cast<double>(ahora - inicio_);
    const auto due = static_cast<int64_t>(std::floor(transcurrido * tasa_));
    const int64_t d = due - hechos_;
    // At 1,000,000 cycles a second the limit is 100,001 cycles beyond aguarda; past it the backlog
    // is dropped.
    if (static_cast<double>(d - aguarda) > static_cast<double>(retrasomaximo) * tasa_ + 1) {
        empieza(ahora, tasa());
        return 0;
    }
    return d;
}

int64_t Ritmo::espera(int64_t ahora, int64_t ciclos) const {
    const double hasta = static_cast<double>(hechos_ + ciclos) / tasa_;
    const double falta = hasta - static_cast<double>(ahora - inicio_);
    // Rounded up so the wait does not end before the cycles are due.
    return falta <= 0 ? 0 : static_cast<int64_t>(std::ceil(falta));
}

int64_t Ritmo::ciclosde(int64_t ns) const {
    // A short slice at a slow rate would otherwise truncate to 0.
    return std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(ns) * tasa_));
}

}  // namespace picaro
