#include "app/simulador.h"

#include "app/pantalla.h"
#include "app/texto.h"

namespace picaro {

Simulador::Simulador(Ventana& ventana) : v_(ventana) {
    m_.frec = valordecimal(m_.c.FREC.texto);
    m_.fr = valordecimal(m_.c.FR.texto);
}

void Simulador::notifica() {
    sucio_ = false;
    v_.actualizacontroles();
}

// Control texts are a few characters: compared and copied in place, without
// library calls, since the step passes here at every instruction.
bool Simulador::ponetexto(Control& c, std::string_view texto) {
    std::string& t = c.texto;
    if (t.size() != texto.size()) {
        t.assign(texto);
    } else {
        size_t i = 0;
        while (i < texto.size() && t[i] == texto[i]) ++i;
        if (i == texto.size()) return false;
        for (; i < texto.size(); ++i) t[i] = texto[i];
    }
    sucio_ = true;
    return true;
}

void Simulador::arranque() {
    const bool primera = m_.pic.modelo.ultdir == 0;
    if (primera) {
        m_.pic.ponmodelo(modelo16C57);
        ponetexto(m_.c.PIC, modelos[modelo16C57].nombre);
        m_.pic.memprog.fill(vacia);
        m_.pic.marcasbreak.fill(0);
    }
    nuevahistoria();
    adaptapines();
    v_.adaptamodelo();
    listaprog();
    m_.pic.resetpic(1, 1, 0);
    m_.revisa = true;
    regen();
    seleccionamp(m_.pic.pc());
    // Only the first start-up clears the modified flags: a model change
    // leaves both documents as they were, so their unsaved changes must
    // still raise the save questions.
    if (primera) {
        hex_.modificado = false;
        asm_.modificado = false;
    }
    avisa();
}

// The pin boxes that the model adaptation shows or hides.
void Simulador::adaptapines() {
    const Adaptacion a = adaptacion(m_.pic);
    for (bool& b : m_.c.PAvisible) ver(b, a.filaPA);
    ver(m_.c.PBvisible[6], a.PB67);
    ver(m_.c.PBvisible[7], a.PB67);
    for (bool& b : m_.c.PCvisible) ver(b, a.filaPC);
}

void Simulador::eligemodelo(int pos) {
    if (!m_.c.PIC.habilitado || pos < 0 || pos >= static_cast<int>(modelos.size())) return;
    ponedirdat("");
    ponedat("");
    const int tockiantes = m_.pic.modelo.pintocki;
    m_.pic.ponmodelo(pos);
    ponetexto(m_.c.PIC, modelos[pos].nombre);
    // A clock of its own (with a box for the external one) and a pin that is
    // /MCLR only when chosen; without them, MCLR and FREC are always there.
    const bool relojinterno = m_.pic.modelo.pinesreloj != 0, mclrelegible = m_.pic.modelo.pinmclr >= 0;
    ver(m_.c.fext.visible, relojinterno);
    ver(m_.c.CMCLR.visible, mclrelegible);
    if (m_.c.fext.marcado) fextclick(false);
    if (m_.c.CMCLR.marcado) cmclr(false);
    habilita(m_.c.MCLR, !mclrelegible);
    habilita(m_.c.FREC, !relojinterno);
    // The box T0CKI's pin hid on the model before comes back.
    if (tockiantes >= 0 && tockiantes != m_.pic.modelo.pintocki)
        ver(m_.c.PBvisible[static_cast<size_t>(tockiantes)], true);
    if (relojinterno) ponfrectexto("4000");
    v_.dimensionalistas();
    arranque();
    // The board's pins are named by the new model, and missing pins are no
    // longer driven.
    if (!esquema_.piezas.empty()) montaplaca();
}

void Simulador::listaprog() {
    m_.filamp = -1;  // the rebuilt list has no selected row
    v_.rehacelista();
    v_.pintamapa();
    if (!m_.c.VISMP.marcado) vismp(true);
}

}  // namespace picaro
