#pragma once
// The source box with what debugging at the source adds to it: the line of
// PC highlighted and kept in view, and a margin at its left that shows the
// breakpoints of the lines and takes clicks to set or clear them.
#include <QPlainTextEdit>
#include <functional>

namespace picaro {

class CajaFuente : public QPlainTextEdit {
public:
    explicit CajaFuente(QWidget* padre);

    // Whether source line `linea` (from 1) holds a breakpoint.
    std::function<bool(int linea)> conbreak;
    // A click in the margin beside line `linea`.
    std::function<void(int linea)> alclicmargen;

    // The line of PC (0: none); scrolled into view when it changes.
    void ponpc(int linea);
    int pc() const { return pc_; }
    // The caret's line, from 1.
    int lineacursor() const { return textCursor().blockNumber() + 1; }
    void ponanchomargen(int px);
    QWidget* margen() const { return margen_; }
    // The margin repainted (the breakpoints changed).
    void repintamargen();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class Margen;
    void pintamargen(QPaintEvent* e);
    void clicmargen(int y);
    QWidget* margen_;
    int anchomargen_ = 10;
    int pc_ = 0;
};

// Line `bloque` (from 0) of a text box highlighted as the line of PC, or no
// line when negative; scrolled into view when `ver`.
void resaltapc(QPlainTextEdit* caja, int bloque, bool ver);

}  // namespace picaro
