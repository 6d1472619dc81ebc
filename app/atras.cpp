// Going back: a point of the history is rebuilt by restoring the snapshot
// before it and replaying the steps between, without the window, which is
// then shown the result at once.
#include <algorithm>
#include <string_view>
#include <vector>

#include "app/simulador.h"

namespace picaro {

Estado Simulador::estado() const {
    Estado e;
    ponestado(e);
    return e;
}

void Simulador::ponestado(Estado& e) const {
    e.pic = pic_;
    e.pic.ejecutando = false;  // the run's own flag, not the machine's
    e.c = c_;
    e.frec = frec_;
    e.fr = fr_;
    e.revisa = revisa_;
    e.optvisto = optvisto_;
    e.pendiente = pendiente_;
    e.cambiosfila = cambiosfila_;
    e.filamp = filamp_;
}

bool Simulador::esestado(const Estado& e) {
    const bool ejecutando = pic_.ejecutando;
    pic_.ejecutando = false;
    const bool igual = e.pic == pic_ && e.c == c_ && e.frec == frec_ && e.fr == fr_ && e.revisa == revisa_ &&
                       e.optvisto == optvisto_ && e.pendiente == pendiente_ && e.cambiosfila == cambiosfila_ &&
                       e.filamp == filamp_;
    pic_.ejecutando = ejecutando;
    return igual;
}

// Before steps: a new stretch unless the machine is where the record ends.
void Simulador::grabaantes() {
    if (historia_.continua() && esestado(historia_.final())) return;
    historia_.empieza(estado());
}

void Simulador::grabahechos(int64_t n) {
    if (Estado* e = historia_.hechos(n)) ponestado(*e);
}

void Simulador::restaura(const Estado& e) {
    const bool ejecutando = pic_.ejecutando;
    pic_ = e.pic;
    pic_.ejecutando = ejecutando;
    pic_.tocado = true;
    c_ = e.c;
    frec_ = e.frec;
    fr_ = e.fr;
    revisa_ = e.revisa;
    optvisto_ = e.optvisto;
    pendiente_ = e.pendiente;
    cambiosfila_ = e.cambiosfila;
    filamp_ = e.filamp;
}

void Simulador::ponatras() { habilita(c_.atras, historia_.pasos() > 0 && !pic_.ejecutando); }

void Simulador::nuevahistoria() {
    historia_.borra();
    ponatras();
}

void Simulador::vuelve(int64_t t) { vuelve(t, true); }

void Simulador::vuelve(int64_t t, bool lista) {
    if (t < 0 || t >= historia_.pasos()) return;
    quitamarca();
    const auto memprog = pic_.memprog;
    const auto marcas = pic_.marcasbreak;
    const bool ejecutando = pic_.ejecutando;
    const std::string ejecutar = c_.ejecutar.texto;
    const bool eje1 = c_.eje1.habilitado;
    const Historia::Punto p = historia_.corta(t);
    restaura(p.estado);
    callado_ = true;
    for (int64_t quedan = p.pasos; quedan > 0;) {
        const int64_t antes = pasos_;
        avanzatodo(quedan);
        quedan -= pasos_ - antes;
    }
    callado_ = false;
    // The run's controls are the run's, not the point's.
    if (ejecutando) {
        c_.ejecutar.texto = ejecutar;
        c_.eje1.habilitado = eje1;
    }
    grabahechos(0);
    muestravuelta(lista && (pic_.memprog != memprog || pic_.marcasbreak != marcas));
    ponatras();
    avisa();
}

void Simulador::repasa(int64_t desde, int64_t hasta, const std::function<void(const Pic&, const Pic&)>& f) {
    hasta = std::min(hasta, historia_.pasos());
    if (desde < 0 || desde >= hasta) return;
    // The stretches that hold the steps, oldest first.
    struct Trozo {
        int64_t inicio, pasos;
        const Estado* estado;
    };
    std::vector<Trozo> trozos;
    historia_.haciaatras(hasta, [&](int64_t inicio, int64_t n, const Estado& e) {
        trozos.push_back({inicio, n, &e});
        return inicio > desde;
    });
    const Estado ahora = estado();
    const int64_t pasos = pasos_;
    const bool sucio = sucio_;
    const bool ejecutando = pic_.ejecutando;
    callado_ = true;
    for (auto t = trozos.rbegin(); t != trozos.rend(); ++t) {
        restaura(*t->estado);
        for (int64_t i = t->inicio; i < desde;) {
            const int64_t antes = pasos_;
            avanzatodo(desde - i);
            i += pasos_ - antes;
        }
        for (int64_t i = std::max(desde, t->inicio); i < t->inicio + t->pasos; ++i) {
            const Pic antes = pic_;
            avanzatodo(1);
            f(antes, pic_);
        }
    }
    callado_ = false;
    restaura(ahora);
    pic_.ejecutando = ejecutando;
    pasos_ = pasos;
    sucio_ = sucio;
}

// The window shows the restored point as it showed it then: the list when
// its words or marks differ, the state, the selected row, the mark.
void Simulador::muestravuelta(bool lista) {
    if (lista) {
        v_.rehacelista();
        v_.pintamapa();
    }
    pendiente_ = true;
    sincronizapasos();
    v_.regen();
    v_.seleccionfila();
    marcada_ = pic_.dirmarca;
    marcaquitada_ = false;
    v_.marcapc(marcada_, false);
    sucio_ = true;
}

void Simulador::atras() {
    if (!c_.atras.habilitado || historia_.pasos() == 0) return;
    vuelve(historia_.pasos() - 1);
}

void Simulador::atrascorre() {
    if (!c_.atras.habilitado || historia_.pasos() == 0) return;
    ponetexto(c_.ejecutar, "&Parar");
    habilita(c_.eje1, false);
    habilita(c_.atras, false);
    avisa();  // shown at once: the window defers what comes during a run
    pic_.ejecutando = true;
    // The breakpoints are the ones the user sees now, whatever they were
    // at the points gone through.
    const auto marcas = pic_.marcasbreak;
    const auto listadas = pic_.memprog;
    const bool conmarcas = std::any_of(marcas.begin(), marcas.end(), [](int16_t m) { return m != 0; });
    // Stretch by stretch from the newest: each is replayed from its
    // snapshot looking for the last point where PC stands at a breakpoint;
    // without one, the run goes to the stretch's start and serves events.
    while (pic_.ejecutando && historia_.pasos() > 0) {
        int64_t hallado = -1, inicio = 0;
        historia_.haciaatras(historia_.pasos(), [&](int64_t desde, int64_t n, const Estado& e) {
            inicio = desde;
            if (!conmarcas) return false;
            // The search replays the steps themselves: the refresh, a
            // wake-up or the watchdog may all move PC.
            // The run's batch stops before each marked word; the marks do
            // not change the steps.
            restaura(e);
            pic_.marcasbreak = marcas;
            callado_ = true;
            for (int64_t hechos = 0; hechos < n;) {
                if (marcas[pic_.pc() & 2047] != 0) hallado = desde + hechos;
                pic_.trasbreak = true;  // the step at a mark is made
                const int64_t antes = pasos_;
                tanda(static_cast<int>(std::min<int64_t>(n - hechos, 1 << 30)));
                hechos += pasos_ - antes;
            }
            callado_ = false;
            return false;
        });
        // The list is redone once, at the end: each stretch's search leaves
        // the marks of now where its snapshot may have others.
        if (hallado >= 0) {
            vuelve(hallado, false);
            pic_.trasbreak = true;  // a run from here starts past the mark, as after a stop at it
            break;
        }
        vuelve(inicio, false);
        if (historia_.pasos() == 0) break;
        sincroniza();
        v_.procesaeventos();
    }
    if (pic_.memprog != listadas || pic_.marcasbreak != marcas) {
        v_.rehacelista();
        v_.pintamapa();
    }
    pic_.ejecutando = true;  // para() ends the run back as it ends a run
    para();
}

}  // namespace picaro
