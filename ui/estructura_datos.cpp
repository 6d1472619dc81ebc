// The data-memory panel: file registers with their names and detail labels,
// the stack, the four banks and the value editor.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/pantalla.h"
#include "ui/estructura.h"
#include "ui/piezas.h"

namespace picaro {

using namespace piezas;

namespace {

// The columns add up to the right edge at 374 + 146 = 520: addresses from 374, values from 395,
// names from 420, details from 471 with a width of 49. Changing one offset means moving those
// after it.
constexpr int izq = 374, ancho = 146;
constexpr int y1 = 65;    // file registers 00..0F
constexpr int y2 = 262;   // banked registers 10..1F
constexpr int xvalores = izq + 21, xnombres = izq + 46, xdetalle = izq + 97, anchodetalle = 49;
constexpr int anchobanco = 31;

// Appends blank rows, so call it once for each list; nombrafilas later walks these rows to set
// their names.
void llena(QListWidget* l, int filas) {
    for (int i = 0; i < filas; ++i) l->addItem(QString());
}

// The parameter hides the constant of the same name, hence the qualified piezas::fila for the
// height.
QRect detalle(int fila) { return QRect(xdetalle, yfila(y1, fila), anchodetalle, piezas::fila); }

}  // namespace

void Estructura::construyedatos() {
    etiqueta(this, "Label11", "MEMORIA DE DATOS", QRect(izq, 46, ancho, 17), Estilo::cabecera);

    dirmd_[0] = lista(this, "dirmd0", QRect(izq, y1, 20, altolista(16)), true);
    mdp_ = lista(this, "MDP", QRect(xvalores, y1, 24, altolista(16)), false, "Pulsa para modificar");
    nombres_ = lista(this, "nombres", QRect(xnombres, y1, 50, altolista(8)), true);
    llena(mdp_, 16);

    indf_ = etiqueta(this, "INDF", "00", detalle(0), Estilo::detalle, "Dato indirecto");
    // The bit letters take the row of register 02, directly above the value of STATUS in row 3, so
    // that each letter heads its bit.
    lstatus_ = etiqueta(this, "lstatus", "210odZDC", detalle(2), Estilo::bits, "PS2-PS1-PS0-/TO-/PD-Z-D-C");
    status_ = etiqueta(this, "STATUS", "00011000", detalle(3), Estilo::detalle);
    // The row of register 04 is shared by two labels: 15 pixels for the page, 1 of gap and 33 for
    // the address make up the 49.
    const QRect fsr = detalle(4);
    pagfsr_ = etiqueta(this, "PAGFSR", "0", QRect(fsr.x(), fsr.y(), 15, fila), Estilo::detalle,
                       "Página de memoria");
    dirfsr_ = etiqueta(this, "DIRFSR", "00", QRect(fsr.x() + 16, fsr.y(), anchodetalle - 16, fila),
                       Estilo::detalle, "Dirección de memoria");
    bpa_ = etiqueta(this, "BPA", "----0000", detalle(5), Estilo::detalle, "Valor binario");
    bpb_ = etiqueta(this, "BPB", "00000000", detalle(6), Estilo::detalle, "Valor binario");
    bpc_ = etiqueta(this, "BPC", "00000000", detalle(7), Estilo::detalle, "Valor binario");

    // The stack goes in the free space beside the lower rows of mdp_, below the last detail, which
    // is in row 7.
    const int ypila = yfila(y1, 9) + 4;
    etiqueta(this, "Label12", "PILA", QRect(xnombres, ypila, ancho - 46, 15), Estilo::cabecera);
    pil_ = lista(this, "PIL", QRect(xdetalle, ypila + 19, anchodetalle, altolista(2)), false, "Pila del PIC");
    // Display only: disabled and without focus, the stack takes no clicks or keys, and
    // conectadatos leaves it out.
    pil_->setEnabled(false);
    pil_->setFocusPolicy(Qt::NoFocus);
    llena(pil_, 2);
    etiqueta(this, "Label4", "TOS", QRect(xnombres + 14, ypila + 20, 32, fila), Estilo::valor,
             "Cabeza de la PILA");

    dirmd_[1] = lista(this, "dirmd1", QRect(izq, y2, 20, altolista(16)), true);
    for (int k = 0; k < 4; ++k) {
        const int xb = xvalores + k * anchobanco;
        // The byte arrays are named variables because constData() points into them and they must
        // outlive the calls below. For k = 2 the names are MD2 and lpag2, at x = 395 + 62 = 457.
        const QByteArray md = "MD" + QByteArray::number(k), lp = "lpag" + QByteArray::number(k);
        md_[k] = lista(this, md.constData(), QRect(xb, y2, anchobanco - 1, altolista(16)), false,
                       "Pulsa para modificar");
        llena(md_[k], 16);
        lpag_[k] = etiqueta(this, lp.constData(), QString::number(k),
                            QRect(xb, y2 + altolista(16) + 1, anchobanco - 1, 13), Estilo::centrado);
    }
    for (auto* d : dirmd_) llena(d, 16);

    // The children of the frame are placed relative to it, not to the window.
    auto* f = marco(this, "Frame2", {}, QRect(izq, 470, ancho, 44));
    etiqueta(f, "Label16", "Dirección", QRect(4, 3, 58, 12), Estilo::centrado);
    etiqueta(f, "Label15", "Dato", QRect(65, 3, 32, 12), Estilo::centrado);
    dirdat_ = etiqueta(f, "dirdat", {}, QRect(4, 17, 58, 22), Estilo::valor, "Dirección en la memoria de datos");
    dat_ = caja(f, "dat", {}, {}, QRect(65, 17, 32, 22));
    // The box and its button start disabled, in step with the empty address label.
    dat_->setEnabled(false);
    entrardat_ = boton(f, "entrardat", "Entrar", "Introducir dato en registro", QRect(100, 16, 42, 24));
    entrardat_->setEnabled(false);
}

void Estructura::conectadatos() {
    // Keeps the last row picked in any of the six lists. Qt reports row -1 when a list loses its
    // current row; the earlier choice then stays, though the command is still called with -1.
    const auto elige = [this](QListWidget* l, int fila) {
        if (fila < 0) return;
        elegida_ = l;
        filaelegida_ = fila;
    };
    // Fires on every change of current row, by mouse, keys or code, but not on a click on the row
    // already current. The choice is stored first, so that it is in place when the command runs.
    connect(mdp_, &QListWidget::currentRowChanged, this, [this, elige](int fila) {
        elige(mdp_, fila);
        accion([&] { sim_.mdpclick(fila); });
    });
    for (int k = 0; k < 4; ++k) {
        // k is captured by value, as the loop variable is gone when the signal arrives. Bank and
        // row travel apart; nombrafilas joins them as k * 32 + 16 + row, so row 3 of bank 2 is 83.
        connect(md_[k], &QListWidget::currentRowChanged, this, [this, elige, k](int fila) {
            elige(md_[k], fila);
            accion([&] { sim_.mdclick(k, fila); });
        });
    }
    connect(re_, &QListWidget::currentRowChanged, this, [this, elige](int fila) {
        elige(re_, fila);
        accion([&] { sim_.reclick(fila); });
    });
    // Both objects need the filter: a list receives its keys itself, but its mouse events arrive
    // at the viewport.
    for (QListWidget* l : {mdp_, md_[0], md_[1], md_[2], md_[3], re_}) {
        l->installEventFilter(this);
        l->viewport()->installEventFilter(this);
    }

    // textEdited, unlike textChanged, is silent when code sets the text, so a value written by the
    // program does not come back as typing.
    connect(dat_, &QLineEdit::textEdited, this, [this](const QString& t) {
        accion([&] { sim_.ponedat(ss(t)); });
    });
    connect(dat_, &QLineEdit::returnPressed, this, [this] { accion([&] { sim_.datintro(); }); });
    dat_->installEventFilter(this);
    connect(entrardat_, &QPushButton::clicked, this, [this] { accion([&] { sim_.entrardatclick(); }); });
}

}  // namespace picaro
