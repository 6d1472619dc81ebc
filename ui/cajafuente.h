#pragma once
// The source box with what debugging at the source adds to it: the line of
// PC highlighted and kept in view, and a margin at its left that shows the
// breakpoints of the lines and takes clicks to set or clear them.
#include <functional>

#include "ui/resaltador.h"
#include "ui/vistatexto.h"

namespace picaro {

class CajaFuente : public VistaTexto {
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
    int lineacursor() const { return VistaTexto::lineacursor() + 1; }
    void ponanchomargen(int px);
    QWidget* margen() const { return margen_; }
    // The margin repainted (the breakpoints changed).
    void repintamargen();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void desplazado() override;

private:
    friend class Margen;
    void pintamargen(QPaintEvent* e);
    void clicmargen(int y);
    QWidget* margen_;
    Resaltador resaltador_;
    int anchomargen_ = 10;
    int pc_ = 0;
};

}  // namespace picaro
