#pragma once
// The fast run: many steps in one call, each exactly what Pic::paso followed
// by the refresh makes of it, for the continuous run and picaro-cli.
//
// The chip is held in locals (PC, W, STATUS, the cycle count) and written
// back when the run stops. Every program address has one entry, built from
// its word and rebuilt when the word changes, that leads straight to the
// code of its operation for the register it names. Timer 0 is brought up to
// date only where it can be seen (a read or write of TMR0, the end of the
// run): between those its ticks are counted, not made. What the refresh
// would do after an instruction is done by the instruction itself (FSR
// masked when written, pins following a latch or TRIS when written, STATUS
// showing /TO and /PD); what needs the caller (OPTION, SLEEP, an empty
// cell, a step that may overflow the watchdog, a marked address) stops the
// run before that step.
#include <array>
#include <bitset>
#include <cstdint>
#include <limits>

#include "core/pic.h"

namespace picaro {

// The data addresses a write stop can watch: 0..7F a register as FSR
// reaches it (files 0..0F once, file 10..1F of bank b at 20*b + f), then
// the TRIS of ports A, B, C and OPTION.
inline constexpr int dirtrisa = 0x80, dirtrisb = 0x81, dirtrisc = 0x82, diroption = 0x83;
inline constexpr int ndirdatos = 0x84;
using Escrituras = std::bitset<ndirdatos>;

// The address of file f (0..1F) as the program reaches it with bank `banco`.
constexpr int dirdato(int f, int banco) { return f >= 16 ? banco * 32 + f : f; }

// The data address word `palabra` writes when it runs on `p` as it is
// (FSR as it stands), or -1: files written by an instruction naming them,
// directly or through INDF (INDF reaching itself is 0), TRIS and OPTION.
int escribe(const Pic& p, int16_t palabra);

// The chip after a step of a fast run, as a waveform keeps it: the cycle
// (CICLOS as it counts), and in one word the pins of ports A, B and C
// (bits 0..7, 8..15, 16..23), W (24..31), PC (32..47), STATUS (48..55)
// and TMR0 (56..63).
struct Instante {
    int64_t ciclo = 0;
    uint64_t valores = 0;
};
static_assert(sizeof(Instante) == 16);

// A data stop as the fast run checks it at the writes that may change it,
// made from the condition the user typed: the value of a register as the
// register window shows it (or one bit of it) compared with a value, or the
// writes of some addresses.
struct Prueba {
    enum class Lugar : uint8_t {
        fichero,  // file `n` (00..1F) as the program sees it now
        celda,    // banked cell n = 16 * bank + (file - 10)
        w,
        especial,  // regesp[n]: OPTION, a TRIS
    } lugar = Lugar::w;
    enum class Op : uint8_t { igual, distinto, menor, mayor, escrito } op = Op::igual;
    int8_t bit = -1;     // 0..7, or -1 for the whole value
    bool antes = false;  // as the last check found it: a comparison fires when it turns true
    int16_t n = 0;
    int16_t valor = 0;
    Escrituras suyas;  // of `escrito`: the writes that fire it
    // Made from the above by `afina`: where the value is read (a cell at
    // byte `off` of the chip, or a kind of register), its bit, and the
    // comparison as whether it lies in [lo, hi] (`fuera`: outside).
    uint8_t fuente = 0, desp = 0;
    int16_t masc = 0xFF, off = 0, lo = 0, hi = 0;
    bool fuera = false;
};
void afina(Prueba& t, const Modelo& m);

// What a fast run holds apart from the chip, as a check reads it.
struct Aparte {
    int w = 0, status = 0, tmr0 = 0, pcl = 0;
};
Aparte aparte(const Pic& p);  // of a chip written back

// After a step that wrote `escrita` (-1 none, or a write of no data address):
// the first of the `n` stops that fires, or -1. Each comparison's `antes`
// follows what it finds.
int dispara(Prueba* t, int n, const Pic& p, int escrita, const Aparte& a);

// Told of the chip in the middle of a fast run, written back as at its end
// (CICLOS counting the run's cycles so far): after every step, or with
// `porpaso` false after each step that wrote one of `escrituras` and ended
// nothing (`vigila` said no).
//
// With a tape (`cinta` up to `fincinta`) the run writes there instead, with
// no call: with `porpaso` an Instante after every step, else one after each
// step of `escrituras` that changed a pin of `pines` (port A in bits 0..7, B
// in 8..15, C in 16..23); and calls `llena` when the tape is full, which
// empties it.
struct Mirada {
    virtual void visto(Pic& p) = 0;
    virtual void llena() {}
    bool porpaso = true;
    Instante* cinta = nullptr;
    Instante* fincinta = nullptr;
    uint32_t pines = 0;

protected:
    ~Mirada() = default;
};

// Where a fast run may go.
struct Limites {
    int64_t pasos = 0;                                     // at most this many steps
    int64_t ciclos = std::numeric_limits<int64_t>::max();  // no step starts once this many cycles ran
    bool watchdog = false;  // the WATCHDOG box: no step starts whose end might overflow the watchdog
    bool marcas = false;    // no step starts at a marked address
    // Program memory or the marks may have changed since the last run.
    bool revisa = true;
    // The run ends right after a step that writes one of these, when
    // `vigila` (if given) says so. OPTION is never written in a run: the run
    // stops before it (`lento`). `vigila` sees the chip with its data memory,
    // ports, pins, TRIS and OPTION current, but not W, STATUS, PC, TMR0 and
    // the cycle count, which the run holds apart.
    Escrituras escrituras;
    bool (*vigila)(const Pic& p, int escrita, void* dato) = nullptr;
    void* dato = nullptr;
    Mirada* mirada = nullptr;
    // Of `escrituras`, those watched only for the tape of `mirada`: `vigila`
    // is not asked about them.
    Escrituras solomirada;
    // Data stops checked inside the run, at each step that writes one of
    // `escrituras` or that may change W or STATUS when one reads them, and
    // as time makes TMR0 and PCL change: the run ends when one fires
    // (`Recorrido::disparo`). `vigila`, if given, is then asked only about
    // the writes after which none fired.
    Prueba* pruebas = nullptr;
    int npruebas = 0;
};

enum class Parada : uint8_t {
    limite,     // the steps or cycles asked for, or the watchdog's count near its period
    marca,      // PC at a marked address
    lento,      // the next step is for Pic::paso and the refresh: an empty cell,
                // OPTION, SLEEP, the cycle owed after a reset, a sleeping chip
    escritura,  // the last step wrote a watched address (`Recorrido::escritura`)
};

struct Recorrido {
    int64_t pasos = 0;
    int64_t ciclos = 0;   // cycles run
    int64_t quietos = 0;  // steps that left PC at their own address
    Parada parada = Parada::lento;
    int escritura = -1;  // the address written, with Parada::escritura
    int disparo = -1;    // the data stop that fired, with Parada::escritura
};

class Corredor {
public:
    Corredor() = default;
    // The entries point at each other.
    Corredor(const Corredor&) = delete;
    Corredor& operator=(const Corredor&) = delete;

    // Steps within `l`, from a chip as the refresh leaves it (normalised,
    // output pins following their latches, the periods current). The chip
    // is left as the same steps with the refresh after each would leave it,
    // `trasbreak` cleared once a step ran.
    Recorrido corre(Pic& p, const Limites& l);

    struct alignas(32) Entrada {
        const void* codigo = nullptr;  // the code of the operation
        union {
            const Entrada* destino = nullptr;  // of a step that may jump: its target in page 0
            // Of one that goes on: its code checking the limits. Of one that
            // may write a watched address: its operation's code, checking.
            const void* cuidado;
        };
        // The count (cycles and steps) of the steps after this one that run
        // before the next check of the limits: the words that follow up to the
        // next one that may jump.
        int64_t margen = 0;
        int16_t f = 0;    // the register's cell: in `regfich`, or in the bank
        int16_t k = 0;    // literal or bit mask
        int16_t dir = 0;  // the address
        // Of one that may write a watched address: the address it writes
        // (below 0x100), or `enbanco` + f for banked file f.
        int16_t vigia = 0;
    };
    static constexpr int16_t enbanco = 0x100;
    // Of one that may change W or STATUS that a data stop reads: `dirregistros`,
    // or for banked file f written `conregistros` + f.
    static constexpr int16_t dirregistros = ndirdatos, conregistros = 0x200;

private:
    void prepara(const Pic& p, bool marcas, const Escrituras& vigiladas, const void* const* codigos);
    // The marks of executed words: an entry whose word is not marked yet
    // leads to a code that marks it and puts the entry's own code back, so
    // that a marked word costs nothing. A skip whose GOTO is not marked
    // runs alone, and the GOTO through its entry.
    void ajusta(const Pic& p, int dir);
    void ajustamarcas(const Pic& p);
    [[gnu::cold, gnu::noinline]] bool primera(Pic& p, const Entrada* e);
    void vista(Pic& p, int dir);
    Entrada entrada(const Pic& p, int dir, bool marcas, const void* const* codigos);
    void rectas();

    // One entry per address, and after the model's last two that lead back
    // to 0 and 1, so that the next entry is always the one that follows.
    std::array<Entrada, 2050> tabla_{};
    std::array<int16_t, 2048> palabras_{};  // the words and marks the entries were built from
    std::array<int16_t, 2048> marcas_{};
    std::array<uint8_t, 2050> tipos_{};  // of each entry: no step, one that goes on, one that may jump
    // Each entry's own code (-1: one the step marks), and for a pair that of
    // the skip alone (-1: no pair); indices in `codigos_`. Small, so that
    // the runner stays one ordinary allocation.
    std::array<int16_t, 2050> propio_{}, solo_{};
    std::array<uint64_t, 32> vistas_{};  // the marks the entries follow
    const void* const* codigos_ = nullptr;
    const void* nueva_ = nullptr;  // the codes that mark a word
    const void* nuevacuidado_ = nullptr;
    Modelo modelo_{};
    bool conmarcas_ = false;
    bool hecha_ = false;
    Escrituras vigiladas_;
    std::bitset<256> indvig_;  // the values of FSR with which INDF reaches one of them in files 8..1F
    bool vigindf_ = false;     // INDF may reach one of them
    // The data stops: which of W (1) and STATUS (2) they read, whether one
    // reads TMR0 or PCL.
    int vigregs_ = 0;
    bool vigtmr0_ = false, vigpcl_ = false;
    void miraregistros(const Limites& l);
};

}  // namespace picaro
