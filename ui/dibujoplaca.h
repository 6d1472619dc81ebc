#pragma once
// The board as it looks: each part drawn at its place, in design units
// scaled by the zoom. The panel, the exported images and the tests all
// draw through here.
#include <QRect>
#include <QString>
#include <vector>

#include "app/simulador.h"

class QPainter;

namespace picaro {

// The panel's size in design units beside the window's 761 x 538.
inline constexpr int anchopanel = 440;
// The parts' area inside the panel, under its buttons.
inline constexpr QRect areaplaca{4, 60, anchopanel - 8, 448};

// The part's frame in the parts' area, design units.
QRect marcopieza(const Pieza& p, const Simulador::Sitio& s);
// Where each part sits: its place from the file, else the next free place
// of a flow from the top left.
std::vector<Simulador::Sitio> colocapiezas(const Esquema& e, const std::vector<Simulador::Sitio>& sitios);

// The parts of `e` with the state of `placa` (null: as at power on), the
// area's top left at the painter's origin. `impresion`: black on white,
// what is lit shown as filled black, for a handout printed without colour.
void dibujaplaca(QPainter& g, const Esquema& e, const Placa* placa, const std::vector<Simulador::Sitio>& sitios,
                 double z, double t, bool impresion);

// The keypad key under a point of a keypad part's frame (design units from
// its top left), or 0.
char teclaen(QPoint p);

// The terminal's received text as its lines show it (control bytes as the
// state writes them, CR LF as a line end), the last `lineas` lines.
QStringList lineasterminal(const Terminal& t, int lineas);

}  // namespace picaro
