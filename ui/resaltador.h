#pragma once
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace picaro {

// Colours of the assembler source: comments, labels, mnemonics and
// directives, numbers.
class Resaltador : public QSyntaxHighlighter {
public:
    explicit Resaltador(QTextDocument* documento);

    static bool esmnemonico(const QString& palabra);

protected:
    void highlightBlock(const QString& texto) override;

private:
    QTextCharFormat comentario_, etiqueta_, mnemonico_, numero_;
};

}  // namespace picaro
