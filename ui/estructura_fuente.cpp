// The source column: the source and listing boxes, the editing buttons that
// work through the system clipboard, and the source/listing switch.
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextBlock>

#include "ui/estructura.h"
#include "ui/piezas.h"
#include "ui/resaltador.h"

namespace picaro {

using namespace piezas;

namespace {

constexpr int izq = 4, ancho = 180;

QPlainTextEdit* cajatexto(QWidget* padre, const char* nombre, const QRect& r) {
    auto* t = new QPlainTextEdit(padre);
    t->setObjectName(nombre);
    t->setGeometry(r);
    t->setFont(fuentefija());
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setTabStopDistance(QFontMetricsF(t->font()).horizontalAdvance(QLatin1Char(' ')) * 8);
    // Tab moves through the window's controls; blanks come from the tab
    // button, since the assembler takes no tab character as a separator.
    t->setTabChangesFocus(true);
    return t;
}

// The listing in columns (address and code, label, mnemonic, operand,
// comment), with tab stops and a fixed-pitch font sized for the box, so that
// an ordinary line reads without scrolling: a label of up to eight
// characters, the longest mnemonic and an operand of up to eight. The font
// is condensed before it is made smaller, so that it stays as tall as it can.
void columnaslistado(QPlainTextEdit* t) {
    // Column widths in characters; the half-character gaps keep the stops
    // past the widest text of each column.
    constexpr qreal codigo = 8, etiqueta = 9, mnemonico = 6, operando = 8, hueco = 0.5;
    constexpr qreal linea = codigo + etiqueta + mnemonico + operando + 3 * hueco;
    t->document()->setDocumentMargin(2);
    const qreal ancho = t->width() - 2 * t->frameWidth() -
                        t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t) -
                        2 * t->document()->documentMargin() - 1;
    QFont f = fuentefija();
    qreal car = 0;
    for (int px = 11; px >= 7; --px) {
        f.setPixelSize(px);
        f.setStretch(QFont::Unstretched);
        car = QFontMetricsF(f).horizontalAdvance(QLatin1Char('0'));
        if (car * linea <= ancho) break;
        const int estira = static_cast<int>(100 * ancho / (car * linea));
        if (estira < 78) continue;
        f.setStretch(estira);
        car = QFontMetricsF(f).horizontalAdvance(QLatin1Char('0'));
        if (car * linea <= ancho) break;
    }
    t->setFont(f);
    QTextOption o = t->document()->defaultTextOption();
    qreal x = 0;
    QList<qreal> paradas;
    for (qreal c : {codigo, etiqueta, mnemonico, operando}) paradas << (x += (c + hueco) * car);
    o.setTabArray(paradas);
    o.setTabStopDistance(8 * car);
    t->document()->setDefaultTextOption(o);
}

// The clipboard's text with the line ends of the box.
QString portapapeles() {
    QString t = QGuiApplication::clipboard()->text();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

QString seleccion(const QTextCursor& c) {
    QString t = c.selectedText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return t;
}

}  // namespace

void Estructura::construyefuente() {
    etiqueta(this, "Label5", "CÓDIGO FUENTE", QRect(izq, 46, ancho, 17), Estilo::cabecera);
    filasm_ = etiqueta(this, "FILASM", "[sin nombre]", QRect(izq, 65, ancho, 17), Estilo::cabecera);

    const QRect caja(izq, 84, ancho, 362);
    source_ = cajatexto(this, "source", caja);
    new Resaltador(source_->document());
    lst_ = cajatexto(this, "lst", caja);
    lst_->setReadOnly(true);
    lst_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lst_->setToolTip("Click para ver en Memoria de Programa");
    columnaslistado(lst_);
    lst_->hide();

    clip_ = marco(this, "clip", {}, QRect(izq, 448, ancho, 32));
    const int b = 42, y = 5;
    tab_ = boton(clip_, "tab", "|------&>", {}, QRect(4, y, b, 22));
    copiar_ = boton(clip_, "Copiar", "Copiar", {}, QRect(4 + (b + 2), y, b, 22));
    cortar_ = boton(clip_, "Cortar", "Cortar", {}, QRect(4 + 2 * (b + 2), y, b, 22));
    pegar_ = boton(clip_, "Pegar", "Pegar", {}, QRect(4 + 3 * (b + 2), y, b, 22));
    iguala({tab_, copiar_, cortar_, pegar_});

    frame7_ = marco(this, "Frame7", {}, QRect(izq, 482, ancho, 32));
    sl_[0] = opcion(frame7_, "sl0", "Fuente", QRect(14, 6, 72, 20));
    sl_[1] = opcion(frame7_, "sl1", "Listado", QRect(96, 6, 76, 20));
    sl_[0]->setChecked(true);
}

void Estructura::conectafuente() {
    connect(source_, &QPlainTextEdit::textChanged, this, [this] { accion([&] { sim_.fuentecambia(); }); });
    connect(copiar_, &QPushButton::clicked, this, [this] { copiar(); });
    connect(cortar_, &QPushButton::clicked, this, [this] { cortar(); });
    connect(pegar_, &QPushButton::clicked, this, [this] { pegar(); });
    connect(tab_, &QPushButton::clicked, this, [this] { tabular(); });
    for (auto* o : sl_) connect(o, &QRadioButton::clicked, this, [this] { cambiavista(); });
    lst_->viewport()->installEventFilter(this);
    lst_->installEventFilter(this);
}

void Estructura::cambiavista() {
    const bool fuente = sl_[0]->isChecked();
    lst_->setVisible(!fuente);
    source_->setVisible(fuente);
    clip_->setVisible(fuente);
}

void Estructura::copiar() {
    QTextCursor c = source_->textCursor();
    const int s = c.selectionStart(), l = c.selectionEnd() - s;
    if (l != 0) QGuiApplication::clipboard()->setText(seleccion(c));
    source_->setFocus();
    c.setPosition(s);
    c.setPosition(s + l, QTextCursor::KeepAnchor);
    source_->setTextCursor(c);
}

void Estructura::cortar() {
    QTextCursor c = source_->textCursor();
    const int s = c.selectionStart();
    if (c.hasSelection()) {
        QGuiApplication::clipboard()->setText(seleccion(c));
        c.removeSelectedText();
    }
    source_->setFocus();
    c.setPosition(s);
    source_->setTextCursor(c);
}

void Estructura::pegar() {
    QTextCursor c = source_->textCursor();
    const int s = c.selectionStart();
    const QString t = portapapeles();
    if (c.hasSelection() || !t.isEmpty()) c.insertText(t);
    source_->setFocus();
    c.setPosition(s + static_cast<int>(t.size()));
    source_->setTextCursor(c);
}

void Estructura::tabular() {
    QTextCursor c = source_->textCursor();
    const int s = c.selectionStart();
    if (!c.hasSelection()) c.insertText(QString(15, QLatin1Char(' ')));
    source_->setFocus();
    const int fin = source_->document()->characterCount() - 1;
    c.setPosition(std::min(s + 15, fin));
    source_->setTextCursor(c);
}

}  // namespace picaro
