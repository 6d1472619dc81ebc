#include "prueba/marcha.h"

#include <algorithm>

#include "app/texto.h"

namespace picaro {

namespace {

// No batch runs past the cycle it aims at (no step takes more than 4
// cycles), and none is so long that a stop request waits for it.
constexpr int64_t tandamaxima = 1 << 20;
constexpr int64_t maxvacios = 2048;  // a whole lap of the largest memory

}  // namespace

void Marcha::aplica(const Evento& e) {
    trasmeta_ = false;
    if (esdeplaca(e.accion)) {
        aplicaplaca(e);
        return;
    }
    // The window has shown the steps before the user acts.
    s_.sincroniza();
    switch (e.accion) {
        case Accion::pin:
            if (e.pin == pinmclr) {
                // Pulled low, the chip resets and stays there until released.
                if (!e.nivel && !enreset_) s_.mclr();
                enreset_ = !e.nivel;
            } else {
                s_.pinclick(e.pin.puerto, e.pin.bit, e.nivel);
            }
            break;
        case Accion::t0cki: s_.tocki(); break;
        case Accion::mclr: s_.mclr(); break;
        case Accion::wdt: s_.wdt(); break;
        case Accion::por:
            ejecutadas_ = ejecutadas();
            s_.por();
            break;
        default: break;
    }
    if (placa_) sincroplaca();
    if (vcd_) vcd_->muestra(reloj_, p_, e.accion == Accion::wdt && s_.controles().WDT.habilitado);
    if (vcd_ && placa_) muestraplaca();
}

void Marcha::miravcd(int64_t antes) {
    constexpr size_t largo = 2048;
    if (!ojo_.tira) ojo_.tira = std::make_unique<Instante[]>(largo);
    ojo_.vcd = vcd_;
    ojo_.porpaso = vcd_->porpaso();
    ojo_.pines = vcd_->pines();
    ojo_.cinta = ojo_.tira.get();
    ojo_.fincinta = ojo_.tira.get() + largo;
    ojo_.reloj = reloj_;
    ojo_.antes = antes;
    s_.mira(&ojo_);
}

void Marcha::tanda(int64_t n, bool unoauno, int64_t tope) {
    const int64_t antes = p_.contciclos;
    const int64_t d = desbordes();
    const bool dormia = p_.dormido;
    int64_t hechos;
    if (traza_) {
        const int dir = p_.pc();
        const int16_t palabra = p_.memprog[static_cast<size_t>(dir & 2047)];
        const bool dormido = p_.dormido;
        s_.eje1();
        hechos = 1;
        traza_(dir, palabra, dormido);
    } else if (unoauno) {
        hechos = s_.avanzavarios(1);
    } else if (vcd_) {
        miravcd(antes);
        hechos = s_.avanzavarios(n, tope);
        ojo_.vuelca();
        s_.mira(nullptr);
    } else {
        hechos = s_.avanzavarios(n, tope);
    }
    // A watchdog reset clears the count and ends the batch: add what ran
    // before it.
    const bool desborde = desbordes() != d;
    const int64_t ciclos = desborde && avisos_.ciclos ? *avisos_.ciclos - antes + p_.contciclos : p_.contciclos - antes;
    reloj_ += ciclos;
    pasos_ += hechos;
    if (placa_) sincroplaca();
    trasmeta_ = false;
    vacios_ = ciclos == 0 ? vacios_ + hechos : 0;
    // A step that ran asleep was the watchdog's wake-up, a reset of its own.
    if (vcd_) vcd_->muestra(reloj_, p_, desborde || (dormia && !p_.dormido));
    if (vcd_ && placa_) muestraplaca();
}

Detencion Marcha::avanza(const Meta& meta) {
    // Stimuli never touch program memory: the fast run checks it once per
    // call, not at each restart after an event.
    struct Fija {
        Simulador& s;
        explicit Fija(Simulador& x) : s(x) { s.memoriafija(true); }
        ~Fija() { s.memoriafija(false); }
    } fija(s_);
    const int64_t pasos0 = pasos_;
    // The waveform sees every step of a batch; a trace and an address to
    // reach go one by one, and so does a waveform with them, or with the
    // slow path asked for.
    const bool unoauno = (vcd_ != nullptr && pasoapaso_) || static_cast<bool>(traza_) || meta.direccion >= 0;
    vacios_ = 0;
    if (placa_) {
        const double f = valordecimal(s_.controles().FREC.texto);
        periodo_ = 4 / ((f > 0 ? f : 4000) * 1000);
    }
    for (;;) {
        while (siguiente_ < eventos_.size() && eventos_[siguiente_].ciclo <= reloj_) aplica(eventos_[siguiente_++]);
        while (!diferidos_.empty() && diferidos_.front().ciclo <= reloj_) {
            const Evento e = diferidos_.front();
            diferidos_.erase(diferidos_.begin());
            aplica(e);
        }
        if (meta.dormido && p_.dormido) return Detencion::meta;
        if (meta.direccion >= 0 && p_.pc() == meta.direccion && !trasmeta_) {
            trasmeta_ = true;
            return Detencion::meta;
        }
        if (interrupcion_ && *interrupcion_) return Detencion::interrumpida;
        if (vcd_ && vcd_->fallo()) return Detencion::fallo;
        if (reloj_ >= meta.ciclo || pasos_ - pasos0 >= meta.pasos) return Detencion::limite;
        int64_t proximo = siguiente_ < eventos_.size() ? eventos_[siguiente_].ciclo : Meta::sinfin;
        if (placa_) {
            if (!diferidos_.empty()) proximo = std::min(proximo, diferidos_.front().ciclo);
            proximo = std::min(proximo, cicloplaca());
        }
        if (p_.dormido && !enreset_ && s_.controles().WATCHDOG.marcado) {
            // The watchdog goes on while the chip sleeps: time passes to the
            // next stimulus or the goal's cycle, if they come first, else the
            // step goes to its overflow, which wakes the chip.
            const int64_t hasta = std::min(proximo, meta.ciclo);
            if (hasta - reloj_ < p_.faltawdt()) {
                p_.duerme(hasta - reloj_);
                reloj_ = hasta;
                if (placa_) sincroplaca();
                continue;
            }
            tanda(1, true, Meta::sinfin);
            continue;
        }
        if (p_.dormido || enreset_) {
            // Asleep or held in reset, no step changes anything: time passes
            // until the next stimulus, or the goal's cycle.
            if (proximo == Meta::sinfin) return enreset_ ? Detencion::enreset : Detencion::dormido;
            esperaplaca(std::min(proximo, meta.ciclo) - reloj_);
            reloj_ = std::min(proximo, meta.ciclo);
            if (placa_) sincroplaca();
            continue;
        }
        if (meta.pasos == Meta::sinfin && vacios_ > maxvacios) return Detencion::vacio;
        const int64_t tope = std::min(proximo, meta.ciclo);
        // No step of the batch starts at the next stimulus or the goal's cycle.
        int64_t n = tandamaxima;
        if (meta.pasos != Meta::sinfin) n = std::min(n, meta.pasos - (pasos_ - pasos0));
        // Over empty cells no cycle passes: one by one, to notice a lap.
        if (vacios_ > 0) n = 1;
        tanda(n, unoauno, std::max<int64_t>(tope - reloj_, 1));
        // A data stop of the simulator ends the run after its step.
        if (s_.disparada() >= 0) return Detencion::meta;
    }
}

}  // namespace picaro
