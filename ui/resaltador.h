#pragma once
#include <QList>
#include <QTextCharFormat>
#include <QTextLayout>

namespace picaro {

// Colours of the assembler source: comments, labels, mnemonics and
// directives, numbers. A line's colours depend on that line alone, so that
// the view colours each line as it paints it.
class Resaltador {
public:
    Resaltador();

    static bool esmnemonico(const QString& palabra);
    void colorea(const QString& texto, QList<QTextLayout::FormatRange>& formatos) const;

private:
    QTextCharFormat comentario_, etiqueta_, mnemonico_, numero_;
};

}  // namespace picaro
