#include "ui/piezas.h"

#include <algorithm>

#include <QAccessible>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QToolButton>

namespace picaro::piezas {

namespace {

QColor gris() { return QColor(0xD8, 0xD8, 0xD8); }

// The fixed grey with dark text, whatever the desktop's colour scheme.
void pongris(QWidget* w, QPalette::ColorRole rol, QPalette::ColorRole texto) {
    QPalette p = w->palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, rol, gris());
        p.setColor(g, texto, Qt::black);
    }
    w->setPalette(p);
}

}  // namespace

QFont fuentebase() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPixelSize(11);
    return f;
}

QFont fuentefija() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(11);
    return f;
}

QFont fuentepequena() {
    QFont f = fuentebase();
    f.setPixelSize(9);
    return f;
}

void iguala(const std::vector<QWidget*>& ws) {
    int px = 1000;
    for (QWidget* w : ws) px = std::min(px, w->font().pixelSize());
    for (QWidget* w : ws) {
        QFont f = w->font();
        f.setPixelSize(px);
        w->setFont(f);
    }
}

void ajusta(QWidget* w, const QString& texto, int ancho) {
    QFont f = w->font();
    int px = f.pixelSize() > 0 ? f.pixelSize() : 11;
    while (px > 7 && QFontMetrics(f).horizontalAdvance(texto) > ancho) {
        f.setPixelSize(--px);
    }
    w->setFont(f);
}

QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto, const QRect& r,
                 Estilo estilo, const QString& tip) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    l->setGeometry(r);
    l->setToolTip(tip);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    if (!texto.isEmpty()) ajusta(l, texto, r.width() - 2);
    switch (estilo) {
        case Estilo::normal:
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case Estilo::centrado:
            break;
        case Estilo::cabecera: {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
            break;
        }
        case Estilo::valor:
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
            l->setAutoFillBackground(true);
            l->setBackgroundRole(QPalette::Base);
            break;
        case Estilo::detalle:
            l->setFont(fuentepequena());
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
            l->setAutoFillBackground(true);
            pongris(l, QPalette::Window, QPalette::WindowText);
            break;
        case Estilo::bits: {
            l->setFont(fuentepequena());
            l->setAutoFillBackground(true);
            QPalette p = l->palette();
            for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                p.setColor(g, QPalette::Window, Qt::black);
                p.setColor(g, QPalette::WindowText, Qt::white);
            }
            l->setPalette(p);
            break;
        }
    }
    return l;
}

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, const QString& tip,
                   const QRect& r) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setGeometry(r);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    ajusta(b, sinamp(texto), r.width() - 8);
    return b;
}

QToolButton* botonicono(QWidget* padre, const char* nombre, const QString& texto,
                        const QString& tip, const QIcon& icono, const QRect& r) {
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setText(texto);
    b->setToolTip(tip);
    b->setIcon(icono);
    b->setIconSize(QSize(18, 18));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setGeometry(r);
    b->setFocusPolicy(Qt::StrongFocus);
    ajusta(b, sinamp(texto), r.width() - 6);
    return b;
}

QListWidget* lista(QWidget* padre, const char* nombre, const QRect& r, bool soloverla,
                   const QString& tip) {
    auto* l = new QListWidget(padre);
    l->setObjectName(nombre);
    l->setGeometry(r);
    l->setToolTip(tip);
    l->setFont(fuentefija());
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setLineWidth(1);
    l->setUniformItemSizes(true);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setItemDelegate(new Delegado(l));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setTextElideMode(Qt::ElideNone);
    if (soloverla) {
        l->setEnabled(false);
        l->setFocusPolicy(Qt::NoFocus);
        pongris(l, QPalette::Base, QPalette::Text);
    }
    return l;
}

QLineEdit* caja(QWidget* padre, const char* nombre, const QString& texto, const QString& tip,
                const QRect& r) {
    auto* e = new QLineEdit(texto, padre);
    e->setObjectName(nombre);
    e->setGeometry(r);
    e->setToolTip(tip);
    e->setFont(fuentefija());
    e->setTextMargins(1, 0, 1, 0);
    return e;
}

QCheckBox* casilla(QWidget* padre, const char* nombre, const QString& texto, const QString& tip,
                   const QRect& r) {
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(nombre);
    c->setGeometry(r);
    c->setToolTip(tip);
    return c;
}

namespace {

class Pin : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent* e) override {
        if (isEnabled()) {
            QCheckBox::paintEvent(e);
            return;
        }
        // Unlike the faint fill of a disabled box, shape and colour both
        // tell an output from an input at a glance, a projector too.
        QStyleOptionButton o;
        initStyleOption(&o);
        const QRectF r = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, this);
        const qreal d = std::min(r.width(), r.height());
        QRectF lampara(0, 0, d, d);
        lampara.moveCenter(r.center());
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.5));
        p.setBrush(isChecked() ? QColor(0xE8, 0x1C, 0x1C) : QColor(0x50, 0x50, 0x50));
        p.drawEllipse(lampara.adjusted(0.75, 0.75, -0.75, -0.75));
    }
};

}  // namespace

QCheckBox* pin(QWidget* padre, const char* nombre, const QString& tip, const QRect& r) {
    auto* c = new Pin(padre);
    c->setObjectName(nombre);
    c->setGeometry(r);
    c->setToolTip(tip);
    return c;
}

QRadioButton* opcion(QWidget* padre, const char* nombre, const QString& texto, const QRect& r) {
    auto* o = new QRadioButton(texto, padre);
    o->setObjectName(nombre);
    o->setGeometry(r);
    return o;
}

QGroupBox* marco(QWidget* padre, const char* nombre, const QString& titulo, const QRect& r) {
    auto* g = new QGroupBox(titulo, padre);
    g->setObjectName(nombre);
    g->setGeometry(r);
    return g;
}

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string ss(const QString& s) { return s.toStdString(); }

QString qlineas(const std::string& s) {
    QString t = qs(s);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

std::string slineas(const QString& s) {
    QString t = s;
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ss(t);
}

QString sinamp(const QString& s) {
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) r += s[++i];
            continue;
        }
        r += s[i];
    }
    return r;
}

void ponvalor(QLabel* l, const QString& texto) {
    if (l->text() == texto) return;
    l->setText(texto);
    l->setAccessibleDescription(texto);
}

void pontexto(QLineEdit* e, const QString& texto) {
    if (e->text() != texto) e->setText(texto);
}

Delegado::Delegado(QObject* padre, std::vector<int> tabs)
    : QStyledItemDelegate(padre), tabs_(std::move(tabs)) {}

QSize Delegado::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(10, fila);
}

void Delegado::paint(QPainter* p, const QStyleOptionViewItem& op, const QModelIndex& i) const {
    const QWidget* w = op.widget;
    const bool marcada = op.state & QStyle::State_Selected;
    const QPalette& pal = op.palette;
    // Display-only lists are disabled but must read as well as the others.
    if (marcada) {
        p->fillRect(op.rect, pal.brush(QPalette::Active, QPalette::Highlight));
    }
    p->setFont(op.font);
    p->setPen(pal.color(QPalette::Active, marcada ? QPalette::HighlightedText : QPalette::Text));
    const QString texto = i.data(Qt::DisplayRole).toString();
    QRect r = op.rect.adjusted(2, 0, -1, 0);
    if (tabs_.empty() || !texto.contains(QLatin1Char('\t'))) {
        p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, texto);
    } else {
        const QStringList trozos = texto.split(QLatin1Char('\t'));
        for (qsizetype k = 0; k < trozos.size(); ++k) {
            int x = k == 0 ? 0 : (k - 1 < static_cast<qsizetype>(tabs_.size()) ? tabs_[k - 1] : r.width());
            p->drawText(r.adjusted(x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, trozos[k]);
        }
    }
    if (op.state & QStyle::State_HasFocus && w && w->hasFocus()) {
        QPen pen(pal.color(QPalette::Active, QPalette::Text));
        pen.setStyle(Qt::DotLine);
        p->setPen(pen);
        p->drawRect(op.rect.adjusted(0, 0, -1, -1));
    }
}

}  // namespace picaro::piezas
