/*
 * Adds a margin at the left of a text view, with discs for breakpoints and an arrow for the
 * current line. The margin is a child widget that hands its painting and its clicks back to the
 * box, which turns pixels into lines and lines into pixels with the view's own geometry. The view
 * counts lines from 0, while pc_ and the two callbacks count them from 1, so the conversions are
 * made here.
 */
#include "ui/cajafuente.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/accesibles.h"

namespace picaro {

namespace {

const QColor colorpc(255, 236, 140);
const QColor colorbreak(200, 0, 0);

}  // namespace

// Keeps no state but the pointer to the box, which is also its parent and so destroys it.
class Margen : public QWidget {
public:
    explicit Margen(CajaFuente* caja) : QWidget(caja), caja_(caja) {
        setObjectName(QStringLiteral("margenfuente"));
        setAccessibleName(QStringLiteral("Puntos de parada del código fuente"));
        setAccessibleDescription(accesibles::descripcion({}, objectName()));
        setToolTip(QStringLiteral("Pulsa para poner o quitar un punto de parada (F9)"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent* e) override { caja_->pintamargen(e); }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) caja_->clicmargen(static_cast<int>(e->position().y()));
    }

private:
    CajaFuente* caja_;
};

// The highlighter is reached through this, so the lambda must not outlive the box.
CajaFuente::CajaFuente(QWidget* padre) : VistaTexto(padre, true), margen_(new Margen(this)) {
    setViewportMargins(anchomargen_, 0, 0, 0);
    connect(this, &VistaTexto::cambiado, margen_, qOverload<>(&QWidget::update));
    colores = [this](const QString& linea, QList<QTextLayout::FormatRange>& f) { resaltador_.colorea(linea, f); };
}

void CajaFuente::desplazado() { margen_->update(); }

// The space reserved beside the text and the widget that fills it change together, or the margin
// would cover text or leave a gap.
void CajaFuente::ponanchomargen(int px) {
    anchomargen_ = px;
    setViewportMargins(anchomargen_, 0, 0, 0);
    const QRect c = contentsRect();
    margen_->setGeometry(c.left(), c.top(), anchomargen_, c.height());
}

void CajaFuente::resizeEvent(QResizeEvent* e) {
    VistaTexto::resizeEvent(e);
    const QRect c = contentsRect();
    margen_->setGeometry(c.left(), c.top(), anchomargen_, c.height());
}

void CajaFuente::repintamargen() { margen_->update(); }

void CajaFuente::ponpc(int linea) {
    const bool cambia = linea != pc_;
    pc_ = linea;
    resalta(linea - 1, cambia);
    margen_->update();
}

void CajaFuente::pintamargen(QPaintEvent* e) {
    QPainter p(margen_);
    p.fillRect(e->rect(), palette().color(QPalette::Window));
    const int alto = margen_->height();
    // The disc fits both the margin and the row: a margin of 10 and a font 15 high give min(8, 11)
    // = 8. It does not go below 4.
    const int d = std::max(4, std::min(anchomargen_ - 2, fontMetrics().height() - 4));
    p.setRenderHint(QPainter::Antialiasing);
    for (int l = std::max(0, lineaen(e->rect().top())); l < lineas(); ++l) {
        // The bottom of a row is the rounded top of the next, so neighbouring bands meet without a
        // gap. For the last line this asks ylinea for the position just past the text.
        const int top = qRound(ylinea(l)), bajo = qRound(ylinea(l + 1));
        if (top > alto) break;
        const int linea = l + 1;
        const QRect r((anchomargen_ - d) / 2, top + (bajo - top - d) / 2, d, d);
        if (linea == pc_) p.fillRect(0, top, anchomargen_, bajo - top, colorpc);
        // The callback may be unset, and calling an empty std::function throws.
        if (conbreak && conbreak(linea)) {
            p.setPen(Qt::NoPen);
            p.setBrush(colorbreak);
            p.drawEllipse(r);
        }
        if (linea == pc_) {
            // An arrow at the line of PC, over the breakpoint if any.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            const QPolygon flecha(
                {QPoint(r.left(), r.top()), QPoint(r.right(), r.center().y()), QPoint(r.left(), r.bottom())});
            p.drawPolygon(flecha);
        }
    }
}

void CajaFuente::clicmargen(int y) {
    // Below the last line the click names none.
    const int l = lineaen(y);
    if (l >= 0 && alclicmargen) alclicmargen(l + 1);
}

}  // namespace picaro
