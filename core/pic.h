#pragma once
#include <array>
#include <cstdint>

#include "core/modelos.h"

namespace picaro {

// Indices of `regfich`.
enum : int { INDF = 0, TMR0 = 1, PCL = 2, STATUS = 3, FSR = 4, PUERTO5 = 5, PUERTO6 = 6, PUERTO7 = 7 };
// Indices of `regesp`.
enum : int { RPC = 0, RW = 1, ROPTION = 2, RTRISA = 3, RTRISB = 4, RTRISC = 5 };

inline constexpr int16_t vacia = -1;  // empty program cell
// `contwdt` stops growing here. The longest watchdog period (20000 kHz, 1:128)
// is about 11.5 million cycles, so a held count still overflows any period,
// and runs of billions of cycles with the watchdog off cannot overflow it.
// Computed periods are capped at the same value.
inline constexpr int32_t techociclos = 1 << 30;
// No step counts more cycles than this: a skip whose store writes PCL, in the
// first step after a reset.
inline constexpr int maxciclospaso = 4;

// What one step did, for the layers above.
struct Paso {
    bool ejecutado = false;  // a word ran (false: the cell was empty, or the chip sleeps)
    bool desborde = false;   // the watchdog overflowed, and the chip was reset
};

// The whole simulated chip: one value, so that two simulators can coexist.
// Field names follow the machine's own vocabulary; every register cell holds
// an 8-bit value in a 16-bit signed cell.
struct Pic {
    // The current model: a copy of one row of `modelos` (empty before the first).
    Modelo modelo{};

    std::array<int16_t, 2048> memprog{};
    std::array<int16_t, 2048> marcasbreak{};

    std::array<int16_t, 16> regfich{};
    std::array<std::array<int16_t, 16>, 4> regbanco{};
    std::array<int16_t, 6> regesp{};  // PC, W, OPTION, TRISA, TRISB, TRISC
    std::array<int16_t, 2> pila{};    // cell 0 is the top

    int16_t valpd = 0;
    int16_t valto = 0;
    int16_t valgpwuf = 0;

    bool dormido = false;
    bool ejecutando = false;
    bool primerciclo = false;
    bool trasbreak = false;
    // Set by the core when a step (or a reset) may have changed what the
    // refresh normalises or follows: a register of files 3..7, OPTION, a TRIS,
    // a latch read from its pins, the sleep state. A run skips the refresh
    // while it is clear; changes made from outside the core are followed by
    // a full refresh instead.
    bool tocado = true;

    int64_t contciclos = 0;  // never wraps: runs of days of simulated time
    int32_t contwdt = 0;
    int32_t periodowdt = 0;
    int16_t contpre = 0;
    // Ticks of Timer 0 still held after a write to TMR0: the two cycles after
    // it do not increment it.
    int16_t inhibe = 0;
    int32_t contfase = 0;  // wider than 16 bits: long T0CKI periods fit
    int32_t ciclosflanco = 0;
    int32_t frectocki = 0;
    int16_t dirmarca = 0;

    int16_t pinesa = 0;
    int16_t pinesb = 0;
    int16_t pinesc = 0;

    // The words executed since the last power-on reset, one bit per address
    // (after the registers, which the runs reach by their offsets).
    std::array<uint64_t, 32> ejecutadas{};

    bool operator==(const Pic&) const = default;

    // The model of table row `pos` (0..6); nothing else changes.
    void ponmodelo(int pos);

    // Register file (addressing rules, side effects, normalisation).
    int banco() const;
    int pagina() const;
    int leereg(int f);
    // What a read of file f would return, without its side effects, as the
    // display and the dumps show it: FSR with its unimplemented bits at 1;
    // a port's input bits at their pins' levels and its output bits at the
    // latch, which those pins follow. INDF at 0, as it has no cell.
    int leido(int f) const;
    void escreg(int f, int d, int valor);
    void ponmascaras();

    // Execution of one fetched word; PC already points past it. Counts its
    // cycles and ticks Timer 0 for its extra ones.
    void ejecutarins(int16_t palabra);

    // Timer 0 and watchdog.
    int divisor(int sel) const;   // 0 watchdog, non-zero Timer 0
    bool cuentaevento();          // one prescaler event; true if TMR0 advanced
    void cuentatmr0();            // one instruction cycle of Timer 0
    void tmr0escrito(int valor);  // a write to TMR0 by an instruction

    // The watchdog test of the step: awake and the count at the period. When
    // true the count is cleared; the step then resets with
    // resetpic(valpd, 0, valgpwuf).
    bool wdtdesborda();
    // Asleep with the watchdog on, its oscillator goes on: the cycles left
    // until its overflow wakes the chip (0 when it is due).
    int32_t faltawdt() const { return contwdt < periodowdt ? periodowdt - contwdt : 0; }
    // Asleep with the watchdog on, `n` cycles pass (fewer than faltawdt):
    // the cycle count and the watchdog's grow, Timer 0 stays frozen.
    void duerme(int64_t n);
    // The overflow that ends the sleep: the time slept is counted and the
    // chip resets with /TO = 0 (/PD stays 0 from SLEEP). The cycle count is
    // kept, so that it spans the sleep.
    void despiertawdt();
    // The periods: `periodowdt` while the watchdog is on, `ciclosflanco`
    // while the T0CKI frequency is not 0.
    // frec_khz is the system frequency in kHz, fr_hz the T0CKI one in Hz.
    void calculaperiodos(double frec_khz, bool watchdog, double fr_hz);

    // Output pins take their latch bits (ports A, B/GPIO and C, as the pin
    // boxes do). Returns the port B/GPIO pins whose level changed: the caller
    // applies despiertaporpin to each, lowest bit first.
    int siguelatches();
    // Wake-up on pin change (asleep, /GPWU clear, a wake-up pin of the model):
    // resets with GPWUF = 1 and returns true; otherwise does nothing.
    bool despiertaporpin(int bit);

    // Every reset goes through here.
    void resetpic(int pd, int to, int gpwuf);
    // The register clearing of the power-on reset, then resetpic(1, 1, 0).
    void poweron();

    // One instruction step, the machine's side of the step button: nothing
    // while the chip sleeps; else the extra cycle owed after a reset, the
    // fetch (PC advances by AND `ultdir`, PCL follows), and for a word that
    // is not the empty cell its execution, the watchdog test while
    // `watchdog` (the WATCHDOG box) is ticked, and the Timer 0 tick of the
    // instruction's first cycle. On an overflow `aviso()` runs before the
    // reset, while the chip still shows the instruction's effects: the caller
    // shows its message there. The refresh is the caller's, needed when
    // `tocado` is set.
    template <class Aviso>
    Paso paso(bool watchdog, Aviso&& aviso);
    Paso paso(bool watchdog);

    bool ejecutada(int dir) const { return (ejecutadas[static_cast<size_t>(dir >> 6) & 31] >> (dir & 63) & 1) != 0; }
    void marcaejecutada(int dir) { ejecutadas[static_cast<size_t>(dir >> 6) & 31] |= uint64_t{1} << (dir & 63); }
    void quitaejecutada(int dir) { ejecutadas[static_cast<size_t>(dir >> 6) & 31] &= ~(uint64_t{1} << (dir & 63)); }

    int16_t& pc() { return regesp[RPC]; }
    int16_t pc() const { return regesp[RPC]; }
    int16_t& w() { return regesp[RW]; }
    int16_t& option() { return regesp[ROPTION]; }
    int16_t option() const { return regesp[ROPTION]; }
};

// Bit helpers used everywhere in the core.
inline void ponbit(int16_t& valor, int bit, int estado) {
    if (estado != 0) valor = static_cast<int16_t>(valor | (1 << bit));
    else valor = static_cast<int16_t>(valor & (255 - (1 << bit)));
}
inline int valbit(int valor, int bit) { return (valor & (1 << bit)) != 0 ? 1 : 0; }

}  // namespace picaro

// The operations that run at every instruction are inline, defined by
// subsystem.
#include "core/paso.h"
#include "core/pines.h"
#include "core/registros.h"
#include "core/temporizador.h"
#include "core/watchdog.h"
