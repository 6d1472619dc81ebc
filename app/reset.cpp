#include "app/simulador.h"

namespace picaro {

void Simulador::por() {
    habilita(c_.fext, true);
    habilita(c_.CMCLR, true);
    habilita(c_.WATCHDOG, true);
    habilita(c_.PIC, true);
    habilita(c_.FREC, pic_.modelo.serie5x || c_.fext.marcado);
    pic_.poweron();
    regen();
    seleccionamp(pic_.pc());
    v_.pintamapa();
    avisa();
}

void Simulador::mclr() {
    if (!c_.MCLR.habilitado) return;
    pic_.dormido = false;
    pic_.resetpic(pic_.valpd, pic_.valto, pic_.valgpwuf);
    regen();
    seleccionamp(pic_.pc());
    avisa();
}

void Simulador::wdt() {
    if (!c_.WDT.habilitado) return;
    pic_.dormido = false;
    pic_.resetpic(pic_.valpd, 0, pic_.valgpwuf);
    regen();
    seleccionamp(pic_.pc());
    avisa();
}

void Simulador::cmclr(bool marcado) {
    if (!c_.CMCLR.habilitado) return;
    marca(c_.CMCLR, marcado);
    habilita(c_.MCLR, marcado);
    ver(c_.PBvisible[3], !marcado);
    avisa();
}

}  // namespace picaro
