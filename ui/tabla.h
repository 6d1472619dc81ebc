#pragma once
#include <QIcon>
#include <QRect>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/controles.h"
#include "app/pantalla.h"

namespace picaro {

class Estructura;
class Simulador;

// What a control is; it decides how the control is built, which of its
// events runs its command, how it is named to assistive technology and how
// the logic's state is copied into it.
enum class Tipo {
    marco,       // frame, titled or not
    etiqueta,    // label with a fixed text: named by its text
    valor,       // label that shows a value: named by its name, described by its text
    documento,   // document label: the file's name, shortened to fit
    boton,       // push button
    botonicono,  // tall button with an icon above its caption
    casilla,     // check box
    indicador,   // check box that only shows (`estsleep`)
    pin,         // pin box: port letter and bit in its name, bit in `indice`
    opcion,      // option button; the first of its frame starts chosen
    caja,        // single-line text box
    texto,       // the source text box
    listado,     // the read-only listing box, in the place of the source
    lista,       // the program-memory list
    valores,     // a register value list: choosing a row chooses the register
    muestra,     // a display-only list, grey: takes no focus, raises no events
    pila,        // a display-only list on the normal background
    combo,       // the model box
    velocidad,   // the speed box of the continuous run, the window's own
    mapa,        // the program-memory map
};

// Looks of a label.
enum class Estilo {
    normal,    // plain text, left
    negrita,   // plain text, left, bold
    centrado,  // plain text, centred
    cabecera,  // headings and document labels: bold, centred, bordered
    valor,     // value labels: centred, bordered
    cifras,    // value labels in the fixed-pitch font
    detalle,   // register detail: small, centred, bordered, grey
    bits,      // bit-name header: small, white on black
};

// The command a control's event runs: one of the Simulador's, given what
// the event carries (nothing, a tick, a row, a typed text, a position on the
// map; the index of the control first for `MD`(k), port and bit for a pin),
// or one of the window's own.
using Mando =
    std::variant<std::monostate, void (Simulador::*)(), void (Simulador::*)(bool), void (Simulador::*)(int),
                 void (Simulador::*)(int, int), void (Simulador::*)(char, int, bool),
                 void (Simulador::*)(const std::string&), void (Simulador::*)(double), void (Estructura::*)()>;

// One control of the window, everything about it in one place. Rectangles
// are in design units, the window's pixels at 100 % (761 x 538 in all);
// the zoom scales them all alike. Captions, tooltips, enabling and
// visibility of a control the logic keeps come from its `Control`; those of
// the others are written here.
struct Fila {
    std::string nombre = {};  // objectName; "MD2", "PB7" for arrays
    Tipo tipo;
    std::string padre = {};  // the frame it sits in; empty: the window
    QRect sitio = {};        // in its parent, design units
    Control Controles::*control = nullptr;
    std::string texto = {};  // caption or start text of a control the logic does not keep
    std::string tip = {};    // and its tooltip
    Mando orden{};           // click, tick, typed text, chosen row, map press
    Mando otra{};            // Enter in a box, double click on a list or a label
    int tab = 0;             // place in the tab order, from 1; 0 none
    int indice = 0;          // index in its array: MD(k), lpag(k), sl(k), bit of a pin
    Estilo estilo = Estilo::normal;
    const std::string Pantalla::*muestra = nullptr;  // the display text it shows
    QIcon (*icono)() = nullptr;
    Qt::Alignment alineado{};  // of the text of a box
    int grupo = 0;             // buttons of one group share the smallest font
};

struct Tabla {
    // Every control of the window, in the order they are built (a frame
    // before what it holds).
    static const std::vector<Fila>& filas();
    // The row of a control by name, or nullptr.
    static const Fila* busca(std::string_view nombre);

private:
    static std::vector<Fila> construye();
    static void barrayfuente(std::vector<Fila>& t);       // command bar, source column
    static void programaydatos(std::vector<Fila>& t);     // program and data memory
    static void registrosypuertos(std::vector<Fila>& t);  // registers, ports, Timer 0
    static void chip(std::vector<Fila>& t);               // the chip's panel, the footer
};

}  // namespace picaro
