/*
 * Finds the coloured stretches of one source line and picks out the words the assembler knows.
 * `colorea` first cuts off the comment, then takes the label up to its colon, then walks the
 * remaining words, asking `esmnemonico` about those that start with a letter or underscore. It
 * only appends ranges, and nothing is kept between calls.
 */
#include "ui/resaltador.h"

#include "core/instrucciones.h"

namespace picaro {

namespace {

bool esletra(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

}  // namespace

Resaltador::Resaltador() {
    comentario_.setForeground(QColor(0x4F, 0x7F, 0x4F));
    comentario_.setFontItalic(true);
    etiqueta_.setForeground(QColor(0x8A, 0x2B, 0x8F));
    etiqueta_.setFontWeight(QFont::Bold);
    mnemonico_.setForeground(QColor(0x1F, 0x4E, 0xA8));
    mnemonico_.setFontWeight(QFont::Bold);
    numero_.setForeground(QColor(0xA8, 0x4A, 0x10));
}

bool Resaltador::esmnemonico(const QString& palabra) {
    const QString p = palabra.toUpper();
    if (p == QLatin1String("ORG") || p == QLatin1String("EQU") || p == QLatin1String("END") || p == QLatin1String("DW"))
        return true;
    // Longer words leave before the table lookup.
    if (p.size() > 8) return false;
    return buscamnemonico(p.toStdString()) != nullptr;
}

void Resaltador::colorea(const QString& texto, QList<QTextLayout::FormatRange>& formatos) const {
    const auto formato = [&](int inicio, int longitud, const QTextCharFormat& f) {
        formatos.append({inicio, longitud, f});
    };
    qsizetype fin = texto.indexOf(QLatin1Char(';'));
    if (fin < 0) fin = texto.size();
    else formato(static_cast<int>(fin), static_cast<int>(texto.size() - fin), comentario_);

    qsizetype inicio = 0;
    // Only text before the semicolon is searched, so a colon inside a comment makes no label.
    const qsizetype dos = texto.left(fin).indexOf(QLatin1Char(':'));
    if (dos >= 0) {
        formato(0, static_cast<int>(dos + 1), etiqueta_);
        inicio = dos + 1;
    }
    for (qsizetype i = inicio; i < fin;) {
        if (!esletra(texto[i])) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < fin && esletra(texto[j])) ++j;
        const QString palabra = texto.mid(i, j - i);
        // The first digit decides: `0F` passes the hex test and is coloured, `3Z` stays plain, and
        // `FF` is tried as a mnemonic.
        if (palabra[0].isDigit()) {
            bool hex = true;
            for (QChar c : palabra) hex = hex && (c.isDigit() || QStringLiteral("abcdefABCDEF").contains(c));
            if (hex) formato(static_cast<int>(i), static_cast<int>(j - i), numero_);
        } else if (esmnemonico(palabra)) {
            formato(static_cast<int>(i), static_cast<int>(j - i), mnemonico_);
        }
        i = j;
    }
}

}  // namespace picaro
