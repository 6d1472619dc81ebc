#pragma once
// The board panel at the right of the window: its buttons, the parts drawn
// as they look (clicked, dragged, wired through a dialog) and a typing line
// for each terminal.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/simulador.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace picaro {

class PanelPlaca : public QWidget {
public:
    // `accion` runs a command as the window runs a user's (then shows what
    // it changed); `fichero` asks for a file name as the window's dialogs do.
    PanelPlaca(QWidget* padre, Simulador& sim, std::function<void(const std::function<void()>&)> accion,
               std::function<std::string(const Dialogo&)> fichero);

    void escala(double z);  // places and fonts at the zoom
    void actualiza();       // the board's state, drawn again
    // Saves the board as it looks, printed: PNG or SVG by the name's end.
    // False when it could not be written.
    bool exporta(const std::string& ruta);
    // Opens the dialog that adds a part (or rewires the part at `indice`).
    void editapieza(int indice);
    void quitapieza(int indice);

private:
    class Lienzo;
    Simulador& sim_;
    std::function<void(const std::function<void()>&)> accion_;
    std::function<std::string(const Dialogo&)> fichero_;
    double z_ = 1;
    QPushButton *anadir_, *cargar_, *salvar_, *exportar_;
    QLabel *fichero_etiqueta_, *cortos_;
    Lienzo* lienzo_;
    std::vector<QLineEdit*> lineas_;  // one per terminal, in the parts' order
    void colocalineas();
    void exportar();
};

}  // namespace picaro
