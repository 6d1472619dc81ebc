// The program-memory column: the list MP, the map beside it and the
// program-word editor under them.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ui/estructura.h"
#include "ui/mapa.h"
#include "ui/piezas.h"

namespace picaro {

using namespace piezas;

namespace {

// Builds the program-memory column, with the list and its map side by side above the instruction
// editor, and sends what the user does there to the simulator. construyeprograma must run before
// conectaprograma, which uses the widgets it stores. The list starts empty; rehacelista fills it
// with address a in row a, so a row number handed to sim_ is a program address.
constexpr int izq = 188, ancho = 182, anchomapa = 17;
constexpr int ylista = 84, altomp = 338;

}  // namespace

void Estructura::construyeprograma() {
    etiqueta(this, "Label10", "MEMORIA DE PROGRAMA", QRect(izq, 46, ancho, 17), Estilo::cabecera);
    filhex_ = etiqueta(this, "FILHEX", "[sin nombre]", QRect(izq, 65, ancho, 17), Estilo::cabecera);

    // The list is 182 - 17 - 1 = 164 wide and ends at x 352; the map starts at 353, leaving one
    // pixel between them.
    mp_ = lista(this, "MP", QRect(izq, ylista, ancho - anchomapa - 1, altomp), false,
                "Simple click para seleccionar, doble para leer");
    mp_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Two or more selected rows make the breakpoint button beep.
    mp_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const int car = QFontMetrics(mp_->font()).horizontalAdvance(QLatin1Char('0'));
    // Tab stops at 5 and 9 digit widths, 35 and 63 pixels for a 7 pixel digit. escala sets the
    // same stops again after a font change and casts this delegate to Delegado, so keep both the
    // numbers and the type in step.
    mp_->setItemDelegate(new Delegado(mp_, {5 * car, 9 * car}));

    mapa_ = new Mapa(this);
    mapa_->setObjectName("mapa");
    mapa_->setGeometry(izq + ancho - anchomapa, ylista, anchomapa, altomp);
    mapa_->setToolTip("Pulsa para ir a la posición");

    auto* f = marco(this, "Frame1", {}, QRect(izq, 426, ancho, 88));
    etiqueta(f, "Label1", "Direc.", QRect(6, 6, 40, 14), Estilo::centrado);
    etiqueta(f, "Label2", "Instrucción", QRect(50, 6, 86, 14), Estilo::centrado);
    etiqueta(f, "Label3", "Código", QRect(137, 6, 42, 14), Estilo::centrado);
    direc_ = caja(f, "direc", "000", "Dirección en la memoria de programa", QRect(6, 22, 40, 22));
    direc_->setAlignment(Qt::AlignCenter);
    ins_ = caja(f, "INS", {}, "Instrucción en ensamblador", QRect(50, 22, 86, 22));
    codop_ = etiqueta(f, "codop", {}, QRect(140, 22, 36, 22), Estilo::valor, "Código de la instrucción");
    codop_->setFont(fuentefija());
    entrarins_ = boton(f, "Entrarins", "Entrar", "Introducir instrucción", QRect(6, 54, 54, 26));
    borrarins_ = boton(f, "borrarins", "Borrar", "Borrar instrucción", QRect(64, 54, 54, 26));
    break_ = boton(f, "break", "Break", "Poner o quitar punto de parada", QRect(122, 54, 54, 26));
    entrarins_->setEnabled(false);
    borrarins_->setEnabled(false);
}

void Estructura::conectaprograma() {
    // Unlike clicked, this signal also fires when code moves the current row, with -1 for none.
    // That is why rehacelista and copiaseleccion block mp_'s signals while they work.
    connect(mp_, &QListWidget::currentRowChanged, this, [this](int fila) {
        accion([&] { sim_.mpclick(fila); });
    });
    connect(mp_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) {
        // The number is taken before the action runs, since an item pointer would not survive a
        // rebuilt list.
        const int fila = mp_->row(i);
        accion([&] { sim_.mpdobleclick(fila); });
    });
    // The click must be handled first, because the scroll uses the row current afterwards. With no
    // current row, or while corriendo() holds, the list stays where it is.
    mapa_->alpulsar = [this](double y) {
        accion([&] { sim_.mapaclick(y); });
        // The row pointed at comes into the middle of the list, with the
        // code around it in sight.
        if (QListWidgetItem* i = mp_->currentItem(); i && !corriendo())
            mp_->scrollToItem(i, QAbstractItemView::PositionAtCenter);
    };

    connect(direc_, &QLineEdit::textEdited, this, [this](const QString& t) {
        accion([&] { sim_.ponedirec(ss(t)); });
    });
    connect(ins_, &QLineEdit::textEdited, this, [this](const QString& t) {
        accion([&] { sim_.poneins(ss(t)); });
    });
    // Enter stores the instruction and leaves the box empty.
    connect(ins_, &QLineEdit::returnPressed, this, [this] { accion([&] { sim_.insintro(); }); });
    connect(entrarins_, &QPushButton::clicked, this, [this] { accion([&] { sim_.entrarins(); }); });
    connect(borrarins_, &QPushButton::clicked, this, [this] { accion([&] { sim_.borrarinsclick(); }); });
    connect(break_, &QPushButton::clicked, this, [this] { accion([&] { sim_.breakclick(); }); });
    // The casts are needed: a braced list in a range for must hold a single type, and these are a
    // list and two line edits.
    for (QWidget* w : {static_cast<QWidget*>(mp_), static_cast<QWidget*>(direc_), static_cast<QWidget*>(ins_)})
        w->installEventFilter(this);
}

}  // namespace picaro
