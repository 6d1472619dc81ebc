#include <cmath>

#include "app/simulador.h"

namespace picaro {

namespace {

constexpr std::string_view ejecutartexto = "Ejecu&tar";
constexpr std::string_view parartexto = "&Parar";
constexpr std::string_view desbordamiento = "Se ha desbordado el Watchdog.\rSe producirá un Reset.";

}  // namespace

void Simulador::eje1() {
    if (!c_.eje1.habilitado) return;
    paso();
    avisa();
}

// The step: also run by the continuous run, which keeps `eje1` disabled.
void Simulador::paso() {
    if (!c_.INS.texto.empty()) inscambia("", false);
    ponetexto(c_.codop, "");
    pic_.trasbreak = false;
    if (c_.WATCHDOG.habilitado) {
        const double f = std::nearbyint(frec_);
        if (f < 32 || f > 20000) ponfrectexto("4000");
        habilita(c_.FREC, false);
        habilita(c_.WATCHDOG, false);
        habilita(c_.CMCLR, false);
        habilita(c_.fext, false);
        habilita(c_.PIC, false);
    }
    if (pic_.dormido) return;
    v_.marcapc(pic_.dirmarca, true);
    if (pic_.ejecutapaso()) {
        if (c_.WATCHDOG.marcado && pic_.wdtdesborda()) {
            avisa();
            v_.mensaje(std::string(desbordamiento), Botones::aceptar, true);
            pic_.resetpic(pic_.valpd, 0, pic_.valgpwuf);
        }
        pic_.cuentatmr0();
        regen();
        seleccionamp(pic_.pc());
        pic_.dirmarca = pic_.pc();
    } else {
        pic_.dirmarca = pic_.pc();
        seleccionamp(pic_.dirmarca);
        regen();
    }
    v_.marcapc(pic_.dirmarca, false);
}

void Simulador::ejecutar() {
    if (c_.ejecutar.texto != ejecutartexto) {
        para();
        return;
    }
    ponetexto(c_.ejecutar, parartexto);
    habilita(c_.eje1, false);
    pic_.ejecutando = true;
    avisa();
    for (;;) {
        if (pic_.marcasbreak[pic_.pc() & 2047] != 0 && !pic_.trasbreak) {
            pic_.trasbreak = true;
            para();
            return;
        }
        paso();
        avisa();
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
