// The zoom: the whole fixed layout drawn larger, for a projector or a
// screen far away. Rectangles, fonts, the list rows, the map and the
// toolkit's own measures (check boxes, scroll bars, frames) grow as one.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyleFactory>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "ui/ajustes.h"
#include "ui/cajafuente.h"
#include "ui/dibujoplaca.h"
#include "ui/estructura.h"
#include "ui/mapa.h"
#include "ui/panel.h"
#include "ui/piezas.h"

namespace picaro {

using namespace piezas;

namespace {

// The toolkit's style with its measures in pixels scaled.
class Escalado : public QProxyStyle {
public:
    Escalado(QStyle* base, double z) : QProxyStyle(base), z_(z) {}

    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        const int v = QProxyStyle::pixelMetric(m, o, w);
        switch (m) {
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing:
            case PM_ScrollBarExtent:
            case PM_ScrollBarSliderMin:
            case PM_DefaultFrameWidth:
            case PM_ComboBoxFrameWidth:
            case PM_ButtonMargin:
            case PM_FocusFrameHMargin:
            case PM_FocusFrameVMargin:
            case PM_SmallIconSize:
            case PM_ButtonIconSize: return static_cast<int>(std::lround(v * z_));
            default: return v;
        }
    }

private:
    double z_;
};

int ajustado(int porcentaje) {
    porcentaje = std::clamp(porcentaje, Estructura::zoommin, Estructura::zoommax);
    const int pasos = (porcentaje - Estructura::zoommin + Estructura::pasozoom / 2) / Estructura::pasozoom;
    return Estructura::zoommin + pasos * Estructura::pasozoom;
}

}  // namespace

int Estructura::zoom() const { return static_cast<int>(std::lround(zoom_ * 100)); }

// The zoom of the last run; a value no step gives is taken to the nearest.
int Estructura::zoominicial() {
    bool bien = false;
    const int z = ajustes().value(QStringLiteral("zoom"), zoommin).toInt(&bien);
    return bien ? ajustado(z) : zoommin;
}

void Estructura::ponzoom(int porcentaje) {
    porcentaje = ajustado(porcentaje);
    if (porcentaje == zoom()) return;
    escala(porcentaje / 100.0);
    QSettings a = ajustes();
    a.setValue(QStringLiteral("zoom"), porcentaje);
}

void Estructura::atajoszoom() {
    const std::pair<QList<QKeySequence>, int> atajos[] = {
        // Ctrl+= is Ctrl++ without Shift on keyboards that put + over =.
        {QKeySequence::keyBindings(QKeySequence::ZoomIn) << QKeySequence(Qt::CTRL | Qt::Key_Equal), pasozoom},
        {QKeySequence::keyBindings(QKeySequence::ZoomOut), -pasozoom},
        {{QKeySequence(Qt::CTRL | Qt::Key_0)}, 0},
    };
    for (const auto& [teclas, paso] : atajos) {
        auto* a = new QShortcut(this);
        a->setKeys(teclas);
        connect(a, &QShortcut::activated, this, [this, paso = paso] { ponzoom(paso == 0 ? zoommin : zoom() + paso); });
    }
    auto* p = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    connect(p, &QShortcut::activated, this, [this] { placa(); });
    // The access key of "Atrás" with Shift runs back, as Shift+click does.
    auto* r = new QShortcut(QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Aacute), this);
    connect(r, &QShortcut::activated, this, [this] {
        if (auto* b = findChild<QAbstractButton*>(QStringLiteral("atras")); b && b->isEnabled() && b->isVisible())
            atras();
    });
}

void Estructura::placa() {
    panelabierto_ = !panelabierto_;
    QSettings a = ajustes();
    a.setValue(QStringLiteral("placa"), panelabierto_);
    escala(zoom_);
    suena();
}

void Estructura::ajustaapantalla() {
    const QSize tam = lienzo_->size();
    const QScreen* s = screen();
    if (!s) {
        setFixedSize(tam);
        return;
    }
    const QRect libre = s->availableGeometry();
    // The window manager's frame, once it is known: the title bar must fit too.
    const QSize marco = frameGeometry().size() - size();
    const QSize cabe = libre.size() - marco;
    if (tam.width() <= cabe.width() && tam.height() <= cabe.height()) {
        setFixedSize(tam);
    } else {
        // Room for the scroll bar of the side that does not fit, so that the
        // other side needs none when the screen holds it.
        const int barra = area_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
        QSize quiere = tam;
        if (tam.height() > cabe.height()) quiere.rwidth() += barra;
        if (tam.width() > cabe.width()) quiere.rheight() += barra;
        setMinimumSize(tam.boundedTo(QSize(320, 240)));
        setMaximumSize(tam + QSize(barra, barra));
        const QSize antes = size();
        resize(quiere.boundedTo(cabe));
        // A window manager may give a window that can be resized a wider
        // frame (a grip at its foot): measure again once it has.
        if (isVisible() && size() != antes) QTimer::singleShot(200, this, [this] { ajustaapantalla(); });
    }
    // And all of it on the screen, title bar included.
    const QRect g = frameGeometry();
    QPoint p = pos();
    p.setX(std::clamp(p.x(), libre.left(), std::max(libre.left(), libre.right() + 1 - g.width())));
    p.setY(std::clamp(p.y(), libre.top(), std::max(libre.top(), libre.bottom() + 1 - g.height())));
    if (isVisible() && p != pos()) move(p);
}

void Estructura::resizeEvent(QResizeEvent* e) {
    area_->setGeometry(rect());
    QWidget::resizeEvent(e);
}

// The frame and the screen are known once the window is shown, and change
// when it moves to another screen.
void Estructura::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    ajustaapantalla();
}

void Estructura::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    ajustaapantalla();
}

// Every control at its place and with its fonts at zoom `z`, the window's
// size with them.
void Estructura::escala(double z) {
    zoom_ = z;
    // The toolkit's measures: its own style at 100 %, so that the window is
    // drawn as ever there.
    std::unique_ptr<QStyle> anterior = std::move(estilo_);
    if (z != 1) estilo_ = std::make_unique<Escalado>(QStyleFactory::create(QApplication::style()->name()), z);
    if (estilo_ || anterior) {
        for (QWidget* w : findChildren<QWidget*>()) w->setStyle(estilo_.get());
        setStyle(estilo_.get());
    }
    anterior.reset();

    const Controles& c = sim_.controles();
    setFont(fuentebase(z));
    QToolTip::setFont(fuentebase(z));
    // The panel, when open, widens the window to its right.
    lienzo_->setFixedSize(escalado(QRect(0, 0, anchodiseno + (panelabierto_ ? anchopanel : 0), altodiseno), z).size());
    panel_->setGeometry(escalado(QRect(anchodiseno, 0, anchopanel, altodiseno), z));
    panel_->setVisible(panelabierto_);
    panel_->escala(z);
    ajustaapantalla();
    const int linea = std::max(1, static_cast<int>(z));
    const std::vector<Fila>& filas = Tabla::filas();
    std::vector<std::vector<QWidget*>> grupos;
    for (size_t i = 0; i < filas.size(); ++i) {
        const Fila& f = filas[i];
        QWidget* w = piezas_[i];
        w->setGeometry(escalado(f.sitio, z));
        w->setFont(piezas::fuente(f, c, z));
        if (f.tipo == Tipo::valor) {
            auto* l = static_cast<QLabel*>(w);
            l->setProperty("pxbase", QVariant());
            piezas::cabe(l);
        }
        if (f.grupo > 0) {
            if (grupos.size() < static_cast<size_t>(f.grupo)) grupos.resize(static_cast<size_t>(f.grupo));
            grupos[static_cast<size_t>(f.grupo - 1)].push_back(w);
        }
        if (auto* b = qobject_cast<QToolButton*>(w)) b->setIconSize(QSize(escalado(18, z), escalado(18, z)));
        if (auto* l = qobject_cast<QLabel*>(w); l && l->frameShape() != QFrame::NoFrame) l->setLineWidth(linea);
        if (auto* l = qobject_cast<QListWidget*>(w)) {
            l->setLineWidth(linea);
            static_cast<Delegado*>(l->itemDelegate())->ponalto(escalado(fila, z));
            l->doItemsLayout();
        }
    }
    for (const auto& g : grupos) iguala(g);
    tabulasource(source_);
    source_->ponanchomargen(escalado(10, z));
    columnaslistado(lst_, z);
    const int car = QFontMetrics(mp_->font()).horizontalAdvance(QLatin1Char('0'));
    static_cast<Delegado*>(mp_->itemDelegate())->pontabs({5 * car, 9 * car});

    if (!hecha_) return;
    // What the model and the documents changed since the start.
    dimensionalistas();
    colocafilas(adaptacion(sim_.pic()));
    copiacontroles();
    if (QListWidgetItem* i = mp_->currentItem()) mp_->scrollToItem(i);
    update();
}

}  // namespace picaro
