#include <cmath>
#include <string>

#include "app/simulador.h"
#include "app/texto.h"

namespace picaro {

void Simulador::tocki() {
    if (!c_.TOCKI.habilitado || pic_.dormido) return;
    if (pic_.cuentaevento()) regen();
    avisa();
}

void Simulador::ponfr(const std::string& texto) {
    ponfrtexto(texto);
    avisa();
}

// `FR` change; setting the text from here runs it again for the new text.
void Simulador::ponfrtexto(std::string_view texto) {
    if (!ponetexto(c_.FR, texto)) return;
    revisa_ = true;
    const double v = valordecimal(texto);
    if (v <= 0) {
        habilita(c_.TOCKI, true);
        ponfrtexto("0");
    } else if (v > 1'000'000) {
        ponfrtexto("1000000");
        pic_.contfase = 0;
        habilita(c_.TOCKI, false);
    }
    fr_ = valordecimal(c_.FR.texto);
    pic_.frectocki = static_cast<int32_t>(std::nearbyint(fr_));
    // Current before the next cycle is counted, not only after the next
    // step's refresh: the first step after typing counts at this period.
    pic_.calculaperiodos(frec_, c_.WATCHDOG.marcado, fr_);
}

void Simulador::ponfrec(const std::string& texto) {
    ponfrectexto(texto);
    avisa();
}

void Simulador::ponfrectexto(std::string_view texto) {
    if (!ponetexto(c_.FREC, texto)) return;
    frec_ = valordecimal(texto);
    revisa_ = true;
    pic_.calculaperiodos(frec_, c_.WATCHDOG.marcado, fr_);
}

void Simulador::watchdog(bool marcado) {
    if (!c_.WATCHDOG.habilitado) return;
    marca(c_.WATCHDOG, marcado);
    if (marcado) pic_.calculaperiodos(frec_, true, fr_);
    habilita(c_.WDT, marcado);
    revisa_ = true;
    avisa();
    v_.regen();  // `contawdt` shows the new count, or nothing
}

void Simulador::fextclick(bool marcado) {
    if (!c_.fext.habilitado) return;
    marca(c_.fext, marcado);
    habilita(c_.FREC, marcado);
    ver(c_.PBvisible[4], !marcado);
    ver(c_.PBvisible[5], !marcado);
    avisa();
}

// The parts of the refresh that depend only on OPTION, the two frequencies and
// the watchdog box: run when one of them changed, not at every step.
void Simulador::reglasregen() {
    revisa_ = false;
    optvisto_ = pic_.option();
    const int opt = pic_.option();
    pic_.calculaperiodos(frec_, c_.WATCHDOG.marcado, fr_);
    ponetexto(c_.WATCHDOG, "WDT / " + std::to_string(pic_.divisor(0)));
    if ((opt & 0x20) != 0) {
        if (!pic_.modelo.serie5x) ver(c_.PBvisible[2], false);
        habilita(c_.FR, true);
        habilita(c_.TOCKI, fr_ == 0);
    } else {
        habilita(c_.TOCKI, false);
        habilita(c_.FR, false);
        ver(c_.PBvisible[2], true);
    }
}

}  // namespace picaro
