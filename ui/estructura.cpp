#include "ui/estructura.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcutEvent>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <type_traits>
#include <variant>

#include "ui/accesibles.h"
#include "ui/ajustes.h"
#include "ui/cajafuente.h"
#include "ui/iconos.h"
#include "ui/mapa.h"
#include "ui/panel.h"
#include "ui/piezas.h"
#include "ui/sonido.h"

namespace picaro {

using namespace piezas;

namespace {

// A list that lost the focus keeps no row.
void sinfila(QListWidget* l) {
    const QSignalBlocker b(l);
    l->setCurrentRow(-1);
    l->clearSelection();
}

// While running: the time a batch of steps should take (the clock is read
// once a batch), and the periods of event processing and of repainting.
constexpr int64_t periodotanda = 1000;  // microseconds
constexpr int64_t periodoeventos = 4000;
constexpr int64_t periodopintura = 16000;
// At full speed the display is a blur of states: half the repaints leave
// their time to the steps.
constexpr int64_t periodopinturamaxima = 33000;
constexpr int tandamaxima = 1 << 22;

int64_t microsegundos() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The top-level window is a frame to assistive technology, named by its
// caption; a plain widget would be announced as a filler.
QAccessibleInterface* accesible(const QString& clase, QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !w->isWindow() || clase != QLatin1String("QWidget") || w->objectName() != QLatin1String("Estructura"))
        return nullptr;
    return new QAccessibleWidget(w, QAccessible::Window);
}

}  // namespace

// The event of each kind that runs a row's command, and the events the
// window's filter looks at.
void Estructura::conecta(const Fila& f, QWidget* w) {
    const Mando& o = f.orden;
    switch (f.tipo) {
        case Tipo::boton:
        case Tipo::botonicono:
        case Tipo::opcion:
            connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this, [this, &o] { lanza(o); });
            break;
        case Tipo::casilla:
            connect(static_cast<QCheckBox*>(w), &QCheckBox::clicked, this, [this, &o](bool b) { lanza(o, b); });
            break;
        case Tipo::pin:
            // Named by port and bit: "PB7".
            connect(static_cast<QCheckBox*>(w), &QCheckBox::clicked, this,
                    [this, &f](bool b) { lanza(f.orden, f.nombre[1], f.indice, b); });
            break;
        case Tipo::caja: {
            auto* e = static_cast<QLineEdit*>(w);
            connect(e, &QLineEdit::textEdited, this, [this, &o](const QString& t) { lanza(o, ss(t)); });
            // Enter stores what the box holds and leaves it empty.
            if (f.otra.index() != 0) connect(e, &QLineEdit::returnPressed, this, [this, &f] { lanza(f.otra); });
            w->installEventFilter(this);
            break;
        }
        case Tipo::texto:
            connect(static_cast<VistaTexto*>(w), &VistaTexto::cambiado, this, [this, &o] { lanza(o); });
            break;
        case Tipo::listado:
            static_cast<VistaTexto*>(w)->viewport()->installEventFilter(this);
            w->installEventFilter(this);
            break;
        case Tipo::lista: {
            auto* l = static_cast<QListWidget*>(w);
            connect(l, &QListWidget::currentRowChanged, this, [this, &o](int fila) { lanza(o, fila); });
            connect(l, &QListWidget::itemDoubleClicked, this,
                    [this, l, &f](QListWidgetItem* i) { lanza(f.otra, l->row(i)); });
            w->installEventFilter(this);
            break;
        }
        case Tipo::valores: {
            auto* l = static_cast<QListWidget*>(w);
            connect(l, &QListWidget::currentRowChanged, this, [this, l, &f](int fila) {
                if (fila >= 0) {
                    elegida_ = l;
                    filaelegida_ = fila;
                }
                if (std::holds_alternative<void (Simulador::*)(int, int)>(f.orden)) lanza(f.orden, f.indice, fila);
                else lanza(f.orden, fila);
            });
            w->installEventFilter(this);
            l->viewport()->installEventFilter(this);
            break;
        }
        case Tipo::combo:
            connect(static_cast<QComboBox*>(w), &QComboBox::activated, this, [this, &o](int pos) { lanza(o, pos); });
            w->installEventFilter(this);
            break;
        case Tipo::velocidad:
            connect(static_cast<QComboBox*>(w), &QComboBox::activated, this, [this, &o] { lanza(o); });
            break;
        case Tipo::mapa:
            static_cast<Mapa*>(w)->alpulsar = [this, &o](double y) {
                lanza(o, y);
                // The row pointed at comes into the middle of the list, with
                // the code around it in sight.
                if (QListWidgetItem* i = mp_->currentItem(); i && !corriendo())
                    mp_->scrollToItem(i, QAbstractItemView::PositionAtCenter);
            };
            break;
        case Tipo::valor:
            if (f.otra.index() != 0) w->installEventFilter(this);  // double click
            break;
        case Tipo::paradas: {
            auto* l = static_cast<QListWidget*>(w);
            connect(l, &QListWidget::currentRowChanged, this, [this, &o](int fila) { lanza(o, fila); });
            connect(l, &QListWidget::itemChanged, this, [this, l, &f](QListWidgetItem* i) {
                lanza(f.otra, l->row(i), i->checkState() == Qt::Checked ? 1 : 0);
            });
            break;
        }
        default: break;
    }
}

template <class... A>
void Estructura::lanza(const Mando& orden, A... a) {
    std::visit(
        [&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_invocable_v<M, Simulador&, A...>) {
                accion([&] { (sim_.*m)(a...); });
            } else if constexpr (std::is_invocable_v<M, Estructura&>) {
                (this->*m)();
            } else if constexpr (!std::is_same_v<M, std::monostate>) {
                // A row whose command takes what its kind's event does not
                // carry: a fault of the table, found by any test.
                std::abort();
            }
        },
        orden);
}

QWidget* Estructura::pieza(std::string_view nombre) const {
    const Fila* f = Tabla::busca(nombre);
    if (!f) std::abort();  // a name that is no control's
    return piezas_[static_cast<size_t>(f - Tabla::filas().data())];
}

void Estructura::construye() {
    const Controles& c = sim_.controles();
    for (const Fila& f : Tabla::filas()) {
        QWidget* padre = f.padre.empty() ? lienzo_ : pieza(f.padre);
        QWidget* w = crea(f, padre, c);
        piezas_.push_back(w);
        filade_.emplace(w, &f);
    }
    source_ = pieza<CajaFuente>("source");
    lst_ = pieza<VistaTexto>("lst");
    mp_ = pieza<QListWidget>("MP");
    mdp_ = pieza<QListWidget>("MDP");
    re_ = pieza<QListWidget>("RE");
    pil_ = pieza<QListWidget>("PIL");
    for (int k = 0; k < 4; ++k) md_[k] = pieza<QListWidget>("MD" + std::to_string(k));
    mapa_ = pieza<Mapa>("mapa");
    paradas_ = pieza<QListWidget>("paradas");
    pic_ = pieza<QComboBox>("PIC");
    velocidad_ = pieza<QComboBox>("velocidad");
    panel_ = new PanelPlaca(
        lienzo_, sim_, [this](const std::function<void()>& f) { accion(f); },
        [this](const Dialogo& d) { return nombrefichero(d, true); });
    panelabierto_ = ajustes().value(QStringLiteral("placa"), false).toBool();
}

Estructura::Estructura() : QWidget(nullptr), sim_(*this), sonido_(std::make_unique<Sonido>()) {
    static const bool fabrica = (QAccessible::installFactory(accesible), true);
    (void)fabrica;
    setObjectName("Estructura");
    setWindowTitle("Picaro");
    setWindowIcon(iconos::programa());

    area_ = new QScrollArea(this);
    area_->setObjectName(QStringLiteral("qt_area"));
    area_->setFrameShape(QFrame::NoFrame);
    area_->setFocusPolicy(Qt::NoFocus);
    lienzo_ = new QWidget;
    lienzo_->setObjectName(QStringLiteral("qt_lienzo"));
    area_->setWidget(lienzo_);
    despertador_ = new QTimer(this);
    despertador_->setSingleShot(true);
    despertador_->setTimerType(Qt::PreciseTimer);
    construye();
    escala(zoominicial() / 100.0);
    colorbancos(0);
    nombraaccesibles();
    ordenfoco();
    const std::vector<Fila>& filas = Tabla::filas();
    for (size_t i = 0; i < filas.size(); ++i) conecta(filas[i], piezas_[i]);

    atajoszoom();
    depuracion();

    sim_.arranque();
    velocidadinicial();
    hecha_ = true;
    vuelca();
    pic_->setFocus();
}

Estructura::~Estructura() {
    // The children outlive the Simulador: whatever they signal while being
    // destroyed must not reach it.
    mapa_->alpulsar = nullptr;
    for (QObject* o : findChildren<QObject*>()) {
        o->blockSignals(true);
        o->removeEventFilter(this);
    }
}

// A name a listener understands where the caption does not say it (see
// ui/accesibles.cpp); else buttons, check boxes and option buttons by their
// caption without the "&", frames by their title, fixed labels by their
// text. Every description ends with the control's own name.
void Estructura::nombraaccesibles() {
    const std::vector<Fila>& filas = Tabla::filas();
    for (size_t i = 0; i < filas.size(); ++i) {
        const Fila& f = filas[i];
        QWidget* w = piezas_[i];
        const QString nombre = qs(f.nombre);
        const QString texto = qs(textoinicial(f, sim_.controles()));
        const QString leido = accesibles::leido(f.nombre);
        const bool conjunto = f.tipo == Tipo::valor || f.tipo == Tipo::documento;
        w->setAccessibleDescription(
            accesibles::descripcion(conjunto ? static_cast<QLabel*>(w)->text() : QString(), nombre));
        if (!leido.isEmpty()) {
            w->setAccessibleName(leido);
        } else {
            switch (f.tipo) {
                case Tipo::boton:
                case Tipo::botonicono:
                case Tipo::casilla:
                case Tipo::indicador:
                case Tipo::pin:
                case Tipo::opcion:
                case Tipo::marco: w->setAccessibleName(texto.isEmpty() ? nombre : sinamp(texto)); break;
                case Tipo::etiqueta: w->setAccessibleName(texto); break;
                default: w->setAccessibleName(nombre); break;
            }
        }
        // Access keys click at once, as a press of the key does on the
        // chip's panel: the toolkit's animated click swallows keys that come
        // within its animation, so Alt+1 held down or typed fast would step
        // only once.
        if (qobject_cast<QAbstractButton*>(w) && texto.contains(QLatin1Char('&'))) w->installEventFilter(this);
    }
    setAccessibleName(windowTitle());
}

void Estructura::ordenfoco() {
    std::vector<std::pair<int, QWidget*>> orden;
    const std::vector<Fila>& filas = Tabla::filas();
    for (size_t i = 0; i < filas.size(); ++i)
        if (filas[i].tab > 0) orden.emplace_back(filas[i].tab, piezas_[i]);
    std::sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i + 1 < orden.size(); ++i) setTabOrder(orden[i].second, orden[i + 1].second);
}

void Estructura::ejecutar() {
    if (esperando_) pararpedido_ = true;
    else accion([&] { sim_.ejecutar(); });
}

void Estructura::cambiavelocidad() {
    const int pos = velocidad_->currentIndex();
    accion([&] { sim_.ponvelocidad(pos); });
    ajustes().setValue(QStringLiteral("velocidad"), velocidad_->currentText());
}

// The speed of the last run; a text that is none of the box's is the fastest.
void Estructura::velocidadinicial() {
    const int pos = velocidad_->findText(ajustes().value(QStringLiteral("velocidad")).toString());
    velocidad_->setCurrentIndex(pos >= 0 ? pos : static_cast<int>(Velocidad::maxima));
    sim_.ponvelocidad(velocidad_->currentIndex());
}

void Estructura::suena() { tocar(panelabierto_ && !terminado_ ? sim_.tonos() : std::vector<double>{}); }

void Estructura::tocar(std::vector<double> hz) {
    if (hz == sonando_) return;
    sonando_ = hz;
    if (alsonar) alsonar(hz);
    else sonido_->tonos(std::move(hz));
}

void Estructura::atras() {
    const bool corre = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    accion([&] {
        if (corre) sim_.atrascorre();
        else sim_.atras();
    });
}

void Estructura::abreinicial(const std::string& ruta) {
    accion([&] { sim_.abreinicial(ruta); });
}

bool Estructura::corriendo() const { return sim_.pic().ejecutando; }

void Estructura::accion(const std::function<void()>& f) {
    sim_.orden(f);
    suena();
    if (!corriendo()) vuelca();
}

void Estructura::vuelca() {
    if (pendregen_) pinta();
    else if (pendcontroles_) copiacontroles();
    if (pendsel_) {
        copiaseleccion();
        copiacontroles();
    }
    if (pendmarca_) {
        pendmarca_ = false;
        mapa_->ponmarca(marcapend_);
    }
    muestrafuente();
    ponnombres();
}

int Estructura::pasosentreeventos() { return tanda_; }

// The batch grows until it takes about periodotanda, whatever the speed of
// the machine and of the program's steps; one that took too long (steps
// slower than before, or the first of a run) shrinks the next at once.
void Estructura::procesaeventos() {
    // The step that raised a box of the run is over, its reset done.
    if (pausa_) {
        pausa_ = false;
        vuelca();
        respiro();
        ultimatanda_ = microsegundos();
    }
    if (pararpedido_) {
        pararpedido_ = false;
        if (corriendo()) accion([&] { sim_.ejecutar(); });
        return;
    }
    const int64_t ahora = microsegundos();
    const int64_t duro = ahora - ultimatanda_;
    ultimatanda_ = ahora;
    if (duro < periodotanda / 2) {
        if (tanda_ < tandamaxima) tanda_ *= 2;
    } else if (duro > periodotanda * 2) {
        tanda_ = static_cast<int>(std::max<int64_t>(1, tanda_ * periodotanda / duro));
    }
    // With the watchdog on, its overflow wakes a sleeping chip: the run goes on.
    const bool dormido = sim_.pic().dormido && !sim_.controles().WATCHDOG.marcado;
    if (ahora - ultimoseventos_ < periodoeventos && !dormido) return;
    ultimoseventos_ = ahora;
    const bool maxima = sim_.velocidad() == Velocidad::maxima;
    if (ahora - ultimapintura_ >= (maxima ? periodopinturamaxima : periodopintura)) {
        ultimapintura_ = ahora;
        vuelca();
    }
    suena();
    ++cuentas_.eventos;
    ++atendiendo_;
    if (dormido) {
        // A sleeping chip changes only through events: wait for one rather
        // than spin through batches that do nothing. The timer bounds the
        // wait by the repaint period.
        QTimer::singleShot(static_cast<int>(periodopintura / 1000), this, [] {});
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } else {
        QCoreApplication::processEvents();
    }
    --atendiendo_;
    // The next batch is timed from here: what the events took is not its.
    ultimatanda_ = microsegundos();
}

// A paced run ahead of its clock: the display, then the events, waiting for
// one until the next steps are due (or the next repaint, which a chip
// asleep for seconds does not need but costs nothing).
void Estructura::espera(int64_t us) {
    if (pausa_ || pararpedido_) {
        procesaeventos();
        return;
    }
    // What the steps showed is painted before a wait that would end past
    // the repaint period: at a few dozen instructions a second each one
    // is seen.
    const int64_t ahora = microsegundos();
    if (ahora - ultimapintura_ + us >= periodopintura) {
        ultimapintura_ = ahora;
        vuelca();
    }
    ultimoseventos_ = ahora;
    suena();
    ++cuentas_.eventos;
    ++atendiendo_;
    const int64_t ms = (std::clamp<int64_t>(us, 1, periodopintura) + 999) / 1000;
    despertador_->start(static_cast<int>(ms));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    despertador_->stop();
    --atendiendo_;
    ultimatanda_ = microsegundos();
}

void Estructura::closeEvent(QCloseEvent* e) {
    // A run in progress is stopped by cierre and unwinds once this handler
    // returns. Cancel (also Escape, or closing the box) keeps the window; a
    // second close request while a question is up waits for its answer.
    if (terminado_) {
        e->accept();
        return;
    }
    bool sigue = false;
    if (!cerrando_) {
        cerrando_ = true;
        accion([&] { sigue = sim_.cierre(); });
        cerrando_ = false;
        terminado_ = sigue;
    }
    if (terminado_) {
        tocar({});
        e->accept();
    } else e->ignore();
}

void Estructura::termina() {
    terminado_ = true;
    tocar({});
    // The program ends at once: a run in progress must unwind first.
    sim_.pic().ejecutando = false;
    close();
    QCoreApplication::quit();  // ignored when no event loop runs (tests)
}

bool Estructura::eventFilter(QObject* objeto, QEvent* e) {
    switch (e->type()) {
        case QEvent::FocusIn: {
            // Boxes select their whole text when they get the focus, so that
            // typing replaces it; after a click, once the click has placed
            // the caret. The focus coming back from another window or from a
            // context menu never left the box for the user: the caret stays.
            const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
            if (auto* caja = qobject_cast<QLineEdit*>(objeto);
                caja && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
                QTimer::singleShot(0, caja, [caja] { caja->selectAll(); });
            // A list reached with the keyboard makes its first row current
            // by itself: no row the user chose, so no click behaviour.
            if (auto* l = qobject_cast<QListWidget*>(objeto);
                l && static_cast<QFocusEvent*>(e)->reason() != Qt::MouseFocusReason) {
                const int antes = l->currentRow();
                const QSignalBlocker b(l);
                static_cast<QObject*>(l)->event(e);
                if (l->currentRow() != antes) l->setCurrentRow(antes);
                return true;
            }
            break;
        }
        case QEvent::FocusOut:
            if (auto* l = qobject_cast<QListWidget*>(objeto); l && l != mp_) {
                if (l == retorno_) retorno_ = nullptr;
                sinfila(l);
                // A press on the list that sent the focus to the editor is
                // still selecting its row: clear once it is done.
                QTimer::singleShot(0, l, [l] {
                    if (!l->hasFocus()) sinfila(l);
                });
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (const auto f = filade_.find(objeto); f != filade_.end() && f->second->tipo == Tipo::valor)
                lanza(f->second->otra);
            break;
        case QEvent::MouseButtonPress:
            // A press on the row left current after storing chooses it again:
            // no row is current before the list handles the press.
            if (retorno_ && objeto == retorno_->viewport()) {
                sinfila(retorno_);
                retorno_ = nullptr;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (objeto == lst_->viewport()) lanza(filade_.at(lst_)->orden);
            break;
        case QEvent::KeyPress:
            // A character typed on the model box is no choice of a model (the
            // box would jump to the entry it begins); arrows and the space
            // bar still choose and open the list.
            if (objeto == pic_) {
                const QString t = static_cast<QKeyEvent*>(e)->text();
                if (!t.isEmpty() && t[0].isPrint() && t[0] != QLatin1Char(' ')) return true;
            }
            break;
        case QEvent::Shortcut:
            if (auto* b = qobject_cast<QAbstractButton*>(objeto);
                b && !static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
                if (b->isEnabled() && b->isVisible()) b->click();
                return true;
            }
            break;
        case QEvent::Wheel:
            // The wheel turned over the model box on its way elsewhere would
            // choose a model, and so reset the chip: only a box the user has
            // gone to takes it.
            if (objeto == pic_ && !pic_->hasFocus()) return true;
            break;
        case QEvent::KeyRelease:
            if (objeto == lst_) {
                const int k = static_cast<QKeyEvent*>(e)->key();
                if (k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Up || k == Qt::Key_Down)
                    lanza(filade_.at(lst_)->orden);
            }
            break;
        default: break;
    }
    return QWidget::eventFilter(objeto, e);
}

void Estructura::clicklistado() {
    if (lst_->haysel()) lst_->ponposicion(lst_->cursor());
    // The logic reads the address at the start of the caret's line: that
    // line is all it needs.
    const int l = lst_->lineacursor();
    const std::string linea = lst_->textolinea(l).toStdString();
    accion([&] { sim_.lstclick(0, linea); });
}

}  // namespace picaro
