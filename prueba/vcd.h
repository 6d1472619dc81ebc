#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/pic.h"

namespace picaro {

// The time unit of a waveform and the length of one instruction cycle in it.
// The unit is the coarsest of 1, 10 or 100 s, ms, us or ns in which the cycle
// (4 / FREC) is a whole number; when none is, 1 ns, and each time is rounded.
struct Escala {
    std::string unidad;       // "1 us", "100 ns", ...
    int64_t porciclo = 0;     // units per cycle when exact, else 0
    long double periodo = 0;  // units per cycle
    int64_t tiempo(int64_t ciclo) const;
};
Escala escala(double freckhz);

// A Value Change Dump (IEEE 1364) of a run: every port pin of the model, W,
// PC, STATUS, TMR0 and OPTION, the sleep state, and each watchdog reset as an
// event. Registers are written bit by bit (W[7] .. W[0]), which waveform
// viewers gather into one value and logic analysers read as channels. Only
// changes are written, at the time of the instruction cycle that made them;
// several changes at one time count as their net result. The text goes to
// `sumidero` in pieces of about 64 KiB, and at least once a second while
// anything is pending, so memory stays flat and the file grows as it goes.
class Vcd {
public:
    // Takes the text written; false when it could not be written.
    using Sumidero = std::function<bool(std::string_view)>;

    // Signals of the board around the chip, under a scope of their own: a
    // wire of 1 to 8 bits, or an event (bits 0).
    struct SenalPlaca {
        std::string nombre;
        int bits = 1;
    };

    Vcd(const Pic& p, double freckhz, Sumidero sumidero, const std::vector<SenalPlaca>& placa = {});

    // Board signal `i`'s value from the time of the last muestra on (an
    // event fires whatever the value).
    void ponplaca(size_t i, int valor);

    // The state after a step or an action, at the run's cycle `ciclo` (never
    // less than the last); `desborde` when it comes from a watchdog reset.
    void muestra(int64_t ciclo, const Pic& p, bool desborde = false) {
        if (ciclo != cicloactual_) [[unlikely]]
            avanza(ciclo);
        for (size_t i = 0; i < nvalores; ++i) actual_[i] = valor(p, i);
        desborde_ = desborde_ || desborde;
    }
    // The end of the run at `ciclo`: what is pending, the final time, and
    // every byte handed over. False when anything could not be written.
    bool termina(int64_t ciclo);
    bool fallo() const { return fallo_; }
    const Escala& escala() const { return escala_; }

private:
    static constexpr size_t nvalores = 9;  // pins A, B, C, W, PC, STATUS, TMR0, OPTION, sleep
    static int16_t valor(const Pic& p, size_t i) {
        switch (i) {
            case 0: return p.pinesa;
            case 1: return p.pinesb;
            case 2: return p.pinesc;
            case 3: return p.regesp[RW];
            case 4: return p.regesp[RPC];
            case 5: return p.regfich[STATUS];
            case 6: return p.regfich[TMR0];
            case 7: return p.regesp[ROPTION];
            default: return p.dormido ? 1 : 0;
        }
    }
    struct Senal {
        int bits = 0;               // 0: the value has no signal on this model
        std::array<char, 16> id{};  // of each bit: one character (no model has 94 signals)
        int16_t mascara = 0;
    };

    void avanza(int64_t ciclo);
    void escribecambios(bool todos);
    void vacia();

    Escala escala_;
    Sumidero sumidero_;
    std::array<Senal, nvalores> senales_;
    char iddesborde_ = 0;
    std::array<int16_t, nvalores> actual_{}, escrito_{};
    int64_t cicloactual_ = 0;
    bool primera_ = true;
    bool desborde_ = false;
    int64_t tiempoescrito_ = -1;
    // The decimal digits of tiempoescrito_, most significant first: the
    // next time is mostly a few units more, added in place.
    std::array<char, 24> cifras_{};
    int ncifras_ = 0;
    char* escribetiempo(char* q, int64_t t);
    // The text not yet handed over: `lleno_` bytes of `buf_`, which always
    // has room for one more time with all its changes.
    std::unique_ptr<char[]> buf_;
    size_t lleno_ = 0;
    void anade(std::string_view t);
    bool fallo_ = false;
    struct Placa {
        int bits = 1;
        std::string id;  // of bit 0; the others follow it
        int16_t actual = 0, escrito = 0;
        bool disparo = false;
    };
    std::vector<Placa> placa_;
    bool placacambia_ = false;
    char* escribeplaca(char* q, bool todos);
    unsigned muestras_ = 0;
    std::chrono::steady_clock::time_point vaciado_;
};

}  // namespace picaro
