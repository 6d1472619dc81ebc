#include "ui/mapa.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "core/pic.h"

namespace picaro {

Mapa::Mapa(QWidget* padre) : QWidget(padre) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

int Mapa::unidades(int ultdir) { return ultdir == 511 ? ultdir + 2 : ultdir + 3; }

void Mapa::pinta(const Pic& pic) {
    const int n = std::clamp<int>(pic.ultdir, 0, 2047) + 1;
    celdas_.assign(static_cast<size_t>(n), vacia);
    for (int a = 0; a < n; ++a) {
        if (pic.marcasbreak[a] != 0)
            celdas_[a] = parada;
        else if (pic.memprog[a] != picaro::vacia)
            celdas_[a] = usada;
    }
    unidades_ = unidades(n - 1);
    marca_ = -1;
    update();
}

void Mapa::marca(int dir, bool borrar) {
    if (borrar) {
        if (dir != marca_) return;
        marca_ = -1;
    } else {
        if (dir == marca_) return;
        if (marca_ >= 0) update(franja(marca_, true));
        marca_ = dir;
    }
    update(franja(dir, true));
}

QRect Mapa::franja(int dir, bool derecha) const {
    const double escala = static_cast<double>(height()) / unidades_;
    const int y0 = static_cast<int>(std::floor(dir * escala));
    const int y1 = std::max(y0 + 1, static_cast<int>(std::floor((dir + 1) * escala)));
    const int mitad = width() / 2;
    return derecha ? QRect(mitad, y0, width() - mitad, y1 - y0) : QRect(0, y0, mitad, y1 - y0);
}

void Mapa::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fondo);
    // Yellow first, blue over it: when several addresses share a pixel row
    // the breakpoint stays visible.
    for (uint8_t tipo : {usada, parada}) {
        const QColor& c = tipo == usada ? amarillo : azul;
        for (size_t a = 0; a < celdas_.size(); ++a)
            if (celdas_[a] == tipo) p.fillRect(franja(static_cast<int>(a), false), c);
    }
    if (marca_ >= 0) p.fillRect(franja(marca_, true), rojo);
}

void Mapa::mousePressEvent(QMouseEvent* e) {
    // The middle of the pixel row under the pointer, in addresses.
    if (alpulsar && height() > 0)
        alpulsar((std::floor(e->position().y()) + 0.5) * unidades_ / height());
}

}  // namespace picaro
