#include <cmath>
#include <string>

#include "app/simulador.h"
#include "app/texto.h"

namespace picaro {

void Simulador::tocki() {
    if (!m_.c.TOCKI.habilitado || m_.pic.dormido) return;
    if (m_.pic.cuentaevento()) regen();
    avisa();
}

void Simulador::ponfr(const std::string& texto) {
    ponfrtexto(texto);
    avisa();
}

// `FR` change; setting the text from here runs it again for the new text.
void Simulador::ponfrtexto(std::string_view texto) {
    if (!ponetexto(m_.c.FR, texto)) return;
    m_.revisa = true;
    const double v = valordecimal(texto);
    if (v <= 0) {
        habilita(m_.c.TOCKI, true);
        ponfrtexto("0");
    } else if (v > 1'000'000) {
        ponfrtexto("1000000");
        m_.pic.contfase = 0;
        habilita(m_.c.TOCKI, false);
    }
    m_.fr = valordecimal(m_.c.FR.texto);
    m_.pic.frectocki = static_cast<int32_t>(std::nearbyint(m_.fr));
    // Current before the next cycle is counted, not only after the next
    // step's refresh: the first step after typing counts at this period.
    m_.pic.calculaperiodos(m_.frec, m_.c.WATCHDOG.marcado, m_.fr);
}

void Simulador::ponfrec(const std::string& texto) {
    ponfrectexto(texto);
    avisa();
}

void Simulador::ponfrectexto(std::string_view texto) {
    if (!ponetexto(m_.c.FREC, texto)) return;
    m_.frec = valordecimal(texto);
    m_.revisa = true;
    m_.pic.calculaperiodos(m_.frec, m_.c.WATCHDOG.marcado, m_.fr);
}

void Simulador::watchdog(bool marcado) {
    if (!m_.c.WATCHDOG.habilitado) return;
    marca(m_.c.WATCHDOG, marcado);
    if (marcado) m_.pic.calculaperiodos(m_.frec, true, m_.fr);
    habilita(m_.c.WDT, marcado);
    m_.revisa = true;
    avisa();
    v_.regen();  // `contawdt` shows the new count, or nothing
}

void Simulador::fextclick(bool marcado) {
    if (!m_.c.fext.habilitado) return;
    marca(m_.c.fext, marcado);
    habilita(m_.c.FREC, marcado);
    ver(m_.c.PBvisible[4], !marcado);
    ver(m_.c.PBvisible[5], !marcado);
    avisa();
}

// The parts of the refresh that depend only on OPTION, the two frequencies and
// the watchdog box: run when one of them changed, not at every step.
void Simulador::reglasregen() {
    m_.revisa = false;
    m_.optvisto = m_.pic.option();
    const int opt = m_.pic.option();
    m_.pic.calculaperiodos(m_.frec, m_.c.WATCHDOG.marcado, m_.fr);
    ponetexto(m_.c.WATCHDOG, "WDT / " + std::to_string(m_.pic.divisor(0)));
    const int tocki = m_.pic.modelo.pintocki;  // T0CKI's pin, when it shares one of port B
    if ((opt & 0x20) != 0) {
        if (tocki >= 0) ver(m_.c.PBvisible[static_cast<size_t>(tocki)], false);
        habilita(m_.c.FR, true);
        habilita(m_.c.TOCKI, m_.fr == 0);
    } else {
        habilita(m_.c.TOCKI, false);
        habilita(m_.c.FR, false);
        if (tocki >= 0) ver(m_.c.PBvisible[static_cast<size_t>(tocki)], true);
    }
}

}  // namespace picaro
