#pragma once
// The pace of a continuous run slower than the machine can go: the chip's
// own instruction rate (FREC / 4 cycles a second), or a fraction or a
// multiple of it, against a monotonic clock.
#include <array>
#include <cstdint>
#include <string_view>

namespace picaro {

// The speeds of the continuous run, in the order of the window's box.
enum class Velocidad : uint8_t { tiemporeal, decima, centesima, diez, maxima };
inline constexpr std::array<std::string_view, 5> velocidades = {"Tiempo real", "×0.1", "×0.01", "×10", "Máxima"};

// Instruction cycles per chip cycle at each speed; 0: as fast as it goes.
constexpr double factor(Velocidad v) {
    switch (v) {
        case Velocidad::tiemporeal: return 1;
        case Velocidad::decima: return 0.1;
        case Velocidad::centesima: return 0.01;
        case Velocidad::diez: return 10;
        case Velocidad::maxima: return 0;
    }
    return 0;
}

// A monotonic clock in nanoseconds. The tests give one of their own.
class Reloj {
public:
    virtual ~Reloj() = default;
    virtual int64_t ahora() = 0;
};
// std::chrono::steady_clock.
Reloj& relojfirme();

// The cycles due at a rate, counted from one fixed point: a slice that ran
// late or early is made up by the next ones, so the pace does not drift.
// A run that falls far behind (a message box waited for an answer, a chip
// asleep until a pin changed) starts counting afresh instead of rushing
// through the time it lost.
class Ritmo {
public:
    static constexpr int64_t retrasomaximo = 100'000'000;  // ns

    // From `ahora`, at `tasa` cycles a second (> 0).
    void empieza(int64_t ahora, double tasa);
    double tasa() const { return tasa_ * 1e9; }
    // Cycles the run made.
    void hechos(int64_t ciclos) { hechos_ += ciclos; }
    // Cycles due by `ahora` and not yet made (negative: the run is ahead).
    // `aguarda` cycles more may be owed before the count starts afresh (a
    // sleep that ends when all of its cycles are due).
    int64_t debidos(int64_t ahora, int64_t aguarda = 0);
    // Nanoseconds from `ahora` until `ciclos` more than those due are due.
    int64_t espera(int64_t ahora, int64_t ciclos) const;
    // The cycles of `ns` nanoseconds at the rate, at least 1.
    int64_t ciclosde(int64_t ns) const;

private:
    int64_t inicio_ = 0;
    double tasa_ = 1;  // cycles a nanosecond
    int64_t hechos_ = 0;
};

}  // namespace picaro
