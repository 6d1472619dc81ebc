/*
 * Shows the board of parts wired to the simulated chip and lets the user arrange, work, edit,
 * load, save and export it. The panel keeps no parts of its own: the simulator holds the schematic
 * and the places, and the code here reads them afresh and writes back a whole schematic or a
 * single place. Button clicks, key presses and accepted edits reach the simulator through accion_,
 * while dragging writes places directly. Coordinates are in design units and become pixels with
 * z_, which escala sets. actualiza then brings labels, serial input lines and drawing up to date.
 */
#include "ui/panel.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "ui/dibujoplaca.h"
#include "ui/piezas.h"

namespace picaro {

namespace {

using piezas::qs;

// Each of the four numbers is rounded by itself: {78, 4, 70, 24} at 1.5 becomes {117, 6, 105, 36}.
QRect zoomado(QRect r, double z) {
    return {static_cast<int>(std::lround(r.x() * z)), static_cast<int>(std::lround(r.y() * z)),
            static_cast<int>(std::lround(r.width() * z)), static_cast<int>(std::lround(r.height() * z))};
}

// The frame around every part, design units.
QRect extension(const Esquema& e, const std::vector<Simulador::Sitio>& sitios) {
    const std::vector<Simulador::Sitio> donde = colocapiezas(e, sitios);
    QRect r;
    for (size_t i = 0; i < e.piezas.size(); ++i) r = r.united(marcopieza(e.piezas[i], donde[i]));
    // A board with no parts still gets a frame, so that an exported image has a size.
    return r.isEmpty() ? QRect(0, 0, 200, 60) : r;
}

}  // namespace

// The parts' area: the drawing, and the mouse on it.
class PanelPlaca::Lienzo : public QWidget {
public:
    Lienzo(PanelPlaca& panel, QWidget* padre) : QWidget(padre), p_(panel) {
        setObjectName(QStringLiteral("lienzoplaca"));
        setMouseTracking(false);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(245, 245, 240));
        setPalette(pal);
    }

    // The part under a point of the widget, the topmost, or -1.
    int piezaen(QPoint w, QPoint* dentro = nullptr) const {
        const Esquema& e = p_.sim_.esquema();
        // From pixels to design units: at zoom 2 the point (100, 60) is (50, 30).
        const QPoint d(static_cast<int>(w.x() / p_.z_), static_cast<int>(w.y() / p_.z_));
        const std::vector<Simulador::Sitio> donde = colocapiezas(e, p_.sim_.sitios());
        // Backwards, so that of overlapping parts the last in the list wins. The test before the
        // decrement keeps the unsigned index from wrapping inside the body, also with no parts.
        for (size_t k = e.piezas.size(); k-- > 0;) {
            const QRect m = marcopieza(e.piezas[k], donde[k]);
            if (m.contains(d)) {
                if (dentro) *dentro = d - m.topLeft();
                return static_cast<int>(k);
            }
        }
        return -1;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter g(this);
        const Placa* placa = p_.sim_.placa();
        dibujaplaca(g, p_.sim_.esquema(), placa, p_.sim_.sitios(), p_.z_, placa ? placa->ahora() : 0, false);
    }

    void mousePressEvent(QMouseEvent* ev) override {
        if (ev->button() != Qt::LeftButton) return;
        QPoint d;
        const int i = piezaen(ev->position().toPoint(), &d);
        if (i < 0) return;
        const Pieza& pz = p_.sim_.esquema().piezas[static_cast<size_t>(i)];
        // The actions below capture this and other locals by reference, so accion_ has to run its
        // function before it returns.
        const std::string nombre = pz.nombre;
        accionada_ = -1;
        // The name at the top drags the part; below it, a contact or a key
        // acts as on the bench.
        if (d.y() >= 16) {
            switch (pz.tipo) {
                case TipoPieza::boton:
                    // Remembered so that the release reaches this button even if the pointer has
                    // left it by then.
                    accionada_ = i;
                    p_.accion_([&] { p_.sim_.placapulsa(nombre); });
                    return;
                // A switch toggles on the press and has nothing to undo on release, so accionada_
                // stays -1.
                case TipoPieza::interruptor: p_.accion_([&] { p_.sim_.placaconmuta(nombre); }); return;
                case TipoPieza::teclado:
                    // A 0 means no key at this point; the press then starts a drag, as it does on
                    // the body of the parts with no case here.
                    if (const char k = teclaen(d); k != 0) {
                        accionada_ = i;
                        tecla_ = k;
                        p_.accion_([&] { p_.sim_.placatecla(nombre, k, true); });
                        return;
                    }
                    break;
                default: break;
            }
        }
        // The parts all keep their places from now on, so that moving one
        // does not move the others.
        p_.sim_.ponesquema(p_.sim_.esquema(), colocapiezas(p_.sim_.esquema(), p_.sim_.sitios()));
        arrastre_ = i;
        // The grip inside the part: one at (40, 60) pressed at (50, 65) keeps (10, 5), so a
        // pointer at (80, 95) puts its corner at (70, 90).
        agarre_ = d;
    }

    void mouseMoveEvent(QMouseEvent* ev) override {
        if (arrastre_ < 0) return;
        const Esquema& e = p_.sim_.esquema();
        // The schematic may have been replaced by one with fewer parts while the button was held.
        if (static_cast<size_t>(arrastre_) >= e.piezas.size()) return;
        const QPoint w = ev->position().toPoint();
        const QPoint d(static_cast<int>(w.x() / p_.z_), static_cast<int>(w.y() / p_.z_));
        const QPoint n = d - agarre_;
        // The corner stays at least 16 units short of the right and bottom edges, so that the name
        // band can still be caught.
        p_.sim_.ponsitio(e.piezas[static_cast<size_t>(arrastre_)].nombre, std::clamp(n.x(), 0, areaplaca.width() - 16),
                         std::clamp(n.y(), 0, areaplaca.height() - 16));
        update();
    }

    void mouseReleaseEvent(QMouseEvent* ev) override {
        if (ev->button() != Qt::LeftButton) return;
        arrastre_ = -1;
        if (accionada_ < 0) return;
        const Esquema& e = p_.sim_.esquema();
        const size_t i = static_cast<size_t>(accionada_);
        // Cleared before the action runs, so that one press is released just once.
        accionada_ = -1;
        if (i >= e.piezas.size()) return;
        const std::string nombre = e.piezas[i].nombre;
        if (e.piezas[i].tipo == TipoPieza::boton) p_.accion_([&] { p_.sim_.placasuelta(nombre); });
        else p_.accion_([&, k = tecla_] { p_.sim_.placatecla(nombre, k, false); });
    }

    // Qt sends this in place of the second press. On the name band it opens the editor; elsewhere
    // it is passed on as a press, so that two quick presses of a button both count.
    void mouseDoubleClickEvent(QMouseEvent* ev) override {
        QPoint d;
        const int i = piezaen(ev->position().toPoint(), &d);
        if (i >= 0 && d.y() < 16) p_.editapieza(i);
        else mousePressEvent(ev);
    }

    void contextMenuEvent(QContextMenuEvent* ev) override {
        const int i = piezaen(ev->pos());
        QMenu m(this);
        // Null when the click hit no part; the chosen action is not null by the time it is
        // compared, so a null one never matches.
        QAction* conectar = i >= 0 ? m.addAction(QStringLiteral("Conectar…")) : nullptr;
        QAction* quitar = i >= 0 ? m.addAction(QStringLiteral("Quitar")) : nullptr;
        QAction* anadir = m.addAction(QStringLiteral("Añadir pieza…"));
        QAction* elegida = m.exec(ev->globalPos());
        if (!elegida) return;
        if (elegida == conectar) p_.editapieza(i);
        else if (elegida == quitar) p_.quitapieza(i);
        else if (elegida == anadir) p_.editapieza(-1);
    }

private:
    PanelPlaca& p_;
    // Index of the part being dragged and of the button or keypad being held down, or -1.
    int arrastre_ = -1, accionada_ = -1;
    // Where the dragged part was gripped, from its corner, in design units.
    QPoint agarre_;
    // The key held down; it has a meaning only while accionada_ is a keypad.
    char tecla_ = 0;
};

// accion wraps what the user does to the simulator, and fichero asks for a file name, where an
// empty answer means none was chosen. sim is kept by reference and has to outlive the panel.
PanelPlaca::PanelPlaca(QWidget* padre, Simulador& sim, std::function<void(const std::function<void()>&)> accion,
                       std::function<std::string(const Dialogo&)> fichero)
    : QWidget(padre), sim_(sim), accion_(std::move(accion)), fichero_(std::move(fichero)) {
    setObjectName(QStringLiteral("panelplaca"));
    const auto boton = [this](const char* nombre, const char* texto, const char* tip) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromUtf8(nombre));
        b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    anadir_ = boton("anadirpieza", "Añadir", "Añadir una pieza a la placa");
    cargar_ = boton("cargarplaca", "Cargar", "Cargar fichero .placa");
    salvar_ = boton("salvarplaca", "Salvar", "Salvar la placa a fichero .placa");
    exportar_ = boton("exportarplaca", "Exportar imagen", "Guardar la placa como imagen PNG o SVG");
    fichero_etiqueta_ = new QLabel(this);
    fichero_etiqueta_->setObjectName(QStringLiteral("FILPLACA"));
    fichero_etiqueta_->setAlignment(Qt::AlignCenter);
    fichero_etiqueta_->setFrameShape(QFrame::Box);
    cortos_ = new QLabel(this);
    cortos_->setObjectName(QStringLiteral("cortos"));
    cortos_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
    lienzo_ = new Lienzo(*this, this);
    connect(anadir_, &QPushButton::clicked, this, [this] { editapieza(-1); });
    connect(cargar_, &QPushButton::clicked, this, [this] { accion_([this] { sim_.cargarplaca(); }); });
    connect(salvar_, &QPushButton::clicked, this, [this] { accion_([this] { sim_.salvarplaca(); }); });
    connect(exportar_, &QPushButton::clicked, this, [this] { exportar(); });
    // Last, since it places the widgets made above and creates the serial lines inside lienzo_.
    escala(1);
}

// Sizes are worked out from the design numbers and not from the present ones, so repeated zooming
// adds up no rounding errors. The font never goes below 8 pixels: at 0.5 the 11 would round to 6.
void PanelPlaca::escala(double z) {
    z_ = z;
    QFont f = font();
    f.setPixelSize(std::max(8, static_cast<int>(std::lround(11 * z))));
    for (QWidget* w :
         {static_cast<QWidget*>(anadir_), static_cast<QWidget*>(cargar_), static_cast<QWidget*>(salvar_),
          static_cast<QWidget*>(exportar_), static_cast<QWidget*>(fichero_etiqueta_), static_cast<QWidget*>(cortos_)})
        w->setFont(f);
    anadir_->setGeometry(zoomado({4, 4, 70, 24}, z));
    cargar_->setGeometry(zoomado({78, 4, 70, 24}, z));
    salvar_->setGeometry(zoomado({152, 4, 70, 24}, z));
    exportar_->setGeometry(zoomado({226, 4, 110, 24}, z));
    fichero_etiqueta_->setGeometry(zoomado({4, 32, anchopanel - 8, 20}, z));
    cortos_->setGeometry(zoomado({4, 512, anchopanel - 8, 22}, z));
    lienzo_->setGeometry(zoomado(areaplaca, z));
    colocalineas();
    actualiza();
}

// Keeps one text line for each serial part, reusing the ones there are: surplus ones are deleted,
// lacking ones created, and then all are named, placed and shown in the order of the parts.
void PanelPlaca::colocalineas() {
    const Esquema& e = sim_.esquema();
    size_t n = 0;
    for (const Pieza& p : e.piezas) n += p.tipo == TipoPieza::serie;
    while (lineas_.size() > n) {
        delete lineas_.back();
        lineas_.pop_back();
    }
    while (lineas_.size() < n) {
        auto* l = new QLineEdit(lienzo_);
        l->setToolTip(QStringLiteral("Texto para enviar por RX (Intro lo envía con CR)"));
        connect(l, &QLineEdit::returnPressed, this, [this, l] {
            // Looked up when Intro is pressed: the same line may have been handed to another part
            // since it was created.
            const std::string nombre = l->property("pieza").toString().toStdString();
            const std::string texto = l->text().toStdString() + "\r";
            l->clear();
            accion_([&] { sim_.placaescribe(nombre, texto); });
        });
        lineas_.push_back(l);
    }
    const std::vector<Simulador::Sitio> donde = colocapiezas(e, sim_.sitios());
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(std::max(8, static_cast<int>(std::lround(11 * z_))));
    size_t k = 0;
    for (size_t i = 0; i < e.piezas.size(); ++i) {
        if (e.piezas[i].tipo != TipoPieza::serie) continue;
        const QRect m = marcopieza(e.piezas[i], donde[i]);
        QLineEdit* l = lineas_[k++];
        l->setObjectName(QString::fromStdString("escribe" + e.piezas[i].nombre));
        l->setProperty("pieza", QString::fromStdString(e.piezas[i].nombre));
        l->setFont(f);
        // Along the foot of the part: with a frame from y 100 to 179 the line takes 154 to 175.
        l->setGeometry(zoomado({m.x() + 4, m.bottom() - 25, m.width() - 8, 22}, z_));
        l->show();
    }
}

void PanelPlaca::actualiza() {
    fichero_etiqueta_->setText(qs(sim_.controles().FILPLACA.texto));
    fichero_etiqueta_->setToolTip(qs(sim_.controles().FILPLACA.tooltip));
    QString cortos;
    // A null board has no conflicts to show, and the label goes blank.
    if (const Placa* p = sim_.placa())
        for (const std::string& c : p->conflictos()) cortos += (cortos.isEmpty() ? "" : "  ·  ") + qs(c);
    cortos_->setText(cortos);
    // The parts may have moved or changed, and the input lines are widgets that have to follow
    // them.
    colocalineas();
    lienzo_->update();
}

// The ending of the name picks the format: .svg, in capitals or not, gives a vector file, anything
// else a PNG. False means the file could not be written.
bool PanelPlaca::exporta(const std::string& ruta) {
    const Esquema& e = sim_.esquema();
    const QRect ext = extension(e, sim_.sitios()).adjusted(-8, -8, 8, 8);
    const Placa* placa = sim_.placa();
    const auto dibuja = [&](QPainter& g, double z) {
        g.fillRect(QRectF(0, 0, ext.width() * z, ext.height() * z), Qt::white);
        // Moves the frame's corner to the origin, so that the image starts 8 units before its
        // outermost parts wherever they lie on the board.
        g.translate(-ext.x() * z, -ext.y() * z);
        dibujaplaca(g, e, placa, sim_.sitios(), z, placa ? placa->ahora() : 0, true);
    };
    const QString nombre = QString::fromStdString(ruta);
    if (nombre.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator s;
        s.setFileName(nombre);
        s.setSize(ext.size());
        s.setViewBox(QRect(QPoint(0, 0), ext.size()));
        s.setTitle(QStringLiteral("Placa"));
        QPainter g;
        if (!g.begin(&s)) return false;
        dibuja(g, 1);
        return g.end();
    }
    // Twice the design size: sharp when printed.
    constexpr double z = 3;
    QImage img(static_cast<int>(ext.width() * z), static_cast<int>(ext.height() * z), QImage::Format_RGB32);
    {
        // In a block of its own, so that the painter has finished with the image before it is
        // saved.
        QPainter g(&img);
        dibuja(g, z);
    }
    return img.save(nombre, "PNG");
}

void PanelPlaca::exportar() {
    std::string ruta;
    for (;;) {
        ruta = fichero_({"Imagen PNG (*.png)|*.png|Imagen SVG (*.svg)|*.svg", "png", ""});
        if (ruta.empty()) return;
        // An image goes under an image's name: a board or a program chosen
        // by mistake is not written over with a PNG.
        const QString q = QString::fromStdString(ruta);
        // So mesa.placa becomes mesa.placa.png. This comes before the test for an existing file,
        // which must look at the name really written.
        if (!q.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
            !q.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
            ruta += ".png";
        if (!QFileInfo::exists(QString::fromStdString(ruta))) break;
        // Sí writes over it, no goes back to ask for another name, and any other answer gives up.
        const Respuesta r =
            sim_.ventana().mensaje(ruta + " ya existe.\r¿Desea reemplazarlo?", Botones::sinocancelar, false);
        if (r == Respuesta::si) break;
        if (r != Respuesta::no) return;
    }
    if (!exporta(ruta)) sim_.ventana().mensaje(ruta + "\r" + std::string(errorescritura), Botones::aceptar, false);
}

void PanelPlaca::quitapieza(int indice) {
    Esquema e = sim_.esquema();
    if (indice < 0 || static_cast<size_t>(indice) >= e.piezas.size()) return;
    e.piezas.erase(e.piezas.begin() + indice);
    std::vector<Simulador::Sitio> s = sim_.sitios();
    // The function moves from its captures, so accion_ may run it once at most.
    accion_([&] { sim_.ponesquema(std::move(e), std::move(s)); });
    actualiza();
}

// The dialog that makes a part or rewires one: the kind, the name, a pin
// box for each of its pins (the model's pins) and its options. What it
// makes is checked as a board file would be.
void PanelPlaca::editapieza(int indice) {
    const Esquema& actual = sim_.esquema();
    // A part to add is marked by -1; an index past the end is taken the same way.
    const bool nueva = indice < 0 || static_cast<size_t>(indice) >= actual.piezas.size();
    Pieza base = nueva ? Pieza{} : actual.piezas[static_cast<size_t>(indice)];
    const Modelo& m = sim_.pic().modelo;
    const auto tiene = pinesdelmodelo(m);
    // The first entry stands for not connected and has no pin in lista, so entry n of a pin box is
    // lista[n - 1].
    QStringList pines{QStringLiteral("—")};
    std::vector<PinPlaca> lista;
    for (uint8_t q = 0; q < puertosplaca; ++q)
        for (uint8_t b = 0; b < 8; ++b)
            if ((tiene[q] >> b) & 1) {
                lista.push_back({q, b});
                pines << qs(nombrepinplaca(m, {q, b}));
            }
    QDialog d(this);
    d.setObjectName(QStringLiteral("dialogopieza"));
    d.setWindowTitle(nueva ? QStringLiteral("Añadir pieza") : QStringLiteral("Conectar pieza"));
    d.setFont(font());
    auto* forma = new QFormLayout(&d);
    auto* tipo = new QComboBox(&d);
    tipo->setObjectName(QStringLiteral("tipopieza"));
    // The position in this list is the number of the kind and is cast back to it later, so
    // zumbador has to remain the last kind.
    for (int t = 0; t <= static_cast<int>(TipoPieza::zumbador); ++t)
        tipo->addItem(qs(std::string(palabrapieza(static_cast<TipoPieza>(t)))));
    tipo->setCurrentIndex(static_cast<int>(base.tipo));
    tipo->setEnabled(nueva);
    auto* nombre = new QLineEdit(qs(base.nombre), &d);
    nombre->setObjectName(QStringLiteral("nombrepieza"));
    forma->addRow(QStringLiteral("Tipo"), tipo);
    forma->addRow(QStringLiteral("Nombre"), nombre);
    auto* campos = new QWidget(&d);
    auto* formacampos = new QFormLayout(campos);
    formacampos->setContentsMargins(0, 0, 0, 0);
    forma->addRow(campos);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    forma->addRow(botones);
    connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);

    std::vector<std::pair<QComboBox*, std::optional<PinPlaca>*>> cajas;
    // The size is fixed because cajas holds pointers into it; the longest form, the display, uses
    // 12 slots.
    std::vector<std::optional<PinPlaca>> valores(32);
    QComboBox *opcion1 = nullptr, *opcion2 = nullptr;
    QSpinBox* numero = nullptr;
    // A pin that this model does not have falls back to 0, not connected.
    const auto indicede = [&](const std::optional<PinPlaca>& p) {
        if (!p) return 0;
        const auto it = std::find(lista.begin(), lista.end(), *p);
        return it == lista.end() ? 0 : static_cast<int>(it - lista.begin()) + 1;
    };
    // Rebuilds the fields below the name for the chosen kind. removeRow deletes the old widgets,
    // so the pointers to them are dropped before anything is added.
    const auto rehace = [&] {
        while (formacampos->rowCount() > 0) formacampos->removeRow(0);
        cajas.clear();
        opcion1 = opcion2 = nullptr;
        numero = nullptr;
        const auto t = static_cast<TipoPieza>(tipo->currentIndex());
        // The options of the edited part are kept for its own kind; another kind starts from a
        // default one.
        Pieza p = base;
        if (base.tipo != t) {
            p = Pieza{};
            p.tipo = t;
        }
        size_t v = 0;
        // The order of these calls numbers the slots, and the reading after the dialog relies on
        // it: for the LCD rs is 0, e is 1, rw is 2 and d0 to d7 are 3 to 10.
        const auto caja = [&](const QString& rotulo, std::optional<PinPlaca> inicial) {
            auto* c = new QComboBox(campos);
            c->addItems(pines);
            c->setObjectName(QStringLiteral("pin") + rotulo);
            valores[v] = inicial;
            c->setCurrentIndex(indicede(inicial));
            cajas.emplace_back(c, &valores[v++]);
            formacampos->addRow(rotulo, c);
        };
        const auto opciones = [&](const QString& rotulo, QStringList textos, int elegido) {
            auto* c = new QComboBox(campos);
            c->addItems(textos);
            c->setCurrentIndex(elegido);
            formacampos->addRow(rotulo, c);
            return c;
        };
        // The required pins of a new part start unconnected, so that the user has to choose them
        // and does not accept a default pin unseen.
        const bool nuevo = base.tipo != t || nueva;
        switch (t) {
            case TipoPieza::led:
                caja(QStringLiteral("Pin"), nuevo ? std::nullopt : std::optional(p.pin));
                {
                    QStringList cs;
                    int el = 0;
                    for (size_t k = 0; k < coloresled.size(); ++k) {
                        cs << qs(std::string(coloresled[k]));
                        if (coloresled[k] == p.color) el = static_cast<int>(k);
                    }
                    opcion1 = opciones(QStringLiteral("Color"), cs, el);
                }
                opcion2 = opciones(QStringLiteral("Se enciende a"), {"1", "0"}, p.activo ? 0 : 1);
                break;
            case TipoPieza::boton:
            case TipoPieza::interruptor:
                caja(QStringLiteral("Pin"), nuevo ? std::nullopt : std::optional(p.pin));
                opcion1 = opciones(QStringLiteral("Cerrado da"), {"0", "1"}, p.cierra ? 1 : 0);
                numero = new QSpinBox(campos);
                numero->setRange(0, 100);
                numero->setSuffix(QStringLiteral(" ms"));
                numero->setValue(p.rebote);
                formacampos->addRow(QStringLiteral("Rebote"), numero);
                break;
            case TipoPieza::zumbador: caja(QStringLiteral("Pin"), nuevo ? std::nullopt : std::optional(p.pin)); break;
            case TipoPieza::display:
                opcion1 = opciones(QStringLiteral("Común"), {"cátodo", "ánodo"}, p.catodo ? 0 : 1);
                // Segments a to g and then dp take slots 0 to 7; the digits follow in 8 to 11.
                for (int s = 0; s < 8; ++s)
                    caja(s == 7 ? QStringLiteral("dp") : QString(QChar('a' + s)), p.segmentos[static_cast<size_t>(s)]);
                for (size_t k = 0; k < 4; ++k)
                    caja(QStringLiteral("dígito %1").arg(k + 1),
                         k < p.digitos.size() ? std::optional(p.digitos[k]) : std::nullopt);
                break;
            case TipoPieza::lcd:
                opcion1 = opciones(QStringLiteral("Tamaño"), {"16x2", "20x4"}, p.columnas == 20 ? 1 : 0);
                caja(QStringLiteral("rs"), nuevo ? std::nullopt : std::optional(p.rs));
                caja(QStringLiteral("e"), nuevo ? std::nullopt : std::optional(p.e));
                caja(QStringLiteral("rw"), p.rw);
                for (int k = 0; k < 8; ++k) caja(QStringLiteral("d%1").arg(k), p.datos[static_cast<size_t>(k)]);
                break;
            case TipoPieza::teclado:
                for (size_t k = 0; k < 4; ++k)
                    caja(QStringLiteral("fila %1").arg(k + 1), nuevo ? std::nullopt : std::optional(p.filaspin[k]));
                for (size_t k = 0; k < 4; ++k)
                    caja(QStringLiteral("columna %1").arg(k + 1),
                         nuevo ? std::nullopt : std::optional(p.columnaspin[k]));
                break;
            case TipoPieza::serie:
                caja(QStringLiteral("tx"), p.tx);
                caja(QStringLiteral("rx"), p.rx);
                opcion1 = opciones(QStringLiteral("Baudios"),
                                   {"300", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}, 4);
                // Editable before the text is set: a rate outside the list can be shown and typed
                // only then.
                opcion1->setEditable(true);
                opcion1->setCurrentText(QString::number(p.baudios));
                break;
        }
    };
    rehace();
    connect(tipo, &QComboBox::currentIndexChanged, &d, [&] { rehace(); });
    // Runs until the part is accepted or the dialog cancelled; after a message it opens again with
    // the fields as they were left.
    for (;;) {
        if (d.exec() != QDialog::Accepted) return;
        for (auto& [c, v] : cajas)
            *v =
                c->currentIndex() > 0 ? std::optional(lista[static_cast<size_t>(c->currentIndex() - 1)]) : std::nullopt;
        Pieza p;
        p.tipo = static_cast<TipoPieza>(tipo->currentIndex());
        p.nombre = nombre->text().trimmed().toStdString();
        const auto pin = [&](size_t k) { return valores[k].value_or(PinPlaca{}); };
        bool falta = false;
        // Notes a missing pin and returns a default in its place, so that the part can be filled
        // in to the end; falta then keeps it off the board.
        const auto obligado = [&](size_t k) {
            falta = falta || !valores[k];
            return pin(k);
        };
        switch (p.tipo) {
            case TipoPieza::led:
                p.pin = obligado(0);
                p.color = std::string(coloresled[static_cast<size_t>(opcion1->currentIndex())]);
                p.activo = opcion2->currentIndex() == 0;
                break;
            case TipoPieza::boton:
            case TipoPieza::interruptor:
                p.pin = obligado(0);
                p.cierra = opcion1->currentIndex() == 1;
                p.rebote = numero->value();
                break;
            case TipoPieza::zumbador: p.pin = obligado(0); break;
            case TipoPieza::display:
                p.catodo = opcion1->currentIndex() == 0;
                for (size_t s = 0; s < 8; ++s) p.segmentos[s] = valores[s];
                // Digits left unconnected are skipped and the rest close up: digits 1 and 3 give a
                // list of two.
                for (size_t k = 8; k < 12; ++k)
                    if (valores[k]) p.digitos.push_back(*valores[k]);
                // Segments a to g are required; dp may stay free.
                for (size_t s = 0; s < 7; ++s) falta = falta || !valores[s];
                break;
            case TipoPieza::lcd:
                p.columnas = opcion1->currentIndex() == 1 ? 20 : 16;
                p.filas = opcion1->currentIndex() == 1 ? 4 : 2;
                p.rs = obligado(0);
                p.e = obligado(1);
                p.rw = valores[2];
                for (size_t k = 0; k < 8; ++k) p.datos[k] = valores[3 + k];
                // d4 to d7 are needed in any case, as the four-wire bus uses them; d0 to d3 go all
                // together or not at all.
                for (size_t k = 4; k < 8; ++k) falta = falta || !valores[3 + k];
                if (valores[3] || valores[4] || valores[5] || valores[6])
                    for (size_t k = 0; k < 4; ++k) falta = falta || !valores[3 + k];
                break;
            case TipoPieza::teclado:
                for (size_t k = 0; k < 4; ++k) {
                    p.filaspin[k] = obligado(k);
                    p.columnaspin[k] = obligado(4 + k);
                }
                break;
            case TipoPieza::serie:
                p.tx = valores[0];
                p.rx = valores[1];
                // Either line alone is enough; just the lack of both is an error.
                falta = !p.tx && !p.rx;
                p.baudios = opcion1->currentText().toInt();
                break;
        }
        // Worked on as a copy, so that a rejected part leaves the board as it was.
        Esquema e = actual;
        if (nueva) e.piezas.push_back(p);
        else e.piezas[static_cast<size_t>(indice)] = p;
        // The part as its line in a file, read back: the reader's rules
        // (names, pins of the model, pins two parts would drive) hold here too.
        std::string mensaje;
        if (p.nombre.empty()) {
            mensaje = "La pieza necesita un nombre";
        } else if (falta) {
            mensaje = "Faltan pines por conectar";
        } else {
            // The schematic read back takes the place of the one built here, so the board holds
            // just what its file would give.
            LecturaPlaca l = leeplaca(escribeplaca(e, m), m);
            if (l.error) mensaje = l.error->mensaje;
            else e = std::move(l.esquema);
        }
        if (!mensaje.empty()) {
            sim_.ventana().mensaje(mensaje, Botones::aceptar, false);
            base = p;
            continue;
        }
        std::vector<Simulador::Sitio> s = sim_.sitios();
        if (!nueva && base.nombre != p.nombre)
            for (Simulador::Sitio& x : s)
                if (x.nombre == actual.piezas[static_cast<size_t>(indice)].nombre) x.nombre = p.nombre;
        accion_([&] { sim_.ponesquema(std::move(e), std::move(s)); });
        actualiza();
        return;
    }
}

}  // namespace picaro
