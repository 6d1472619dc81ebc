/*
 * Builds icons from vector drawings in place of image files. Each public function hands a lambda
 * of QPainter calls to dibuja, which wraps it in a Dibujado engine inside a QIcon. Nothing is
 * painted at that moment: Qt asks the engine when the icon is shown, and the engine runs the
 * lambda on a transparent pixmap scaled to the requested size. The lambdas capture nothing, so
 * they keep working after the function that made them returns.
 */
#include "ui/iconos.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <functional>

namespace picaro::iconos {

namespace {

// Every icon is drawn on a 32-unit square, at whatever size in pixels of the
// screen it is shown: sharp at any zoom and on any screen.
class Dibujado : public QIconEngine {
public:
    explicit Dibujado(std::function<void(QPainter&)> dibujo) : dibujo_(std::move(dibujo)) {}

    // The painter's scale does the fitting: for a 64 by 64 pixmap the factor is 2, so the point
    // (16, 16) lands on (32, 32). A size that is not square stretches the drawing.
    QPixmap pixmap(const QSize& tamano, QIcon::Mode modo, QIcon::State) override {
        QPixmap px(tamano);
        px.fill(Qt::transparent);
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(tamano.width() / 32.0, tamano.height() / 32.0);
        dibujo_(p);
        // The painter has to let go of the pixmap before it is returned or given to the style.
        p.end();
        // Only the disabled state looks different; the style derives it from the finished drawing.
        if (modo != QIcon::Disabled) return px;
        QStyleOption o;
        return QApplication::style()->generatedIconPixmap(QIcon::Disabled, px, &o);
    }

    void paint(QPainter* p, const QRect& r, QIcon::Mode modo, QIcon::State estado) override {
        // A 16 by 16 rectangle on a screen of ratio 2 makes a 32 by 32 pixmap, which the ratio set
        // below maps back to 16 by 16 without blurring.
        const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1;
        QPixmap px = pixmap(r.size() * dpr, modo, estado);
        px.setDevicePixelRatio(dpr);
        p->drawPixmap(r, px);
    }

    // QIcon calls this when a shared icon needs an engine of its own; the copy belongs to the
    // caller.
    QIconEngine* clone() const override { return new Dibujado(dibujo_); }

private:
    std::function<void(QPainter&)> dibujo_;
};

template <typename F>
QIcon dibuja(F dibujo) {
    // The QIcon takes ownership of the engine and deletes it.
    return QIcon(new Dibujado(dibujo));
}

const QColor tinta(0x30, 0x30, 0x38);

}  // namespace

QIcon cargar() {
    return dibuja([](QPainter& p) {
        p.setPen(QPen(tinta, 1.5));
        p.setBrush(QColor(0xE8, 0xB8, 0x4A));
        QPainterPath atras;
        atras.moveTo(3, 8);
        atras.lineTo(12, 8);
        atras.lineTo(15, 11);
        atras.lineTo(27, 11);
        atras.lineTo(27, 26);
        atras.lineTo(3, 26);
        atras.closeSubpath();
        p.drawPath(atras);
        p.setBrush(QColor(0xF6, 0xD3, 0x7A));
        QPolygonF delante({QPointF(7, 15), QPointF(30, 15), QPointF(26, 26), QPointF(3, 26)});
        p.drawPolygon(delante);
    });
}

QIcon salvar() {
    return dibuja([](QPainter& p) {
        p.setPen(QPen(tinta, 1.5));
        p.setBrush(QColor(0x3D, 0x6F, 0xB6));
        QPolygonF cuerpo({QPointF(4, 4), QPointF(24, 4), QPointF(28, 8), QPointF(28, 28), QPointF(4, 28)});
        p.drawPolygon(cuerpo);
        p.setBrush(QColor(0xE9, 0xEE, 0xF5));
        p.drawRect(QRectF(9, 4, 13, 8));
        p.setBrush(tinta);
        p.drawRect(QRectF(17, 5.5, 3, 5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 17, 16, 11));
        p.setPen(QPen(QColor(0x9A, 0xA8, 0xBC), 1));
        p.drawLine(QPointF(10, 21), QPointF(22, 21));
        p.drawLine(QPointF(10, 24), QPointF(22, 24));
    });
}

QIcon borrar() {
    return dibuja([](QPainter& p) {
        p.setPen(QPen(tinta, 1.5));
        p.setBrush(Qt::white);
        QPolygonF hoja({QPointF(7, 3), QPointF(20, 3), QPointF(26, 9), QPointF(26, 29), QPointF(7, 29)});
        p.drawPolygon(hoja);
        // The folded corner is an open line: the sheet's outline already has the diagonal from
        // (20, 3) to (26, 9).
        p.drawPolyline(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
        p.setPen(QPen(QColor(0xC8, 0x2A, 0x2A), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 14), QPointF(22, 25));
        p.drawLine(QPointF(22, 14), QPointF(11, 25));
    });
}

QIcon fin() {
    return dibuja([](QPainter& p) {
        p.setPen(QPen(tinta, 1.5));
        p.setBrush(QColor(0x8B, 0x5A, 0x2B));
        p.drawRect(QRectF(5, 3, 14, 26));
        p.setBrush(QColor(0xF2, 0xC1, 0x4E));
        p.drawEllipse(QPointF(16, 17), 1.3, 1.3);
        p.setPen(QPen(QColor(0x2E, 0x8B, 0x3E), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(20, 16), QPointF(29, 16));
        p.drawPolyline(QPolygonF({QPointF(25, 12), QPointF(29, 16), QPointF(25, 20)}));
    });
}

QIcon programa() {
    return dibuja([](QPainter& p) {
        // The same drawing as the desktop entry's SVG icon.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xB0, 0xB4, 0xBA));
        // Four legs a side, at heights 7, 12, 17 and 22. They go first because the body, from x 5
        // to 27, has to cover their inner ends at 6.5 and 25.5.
        for (int i = 0; i < 4; ++i) {
            p.drawRect(QRectF(1.5, 7 + i * 5, 5, 2.4));
            p.drawRect(QRectF(25.5, 7 + i * 5, 5, 2.4));
        }
        p.setBrush(QColor(0x26, 0x2A, 0x33));
        p.drawRoundedRect(QRectF(5, 3, 22, 26), 2.5, 2.5);
        p.setBrush(QColor(0x4A, 0x50, 0x5C));
        p.drawEllipse(QPointF(10, 8), 1.6, 1.6);
        p.setBrush(QColor(0xF5, 0xC5, 0x18));
        p.drawRect(QRectF(10, 13, 12, 2));
        p.setBrush(QColor(0x3A, 0x8D, 0xDE));
        p.drawRect(QRectF(10, 17, 12, 2));
        p.setBrush(QColor(0xE2, 0x3B, 0x3B));
        p.drawRect(QRectF(16, 21, 6, 2));
    });
}

}  // namespace picaro::iconos
