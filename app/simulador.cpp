#include "app/simulador.h"

#include "app/pantalla.h"
#include "app/texto.h"

namespace picaro {

Simulador::Simulador(Ventana& ventana) : v_(ventana) {
    frec_ = valordecimal(c_.FREC.texto);
    fr_ = valordecimal(c_.FR.texto);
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
    const bool primera = pic_.modelo.ultdir == 0;
    if (primera) {
        pic_.ponmodelo(modelo16C57);
        ponetexto(c_.PIC, modelos[modelo16C57].nombre);
        pic_.memprog.fill(vacia);
        pic_.marcasbreak.fill(0);
    }
    nuevahistoria();
    adaptapines();
    v_.adaptamodelo();
    listaprog();
    pic_.resetpic(1, 1, 0);
    revisa_ = true;
    regen();
    seleccionamp(pic_.pc());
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
    const Adaptacion a = adaptacion(pic_);
    for (bool& b : c_.PAvisible) ver(b, a.filaPA);
    ver(c_.PBvisible[6], a.PB67);
    ver(c_.PBvisible[7], a.PB67);
    for (bool& b : c_.PCvisible) ver(b, a.filaPC);
}

void Simulador::eligemodelo(int pos) {
    if (!c_.PIC.habilitado || pos < 0 || pos >= static_cast<int>(modelos.size())) return;
    ponedirdat("");
    ponedat("");
    pic_.ponmodelo(pos);
    ponetexto(c_.PIC, modelos[pos].nombre);
    const bool familia5x = pic_.modelo.serie5x;
    ver(c_.fext.visible, !familia5x);
    ver(c_.CMCLR.visible, !familia5x);
    if (c_.fext.marcado) fextclick(false);
    if (c_.CMCLR.marcado) cmclr(false);
    habilita(c_.MCLR, familia5x);
    habilita(c_.FREC, familia5x);
    if (familia5x) ver(c_.PBvisible[2], true);
    else ponfrectexto("4000");
    v_.dimensionalistas();
    arranque();
}

void Simulador::listaprog() {
    filamp_ = -1;  // the rebuilt list has no selected row
    v_.rehacelista();
    v_.pintamapa();
    if (!c_.VISMP.marcado) vismp(true);
}

}  // namespace picaro
