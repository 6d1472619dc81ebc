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
    e = m_;
    e.pic.ejecutando = false;  // the run's own flag, not the machine's
}

bool Simulador::esestado(const Estado& e) {
    const bool ejecutando = m_.pic.ejecutando;
    m_.pic.ejecutando = false;
    const bool igual = e == m_;
    m_.pic.ejecutando = ejecutando;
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
    const bool ejecutando = m_.pic.ejecutando;
    m_ = e;
    m_.pic.ejecutando = ejecutando;
    m_.pic.tocado = true;
}

void Simulador::ponatras() { habilita(m_.c.atras, historia_.pasos() > 0 && !m_.pic.ejecutando); }

void Simulador::nuevahistoria() {
    historia_.borra();
    ponatras();
}

void Simulador::vuelve(int64_t t) { vuelve(t, true); }

void Simulador::vuelve(int64_t t, bool lista) {
    if (t < 0 || t >= historia_.pasos()) return;
    quitamarca();
    const auto memprog = m_.pic.memprog;
    const auto marcas = m_.pic.marcasbreak;
    const std::string ejecutar = m_.c.ejecutar.texto;
    const bool eje1 = m_.c.eje1.habilitado;
    const Historia::Punto p = historia_.corta(t);
    restaura(p.estado);
    callado_ = true;
    for (int64_t quedan = p.pasos; quedan > 0;) {
        const int64_t antes = pasos_;
        avanzatodo(quedan);
        quedan -= pasos_ - antes;
    }
    callado_ = false;
    // The run's controls are the present's, not the point's: a point
    // reached during a run was recorded with "Parar" and the step disabled.
    m_.c.ejecutar.texto = ejecutar;
    m_.c.eje1.habilitado = eje1;
    grabahechos(0);
    muestravuelta(lista && (m_.pic.memprog != memprog || m_.pic.marcasbreak != marcas));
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
    const bool ejecutando = m_.pic.ejecutando;
    callado_ = true;
    for (auto t = trozos.rbegin(); t != trozos.rend(); ++t) {
        restaura(*t->estado);
        for (int64_t i = t->inicio; i < desde;) {
            const int64_t antes = pasos_;
            avanzatodo(desde - i);
            i += pasos_ - antes;
        }
        for (int64_t i = std::max(desde, t->inicio); i < t->inicio + t->pasos; ++i) {
            const Pic antes = m_.pic;
            avanzatodo(1);
            f(antes, m_.pic);
        }
    }
    callado_ = false;
    restaura(ahora);
    m_.pic.ejecutando = ejecutando;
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
    m_.pendiente = true;
    sincronizapasos();
    v_.regen();
    v_.seleccionfila();
    marcada_ = m_.pic.dirmarca;
    marcaquitada_ = false;
    v_.marcapc(marcada_, false);
    sucio_ = true;
}

void Simulador::atras() {
    if (!m_.c.atras.habilitado || historia_.pasos() == 0) return;
    vuelve(historia_.pasos() - 1);
}

void Simulador::atrascorre() {
    if (!m_.c.atras.habilitado || historia_.pasos() == 0) return;
    ponetexto(m_.c.ejecutar, "&Parar");
    habilita(m_.c.eje1, false);
    habilita(m_.c.atras, false);
    avisa();  // shown at once: the window defers what comes during a run
    m_.pic.ejecutando = true;
    adelante_ = false;
    // The breakpoints are the ones the user sees now, whatever they were
    // at the points gone through.
    const auto marcas = m_.pic.marcasbreak;
    const auto listadas = m_.pic.memprog;
    const bool conmarcas = std::any_of(marcas.begin(), marcas.end(), [](int16_t m) { return m != 0; });
    // Stretch by stretch from the newest: each is replayed from its
    // snapshot looking for the last point where PC stands at a breakpoint;
    // without one, the run goes to the stretch's start and serves events.
    while (m_.pic.ejecutando && historia_.pasos() > 0) {
        int64_t hallado = -1, inicio = 0;
        historia_.haciaatras(historia_.pasos(), [&](int64_t desde, int64_t n, const Estado& e) {
            inicio = desde;
            if (!conmarcas) return false;
            // The search replays the steps themselves: the refresh, a
            // wake-up or the watchdog may all move PC.
            // The run's batch stops before each marked word; the marks do
            // not change the steps.
            restaura(e);
            m_.pic.marcasbreak = marcas;
            callado_ = true;
            for (int64_t hechos = 0; hechos < n;) {
                if (marcas[m_.pic.pc() & 2047] != 0) hallado = desde + hechos;
                m_.pic.trasbreak = true;  // the step at a mark is made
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
            m_.pic.trasbreak = true;  // a run from here starts past the mark, as after a stop at it
            break;
        }
        vuelve(inicio, false);
        if (historia_.pasos() == 0) break;
        sincroniza();
        v_.procesaeventos();
    }
    if (m_.pic.memprog != listadas || m_.pic.marcasbreak != marcas) {
        v_.rehacelista();
        v_.pintamapa();
    }
    m_.pic.ejecutando = true;  // para() ends the run back as it ends a run
    para();
}

}  // namespace picaro
