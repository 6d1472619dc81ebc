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
    const int n = std::clamp<int>(pic.modelo.ultdir, 0, 2047) + 1;
    celdas_.assign(static_cast<size_t>(n), vacia);
    for (int a = 0; a < n; ++a) {
        if (pic.marcasbreak[a] != 0) celdas_[a] = parada;
        else if (pic.memprog[a] != picaro::vacia) celdas_[a] = usada;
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
        if (marca_ >= 0) update(franja(marca_, true).toAlignedRect());
        marca_ = dir;
    }
    update(franja(dir, true).toAlignedRect());
}

QRectF Mapa::franja(int dir, bool derecha) const {
    // In pixels of the screen, so that a mark is never thinner than two of
    // them, whatever the scale of the desktop.
    const qreal dpr = devicePixelRatioF();
    const qreal alto = height() * dpr;
    const qreal escala = alto / unidades_;
    qreal y0 = std::floor(dir * escala);
    qreal y1 = std::max(y0 + 2, std::floor((dir + 1) * escala));
    if (y1 > alto) {
        y0 = std::max<qreal>(0, alto - 2);
        y1 = alto;
    }
    const qreal mitad = std::floor(width() / 2.0);
    const qreal x0 = derecha ? mitad : 0, x1 = derecha ? width() : mitad;
    return QRectF(x0, y0 / dpr, x1 - x0, (y1 - y0) / dpr);
}

void Mapa::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fondo);
    // Yellow first, blue over it: where a breakpoint shares its rows with
    // code, the breakpoint shows.
    for (uint8_t tipo : {usada, parada}) {
        const QColor& c = tipo == usada ? amarillo : azul;
        for (size_t a = 0; a < celdas_.size(); ++a)
            if (celdas_[a] == tipo) p.fillRect(franja(static_cast<int>(a), false), c);
    }
    if (marca_ >= 0) p.fillRect(franja(marca_, true), rojo);
}

void Mapa::mousePressEvent(QMouseEvent* e) {
    // The middle of the pixel row under the pointer, in addresses.
    if (alpulsar && height() > 0) alpulsar((std::floor(e->position().y()) + 0.5) * unidades_ / height());
}

}  // namespace picaro
