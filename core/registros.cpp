#include "core/registros.h"

namespace picaro {

void Pic::ponmodelo(int pos) {
    if (pos < 0 || pos >= static_cast<int>(modelos.size())) return;
    const Modelo& m = modelos[pos];
    ultdir = m.ultdir;
    mascfsr = m.mascfsr;
    mascopt = m.mascopt;
    masc5 = m.masc5;
    masc6 = m.masc6;
    conportc = m.conportc;
    serie5x = m.serie5x;
    modelo = pos;
    tocado = true;
}

int Pic::banco() const { return nucleo::banco(*this); }
int Pic::pagina() const { return nucleo::pagina(*this); }
int Pic::leereg(int f) { return nucleo::leereg(*this, f); }
void Pic::escreg(int f, int d, int valor) { nucleo::escreg(*this, f, d, valor); }

void Pic::ponmascaras() { nucleo::ponmascaras(*this); }

}  // namespace picaro
