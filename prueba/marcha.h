#pragma once
#include <array>
#include <csignal>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "app/simulador.h"
#include "placa/placa.h"
#include "prueba/estimulos.h"
#include "prueba/vcd.h"

namespace picaro {

// What the simulator's window saw of the watchdog: the overflows it was told
// of, and the cycle count when the last one was (its reset then cleared the
// count).
struct Avisos {
    const int64_t* desbordes = nullptr;
    const int64_t* ciclos = nullptr;
};

// Where a run goes: the first goal met ends it.
struct Meta {
    static constexpr int64_t sinfin = std::numeric_limits<int64_t>::max();
    int64_t ciclo = sinfin;  // the run's clock reaches this cycle
    int64_t pasos = sinfin;  // this many steps are made
    // PC is here, as at a breakpoint: at once, unless the last run stopped
    // there and no step or action came since.
    int direccion = -1;
    bool dormido = false;  // the chip sleeps
};

enum class Detencion {
    limite,        // the cycle or the steps of the goal
    meta,          // the address or the sleep of the goal
    dormido,       // asleep, and no stimulus left to wake it
    enreset,       // /MCLR held low, and no stimulus left to release it
    vacio,         // only empty cells: no cycle passes
    interrumpida,  // the interruption flag was raised
    fallo,         // the waveform could not be written
};

// A run of the simulator along a clock of instruction cycles, counted as
// CICLOS counts them but from the start of the run and across resets.
// Stimuli are applied at the first instruction boundary at or after their
// cycle, through the window's own commands (the pin boxes, the T0CKI, MCLR,
// WDT and POR buttons); /MCLR held low is the MCLR reset, and no step runs
// until it is released. Between them the steps go in batches of the step
// button without the window's side; while the chip sleeps its clock goes on
// to the next stimulus, and with none left the run ends there. A waveform, a
// trace or an address to reach make the steps go one by one.
class Marcha {
public:
    Marcha(Simulador& s, Avisos avisos) : s_(s), p_(s.pic()), avisos_(avisos) {}

    void estimulos(std::vector<Evento> eventos) {
        eventos_ = std::move(eventos);
        siguiente_ = 0;
    }
    // The waveform sees the state now and after every step and action.
    void vcd(Vcd* v) {
        vcd_ = v;
        vigilaplaca();
        if (vcd_) vcd_->muestra(reloj_, p_);
    }
    // Each step through the step button, and then this with the address and
    // word it executed and whether the chip slept.
    void traza(std::function<void(int dir, int16_t palabra, bool dormido)> f) { traza_ = std::move(f); }
    void interrupcion(const volatile std::sig_atomic_t* bandera) { interrupcion_ = bandera; }
    // The board run with the chip: the simulator's own (Simulador::placa),
    // joined to it as in the window, its time the run's clock (cycles x 4 /
    // FREC, sleep included). While the chip sleeps the clock stops at the
    // board's own changes too.
    void placa(const Esquema& e);
    // Called with each byte the board's terminals receive, as they arrive.
    void recibe(std::function<void(size_t pieza, std::string_view bytes)> f) { recibe_ = std::move(f); }
    // The waveform from single steps, not from inside the fast run (what
    // the fast one is checked against).
    void pasoapaso(bool si) { pasoapaso_ = si; }

    Detencion avanza(const Meta& meta);
    // The waveform sees the state now (after a change made from outside).
    void muestra() {
        if (vcd_) vcd_->muestra(reloj_, p_);
    }
    // An action now, as from a stimulus due at this cycle.
    void aplica(const Evento& e);

    // Time passes with the chip asleep (the watchdog off: no step would wake
    // it), up to `ciclo`.
    void pasa(int64_t ciclo) {
        if (!(p_.dormido || enreset_) || ciclo <= reloj_) return;
        esperaplaca(ciclo - reloj_);
        reloj_ = ciclo;
    }
    bool enreset() const { return enreset_; }
    // The words executed during the run, across its power-on resets.
    std::array<uint64_t, 32> ejecutadas() const {
        std::array<uint64_t, 32> r = ejecutadas_;
        for (size_t i = 0; i < r.size(); ++i) r[i] |= p_.ejecutadas[i];
        return r;
    }

    int64_t reloj() const { return reloj_; }
    int64_t pasos() const { return pasos_; }
    bool quedan() const { return siguiente_ < eventos_.size(); }
    // The waveform's end; false when it could not be written whole.
    bool termina() { return vcd_ == nullptr || vcd_->termina(reloj_); }

private:
    int64_t desbordes() const { return avisos_.desbordes ? *avisos_.desbordes : 0; }
    // The waveform sees the steps inside a batch: at the run's clock, from
    // the cycles the batch ran so far.
    // The fast run's states go into a tape, which the waveform reads when
    // it is full, when a step outside the fast run is seen and at the end of
    // the batch.
    struct Ojo final : Mirada {
        Vcd* vcd = nullptr;
        int64_t reloj = 0, antes = 0;
        std::unique_ptr<Instante[]> tira;
        void visto(Pic& p) override {
            vuelca();
            vcd->muestra(reloj + p.contciclos - antes, p);
        }
        void llena() override { vuelca(); }
        void vuelca() {
            if (cinta == tira.get()) return;
            vcd->cinta(tira.get(), cinta, reloj - antes);
            cinta = tira.get();
        }
    };
    Ojo ojo_;
    void miravcd(int64_t antes);
    void tanda(int64_t n, bool unoauno, int64_t ciclos);
    // The board's side (prueba/marchaplaca.cpp).
    void sincroplaca();
    void vigilaplaca();
    void esperaplaca(int64_t ciclos);
    void aplicaplaca(const Evento& e);
    int64_t cicloplaca() const;
    int64_t ciclosde(double ms) const;
    void leeterminales();
    void muestraplaca();

    Simulador& s_;
    Pic& p_;
    Avisos avisos_;
    std::vector<Evento> eventos_;
    size_t siguiente_ = 0;
    Vcd* vcd_ = nullptr;
    std::function<void(int, int16_t, bool)> traza_;
    const volatile std::sig_atomic_t* interrupcion_ = nullptr;
    int64_t reloj_ = 0;
    int64_t pasos_ = 0;
    int64_t vacios_ = 0;             // steps in a row that counted no cycle
    bool trasmeta_ = false;          // stopped at the goal's address, nothing done since
    bool enreset_ = false;           // /MCLR held low
    bool placa_ = false;             // the simulator has a board
    double periodo_ = 0;             // seconds per cycle
    std::vector<Evento> diferidos_;  // the board's releases still to come, by cycle
    std::vector<size_t> leidos_;     // bytes of each part's terminal already passed to recibe_
    std::vector<size_t> vistos_;     // and already in the waveform
    std::function<void(size_t, std::string_view)> recibe_;
    bool pasoapaso_ = false;
    std::array<uint64_t, 32> ejecutadas_{};  // those before the last power-on reset
};

// The waveform's signals of a board (see Marcha::placa): for each terminal
// the last byte received and an event at each, for each LCD its E and RS.
std::vector<Vcd::SenalPlaca> senalesplaca(const Esquema& e);

}  // namespace picaro
