#include <algorithm>
#include <string_view>

#include "app/simulador.h"

namespace picaro {

namespace {

constexpr std::string_view ejecutartexto = "Ejecu&tar";
constexpr std::string_view parartexto = "&Parar";

}  // namespace

void Simulador::ejecutar() {
    if (c_.ejecutar.texto != ejecutartexto) {
        para();
        return;
    }
    ponetexto(c_.ejecutar, parartexto);
    habilita(c_.eje1, false);
    habilita(c_.atras, false);
    pic_.ejecutando = true;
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
            pic_.trasbreak = true;
            sincroniza();
            para();
            return;
        }
        sincronizapasos();
        v_.procesaeventos();
        if (!pic_.ejecutando) return;
    }
}

// The stop action: also what a breakpoint does to the run.
void Simulador::para() {
    ponetexto(c_.ejecutar, ejecutartexto);
    habilita(c_.eje1, true);
    pic_.ejecutando = false;
    if (filamp_ >= 0) mpdobleclick(filamp_);
    ponatras();
    avisa();
}

void Simulador::breakclick() {
    if (!c_.brk.habilitado) return;
    if (v_.filasseleccionadas() >= 2) {
        v_.pitido();
        return;
    }
    const int a = direcvalida();
    if (a < 0) return;
    pic_.marcasbreak[a] = pic_.marcasbreak[a] == 1 ? 0 : 1;
    // The row is replaced, so it is selected afresh and its click runs.
    v_.rehacefila(a);
    filamp_ = -1;
    seleccionamp(a);
    v_.pintamapa();
    avisa();
}

void Simulador::cicloscero() {
    pic_.contciclos = 0;
    v_.regen();
}

}  // namespace picaro
