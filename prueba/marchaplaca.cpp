// The board's side of the run: the pins passed to it after each step and
// action, its input levels clicked into the pin boxes, its parts driven by
// the actions of the stimuli and the test files.
#include <algorithm>
#include <cmath>

#include "app/texto.h"
#include "prueba/marcha.h"

namespace picaro {

void Marcha::placa(Placa* p) {
    placa_ = p;
    diferidos_.clear();
    leidos_.assign(p ? p->esquema().piezas.size() : 0, 0);
    vistos_ = leidos_;
    // The batches end right after each write of a port or its TRIS, and at
    // the board's own next change: the board sees every change of the pins.
    Escrituras e;
    if (placa_) {
        const auto pines = pinesdelmodelo(p_.modelo);
        for (int q = 0; q < puertosplaca; ++q)
            if (pines[static_cast<size_t>(q)] != 0) {
                e.set(static_cast<size_t>(5 + q));
                e.set(static_cast<size_t>(dirtrisa + q));
            }
    }
    s_.vigila(e);
    if (!placa_) return;
    const double f = valordecimal(s_.controles().FREC.texto);
    periodo_ = 4 / ((f > 0 ? f : 4000) * 1000);
    sincroplaca();
}

void Marcha::sincroplaca() {
    const std::array<int, puertosplaca> pines{p_.pinesa, p_.pinesb, p_.pinesc};
    const std::array<int, puertosplaca> tris{p_.regesp[RTRISA], p_.regesp[RTRISB], p_.regesp[RTRISC]};
    Pines s;
    for (int q = 0; q < puertosplaca; ++q) {
        s.salidas[q] = static_cast<uint8_t>(~tris[q]);
        s.niveles[q] = static_cast<uint8_t>(pines[q]);
    }
    placa_->avanza(static_cast<double>(reloj_) * periodo_, s);
    // Only the input pins take the board's level: a pin the chip drives
    // reads its latch, as the pin boxes have it.
    const Entradas& e = placa_->entradas();
    for (int q = 0; q < puertosplaca; ++q) {
        int cambia = (pines[q] ^ e.niveles[q]) & e.fijados[q] & tris[q] & 0xFF;
        while (cambia != 0) {
            const int bit = __builtin_ctz(static_cast<unsigned>(cambia));
            cambia &= cambia - 1;
            s_.pinclick(static_cast<char>('A' + q), bit, (e.niveles[q] >> bit) & 1);
        }
    }
    if (recibe_) leeterminales();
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
    const auto& piezas = placa_->esquema().piezas;
    size_t k = 0;
    for (size_t i = 0; i < piezas.size(); ++i) {
        const Pieza& p = piezas[i];
        if (p.tipo == TipoPieza::serie) {
            const Terminal& t = *placa_->terminal(i);
            const uint64_t total = t.descartados + t.recibido.size();
            if (total > vistos_[i] && !t.recibido.empty()) {
                vcd_->ponplaca(k, static_cast<uint8_t>(t.recibido.back()));
                vcd_->ponplaca(k + 1, 1);
                vistos_[i] = total;
            }
            k += 2;
        } else if (p.tipo == TipoPieza::lcd) {
            vcd_->ponplaca(k, placa_->nivel(p.e));
            vcd_->ponplaca(k + 1, placa_->nivel(p.rs));
            k += 2;
        }
    }
}

void Marcha::leeterminales() {
    const auto& piezas = placa_->esquema().piezas;
    for (size_t i = 0; i < piezas.size(); ++i) {
        const Terminal* t = placa_->terminal(i);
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
    const double t = placa_->proximo();
    if (!(t < tiempomax)) return Meta::sinfin;
    const double c = std::ceil(t / periodo_);
    if (!(c < 9e18)) return Meta::sinfin;
    // Rounding never leaves the clock where it is.
    return std::max(static_cast<int64_t>(c), reloj_ + 1);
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
    sincroplaca();
    bool suelta = false;
    switch (e.accion) {
        case Accion::pulsa:
            placa_->pulsa(e.pieza);
            suelta = e.ms > 0;
            break;
        case Accion::suelta: placa_->suelta(e.pieza); break;
        case Accion::tecla:
            if (!e.texto.empty()) placa_->tecla(e.pieza, e.texto[0], e.nivel);
            suelta = e.nivel && e.ms > 0;
            break;
        case Accion::escribe: placa_->escribe(e.pieza, e.texto); break;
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
