#include <cmath>

#include "app/simulador.h"
#include "app/texto.h"
#include "asm/codificador.h"
#include "asm/numeros.h"
#include "disasm/desensambla.h"
#include "disasm/formato.h"
#include "disasm/listado.h"

namespace picaro {

namespace {

// A line break typed or pasted into a one-line editor box (a toolkit may
// deliver a bare line feed).
bool saltolinea(std::string_view t) { return t.find('\n') != std::string_view::npos; }

}  // namespace

void Simulador::mpclick(int fila) {
    if (fila < -1 || fila > pic_.modelo.ultdir) return;
    filamp_ = fila;
    if (fila >= 0) clicmp(fila, true);
    avisa();
}

void Simulador::mpdobleclick(int fila) {
    if (fila < 0 || fila > pic_.modelo.ultdir) return;
    filamp_ = fila;
    clicmp(fila, true);
    const std::string t = desensambla(pic_.memprog[fila]);
    inscambia(t == "???" ? "" : t, true);
    avisa();
}

void Simulador::ponedirec(const std::string& texto) {
    direccambia(texto);
    avisa();
}

int Simulador::direcvalida() const {
    const std::string& t = c_.direc.texto;
    if (caracteres(t) != 3) return -1;
    const int a = valorhex(t);
    return a < 0 || a > pic_.modelo.ultdir ? -1 : a;
}

void Simulador::direccambia(std::string_view texto) {
    if (!ponetexto(c_.direc, texto)) return;
    const int a = direcvalida();
    if (a >= 0) seleccionamp(a);
    habilita(c_.borrarins, a >= 0);
    habilita(c_.brk, a >= 0);
}

void Simulador::poneins(const std::string& texto) {
    inscambia(texto, false);
    avisa();
}

void Simulador::inscambia(std::string_view texto, bool siempre) {
    if (!ponetexto(c_.INS, texto) && !siempre) return;
    if (saltolinea(texto)) {
        inscambia("", false);
        return;
    }
    const int w = ensamblarins(texto);
    ponetexto(c_.codop, w < 0 ? "???" : hexa(w, 3));
    habilita(c_.Entrarins, w >= 0);
}

void Simulador::insintro() {
    if (c_.Entrarins.habilitado) entrarins();
    // The line break the key types empties the box.
    inscambia("", false);
    avisa();
}

void Simulador::entrarins() {
    if (!c_.Entrarins.habilitado) return;
    int a = direcvalida();
    const int w = valorhex(c_.codop.texto);
    // Storing needs an address in `direc` and a code in `codop`.
    if (a < 0 || w < 0 || w > 0xFFF) return;
    pic_.memprog[a] = static_cast<int16_t>(w);
    v_.rehacefila(a);
    seleccionamp(a);
    a = (a + 1) & pic_.modelo.ultdir;
    seleccionamp(a);
    v_.foco("INS");
    hex_.modificado = true;
    v_.pintamapa();
    avisa();
}

void Simulador::borrarinsclick() {
    if (!c_.borrarins.habilitado) return;
    const int a = direcvalida();
    if (a < 0) return;
    // Erasing a word changes the program as entering one does: the save
    // questions must not let it be lost.
    if (pic_.memprog[a] != vacia) hex_.modificado = true;
    pic_.memprog[a] = vacia;
    v_.rehacefila(a);
    seleccionamp(a);
    v_.pintamapa();
    avisa();
}

void Simulador::lstclick(int caret, const std::string& listado) {
    const int p = desplazamiento(listado, caret);
    const size_t lf = p == 0 ? std::string::npos : listado.rfind('\n', static_cast<size_t>(p - 1));
    const size_t inicio = lf == std::string::npos ? 0 : lf + 1;
    const std::string_view t = std::string_view(listado).substr(inicio, 3);
    if (!eshex(t)) return;
    const int a = valorhex(t);
    // A line of an address beyond the model (assembled for a larger one).
    if (a < 0 || a > pic_.modelo.ultdir) return;
    seleccionamp(a);
    inscambia(desensambla(pic_.memprog[a]), false);
    avisa();
}

void Simulador::mapaclick(double y) {
    if (!(y >= 0) || y >= pic_.modelo.ultdir + 1) return;  // below the last row, or NaN
    seleccionamp(static_cast<int>(std::floor(y)));
    avisa();
}

void Simulador::vismp(bool marcado) {
    marca(c_.VISMP, marcado);
    ver(c_.MP.visible, marcado);
    avisa();
}

}  // namespace picaro
