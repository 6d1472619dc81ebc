// The register panel: PC, W, OPTION and the TRIS registers with their names
// and detail labels.
#include <QLabel>
#include <QListWidget>

#include "ui/estructura.h"
#include "ui/piezas.h"

namespace picaro {

using namespace piezas;

namespace {

constexpr int izq = 524, ancho = 233, arriba = 21;
constexpr int xre = 568, xnomre = xre + 32, xdetalle = xnomre + 58, anchodetalle = 56;

QRect detalle(int fila) { return QRect(xdetalle, yfila(arriba, fila), anchodetalle, piezas::fila); }

}  // namespace

void Estructura::construyeregistros() {
    etiqueta(this, "Label13", "REGISTROS", QRect(izq, 2, ancho, 17), Estilo::cabecera);
    re_ = lista(this, "RE", QRect(xre, arriba, 30, altolista(6)), false, "Pulsa para modificar");
    for (int i = 0; i < 6; ++i) re_->addItem(QString());
    nomre_ = lista(this, "nomre", QRect(xnomre, arriba, 56, altolista(6)), true);
    loption_ = etiqueta(this, "loption", "--CSA210", detalle(1), Estilo::bits,
                        "*-*-TOCS-TOSE-PSA-PS2-PS1-PS0");
    opt_ = etiqueta(this, "OPT", "--111111", detalle(2), Estilo::detalle, "Valor binario");
    trisa_ = etiqueta(this, "TRISA", "----1111", detalle(3), Estilo::detalle, "Valor binario");
    trisb_ = etiqueta(this, "TRISB", "11111111", detalle(4), Estilo::detalle, "Valor binario");
    trisc_ = etiqueta(this, "TRISC", "11111111", detalle(5), Estilo::detalle, "Valor binario");
}

// TRISB sits on its own row, or on the TRIS row of the 12C50x family.
void Estructura::colocafilas(const Adaptacion& a) {
    trisb_->setGeometry(detalle(a.trisbarriba ? 3 : 4));
}

}  // namespace picaro
