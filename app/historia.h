#pragma once
// The record of a session's steps, to go back: the machine between two
// steps is one value (the chip and the controls a step reads or writes), so
// a snapshot is a copy of it. A stretch is a snapshot and the steps that
// followed it with nothing else in between; whatever changed the machine
// between steps (a pin click, an edit, a reset, ...) starts a new stretch
// from the changed state, so replaying a stretch rebuilds any point of it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "app/controles.h"
#include "core/pic.h"
#include "placa/placa.h"

namespace picaro {

// What a step reads or writes, apart from the window's own bookkeeping:
// Simulador keeps its machine as one of these.
struct Estado {
    Pic pic;
    Controles c;
    double frec = 0;        // value of FREC's text, kept current with it
    double fr = 0;          // value of FR's text
    bool revisa = true;     // the inputs of regen's control rules changed
    int16_t optvisto = -1;  // OPTION when those rules last ran
    // Steps made by avanza that the window has not been told about.
    bool pendiente = false;  // at least one step ran (the chip was awake)
    int cambiosfila = 0;     // how many times they moved the row of `MP`
    int filamp = -1;         // selected row of `MP`
    // The lab board, when it has parts, and its time: seconds of chip
    // time, counted from the cycles it has seen (a reset that clears the
    // cycle count does not take the board's time back).
    std::optional<Placa> placa;
    double tplaca = 0;
    int64_t cicloplaca = 0;  // the chip's cycle count when the board last looked
    double tbase = 0;        // the board's time when FREC last changed
    int64_t ciclosbase = 0;  // cycles the board has seen since then
    double frecbase = 0;

    bool operator==(const Estado&) const = default;
};

class Historia {
public:
    // Steps between two snapshots: one step back replays fewer than this.
    static constexpr int64_t intervalo = 1 << 18;
    // The snapshots stay within this many bytes; the oldest go first.
    static constexpr size_t memoria = size_t{64} << 20;
    static size_t maxtramos();

    // Forget everything: the next steps start a new history.
    void borra();
    // Steps are about to start from `e`, which is not where the record ends
    // (or the stretch is full; see `continua`): a new stretch starts there.
    void empieza(const Estado& e);
    // Steps the current stretch still takes.
    int64_t hueco() const;
    // Whether steps from a state equal to `final()` go on in the current
    // stretch, with no new one.
    bool continua() const { return !tramos_.empty() && hayfin_ && tramos_.back().pasos < intervalo; }
    const Estado& final() const { return fin_; }
    // `n` steps were made since the last `empieza` or `continua`: the end of the record, which the
    // caller overwrites at once with the state they reached (null when
    // nothing is recorded). Written in place, the texts keep their storage.
    Estado* hechos(int64_t n);
    // The end of the record, to overwrite with what the steps' display made
    // of it; null when the record has no end state.
    Estado* finabierto() { return hayfin_ ? &fin_ : nullptr; }

    // Steps one can go back.
    int64_t pasos() const { return total_; }
    // Cuts the record after `t` steps (0 <= t < pasos()): the snapshot from
    // which that point is rebuilt, and how many steps it takes from there.
    struct Punto {
        Estado estado;
        int64_t pasos = 0;
    };
    Punto corta(int64_t t);
    // The stretches that hold steps before point `t`, newest first: their
    // first step's number and their snapshot, for searching backwards.
    template <class F>
    void haciaatras(int64_t t, F&& f) const {
        int64_t fin = total_;
        for (auto it = tramos_.rbegin(); it != tramos_.rend(); ++it) {
            const int64_t inicio = fin - it->pasos;
            if (it->pasos > 0 && inicio < t) {
                if (!f(inicio, std::min(fin, t) - inicio, it->inicio)) return;
            }
            fin = inicio;
        }
    }

private:
    struct Tramo {
        Estado inicio;
        int64_t pasos = 0;
    };
    std::deque<Tramo> tramos_;
    int64_t total_ = 0;  // steps in tramos_
    Estado fin_;
    bool hayfin_ = false;  // fin_ is the state at the end of the record
};

}  // namespace picaro
