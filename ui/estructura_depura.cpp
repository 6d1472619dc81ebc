// Debugging at the source: what the window shows of the tie between the
// program in memory and the source it came from.
#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>

#include "disasm/formato.h"
#include "ui/accesibles.h"
#include "ui/cajafuente.h"
#include "ui/estructura.h"
#include "ui/piezas.h"

namespace picaro {

using namespace piezas;

namespace {

// Tells when the pointer leaves a list, so the name line goes back.
class Salida : public QObject {
public:
    Salida(QObject* padre, std::function<void()> f) : QObject(padre), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Leave) f_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
};

}  // namespace

void Estructura::depuracion() {
    auto* caja = source_;
    caja->conbreak = [this](int linea) {
        const Origen& o = sim_.origen();
        if (!o.vigente()) return false;
        const int a = o.direccion(sim_.pic(), linea, true);
        return a >= 0 && sim_.pic().marcasbreak[static_cast<size_t>(a)] != 0;
    };
    caja->alclicmargen = [this](int linea) { accion([this, linea] { sim_.breaklinea(linea); }); };
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    f9->setObjectName(QStringLiteral("qt_f9"));
    connect(f9, &QShortcut::activated, this, [this, caja] {
        // In the listing, its caret's line: three heading lines, then one
        // line for each line of the source.
        const int linea = lst_->isVisible() ? lst_->lineacursor() - 2 : caja->lineacursor();
        if (linea < 1) return;
        accion([this, linea] { sim_.breaklinea(linea); });
    });
    pieza<QLabel>("nomdato")->setWordWrap(true);
    // The name line follows the pointer over the data-memory lists.
    auto* salida = new Salida(this, [this] {
        encima_ = -1;
        ponnombres();
    });
    const auto sigue = [this, salida](QListWidget* l, int base) {
        l->setMouseTracking(true);
        l->viewport()->installEventFilter(salida);
        connect(l, &QListWidget::itemEntered, this, [this, l, base](QListWidgetItem* i) {
            encima_ = base + l->row(i);
            ponnombres();
        });
    };
    sigue(mdp_, 0);
    for (int k = 0; k < 4; ++k) sigue(md_[static_cast<size_t>(k)], k * 32 + 16);
}

void Estructura::muestrafuente() {
    auto* caja = source_;
    const int linea = sim_.lineapc();
    if (linea != caja->pc()) {
        caja->ponpc(linea);
        caja->setAccessibleDescription(accesibles::descripcion(
            linea > 0 ? QStringLiteral("PC en la línea %1").arg(linea) : QString(), QStringLiteral("source")));
    }
    // The listing follows only while it is shown (the switch brings it up
    // to date); hidden, it loses its line at once.
    if (linea == pclistado_ || (lst_->isHidden() && linea != 0)) return;
    pclistado_ = linea;
    // The listing has its three heading lines before the source's.
    lst_->resalta(linea > 0 ? linea + 2 : -1, true);
}

void Estructura::nombrafilas() {
    for (int a = 0; a < mp_->count(); ++a) nombrafila(a);
    const Origen& o = sim_.origen();
    const auto nombra = [&](QListWidget* l, int base) {
        for (int i = 0; i < l->count(); ++i) {
            const QString n = qs(o.nombredato(base + i));
            QListWidgetItem* x = l->item(i);
            if (x->toolTip() != n) {
                x->setToolTip(n);
                x->setData(Qt::AccessibleDescriptionRole, n);
            }
        }
    };
    nombra(mdp_, 0);
    for (int k = 0; k < 4; ++k) nombra(md_[static_cast<size_t>(k)], k * 32 + 16);
    // Beside the bank lists, the names of each row in the banks shown.
    auto* lista = pieza<QListWidget>("nomdatos");
    const int bancos = sim_.pic().modelo.bancos;
    for (int i = 0; i < lista->count(); ++i) {
        std::string n;
        for (int k = 0; k < bancos; ++k) {
            const std::string& x = o.nombredato(k * 32 + 16 + i);
            if (x.empty()) continue;
            if (!n.empty()) n += '/';
            n += x;
        }
        if (lista->item(i)->text() != qs(n)) lista->item(i)->setText(qs(n));
    }
    source_->repintamargen();
    ponnombres();
}

void Estructura::nombrafila(int dir) {
    QListWidgetItem* x = mp_->item(dir);
    if (!x) return;
    const QString n = qs(sim_.origen().etiqueta(dir));
    if (x->data(rolnombre).toString() == n) return;
    x->setData(rolnombre, n);
    x->setData(Qt::AccessibleDescriptionRole, n);
}

// The register under the pointer, else the one in the data editor, with its
// names; without either, every name of the program with its address.
void Estructura::ponnombres() {
    const Origen& o = sim_.origen();
    int d = encima_;
    const Controles& c = sim_.controles();
    if (d < 0 && !c.dirdat.texto.empty() && c.codigo >= 0 && c.codigo < Origen::datos) d = c.codigo;
    std::string t;
    if (d >= 0 && !o.nombredato(d).empty()) {
        t = hexa(d, 2) + "  " + o.nombredato(d);
    } else {
        for (const auto& [dir, nombre] : o.registros()) {
            if (!t.empty()) t += "  ";
            t += nombre + ' ' + hexa(dir, 2);
        }
    }
    // Wrapped on its two lines, not shrunk as a value is.
    auto* l = pieza<QLabel>("nomdato");
    if (l->text() == qs(t)) return;
    l->setText(qs(t));
    l->setAccessibleDescription(accesibles::descripcion(l->text(), l->objectName()));
}

}  // namespace picaro
