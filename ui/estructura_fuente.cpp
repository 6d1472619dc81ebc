// The source column's own commands: the editing buttons, which work through
// the system clipboard, and the source/listing switch.
#include <QRadioButton>

#include "ui/cajafuente.h"
#include "ui/estructura.h"
#include "ui/piezas.h"

namespace picaro {

using namespace piezas;

void Estructura::cambiavista() {
    const bool fuente = pieza<QRadioButton>("sl0")->isChecked();
    lst_->setVisible(!fuente);
    source_->setVisible(fuente);
    pieza("clip")->setVisible(fuente);
    muestrafuente();
}

// Each button gives the focus back to the box, with the selection the
// command leaves.
void Estructura::copiar() {
    source_->copia();
    source_->setFocus();
}

void Estructura::cortar() {
    source_->corta();
    source_->setFocus();
}

void Estructura::pegar() {
    source_->pega();
    source_->setFocus();
}

void Estructura::tabular() {
    if (!source_->haysel()) source_->inserta(QString(15, QLatin1Char(' ')));
    else source_->ponposicion(std::min(source_->selinicio() + 15, source_->tamano()));
    source_->setFocus();
}

}  // namespace picaro
