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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>

#include "ui/iconos.h"
#include "ui/mapa.h"
#include "ui/piezas.h"

namespace picaro {

using namespace piezas;

namespace {

// Labels that show a value: named by their control name, their text is
// their accessible description.
constexpr const char* valores[] = {
    "INDF", "STATUS", "PAGFSR", "DIRFSR", "BPA", "BPB", "BPC", "OPT", "TRISA", "TRISB", "TRISC",
    "lstatus", "loption", "codop", "dirdat", "ciclos", "contawdt", "divtim", "SENTIM", "FILHEX", "FILASM",
};

// A list that lost the focus keeps no row.
void sinfila(QListWidget* l) {
    const QSignalBlocker b(l);
    l->setCurrentRow(-1);
    l->clearSelection();
}

bool esvalor(const QString& nombre) {
    for (const char* v : valores)
        if (nombre == QLatin1String(v)) return true;
    return false;
}

// While running: the time a batch of steps should take (the clock is read
// once a batch), and the periods of event processing and of repainting.
constexpr int64_t periodotanda = 1000;     // microseconds
constexpr int64_t periodoeventos = 4000;
constexpr int64_t periodopintura = 16000;
constexpr int tandamaxima = 1 << 22;

int64_t microsegundos() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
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

Estructura::Estructura() : QWidget(nullptr), sim_(*this) {
    static const bool fabrica = (QAccessible::installFactory(accesible), true);
    (void)fabrica;
    setObjectName("Estructura");
    setWindowTitle("Picaro");
    setWindowIcon(iconos::programa());
    setFont(fuentebase());
    setFixedSize(761, 538);

    construyebarra();
    construyefuente();
    construyeprograma();
    construyedatos();
    construyeregistros();
    construyemarcos();
    colorbancos(0);
    nombraaccesibles();
    ordenfoco();

    conectabarra();
    conectafuente();
    conectaprograma();
    conectadatos();
    conectamarcos();

    sim_.arranque();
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

void Estructura::nombraaccesibles() {
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString nombre = w->objectName();
        if (nombre.isEmpty() || nombre.startsWith(QLatin1String("qt_"))) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            w->setAccessibleName(b->text().isEmpty() ? nombre : sinamp(b->text()));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            w->setAccessibleName(g->title().isEmpty() ? nombre : g->title());
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (esvalor(nombre)) {
                w->setAccessibleName(nombre);
                w->setAccessibleDescription(l->text());
            } else {
                w->setAccessibleName(l->text());
            }
        } else {
            w->setAccessibleName(nombre);
        }
    }
    setAccessibleName(windowTitle());
    // Access keys click at once, as a press of the key does on the chip's
    // panel: the toolkit's animated click swallows keys that come within its
    // animation, so Alt+1 held down or typed fast would step only once.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->text().contains(QLatin1Char('&'))) b->installEventFilter(this);
}

void Estructura::ordenfoco() {
    std::vector<QWidget*> orden = {
        pic_, vismp_, frec_, fext_, watchdog_, cmclr_, eje1_, ejecutar_, por_, mclr_, wdt_,
        mp_, direc_, ins_, entrarins_, borrarins_, break_, mdp_, md_[0], md_[1], md_[2], md_[3],
        re_, dat_, entrardat_, fr_, tocki_, source_,
        fin_, cargarasm_, salvarasm_, borrarasm_, ensamblar_, desensamblar_,
        cargar_, salvar_, salvar16c84_, borrar_,
    };
    for (int b = 3; b >= 0; --b) orden.push_back(pa_[b]);
    for (int b = 7; b >= 0; --b) orden.push_back(pb_[b]);
    for (int b = 7; b >= 0; --b) orden.push_back(pc_[b]);
    for (QWidget* w : {static_cast<QWidget*>(mapa_), static_cast<QWidget*>(copiar_),
                       static_cast<QWidget*>(cortar_), static_cast<QWidget*>(pegar_),
                       static_cast<QWidget*>(tab_), static_cast<QWidget*>(lst_),
                       static_cast<QWidget*>(sl_[1]), static_cast<QWidget*>(sl_[0])})
        orden.push_back(w);
    for (size_t i = 0; i + 1 < orden.size(); ++i) setTabOrder(orden[i], orden[i + 1]);
}

void Estructura::abreinicial(const std::string& ruta) {
    accion([&] { sim_.abreinicial(ruta); });
}

bool Estructura::corriendo() const { return sim_.pic().ejecutando; }

void Estructura::accion(const std::function<void()>& f) {
    sim_.orden(f);
    if (!corriendo()) vuelca();
}

void Estructura::vuelca() {
    if (pendregen_)
        pinta();
    else if (pendcontroles_)
        copiacontroles();
    if (pendsel_) {
        copiaseleccion();
        copiacontroles();
    }
    if (pendmarca_) {
        pendmarca_ = false;
        mapa_->ponmarca(marcapend_);
    }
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
    const bool dormido = sim_.pic().dormido;
    if (ahora - ultimoseventos_ < periodoeventos && !dormido) return;
    ultimoseventos_ = ahora;
    if (ahora - ultimapintura_ >= periodopintura) {
        ultimapintura_ = ahora;
        vuelca();
    }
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
    if (terminado_)
        e->accept();
    else
        e->ignore();
}

void Estructura::termina() {
    terminado_ = true;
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
            if (objeto == ciclos_) accion([&] { sim_.cicloscero(); });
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
            if (objeto == lst_->viewport()) clicklistado();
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
                    clicklistado();
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(objeto, e);
}

void Estructura::clicklistado() {
    QTextCursor c = lst_->textCursor();
    if (c.hasSelection()) {
        c.clearSelection();
        lst_->setTextCursor(c);
    }
    const QString t = lst_->toPlainText();
    const int pos = c.position();
    // The logic counts the characters of the CR LF text.
    const int caret = pos + static_cast<int>(t.left(pos).count(QLatin1Char('\n')));
    accion([&] { sim_.lstclick(caret, slineas(t)); });
}

}  // namespace picaro
