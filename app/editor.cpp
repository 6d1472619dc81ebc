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

// The text the editor shows for a word: its instruction, a word no
// instruction gives as the data word that writes it back, nothing for an
// empty cell.
std::string textoins(int16_t palabra) {
    if (palabra == vacia) return {};
    const std::string t = desensambla(palabra);
    return t == "???" ? insfuente(palabra) : t;
}

}  // namespace

void Simulador::mpclick(int fila) {
    if (fila < -1 || fila > m_.pic.modelo.ultdir) return;
    m_.filamp = fila;
    if (fila >= 0) clicmp(fila, true);
    avisa();
}

void Simulador::mpdobleclick(int fila) {
    if (fila < 0 || fila > m_.pic.modelo.ultdir) return;
    m_.filamp = fila;
    clicmp(fila, true);
    inscambia(textoins(m_.pic.memprog[fila]), true);
    avisa();
}

void Simulador::ponedirec(const std::string& texto) {
    direccambia(texto);
    avisa();
}

int Simulador::direcvalida() const {
    const std::string& t = m_.c.direc.texto;
    if (caracteres(t) != 3) return -1;
    const int a = valorhex(t);
    return a < 0 || a > m_.pic.modelo.ultdir ? -1 : a;
}

void Simulador::direccambia(std::string_view texto) {
    if (!ponetexto(m_.c.direc, texto)) return;
    const int a = direcvalida();
    if (a >= 0) seleccionamp(a);
    habilita(m_.c.borrarins, a >= 0);
    habilita(m_.c.brk, a >= 0);
}

void Simulador::poneins(const std::string& texto) {
    inscambia(texto, false);
    avisa();
}

void Simulador::inscambia(std::string_view texto, bool siempre) {
    if (!ponetexto(m_.c.INS, texto) && !siempre) return;
    if (saltolinea(texto)) {
        inscambia("", false);
        return;
    }
    const int w = ensamblapalabra(texto);
    ponetexto(m_.c.codop, w < 0 ? "???" : hexa(w, 3));
    habilita(m_.c.Entrarins, w >= 0);
}

void Simulador::insintro() {
    if (m_.c.Entrarins.habilitado) entrarins();
    // The line break the key types empties the box.
    inscambia("", false);
    avisa();
}

void Simulador::entrarins() {
    if (!m_.c.Entrarins.habilitado) return;
    int a = direcvalida();
    const int w = valorhex(m_.c.codop.texto);
    // Storing needs an address in `direc` and a code in `codop`.
    if (a < 0 || w < 0 || w > 0xFFF) return;
    m_.pic.memprog[a] = static_cast<int16_t>(w);
    m_.pic.quitaejecutada(a);  // the new word has not run
    v_.rehacefila(a);
    seleccionamp(a);
    a = (a + 1) & m_.pic.modelo.ultdir;
    seleccionamp(a);
    v_.foco("INS");
    hex_.modificado = true;
    v_.pintamapa();
    avisa();
}

void Simulador::borrarinsclick() {
    if (!m_.c.borrarins.habilitado) return;
    const int a = direcvalida();
    if (a < 0) return;
    // Erasing a word changes the program as entering one does: the save
    // questions must not let it be lost.
    if (m_.pic.memprog[a] != vacia) hex_.modificado = true;
    m_.pic.memprog[a] = vacia;
    m_.pic.quitaejecutada(a);
    v_.rehacefila(a);
    seleccionamp(a);
    v_.pintamapa();
    avisa();
}

// Program memory was replaced (assembled, loaded, cleared): the editor shows
// the word now at its address, and Entrar waits for an edit, so that a word
// typed for the old program is not stored by a press.
void Simulador::releeins() {
    const int a = direcvalida();
    inscambia(a < 0 ? std::string() : textoins(m_.pic.memprog[a]), true);
    habilita(m_.c.Entrarins, false);
}

void Simulador::lstclick(int caret, const std::string& listado) {
    const int p = desplazamiento(listado, caret);
    const size_t lf = p == 0 ? std::string::npos : listado.rfind('\n', static_cast<size_t>(p - 1));
    const size_t inicio = lf == std::string::npos ? 0 : lf + 1;
    const std::string_view t = std::string_view(listado).substr(inicio, 3);
    if (!eshex(t)) return;
    const int a = valorhex(t);
    // A line of an address beyond the model (assembled for a larger one).
    if (a < 0 || a > m_.pic.modelo.ultdir) return;
    seleccionamp(a);
    // An empty cell reads "???" here, as its listing line does.
    const int16_t w = m_.pic.memprog[a];
    inscambia(w == vacia ? desensambla(w) : textoins(w), false);
    avisa();
}

void Simulador::mapaclick(double y) {
    if (!(y >= 0) || y >= m_.pic.modelo.ultdir + 1) return;  // below the last row, or NaN
    seleccionamp(static_cast<int>(std::floor(y)));
    avisa();
}

void Simulador::vismp(bool marcado) {
    marca(m_.c.VISMP, marcado);
    ver(m_.c.MP.visible, marcado);
    avisa();
}

}  // namespace picaro
