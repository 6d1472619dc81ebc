#include "ui/cajafuente.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include "ui/accesibles.h"

namespace picaro {

namespace {

const QColor colorpc(255, 236, 140);
const QColor colorbreak(200, 0, 0);

}  // namespace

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

CajaFuente::CajaFuente(QWidget* padre) : QPlainTextEdit(padre), margen_(new Margen(this)) {
    setViewportMargins(anchomargen_, 0, 0, 0);
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& r, int dy) {
        if (dy != 0) margen_->scroll(0, dy);
        else margen_->update(0, r.y(), margen_->width(), r.height());
    });
}

void CajaFuente::ponanchomargen(int px) {
    anchomargen_ = px;
    setViewportMargins(anchomargen_, 0, 0, 0);
    const QRect c = contentsRect();
    margen_->setGeometry(c.left(), c.top(), anchomargen_, c.height());
}

void CajaFuente::resizeEvent(QResizeEvent* e) {
    QPlainTextEdit::resizeEvent(e);
    const QRect c = contentsRect();
    margen_->setGeometry(c.left(), c.top(), anchomargen_, c.height());
}

void CajaFuente::repintamargen() { margen_->update(); }

void CajaFuente::ponpc(int linea) {
    const bool cambia = linea != pc_;
    pc_ = linea;
    resaltapc(this, linea - 1, cambia);
    margen_->update();
}

void CajaFuente::pintamargen(QPaintEvent* e) {
    QPainter p(margen_);
    p.fillRect(e->rect(), palette().color(QPalette::Window));
    QTextBlock b = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(b).translated(contentOffset()).top());
    const int alto = margen_->height();
    const int d = std::max(4, std::min(anchomargen_ - 2, fontMetrics().height() - 4));
    p.setRenderHint(QPainter::Antialiasing);
    while (b.isValid() && top <= alto) {
        const int h = qRound(blockBoundingRect(b).height());
        const int linea = b.blockNumber() + 1;
        if (b.isVisible() && top + h >= e->rect().top()) {
            const QRect r((anchomargen_ - d) / 2, top + (h - d) / 2, d, d);
            if (linea == pc_) p.fillRect(0, top, anchomargen_, h, colorpc);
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
        top += h;
        b = b.next();
    }
}

void CajaFuente::clicmargen(int y) {
    const QTextCursor c = cursorForPosition(QPoint(1, y));
    // Below the last line the click names none.
    if (blockBoundingGeometry(c.block()).translated(contentOffset()).bottom() < y) return;
    if (alclicmargen) alclicmargen(c.blockNumber() + 1);
}

void resaltapc(QPlainTextEdit* caja, int bloque, bool ver) {
    QList<QTextEdit::ExtraSelection> s;
    const QTextBlock b = bloque >= 0 ? caja->document()->findBlockByNumber(bloque) : QTextBlock();
    if (b.isValid()) {
        QTextEdit::ExtraSelection x;
        x.format.setBackground(colorpc);
        x.format.setProperty(QTextFormat::FullWidthSelection, true);
        x.cursor = QTextCursor(b);
        s.append(x);
    }
    caja->setExtraSelections(s);
    if (!b.isValid() || !ver) return;
    // Plain text scrolls by lines: the bar's value is the first line shown.
    QScrollBar* barra = caja->verticalScrollBar();
    const int primera = barra->value(), vistas = std::max(1, barra->pageStep());
    if (bloque < primera || bloque >= primera + vistas) barra->setValue(std::max(0, bloque - vistas / 3));
}

}  // namespace picaro
