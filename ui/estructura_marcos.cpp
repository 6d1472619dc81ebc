// The frames under the register panel (ports, Timer 0, chip) and the banner.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/modelos.h"
#include "ui/estructura.h"
#include "ui/piezas.h"

namespace picaro {

using namespace piezas;

namespace {

// Builds three stacked frames (port pins, Timer 0, chip) and the banner, then ties their controls
// to the simulator. construyemarcos creates the widgets and keeps in members the ones needed
// again; conectamarcos uses those pointers, so it must run second. A click or an edit goes through
// accion to a method of sim_, and the handlers write nothing to the widgets themselves: new state
// comes back through pinta and copiacontroles. izq and ancho give the frames one left edge and one
// width.
constexpr int izq = 524, ancho = 233;

// Column of bit b in the ports grid, bit 7 at the left.
int columna(int b) { return 46 + (7 - b) * 22; }

}  // namespace

// Controls are placed relative to their frame, frames relative to the window. The frames span y
// 100 to 184, 188 to 262 and 266 to 514, so making one taller means moving those below it and the
// banner at 518.
void Estructura::construyemarcos() {
    // Ports.
    auto* puertos = marco(this, "Frame5", "Puertos", QRect(izq, 100, ancho, 84));
    const char* cabeceras[8] = {"Label21", "Label23", "Label24", "Label25",
                                "Label26", "Label27", "Label28", "Label29"};
    // Bit 7 lands at x 46 and bit 0 at 46 + 7 * 22 = 200; its 20 pixels end at 220, inside the
    // frame's 233.
    for (int b = 0; b < 8; ++b)
        etiqueta(puertos, cabeceras[b], QString::number(b), QRect(columna(b), 19, 20, 12), Estilo::centrado);
    const char* puertas[3] = {"lp0", "lp1", "lp2"};
    const char* textos[3] = {"PA", "PB", "PC"};
    for (int p = 0; p < 3; ++p) {
        const int y = 32 + p * 16;
        lp_[p] = etiqueta(puertos, puertas[p], textos[p], QRect(8, y, 36, 16), Estilo::normal);
        QFont f = lp_[p]->font();
        f.setBold(true);
        lp_[p]->setFont(f);
        for (int b = 0; b < 8; ++b) {
            // Port A gets boxes for bits 0 to 3 only. conectamarcos keeps the same limit, and the
            // two must change together.
            if (p == 0 && b > 3) continue;
            // The row caption is also the start of the pin's name: "PB" and 7 give PB7, one of the
            // names adaptamodelo looks up. Changing a caption in textos would rename its pins.
            const QByteArray nombre = textos[p] + QByteArray::number(b);
            const bool tip = p == 0 || (p == 1 && b == 7);
            auto* c = pin(puertos, nombre.constData(), tip ? "Activar/desactivar bit" : QString(),
                          QRect(columna(b) + 3, y, 16, 16));
            (p == 0 ? pa_[b] : p == 1 ? pb_[b] : pc_[b]) = c;
        }
    }

    // Timer 0.
    // Two rows under the title: the captions with F, the values with T0CKI.
    auto* tmr0 = marco(this, "Frame4", "TMR0", QRect(izq, 188, ancho, 74));
    etiqueta(tmr0, "Label20", "Divisor", QRect(8, 20, 62, 22), Estilo::centrado);
    divtim_ = etiqueta(tmr0, "divtim", "1", QRect(8, 45, 62, 22), Estilo::valor);
    etiqueta(tmr0, "Label22", "Señal", QRect(76, 20, 70, 22), Estilo::centrado);
    sentim_ = etiqueta(tmr0, "SENTIM", "Ext. Des.", QRect(76, 45, 70, 22), Estilo::valor);
    etiqueta(tmr0, "Label33", "F", QRect(154, 20, 12, 22), Estilo::centrado);
    fr_ = caja(tmr0, "FR", "0", "Frecuencia de TOCKI", QRect(168, 20, 58, 22));
    fr_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tocki_ = boton(tmr0, "TOCKI", "T0C&KI", "Generar pulso en TOCKI", QRect(154, 44, 72, 24));

    // Chip.
    auto* chip = marco(this, "Frame3", "PIC", QRect(izq, 266, ancho, 248));
    pic_ = new QComboBox(chip);
    pic_->setObjectName("PIC");
    pic_->setGeometry(8, 20, 84, 24);
    pic_->setToolTip("Selecciona el PIC");
    // Focus by click or Tab only: the toolkit gives a combo box the focus at
    // the first notch of the wheel, before anyone can ask whether it had it.
    pic_->setFocusPolicy(Qt::StrongFocus);
    // Entries follow the order of modelos, so a position in the box is also a position in that
    // table; eligemodelo receives it as such. The length is passed along, so the name needs no
    // closing zero.
    for (const Modelo& m : modelos) pic_->addItem(QString::fromLatin1(m.nombre.data(), m.nombre.size()));
    // Has to follow the loop: on a box that is not editable, setCurrentText only picks an entry
    // already there.
    pic_->setCurrentText("16C57");
    vismp_ = casilla(chip, "VISMP", "Programa Visible", {}, QRect(102, 20, 124, 24));
    vismp_->setChecked(true);

    etiqueta(chip, "Label14", "Frecuencia", QRect(8, 50, 64, 22));
    frec_ = caja(chip, "FREC", "4000", "Frecuencia del sistema", QRect(74, 50, 48, 22));
    frec_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    etiqueta(chip, "Label19", "KHz", QRect(126, 50, 28, 22));
    fext_ = casilla(chip, "fext", "Ext.", "Activar/desactivar frecuencia interna", QRect(164, 50, 62, 22));
    fext_->hide();

    etiqueta(chip, "Label8", "Ciclos", QRect(8, 78, 64, 22));
    ciclos_ = etiqueta(chip, "ciclos", "0", QRect(74, 78, 152, 22), Estilo::valor,
                       "Ciclos de Instrucción transcurridos");
    ciclos_->setFont(fuentefija());
    etiqueta(chip, "Label9", "Watchdog", QRect(8, 106, 64, 22));
    contawdt_ = etiqueta(chip, "contawdt", {}, QRect(74, 106, 152, 22), Estilo::valor,
                         "Ciclos hasta desbordamiento del Watchdog");
    contawdt_->setFont(fuentefija());

    estsleep_ = casilla(chip, "estsleep", "SLEEP", "PIC en modo SLEEP", QRect(8, 134, 64, 22));
    // An indicator, not an input: it stays without a handler in conectamarcos, and pinta sets its
    // tick from p.dormido.
    estsleep_->setEnabled(false);
    cmclr_ = casilla(chip, "CMCLR", "MCLR", "Activar/desactivar MCLR", QRect(76, 134, 64, 22));
    cmclr_->hide();
    watchdog_ = casilla(chip, "WATCHDOG", "WDT / 128", "Activar/desactivar Watchdog", QRect(144, 134, 82, 22));

    // The character after & is the access key (Alt+1, Alt+T and so on). Keep them distinct across
    // the window: with a shared key Qt moves the focus instead of clicking.
    eje1_ = boton(chip, "eje1", "Ejec. &1", "Ejecutar una instrucción", QRect(8, 164, 106, 30));
    ejecutar_ = boton(chip, "ejecutar", "Ejecu&tar", "Ejecutar de forma continua", QRect(120, 164, 106, 30));
    por_ = boton(chip, "por", "PO&R", "Power on Reset", QRect(8, 204, 70, 28));
    mclr_ = boton(chip, "MCLR", "&MCLR", "Reset por MCLR", QRect(82, 204, 70, 28));
    wdt_ = boton(chip, "WDT", "&WDT", "Desbordamiento del Watchdog", QRect(156, 204, 70, 28));
    wdt_->setEnabled(false);

    // PICARO_VERSION must expand to a string literal, because QStringLiteral builds its text at
    // compile time.
    banner_ = etiqueta(this, "Label34",
                       QStringLiteral("Picaro %1  ·  Simulador de los PIC de 12 bits  ·  Equipo Picaro")
                           .arg(QStringLiteral(PICARO_VERSION)),
                       QRect(4, 518, 753, 18), Estilo::cabecera);
}

// The signals used here (clicked, textEdited, activated) answer the user and not setChecked,
// setText or setCurrentIndex. Copying state into the widgets therefore does not call the simulator
// back; toggled or textChanged would lose that.
void Estructura::conectamarcos() {
    for (int b = 0; b < 8; ++b) {
        // The test on b comes before pa_[b] is read. For b = 5 the port A entry is null and
        // skipped, while PB5 and PC5 are connected.
        const std::pair<char, QCheckBox*> cajas[] = {{'A', b < 4 ? pa_[b] : nullptr}, {'B', pb_[b]}, {'C', pc_[b]}};
        for (auto [puerto, c] : cajas) {
            if (!c) continue;
            // puerto is copied by name because a structured binding cannot be captured directly
            // before C++20.
            connect(c, &QCheckBox::clicked, this, [this, puerto = puerto, b](bool marcado) {
                // The inner lambda holds the slot's locals by reference, so it is valid only until
                // the slot returns.
                accion([&] { sim_.pinclick(puerto, b, marcado); });
            });
        }
    }
    // Sent at each edit, so ponfr also gets unfinished and empty texts: typing 50 into an empty
    // box gives "5", then "50".
    connect(fr_, &QLineEdit::textEdited, this, [this](const QString& t) { accion([&] { sim_.ponfr(ss(t)); }); });
    connect(tocki_, &QPushButton::clicked, this, [this] { accion([&] { sim_.tocki(); }); });

    // activated also fires when the user picks the entry already current, so eligemodelo can be
    // given the same position again.
    connect(pic_, &QComboBox::activated, this, [this](int pos) { accion([&] { sim_.eligemodelo(pos); }); });
    connect(vismp_, &QCheckBox::clicked, this, [this](bool b) { accion([&] { sim_.vismp(b); }); });
    connect(frec_, &QLineEdit::textEdited, this, [this](const QString& t) { accion([&] { sim_.ponfrec(ss(t)); }); });
    connect(fext_, &QCheckBox::clicked, this, [this](bool b) { accion([&] { sim_.fextclick(b); }); });
    connect(cmclr_, &QCheckBox::clicked, this, [this](bool b) { accion([&] { sim_.cmclr(b); }); });
    connect(watchdog_, &QCheckBox::clicked, this, [this](bool b) { accion([&] { sim_.watchdog(b); }); });
    ciclos_->installEventFilter(this);
    pic_->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(fr_), static_cast<QWidget*>(frec_)}) w->installEventFilter(this);

    // Only commands without arguments fit this table. ejecutar stays out because its click must
    // first look at esperando_.
    const std::pair<QPushButton*, void (Simulador::*)()> botones[] = {
        {eje1_, &Simulador::eje1}, {por_, &Simulador::por},
        {mclr_, &Simulador::mclr}, {wdt_, &Simulador::wdt},
    };
    for (auto [b, orden] : botones)
        connect(b, &QPushButton::clicked, this, [this, orden = orden] { accion([&] { (sim_.*orden)(); }); });
    // A stop pressed while a watchdog box waits comes after that box.
    connect(ejecutar_, &QPushButton::clicked, this, [this] {
        if (esperando_)
            pararpedido_ = true;
        else
            accion([&] { sim_.ejecutar(); });
    });
}

}  // namespace picaro
