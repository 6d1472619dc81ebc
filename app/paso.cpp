// The path of every instruction step: the step itself, the simulation side
// of the refresh and the row selection it ends with. Kept in one unit so that
// the compiler can inline them into each other: a continuous run passes here
// tens of millions of times a second.
#include <cmath>
#include <string>
#include <string_view>

#include "app/simulador.h"

namespace picaro {

namespace {

constexpr std::string_view desbordamiento = "Se ha desbordado el Watchdog.\rSe producirá un Reset.";

// Out of the row click's way: only a `direc` typed to another length gets here.
[[gnu::cold, gnu::noinline]] void asigna(std::string& d, char a, char b, char c) {
    const char t[3] = {a, b, c};
    d.assign(t, 3);
}

}  // namespace

void Simulador::eje1() {
    if (!c_.eje1.habilitado) return;
    const int fila = filamp_;
    paso();
    // A single step also reports the new `direc` as a control change; the
    // run leaves that to seleccionfila.
    if (filamp_ != fila) sucio_ = true;
    avisa();
}

// The step: also run by the continuous run, which keeps `eje1` disabled.
// What most steps skip lives in cold functions, so that the common path
// stays short.
void Simulador::paso() {
    if (!c_.INS.texto.empty() || !c_.codop.texto.empty() || c_.WATCHDOG.habilitado) [[unlikely]]
        preparapaso();
    pic_.trasbreak = false;
    if (pic_.dormido) return;
    v_.marcapc(pic_.dirmarca, true);
    if (pic_.ejecutapaso()) [[likely]] {
        if (c_.WATCHDOG.marcado && pic_.wdtdesborda()) [[unlikely]]
            desbordawdt();
        pic_.cuentatmr0();
        regen();
        if (pic_.pc() != filamp_) seleccionamp(pic_.pc());
        pic_.dirmarca = pic_.pc();
    } else {
        pic_.dirmarca = pic_.pc();
        seleccionamp(pic_.dirmarca);
        regen();
    }
    v_.marcapc(pic_.dirmarca, false);
}

// The editor boxes are emptied, and the first step after a power-on reset
// checks FREC and locks the configuration.
[[gnu::cold, gnu::noinline]] void Simulador::preparapaso() {
    if (!c_.INS.texto.empty()) inscambia("", false);
    ponetexto(c_.codop, "");
    if (!c_.WATCHDOG.habilitado) return;
    const double f = std::nearbyint(frec_);
    if (f < 32 || f > 20000) ponfrectexto("4000");
    habilita(c_.FREC, false);
    habilita(c_.WATCHDOG, false);
    habilita(c_.CMCLR, false);
    habilita(c_.fext, false);
    habilita(c_.PIC, false);
}

[[gnu::cold, gnu::noinline]] void Simulador::desbordawdt() {
    avisa();
    v_.mensaje(std::string(desbordamiento), Botones::aceptar, true);
    pic_.resetpic(pic_.valpd, 0, pic_.valgpwuf);
}

void Simulador::regen() {
    pic_.ponmascaras();
    if (revisa_ || pic_.option() != optvisto_) reglasregen();
    // Output pins follow their latches as if their boxes were clicked; on
    // GPIO a click may wake the chip.
    if (const int cambiados = pic_.siguelatches(); cambiados != 0 && !pic_.serie5x) [[unlikely]]
        despiertaporpines(cambiados);
    marca(c_.estsleep, pic_.dormido);
    avisa();
    v_.regen();
}

[[gnu::cold, gnu::noinline]] void Simulador::despiertaporpines(int cambiados) {
    for (int bit = 0; cambiados != 0; ++bit, cambiados >>= 1)
        if ((cambiados & 1) != 0) pic_.despiertaporpin(bit);
}

// A selection made by the program: runs the row click unless the row stays.
void Simulador::seleccionamp(int fila) {
    if (fila == filamp_ || fila < -1 || fila > pic_.ultdir) return;
    filamp_ = fila;
    v_.seleccionfila();
    if (fila >= 0) clicmp(fila, false);
}

// The row click. The address it writes is the row's own, so the change rule
// of `direc` comes to enabling the buttons; done here without reading the
// text back, since every step of a run passes through. After a selection by
// the program the window learns of the new `direc` from seleccionfila.
void Simulador::clicmp(int fila, bool avisar) {
    static constexpr char cifras[] = "0123456789ABCDEF";
    const char a = cifras[(fila >> 8) & 15], b = cifras[(fila >> 4) & 15], c = cifras[fila & 15];
    std::string& d = c_.direc.texto;
    if (d.size() != 3) [[unlikely]] {
        asigna(d, a, b, c);
    } else {
        char* q = d.data();
        if (q[0] == a && q[1] == b && q[2] == c) return;
        q[0] = a;
        q[1] = b;
        q[2] = c;
    }
    if (avisar) sucio_ = true;
    if (!c_.borrarins.habilitado || !c_.brk.habilitado) [[unlikely]] {
        habilita(c_.borrarins, true);
        habilita(c_.brk, true);
    }
}

}  // namespace picaro
