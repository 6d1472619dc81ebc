// The command bar: the ASM group, the assembler arrows, the HEX group.
#include <QPushButton>
#include <QToolButton>

#include "ui/estructura.h"
#include "ui/iconos.h"
#include "ui/piezas.h"

namespace picaro {

using namespace piezas;

namespace {

// At a step of 58 for a width of 56, neighbours stand 2 pixels apart; paso must not fall below
// ancho or the buttons overlap.
constexpr int arriba = 2, alto = 40, ancho = 56, paso = 58;

QRect sitio(int x) { return QRect(x, arriba, ancho, alto); }

}  // namespace

void Estructura::construyebarra() {
    const QIcon carga = iconos::cargar(), salva = iconos::salvar(), borra = iconos::borrar();
    fin_ = botonicono(this, "fin", "&Fin", "Terminar", iconos::fin(), sitio(4));
    cargarasm_ = botonicono(this, "cargarasm", "&Cargar ASM", "Cargar fichero .asm a código fuente",
                            carga, sitio(4 + paso));
    salvarasm_ = botonicono(this, "salvarasm", "&Salvar ASM", "Salvar código fuente a fichero .asm",
                            salva, sitio(4 + 2 * paso));
    borrarasm_ = botonicono(this, "borrarasm", "&Borrar ASM", "Borrar código fuente", borra,
                            sitio(4 + 3 * paso));

    // Four buttons at 58 each put the arrows at 4 + 232 + 4 = 240. Each arrow is 20 high, so the
    // stacked pair fills the height of one button.
    const int xflechas = 4 + 4 * paso + 4;
    ensamblar_ = boton(this, "Ensamblar", "--->", "Ensamblar", QRect(xflechas, arriba, 42, alto / 2));
    desensamblar_ = boton(this, "desensamblar", "<---", "Desensamblar",
                          QRect(xflechas, arriba + alto / 2, 42, alto / 2));

    const int xhex = xflechas + 42 + 6;
    // The HEX labels mark a letter further in, since the ASM ones already use C, S and B; a letter
    // marked twice would make the shortcut ambiguous.
    cargar_ = botonicono(this, "cargar", "C&argar HEX", "Cargar fichero .hex a memoria de programa",
                         carga, sitio(xhex));
    salvar_ = botonicono(this, "salvar", "Sal&var HEX", "Salvar memoria de programa a fichero .hex",
                         salva, sitio(xhex + paso));
    salvar16c84_ = botonicono(this, "salvar16c84", "&HEX 16C84",
                              "Salvar memoria de programa a fichero .hex para el 16c84", salva,
                              sitio(xhex + 2 * paso));
    borrar_ = botonicono(this, "borrar", "B&orrar HEX", "Borrar memoria de programa", borra,
                         sitio(xhex + 3 * paso));
    iguala({fin_, cargarasm_, salvarasm_, borrarasm_, cargar_, salvar_, salvar16c84_, borrar_});
}

// Must run after construyebarra, because the table copies the button pointers as they stand at
// this moment.
void Estructura::conectabarra() {
    const std::pair<QAbstractButton*, void (Simulador::*)()> ordenes[] = {
        {fin_, &Simulador::fin},
        {cargarasm_, &Simulador::cargarasm},
        {salvarasm_, &Simulador::salvarasm},
        {borrarasm_, &Simulador::borrarasm},
        {ensamblar_, &Simulador::ensamblar},
        {desensamblar_, &Simulador::desensamblar},
        {cargar_, &Simulador::cargar},
        {salvar_, &Simulador::salvar},
        {salvar16c84_, &Simulador::salvar16c84},
        {borrar_, &Simulador::borrar},
    };
    // The command is copied into the slot by an init capture: the table is gone once this function
    // returns, long before a click.
    for (auto [b, orden] : ordenes)
        connect(b, &QAbstractButton::clicked, this, [this, orden = orden] { accion([&] { (sim_.*orden)(); }); });
}

}  // namespace picaro
