/*
 * Turns rows of the window's layout table into Qt widgets, chooses their fonts for a zoom and
 * draws the lines of the lists. A row bound to a control takes its text, tooltip and state from
 * that control, and an unbound row supplies its own. Creation and font choice are separate steps
 * that start from the same row and the same initial text, so a new zoom needs fresh fonts but no
 * fresh widgets. Sizes are in pixels and go through one rounding function, which keeps text and
 * boxes in proportion. The text helpers at the end convert between the program's UTF-8 strings and
 * Qt's, and refit a label when its value changes.
 */
#include "ui/piezas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextOption>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "app/ritmo.h"
#include "core/modelos.h"
#include "ui/accesibles.h"
#include "ui/cajafuente.h"
#include "ui/mapa.h"
#include "ui/resaltador.h"

namespace picaro::piezas {

namespace {

QColor gris() { return QColor(0xD8, 0xD8, 0xD8); }

// The fixed grey with dark text, whatever the desktop's colour scheme.
void pongris(QWidget* w, QPalette::ColorRole rol, QPalette::ColorRole texto) {
    QPalette p = w->palette();
    // Set for all three colour groups, since a disabled or inactive widget would otherwise take
    // its colours from the desktop's scheme.
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, rol, gris());
        p.setColor(g, texto, Qt::black);
    }
    w->setPalette(p);
}

// An enabled pin is an ordinary check box that the user can tick. A disabled one only shows a
// level, as a round lamp that is red when checked and dark grey when not.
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
        // The style says where the box would go, so the lamp follows its size. The smaller side is
        // the diameter, which keeps the lamp round in an oblong area.
        const QRectF r = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, this);
        const qreal d = std::min(r.width(), r.height());
        QRectF lampara(0, 0, d, d);
        lampara.moveCenter(r.center());
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The rim grows with the lamp, from that of a 13-pixel box.
        const qreal borde = std::max<qreal>(1.5, d * 1.5 / 13);
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), borde));
        p.setBrush(isChecked() ? QColor(0xE8, 0x1C, 0x1C) : QColor(0x50, 0x50, 0x50));
        // The pen is centred on the outline, so half the rim is taken off each side to stay inside
        // the indicator. At 13 pixels the rim is 1.5 and the ellipse 11.5 wide, which paints 13 in
        // all.
        p.drawEllipse(lampara.adjusted(borde / 2, borde / 2, -borde / 2, -borde / 2));
    }
};

}  // namespace

QFont fuentebase(double z) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPixelSize(escalado(11, z));
    return f;
}

QFont fuentefija(double z) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(escalado(11, z));
    return f;
}

QFont fuentepequena(double z) {
    QFont f = fuentebase(z);
    f.setPixelSize(escalado(9, z));
    return f;
}

int escalado(int v, double z) { return static_cast<int>(std::lround(v * z)); }

// Scales the edges and takes the width from them, so that boxes that touch at zoom 1 still touch
// at any other. At zoom 1.5 a box at x 1 with width 1 runs from 2 to 3; its width scaled alone
// would be 2 and would overlap a neighbour starting at 3.
QRect escalado(const QRect& r, double z) {
    const int x = escalado(r.x(), z), y = escalado(r.y(), z);
    return QRect(x, y, escalado(r.x() + r.width(), z) - x, escalado(r.y() + r.height(), z) - y);
}

// Gives a group of widgets the smallest font size found among them, so that related texts match.
// Their fonts must be set in pixels: pixelSize() is -1 for one set in points, and that would win
// the minimum. An empty list does nothing.
void iguala(const std::vector<QWidget*>& ws) {
    int px = 1000;
    for (QWidget* w : ws) px = std::min(px, w->font().pixelSize());
    for (QWidget* w : ws) {
        QFont f = w->font();
        f.setPixelSize(px);
        w->setFont(f);
    }
}

namespace {

// Shrinks the font until `texto` fits `ancho` pixels.
void ajusta(QFont& f, const QString& texto, int ancho, double z) {
    // The floor grows with the zoom. A text still too wide at that size is left to overflow.
    const int minimo = escalado(7, z);
    // A font set in points reports -1 here, so the count starts from the base size instead.
    int px = f.pixelSize() > 0 ? f.pixelSize() : escalado(11, z);
    while (px > minimo && QFontMetrics(f).horizontalAdvance(texto) > ancho) f.setPixelSize(--px);
}

QLabel* etiqueta(QWidget* padre, const Fila& f, const QString& texto) {
    auto* l = new QLabel(texto, padre);
    // Plain text, so that a value with a < in it is not taken for markup.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    switch (f.estilo) {
        case Estilo::normal:
        case Estilo::negrita: l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); break;
        case Estilo::centrado: break;
        case Estilo::cabecera: l->setFrameStyle(QFrame::Box | QFrame::Plain); break;
        case Estilo::valor:
        case Estilo::cifras:
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
            l->setAutoFillBackground(true);
            l->setBackgroundRole(QPalette::Base);
            break;
        case Estilo::detalle:
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
            l->setAutoFillBackground(true);
            pongris(l, QPalette::Window, QPalette::WindowText);
            break;
        case Estilo::bits: {
            // Without this a label does not paint its background, and the white text would lie on
            // whatever is behind.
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

// A list of fixed-height rows. A display-only list is disabled: it shows,
// takes no focus and raises no events; the grey ones are the names and
// addresses beside the values.
QListWidget* lista(QWidget* padre, const Fila& f) {
    auto* l = new QListWidget(padre);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setLineWidth(1);
    l->setUniformItemSizes(true);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list does not take ownership of its delegate; having the list as parent is what frees
    // it.
    l->setItemDelegate(new Delegado(l));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setTextElideMode(Qt::ElideNone);
    switch (f.tipo) {
        case Tipo::lista:
            l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Two or more selected rows make the breakpoint button beep.
            l->setSelectionMode(QAbstractItemView::ExtendedSelection);
            // Returns before the loop that adds blank rows, as the stops list does: these two
            // start empty.
            return l;
        case Tipo::paradas:
            // Rows come and go with the stops, each with its tick.
            l->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            return l;
        case Tipo::muestra: pongris(l, QPalette::Base, QPalette::Text); [[fallthrough]];
        case Tipo::pila:
            l->setEnabled(false);
            l->setFocusPolicy(Qt::NoFocus);
            break;
        // Lists of values stay enabled and go on to the blank rows. Their number comes from the
        // unscaled height, less a pixel of frame above and below, so it is the same at every zoom.
        default: break;
    }
    // As many rows as the list's height holds, filled by the refresh or by
    // the model adaptation.
    for (int i = 0; i < (f.sitio.height() - 2) / fila; ++i) l->addItem(QString());
    return l;
}

// Tab moves through the window's controls (the view takes no Tab); blanks
// come from the tab button, since the assembler takes no tab character as a
// separator.
VistaTexto* cajatexto(VistaTexto* t) {
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return t;
}

// Builds the bare widget for a row's type; crea then adds name, tooltip and state. The parent owns
// the result.
QWidget* nuevo(const Fila& f, QWidget* padre, const QString& texto) {
    switch (f.tipo) {
        case Tipo::marco: return new QGroupBox(texto, padre);
        case Tipo::etiqueta:
        case Tipo::valor:
        case Tipo::documento: return etiqueta(padre, f, texto);
        case Tipo::boton: {
            auto* b = new QPushButton(texto, padre);
            // In a dialog, an auto-default button would be pressed by Enter.
            b->setAutoDefault(false);
            return b;
        }
        case Tipo::botonicono: {
            auto* b = new QToolButton(padre);
            b->setText(texto);
            b->setIcon(f.icono());
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setFocusPolicy(Qt::StrongFocus);
            return b;
        }
        case Tipo::casilla:
        case Tipo::indicador: return new QCheckBox(texto, padre);
        case Tipo::pin: return new Pin(padre);
        case Tipo::opcion: {
            auto* o = new QRadioButton(texto, padre);
            // The first option of a group starts chosen.
            o->setChecked(f.indice == 0);
            return o;
        }
        case Tipo::caja: {
            auto* e = new QLineEdit(texto, padre);
            e->setTextMargins(1, 0, 1, 0);
            if (f.alineado) e->setAlignment(f.alineado);
            return e;
        }
        case Tipo::texto: {
            return cajatexto(new CajaFuente(padre));
        }
        case Tipo::listado: {
            auto* t = cajatexto(new VistaTexto(padre, false));
            // crea may hide a widget but does not show one, so the listing stays hidden even if
            // its control is marked visible.
            t->hide();
            return t;
        }
        case Tipo::lista:
        case Tipo::valores:
        case Tipo::muestra:
        case Tipo::pila: return lista(padre, f);
        case Tipo::combo: {
            auto* c = new QComboBox(padre);
            // Focus by click or Tab only: the toolkit gives a combo box the
            // focus at the first notch of the wheel, before anyone can ask
            // whether it had it.
            c->setFocusPolicy(Qt::StrongFocus);
            for (const Modelo& m : modelos) c->addItem(QString::fromLatin1(m.nombre.data(), m.nombre.size()));
            // Has to follow the filling: a combo box that cannot be edited only accepts a text
            // already among its entries.
            c->setCurrentText(texto);
            return c;
        }
        case Tipo::velocidad: {
            auto* c = new QComboBox(padre);
            c->setFocusPolicy(Qt::StrongFocus);
            for (std::string_view v : velocidades)
                c->addItem(QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size())));
            // The enum's value serves as the index, so the speed names must keep the order of the
            // enum.
            c->setCurrentIndex(static_cast<int>(Velocidad::maxima));
            return c;
        }
        case Tipo::mapa: return new Mapa(padre);
        case Tipo::paradas: return lista(padre, f);
    }
    return nullptr;
}

}  // namespace

// The control is a pointer to a member of Controles; when null, the row's own text is used.
std::string textoinicial(const Fila& f, const Controles& c) { return f.control ? (c.*f.control).texto : f.texto; }

QWidget* crea(const Fila& f, QWidget* padre, const Controles& c) {
    QWidget* w = nuevo(f, padre, qs(textoinicial(f, c)));
    w->setObjectName(qs(f.nombre));
    if (!f.control) {
        w->setToolTip(qs(f.tip));
        return w;
    }
    const Control& k = c.*f.control;
    w->setToolTip(qs(k.tooltip));
    w->setEnabled(k.habilitado);
    if (!k.visible) w->hide();
    // Covers pins too, since they derive from QCheckBox, but not radio buttons, whose first state
    // comes from the row's index.
    if (auto* b = qobject_cast<QCheckBox*>(w)) b->setChecked(k.marcado);
    return w;
}

// Fits the font to the initial text, not to what the widget shows now. Labels whose value changes
// later are refitted by cabe.
QFont fuente(const Fila& f, const Controles& c, double z) {
    const QString texto = qs(textoinicial(f, c));
    const int ancho = escalado(f.sitio, z).width();
    QFont r = fuentebase(z);
    switch (f.tipo) {
        case Tipo::etiqueta:
        case Tipo::valor:
        case Tipo::documento:
            if (f.estilo == Estilo::detalle || f.estilo == Estilo::bits) return fuentepequena(z);
            if (f.estilo == Estilo::cifras) return fuentefija(z);
            if (!texto.isEmpty()) ajusta(r, texto, ancho - 2, z);
            if (f.estilo == Estilo::cabecera || f.estilo == Estilo::negrita) r.setBold(true);
            return r;
        // Measured without the ampersands, which mark the shortcut letter and are not drawn.
        case Tipo::boton: ajusta(r, sinamp(texto), ancho - 8, z); return r;
        case Tipo::botonicono: ajusta(r, sinamp(texto), ancho - 6, z); return r;
        case Tipo::caja:
        case Tipo::texto:
        case Tipo::listado:
        case Tipo::lista:
        case Tipo::valores:
        case Tipo::muestra:
        case Tipo::pila:
        case Tipo::paradas: return fuentefija(z);
        case Tipo::velocidad:
            // The longest entry beside the arrow.
            ajusta(r, QString::fromUtf8(velocidades[0].data(), static_cast<qsizetype>(velocidades[0].size())),
                   ancho - escalado(26, z), z);
            return r;
        default: return r;
    }
}

// The listing in columns, sized so that an ordinary line reads without
// scrolling: a label of up to eight characters, the longest mnemonic and an
// operand of up to eight. The font is condensed before it is made smaller,
// so that it stays as tall as it can.
void columnaslistado(VistaTexto* t, double z) {
    // Column widths in characters; the half-character gaps keep the stops
    // past the widest text of each column.
    constexpr qreal codigo = 8, etiqueta = 9, mnemonico = 6, operando = 8, hueco = 0.5;
    // 8 + 9 + 6 + 8 and three half gaps make 32.5 characters.
    constexpr qreal linea = codigo + etiqueta + mnemonico + operando + 3 * hueco;
    // Comes before the width is worked out, which subtracts the margin. The scroll bar is
    // subtracted even when hidden, so the columns do not move when it appears.
    t->ponmargen(2 * z);
    const qreal ancho = t->width() - 2 * t->frameWidth() -
                        t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t) - 2 * t->margen() - 1;
    QFont f = fuentefija(z);
    qreal car = 0;
    // For each size, tries the normal width, then a condensed one down to 78%. With 200 pixels
    // free and 7 per character, a line needs 227.5, so the stretch is 87; at 8 per character it
    // would be 76, and the next smaller size is tried. If nothing fits, the last size stays, and
    // car still matches the font as left, so the stops agree with it.
    for (int px = escalado(11, z); px >= escalado(7, z); --px) {
        f.setPixelSize(px);
        // Clears the condensing left by the previous size before measuring.
        f.setStretch(QFont::Unstretched);
        car = QFontMetricsF(f).horizontalAdvance(QLatin1Char('0'));
        if (car * linea <= ancho) break;
        const int estira = static_cast<int>(100 * ancho / (car * linea));
        if (estira < 78) continue;
        f.setStretch(estira);
        // Measured again because the condensed glyphs may not come out exactly at the width asked
        // for.
        car = QFontMetricsF(f).horizontalAdvance(QLatin1Char('0'));
        if (car * linea <= ancho) break;
    }
    t->setFont(f);
    QTextOption o = t->opcion();
    qreal x = 0;
    QList<qreal> paradas;
    // Each stop adds a column and its gap: 8.5, 18, 24.5 and 33 characters from the left.
    for (qreal c : {codigo, etiqueta, mnemonico, operando}) paradas << (x += (c + hueco) * car);
    o.setTabArray(paradas);
    o.setTabStopDistance(8 * car);
    t->ponopcion(o);
}

// Measures the font the widget has now, so it must be called again after each font change.
void tabulasource(VistaTexto* t) {
    QTextOption o = t->opcion();
    o.setTabStopDistance(QFontMetricsF(t->font()).horizontalAdvance(QLatin1Char(' ')) * 8);
    t->ponopcion(o);
}

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string ss(const QString& s) { return s.toStdString(); }

// For text going into an editor: CRLF becomes a plain line feed, and a lone carriage return is
// kept.
QString qlineas(const std::string& s) {
    QString t = qs(s);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

std::string slineas(const QString& s) {
    QString t = s;
    // Qt's text cursors separate the lines of a selection with this character. It must become a
    // line feed before the next step adds the carriage returns. Input should hold bare line feeds,
    // since an existing CRLF would gain a second carriage return.
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ss(t);
}

// Gives the text as a button shows it: "&Abrir" becomes "Abrir" and "A && B" becomes "A & B". A
// single ampersand at the end is dropped.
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

void cabe(QLabel* l) {
    // The full size is remembered on the label at the first call, so that a short value after a
    // long one grows back instead of starting from the shrunken size. Code that gives the label a
    // new font size must also update or clear this property, or the old base is used.
    const QVariant v = l->property("pxbase");
    QFont f = l->font();
    const int base = v.isValid() ? v.toInt() : f.pixelSize();
    if (base <= 0) return;
    if (!v.isValid()) l->setProperty("pxbase", base);
    const int ancho = l->contentsRect().width() - 2;
    int px = base;
    f.setPixelSize(px);
    while (px > 6 && QFontMetrics(f).horizontalAdvance(l->text()) > ancho) f.setPixelSize(--px);
    if (f.pixelSize() != l->font().pixelSize()) l->setFont(f);
}

void ponvalor(QLabel* l, const QString& texto) {
    // An unchanged value costs nothing, but is not refitted either; after a change of font or
    // width, cabe has to be called directly.
    if (l->text() == texto) return;
    l->setText(texto);
    l->setAccessibleDescription(accesibles::descripcion(texto, l->objectName()));
    cabe(l);
}

void pontexto(QLineEdit* e, const QString& texto) {
    // Setting the text moves the cursor to the end and drops the selection, so an equal text is
    // left alone.
    if (e->text() != texto) e->setText(texto);
}

// The tabs are pixel offsets from the row's text margin: the first is where the second column
// starts.
Delegado::Delegado(QObject* padre, std::vector<int> tabs) : QStyledItemDelegate(padre), tabs_(std::move(tabs)) {}

// The height is what counts; the width is nominal, as paint uses the whole rectangle it is given.
QSize Delegado::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return QSize(10, alto_); }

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
            // With tabs 40 and 90, the pieces start at 0, 40 and 90; a fourth, having no tab,
            // starts at the right edge.
            int x = k == 0 ? 0 : (k - 1 < static_cast<qsizetype>(tabs_.size()) ? tabs_[k - 1] : r.width());
            p->drawText(r.adjusted(x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, trozos[k]);
        }
    }
    // A name of the user's (a label), at the right where the row leaves room.
    if (const QString nombre = i.data(rolnombre).toString(); !nombre.isEmpty()) {
        const QFontMetrics m(op.font);
        // Finds how far right the row's text reaches, with the same column positions as the
        // drawing above. The maximum is needed because a long early piece may reach past a later
        // one.
        int usado = 0;
        const QStringList trozos = texto.split(QLatin1Char('\t'));
        for (qsizetype k = 0; k < trozos.size(); ++k) {
            const int x = k == 0 ? 0 : (k - 1 < static_cast<qsizetype>(tabs_.size()) ? tabs_[k - 1] : r.width());
            usado = std::max(usado, x + m.horizontalAdvance(trozos[k]));
        }
        const int libre = r.width() - usado - m.horizontalAdvance(QLatin1Char(' '));
        // In a row 200 wide with text up to 110 and a 6-pixel space, 84 are left for the name.
        // Where there is not room for more than two ellipses, the name is left out rather than cut
        // to almost nothing.
        if (libre > m.horizontalAdvance(QStringLiteral("…")) * 2) {
            p->setPen(marcada ? pal.color(QPalette::Active, QPalette::HighlightedText) : QColor(0, 0, 160));
            p->drawText(r, Qt::AlignRight | Qt::AlignVCenter, m.elidedText(nombre, Qt::ElideRight, libre));
        }
    }
    if (op.state & QStyle::State_HasFocus && w && w->hasFocus()) {
        QPen pen(pal.color(QPalette::Active, QPalette::Text));
        pen.setStyle(Qt::DotLine);
        p->setPen(pen);
        // One pixel less each way, since drawRect puts its right and bottom lines just outside the
        // rectangle's size.
        p->drawRect(op.rect.adjusted(0, 0, -1, -1));
    }
}

}  // namespace picaro::piezas
