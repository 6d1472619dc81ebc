#include <algorithm>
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
    habilita(m_.c.eje1, false);
    habilita(m_.c.atras, false);
    m_.pic.ejecutando = true;
    avisa();
    // Steps in batches of the window's choosing; the window sees each batch
    // as if every step had been shown before it serves events. The history
    // takes a batch in stretches of its own length.
    for (;;) {
        bool parada = false;
        int quedan = v_.pasosentreeventos();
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
        if (parada) {
            // A data stop leaves PC wherever it was: a breakpoint there still stops.
            m_.pic.trasbreak = disparada_ < 0;
            sincroniza();
            para();
            return;
        }
        sincronizapasos();
        v_.procesaeventos();
        if (!m_.pic.ejecutando) return;
    }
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
    m_.pic.contciclos = 0;
    v_.regen();
}

}  // namespace picaro
