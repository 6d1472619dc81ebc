/*
 * Paints program memory as a vertical strip and turns mouse positions on it back into addresses.
 * pinta takes a snapshot of the chip's memory and breakpoints and sets the scale; later calls to
 * ponejecutadas and marca change what is shown and schedule a repaint of just the rows touched.
 * franja holds the one mapping from address to pixels, shared by painting and partial updates, so
 * the two cannot disagree.
 */
#include "ui/mapa.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "core/pic.h"

namespace picaro {

Mapa::Mapa(QWidget* padre) : QWidget(padre) {
    // Qt does not clear the widget before painting, so paintEvent must fill all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

// One unit per address plus a margin of one or two: 511 gives 513 and 2047 gives 2050.
int Mapa::unidades(int ultdir) { return ultdir == 511 ? ultdir + 2 : ultdir + 3; }

void Mapa::pinta(const Pic& pic) {
    const int n = std::clamp<int>(pic.modelo.ultdir, 0, 2047) + 1;
    celdas_.assign(static_cast<size_t>(n), vacia);
    for (int a = 0; a < n; ++a) {
        // A breakpoint hides whether the address holds a word. The qualified vacia is the
        // namespace's blank word, not this class's cell state.
        if (pic.marcasbreak[a] != 0) celdas_[a] = parada;
        else if (pic.memprog[a] != picaro::vacia) celdas_[a] = usada;
    }
    unidades_ = unidades(n - 1);
    ejecutadas_ = pic.ejecutadas;
    marca_ = -1;
    update();
}

void Mapa::ponejecutadas(const std::array<uint64_t, 32>& e) {
    if (e == ejecutadas_) return;
    for (size_t w = 0; w < e.size(); ++w) {
        // The bits that differ: bit b of word w is address w * 64 + b, so bit 3 of word 1 is
        // address 67.
        const uint64_t cambio = e[w] ^ ejecutadas_[w];
        for (int b = 0; b < 64; ++b)
            if ((cambio >> b & 1) != 0 && w * 64 + static_cast<size_t>(b) < celdas_.size())
                update(franja(static_cast<int>(w * 64) + b, false).toAlignedRect());
    }
    ejecutadas_ = e;
}

QString Mapa::describe(double unidad) const {
    const int a = static_cast<int>(std::floor(unidad));
    QString t = toolTip();
    if (a < 0 || a >= static_cast<int>(celdas_.size())) return t;
    const QString dir = QString::asprintf("%03X", a);
    const char* estado = celdas_[static_cast<size_t>(a)] == vacia ? "vacía"
                         : ejecutada(a)                           ? "ejecutada desde el último POR"
                                                                  : "sin ejecutar desde el último POR";
    t += "\n" + dir + ": " + QString::fromUtf8(estado);
    if (celdas_[static_cast<size_t>(a)] == parada) t += QString::fromUtf8(", con punto de parada");
    t += QString::fromUtf8("\nAmarillo: código; azul claro: ejecutado; azul: punto de parada; rojo: PC");
    return t;
}

bool Mapa::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip && height() > 0) {
        const auto* h = static_cast<QHelpEvent*>(e);
        QToolTip::showText(h->globalPos(), describe((h->pos().y() + 0.5) * unidades_ / height()), this);
        return true;
    }
    return QWidget::event(e);
}

void Mapa::marca(int dir, bool borrar) {
    if (borrar) {
        // An erase counts only where the mark still stands; for another address it is ignored.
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
    // With 2050 units on 513 rows, address 100 starts at row 25 and takes rows 25 and 26; address
    // 2047 would end at 514, so it is moved up to rows 511 and 512.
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
    // What ran first, then the code never reached over it, so that a pixel
    // row shared by both shows the gap; blue over them: where a breakpoint
    // shares its rows with code, the breakpoint shows.
    for (const bool visto : {true, false})
        for (size_t a = 0; a < celdas_.size(); ++a)
            if (celdas_[a] == usada && ejecutada(static_cast<int>(a)) == visto)
                p.fillRect(franja(static_cast<int>(a), false), visto ? ejecutado : amarillo);
    for (size_t a = 0; a < celdas_.size(); ++a)
        if (celdas_[a] == parada) p.fillRect(franja(static_cast<int>(a), false), azul);
    if (marca_ >= 0) p.fillRect(franja(marca_, true), rojo);
}

void Mapa::mousePressEvent(QMouseEvent* e) {
    // The middle of the pixel row under the pointer, in addresses.
    if (alpulsar && height() > 0) alpulsar((std::floor(e->position().y()) + 0.5) * unidades_ / height());
}

}  // namespace picaro
