#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "app/simulador.h"

namespace picaro {

namespace {

constexpr std::string_view ejecutartexto = "Ejecu&tar";
constexpr std::string_view parartexto = "&Parar";

}  // namespace

void Simulador::ejecutar() {
    if (m_.c.ejecutar.texto != ejecutartexto) {
        para();
        return;
    }
    ponetexto(m_.c.ejecutar, parartexto);
    ponetexto(m_.c.motivo, "");
    habilita(m_.c.eje1, false);
    habilita(m_.c.atras, false);
    m_.pic.ejecutando = true;
    adelante_ = true;
    avisa();
    ritmonuevo_ = true;
    for (;;) {
        const bool parada = velocidad_ == Velocidad::maxima ? tandas(v_.pasosentreeventos()) : rodaja();
        if (parada) {
            // A data stop leaves PC wherever it was: a breakpoint there still stops.
            m_.pic.trasbreak = disparada_ < 0;
            if (disparada_ >= 0) muestramotivo();
            sincroniza();
            para();
            return;
        }
        if (velocidad_ == Velocidad::maxima) {
            sincronizapasos();
            v_.procesaeventos();
        }
        if (!m_.pic.ejecutando) return;
    }
}

// Steps in batches of the window's choosing; the window sees each batch as
// if every step had been shown before it serves events. The history takes a
// batch in stretches of its own length. True at a breakpoint.
bool Simulador::tandas(int quedan) {
    bool parada = false;
    do {
        grabaantes();
        const int n = static_cast<int>(std::min<int64_t>(quedan, historia_.hueco()));
        const int64_t antes = pasos_;
        parada = tanda(n);
        const int64_t h = pasos_ - antes;
        grabahechos(h);
        if (h < n) break;
        quedan -= n;
    } while (quedan > 0 && !parada);
    return parada;
}

namespace {

// A slice of a paced run: at most this much of its clock in one go, so that
// events come between two slices however far behind the run is; and the
// least a slice waits for, so that a fast chip is not woken for a handful of
// cycles at a time.
constexpr int64_t rodajamaxima = 20'000'000;  // ns
constexpr int64_t rodajaminima = 1'000'000;

}  // namespace

// Cycles a second at the chosen speed. FREC as the first step of the run
// leaves it: a text that is no frequency becomes 4000.
double Simulador::tasa() const {
    double f = std::nearbyint(m_.frec);
    if (!(f >= 32 && f <= 20000)) f = 4000;
    return f * 1000 / 4 * factor(velocidad_);
}

// One slice of a run at a chosen pace: the cycles due by now, then the
// window is told and serves events, waiting until the next ones are due.
// A sleeping chip with the watchdog on sleeps for the time its overflow
// takes: it wakes once the cycles of the sleep are due. True at a breakpoint.
bool Simulador::rodaja() {
    int64_t ahora = reloj_->ahora();
    if (const double t = tasa(); ritmonuevo_ || t != ritmo_.tasa()) {
        ritmonuevo_ = false;
        ritmo_.empieza(ahora, t);
    }
    // Asleep with the watchdog, the step that wakes the chip makes all the
    // cycles of the sleep at once.
    const auto sueno = [this] { return m_.pic.dormido && m_.c.WATCHDOG.marcado ? std::max(1, m_.pic.faltawdt()) : 0; };
    int64_t debidos = ritmo_.debidos(ahora, sueno());
    if (sueno() == 0) debidos = std::min(debidos, ritmo_.ciclosde(rodajamaxima));
    if (debidos > 0 && !(m_.pic.dormido && debidos < sueno())) {
        const int64_t antes = m_.pic.contciclos;
        topeciclos_ = antes + debidos;
        const bool parada = tandas(static_cast<int>(std::min<int64_t>(debidos, INT32_MAX)));
        topeciclos_ = sintope;
        // A reset in the slice (the watchdog's) counts from 0 again.
        const int64_t despues = m_.pic.contciclos;
        ritmo_.hechos(despues >= antes ? despues - antes : despues);
        if (parada) return true;
    }
    sincronizapasos();
    if (!m_.pic.ejecutando) return false;
    // Asleep without the watchdog only an event changes anything, and the
    // window waits for one.
    if (m_.pic.dormido && sueno() == 0) {
        v_.procesaeventos();
        return false;
    }
    // The next slice starts once it has a millisecond's cycles to make, or
    // those of the sleep; until then the window serves events.
    ahora = reloj_->ahora();
    const int64_t siguiente = m_.pic.dormido ? sueno() : ritmo_.ciclosde(rodajaminima);
    if (ritmo_.debidos(ahora, sueno()) >= siguiente) v_.procesaeventos();
    else v_.espera((ritmo_.espera(ahora, siguiente) + 999) / 1000);
    return false;
}

// The stop action: also what a breakpoint does to the run.
void Simulador::para() {
    ponetexto(m_.c.ejecutar, ejecutartexto);
    habilita(m_.c.eje1, true);
    m_.pic.ejecutando = false;
    if (m_.filamp >= 0) mpdobleclick(m_.filamp);
    ponatras();
    avisa();
}

void Simulador::ponvelocidad(int pos) {
    if (pos < 0 || pos >= static_cast<int>(velocidades.size())) return;
    const auto v = static_cast<Velocidad>(pos);
    if (v == velocidad_) return;
    velocidad_ = v;
    ritmonuevo_ = true;
}

void Simulador::breakclick() {
    if (!m_.c.brk.habilitado) return;
    if (v_.filasseleccionadas() >= 2) {
        v_.pitido();
        return;
    }
    const int a = direcvalida();
    if (a < 0) return;
    m_.pic.marcasbreak[a] = m_.pic.marcasbreak[a] == 1 ? 0 : 1;
    // The row is replaced, so it is selected afresh and its click runs.
    v_.rehacefila(a);
    m_.filamp = -1;
    seleccionamp(a);
    v_.pintamapa();
    avisa();
}

void Simulador::cicloscero() {
    sigueelcrono();
    m_.pic.contciclos = 0;
    v_.regen();
}

}  // namespace picaro
