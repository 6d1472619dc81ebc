// The board's side of the run: the simulator's own board, which looks at
// the chip as in the window, its time kept with the run's clock while the
// chip sleeps, its parts driven by the actions of the stimuli and the test
// files.
#include <algorithm>
#include <cmath>

#include "app/texto.h"
#include "prueba/marcha.h"

namespace picaro {

void Marcha::placa(const Esquema& e) {
    diferidos_.clear();
    s_.ponesquema(e, {});
    placa_ = s_.placa() != nullptr;
    leidos_.assign(placa_ ? e.piezas.size() : 0, 0);
    vistos_ = leidos_;
    vigilaplaca();
    if (!placa_) return;
    const double f = valordecimal(s_.controles().FREC.texto);
    periodo_ = 4 / ((f > 0 ? f : 4000) * 1000);
    sincroplaca();
}

// The board is the simulator's own, run as the window runs it. A waveform
// samples the board's signals after each batch, so its batches end right
// after each write of a port or its TRIS.
void Marcha::vigilaplaca() {
    Escrituras e;
    if (placa_ && vcd_) {
        const auto pines = pinesdelmodelo(p_.modelo);
        for (int q = 0; q < puertosplaca; ++q)
            if (pines[static_cast<size_t>(q)] != 0) {
                e.set(static_cast<size_t>(5 + q));
                e.set(static_cast<size_t>(dirtrisa + q));
            }
    }
    s_.vigila(e);
}

void Marcha::sincroplaca() {
    s_.placamira();
    if (recibe_) leeterminales();
}

void Marcha::esperaplaca(int64_t ciclos) {
    if (placa_) s_.placaespera(ciclos);
}

std::vector<Vcd::SenalPlaca> senalesplaca(const Esquema& e) {
    std::vector<Vcd::SenalPlaca> r;
    for (const Pieza& p : e.piezas) {
        if (p.tipo == TipoPieza::serie) {
            r.push_back({p.nombre, 8});
            r.push_back({p.nombre + "_byte", 0});
        } else if (p.tipo == TipoPieza::lcd) {
            r.push_back({p.nombre + "_E", 1});
            r.push_back({p.nombre + "_RS", 1});
        }
    }
    return r;
}

// After the waveform's sample at this cycle: the board's signals as they are.
void Marcha::muestraplaca() {
    const Placa& placa = *s_.placa();
    const auto& piezas = placa.esquema().piezas;
    size_t k = 0;
    for (size_t i = 0; i < piezas.size(); ++i) {
        const Pieza& p = piezas[i];
        if (p.tipo == TipoPieza::serie) {
            const Terminal& t = *placa.terminal(i);
            const uint64_t total = t.descartados + t.recibido.size();
            if (total > vistos_[i] && !t.recibido.empty()) {
                vcd_->ponplaca(k, static_cast<uint8_t>(t.recibido.back()));
                vcd_->ponplaca(k + 1, 1);
                vistos_[i] = total;
            }
            k += 2;
        } else if (p.tipo == TipoPieza::lcd) {
            vcd_->ponplaca(k, placa.nivel(p.e));
            vcd_->ponplaca(k + 1, placa.nivel(p.rs));
            k += 2;
        }
    }
}

void Marcha::leeterminales() {
    const Placa& placa = *s_.placa();
    const auto& piezas = placa.esquema().piezas;
    for (size_t i = 0; i < piezas.size(); ++i) {
        const Terminal* t = placa.terminal(i);
        if (!t) continue;
        // The count of bytes ever received, kept past the terminal's window.
        const uint64_t total = t->descartados + t->recibido.size();
        if (total <= leidos_[i]) continue;
        const uint64_t nuevos = std::min<uint64_t>(total - leidos_[i], t->recibido.size());
        recibe_(i, std::string_view(t->recibido).substr(t->recibido.size() - nuevos));
        leidos_[i] = total;
    }
}

int64_t Marcha::cicloplaca() const {
    const int64_t c = s_.placaproximo();
    if (c >= Meta::sinfin - reloj_) return Meta::sinfin;
    // Rounding never leaves the clock where it is.
    return reloj_ + std::max<int64_t>(c, 1);
}

int64_t Marcha::ciclosde(double ms) const {
    const double c = std::ceil(ms / 1000 / periodo_);
    if (!(c < 9e18)) return Meta::sinfin;
    return std::max<int64_t>(1, static_cast<int64_t>(c));
}

void Marcha::aplicaplaca(const Evento& e) {
    if (!placa_) return;
    s_.sincroniza();
    const double f = valordecimal(s_.controles().FREC.texto);
    periodo_ = 4 / ((f > 0 ? f : 4000) * 1000);
    bool suelta = false;
    switch (e.accion) {
        case Accion::pulsa:
            s_.placapulsa(e.pieza);
            suelta = e.ms > 0;
            break;
        case Accion::suelta: s_.placasuelta(e.pieza); break;
        case Accion::tecla:
            if (!e.texto.empty()) s_.placatecla(e.pieza, e.texto[0], e.nivel);
            suelta = e.nivel && e.ms > 0;
            break;
        case Accion::escribe: s_.placaescribe(e.pieza, e.texto); break;
        default: break;
    }
    if (suelta) {
        // The release, at its cycle among those already due.
        Evento r = e;
        r.ciclo = reloj_ + std::min(ciclosde(e.ms), Meta::sinfin - reloj_);
        if (r.accion == Accion::pulsa) r.accion = Accion::suelta;
        r.nivel = false;
        r.ms = 0;
        const auto donde = std::upper_bound(diferidos_.begin(), diferidos_.end(), r,
                                            [](const Evento& a, const Evento& b) { return a.ciclo < b.ciclo; });
        diferidos_.insert(donde, std::move(r));
    }
    sincroplaca();
    if (vcd_) {
        vcd_->muestra(reloj_, p_);
        muestraplaca();
    }
}

}  // namespace picaro
