/*
 * Restarts the chip by power-on, MCLR or watchdog, then refreshes and selects the row at PC.
 */
#include "app/simulador.h"

namespace picaro {

void Simulador::por() {
    habilita(m_.c.fext, true);
    habilita(m_.c.CMCLR, true);
    habilita(m_.c.WATCHDOG, true);
    habilita(m_.c.PIC, true);
    habilita(m_.c.FREC, m_.pic.modelo.pinesreloj == 0 || m_.c.fext.marcado);
    // Must come before the reset clears the cycle count: at count 500 and base 200, base becomes
    // -300, so the stopwatch still reads 300.
    sigueelcrono();
    m_.pic.poweron();
    regen();
    seleccionamp(m_.pic.pc());
    v_.pintamapa();
    avisa();
}

void Simulador::mclr() {
    if (!m_.c.MCLR.habilitado) return;
    m_.pic.dormido = false;
    sigueelcrono();
    m_.pic.resetpic(m_.pic.valpd, m_.pic.valto, m_.pic.valgpwuf);
    regen();
    seleccionamp(m_.pic.pc());
    avisa();
}

void Simulador::wdt() {
    if (!m_.c.WDT.habilitado) return;
    m_.pic.dormido = false;
    sigueelcrono();
    // valto goes in as 0, where mclr keeps it.
    m_.pic.resetpic(m_.pic.valpd, 0, m_.pic.valgpwuf);
    regen();
    seleccionamp(m_.pic.pc());
    avisa();
}

void Simulador::cmclr(bool marcado) {
    if (!m_.c.CMCLR.habilitado) return;
    marca(m_.c.CMCLR, marcado);
    habilita(m_.c.MCLR, marcado);
    // Port B's box 3 hides while MCLR is enabled.
    ver(m_.c.PBvisible[3], !marcado);
    avisa();
}

}  // namespace picaro
