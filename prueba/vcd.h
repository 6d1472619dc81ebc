#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/corredor.h"
#include "core/pic.h"

namespace picaro {

// The time unit of a waveform and the length of one instruction cycle in it.
// The unit is the coarsest of 1, 10 or 100 s, ms, us, ns, ps or fs in which
// the cycle (4 / FREC) is a whole number, and every time is exact; when none
// is (FREC with a factor other than 2 and 5), 1 fs, and each time is the
// nearest femtosecond to its cycle count.
struct Escala {
    std::string unidad;     // "1 us", "100 ns", ...
    int64_t porciclo = 0;   // units per cycle when exact, else 0
    int64_t numerador = 0;  // else units per cycle as a fraction
    int64_t divisor = 1;
    int64_t tiempo(int64_t ciclo) const;
};
Escala escala(double freckhz);

// The signals of a list "B0,B1,W" (as --senales and senales take it), or
// nullopt when a name is empty.
std::optional<std::vector<std::string>> listasenales(std::string_view lista);
// Of the names of `senales`, the first the model has no signal for, as
// "el 16C54 no tiene la señal GP1 (hay B0, ...)"; nullopt when it has all.
std::optional<std::string> senalrechazada(const Pic& p, const std::vector<std::string>& senales);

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

    // Board signal `i`'s value from the time of the last muestra on (an
    // event fires whatever the value).
    void ponplaca(size_t i, int valor);
    // `senales`, when given, names the only signals kept (as `nombres`
    // gives them; a register by its name, all of its bits).
    Vcd(const Pic& p, double freckhz, Sumidero sumidero, const std::vector<std::string>* senales = nullptr,
        const std::vector<SenalPlaca>& placa = {});
    // The signals of a waveform of the model, in the file's order.
    static std::vector<std::string> nombres(const Pic& p);
    // Whether a signal kept may change at any step (W, PC, STATUS, TMR0), not
    // only where the pins are written, the chip sleeps or OPTION runs.
    bool porpaso() const { return porpaso_; }
    // The pins kept, as Mirada::pines names them.
    uint32_t pines() const { return static_cast<uint32_t>(mascara_[0] & 0xFFFFFF); }

    // The state after a step or an action, at the run's cycle `ciclo` (never
    // less than the last); `desborde` when it comes from a watchdog reset.
    void muestra(int64_t ciclo, const Pic& p, bool desborde = false) {
        if (ciclo != cicloactual_) [[unlikely]]
            avanza(ciclo);
        actual_[0] = vivo(p) & mascara_[0];
        actual_[1] = lento(p) & mascara_[1];
        desborde_ = desborde_ || desborde;
    }
    // The states of a fast run's tape, in order, each at its cycle plus
    // `desplaza`: as muestra with each, OPTION and the sleep state as they were.
    void cinta(const Instante* a, const Instante* b, int64_t desplaza);
    // The end of the run at `ciclo`: what is pending, the final time, and
    // every byte handed over. False when anything could not be written.
    bool termina(int64_t ciclo);
    bool fallo() const { return fallo_; }
    const Escala& escala() const { return escala_; }

private:
    // The values in two words, each bit of a signal at its place: the
    // pins of ports A, B and C, W, PC, STATUS and TMR0 in the first, laid
    // out as an Instante holds them; OPTION and the sleep state (bit 8) in
    // the second.
    static uint64_t vivo(const Pic& p) {
        return static_cast<uint64_t>(p.pinesa & 0xFF) | static_cast<uint64_t>(p.pinesb & 0xFF) << 8 |
               static_cast<uint64_t>(p.pinesc & 0xFF) << 16 | static_cast<uint64_t>(p.regesp[RW] & 0xFF) << 24 |
               static_cast<uint64_t>(static_cast<uint16_t>(p.regesp[RPC])) << 32 |
               static_cast<uint64_t>(p.regfich[STATUS] & 0xFF) << 48 |
               static_cast<uint64_t>(p.regfich[TMR0] & 0xFF) << 56;
    }
    static uint64_t lento(const Pic& p) {
        return static_cast<uint64_t>(p.regesp[ROPTION] & 0xFF) | (p.dormido ? uint64_t{1} << 8 : 0);
    }
    // Of each bit of the two words kept, its identifier (one character: no
    // model has 94 signals).
    std::array<std::array<char, 64>, 2> ids_{};
    std::array<uint64_t, 2> mascara_{};

    bool cambia() const { return ((actual_[0] ^ escrito_[0]) | (actual_[1] ^ escrito_[1])) != 0; }
    void avanza(int64_t ciclo);
    void escribecambios(bool todos);
    void vacia();

    Escala escala_;
    Sumidero sumidero_;
    char iddesborde_ = 0;
    std::array<uint64_t, 2> actual_{}, escrito_{};
    int64_t cicloactual_ = 0;
    bool primera_ = true;
    bool desborde_ = false;
    int64_t tiempoescrito_ = -1;
    // tiempoescrito_ as alto_ * 10000 + bajo_, with the digits of alto_
    // kept written: the next time is mostly a few units more, so only the
    // four last digits change.
    int64_t alto_ = 0, bajo_ = 0;
    std::array<char, 24> textoalto_{};
    size_t nalto_ = 0;
    char* escribetiempo(char* q, int64_t t);
    // The changed bits of the two words, `todos` every bit kept.
    char* escribebits(char* q, bool todos);
    // Of each bit of the two words: its line, "0", the identifier and the
    // line end, as four bytes with the value's character in the lowest.
    std::array<std::array<uint32_t, 64>, 2> lineas_{};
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
    bool porpaso_ = true;
    unsigned muestras_ = 0;
    std::chrono::steady_clock::time_point vaciado_;
};

}  // namespace picaro
