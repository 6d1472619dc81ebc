#pragma once
#include <QIcon>

// The icons of the file buttons and of the window, painted in code so that
// the program needs no image plugin.
namespace picaro::iconos {

QIcon cargar();    // an opening folder: both load buttons
QIcon salvar();    // a diskette: the three save buttons
QIcon borrar();    // a struck-out sheet: both clear buttons
QIcon fin();       // a door with an arrow: the end button
QIcon programa();  // the chip of the window and of the desktop entry

}  // namespace picaro::iconos
