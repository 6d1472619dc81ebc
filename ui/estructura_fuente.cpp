// The source column's own commands: the editing buttons, which work through
// the system clipboard, and the source/listing switch.
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBlock>

#include "ui/estructura.h"
#include "ui/piezas.h"

namespace picaro {

using namespace piezas;

namespace {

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

void Estructura::cambiavista() {
    const bool fuente = pieza<QRadioButton>("sl0")->isChecked();
    lst_->setVisible(!fuente);
    source_->setVisible(fuente);
    pieza("clip")->setVisible(fuente);
    muestrafuente();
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
