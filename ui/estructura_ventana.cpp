// What the logic asks of the window: copying its state into the controls,
// the program-memory list, the map, the model's form and the text boxes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>

#include "disasm/formato.h"
#include "disasm/listado.h"
#include "ui/accesibles.h"
#include "ui/cajafuente.h"
#include "ui/estructura.h"
#include "ui/mapa.h"
#include "ui/panel.h"
#include "ui/piezas.h"
#include "ui/tabla.h"

namespace picaro {

using namespace piezas;

namespace {

void ponfila(QListWidget* l, int i, const std::string& texto) {
    QListWidgetItem* item = l->item(i);
    if (!item) return;
    const QString t = qs(texto);
    if (item->text() != t) item->setText(t);
}

void ponfilas(QListWidget* l, const std::vector<std::string>& filas) {
    while (l->count() > static_cast<int>(filas.size())) delete l->takeItem(l->count() - 1);
    while (l->count() < static_cast<int>(filas.size())) l->addItem(QString());
    for (size_t i = 0; i < filas.size(); ++i) ponfila(l, static_cast<int>(i), filas[i]);
}

void ver(QWidget* w, bool visible) {
    if (w->isHidden() == visible) w->setVisible(visible);
}

void habilita(QWidget* w, bool si) {
    if (w->isEnabled() != si) w->setEnabled(si);
}

void comun(QWidget* w, const Control& c) {
    const QString tip = qs(c.tooltip);
    if (w->toolTip() != tip) w->setToolTip(tip);
    habilita(w, c.habilitado);
    ver(w, c.visible);
}

void copia(QAbstractButton* b, const Control& c) {
    const QString t = qs(c.texto);
    if (b->text() != t) {
        b->setText(t);
        if (accesibles::leido(b->objectName().toStdString()).isEmpty()) b->setAccessibleName(sinamp(t));
    }
    if (b->isCheckable() && b->isChecked() != c.marcado) {
        const QSignalBlocker bl(b);
        b->setChecked(c.marcado);
    }
    comun(b, c);
}

void copia(QLineEdit* e, const Control& c) {
    const QSignalBlocker bl(e);
    pontexto(e, qs(c.texto));
    comun(e, c);
}

void copia(QLabel* l, const Control& c) {
    ponvalor(l, qs(c.texto));
    comun(l, c);
}

// A file name too long for its label keeps its start and its extension in
// sight; the whole name stays in the accessible description and the tooltip.
void copianombre(QLabel* l, const Control& c) {
    const QString t = qs(c.texto);
    const QString visto = l->fontMetrics().elidedText(t, Qt::ElideMiddle, l->contentsRect().width() - 6);
    if (l->text() != visto) l->setText(visto);
    const QString d = accesibles::descripcion(t, l->objectName());
    if (l->accessibleDescription() != d) l->setAccessibleDescription(d);
    comun(l, c);
}

template <size_t N>
void pines(const std::array<QCheckBox*, N>& cajas, const std::array<bool, N>& marcado,
           const std::array<bool, N>& habilitado) {
    for (size_t i = 0; i < N; ++i) {
        QCheckBox* c = cajas[i];
        if (c->isChecked() != marcado[i]) {
            const QSignalBlocker bl(c);
            c->setChecked(marcado[i]);
        }
        habilita(c, habilitado[i]);
    }
}

// A refresh rebuilds the value lists, so a selected row is lost.
void sinseleccion(QListWidget* l) {
    if (l->currentRow() < 0 && l->selectionModel()->selectedIndexes().isEmpty()) return;
    const QSignalBlocker bl(l);
    l->setCurrentRow(-1);
    l->clearSelection();
}

}  // namespace

void Estructura::regen() {
    if (corriendo()) {
        pendregen_ = true;
        return;
    }
    pinta();
}

void Estructura::actualizacontroles() {
    if (corriendo()) {
        pendcontroles_ = true;
        return;
    }
    copiacontroles();
}

void Estructura::pinta() {
    pendregen_ = false;
    ++cuentas_.pinturas;
    mapa_->ponejecutadas(sim_.pic().ejecutadas);
    Pantalla p = pantalla(sim_.pic(), sim_.controles());
    p.tiempo = sim_.tiempo();
    p.crono = sim_.crono();
    for (int i = 0; i < 16; ++i) {
        ponfila(mdp_, i, p.MDP[i]);
        for (int k = 0; k < 4; ++k) ponfila(md_[k], i, p.MD[k][i]);
    }
    ponfilas(re_, p.RE);
    ponfila(pil_, 0, p.PIL[0]);
    ponfila(pil_, 1, p.PIL[1]);
    for (QListWidget* l : {mdp_, md_[0], md_[1], md_[2], md_[3], re_}) {
        if (l != retorno_) {
            sinseleccion(l);
        } else {
            const QSignalBlocker bl(l);
            l->clearSelection();
        }
    }

    const std::vector<Fila>& filas = Tabla::filas();
    for (size_t i = 0; i < filas.size(); ++i)
        if (filas[i].muestra) ponvalor(static_cast<QLabel*>(piezas_[i]), qs(p.*filas[i].muestra));

    auto* sleep = pieza<QCheckBox>("estsleep");
    if (sleep->isChecked() != p.dormido) {
        const QSignalBlocker bl(sleep);
        sleep->setChecked(p.dormido);
    }
    colorbancos(p.bancoactivo);
    muestrafuente();
    for (size_t i = 0; i < filas.size(); ++i) {
        if (filas[i].tipo != Tipo::pin) continue;
        const int b = filas[i].indice;
        auto* c = static_cast<QCheckBox*>(piezas_[i]);
        const char puerto = filas[i].nombre[1];
        const bool marcado = puerto == 'A' ? p.PAmarcado[b] : puerto == 'B' ? p.PBmarcado[b] : p.PCmarcado[b];
        if (c->isChecked() != marcado) {
            const QSignalBlocker bl(c);
            c->setChecked(marcado);
        }
        habilita(c, puerto == 'A' ? p.PAhabilitado[b] : puerto == 'B' ? p.PBhabilitado[b] : p.PChabilitado[b]);
    }
    copiacontroles();
}
void Estructura::colorbancos(int activo) {
    if (activo == bancoactivo_) return;
    bancoactivo_ = activo;
    for (int k = 0; k < 4; ++k) {
        QPalette pal = md_[k]->palette();
        const QColor c = k == activo ? QApplication::palette().color(QPalette::Base)
                                     : QApplication::palette().color(QPalette::Button).darker(112);
        for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) pal.setColor(g, QPalette::Base, c);
        md_[k]->setPalette(pal);
    }
}

// The state the logic keeps of each control, into its widget.
void Estructura::copiafila(const Fila& f, QWidget* w) {
    const Controles& c = sim_.controles();
    if (f.tipo == Tipo::pin) {
        const char puerto = f.nombre[1];
        ver(w, puerto == 'A' ? c.PAvisible[f.indice] : puerto == 'B' ? c.PBvisible[f.indice] : c.PCvisible[f.indice]);
        return;
    }
    if (!f.control) return;
    const Control& k = c.*f.control;
    switch (f.tipo) {
        case Tipo::boton:
        case Tipo::casilla: copia(static_cast<QAbstractButton*>(w), k); break;
        case Tipo::caja: copia(static_cast<QLineEdit*>(w), k); break;
        case Tipo::valor: copia(static_cast<QLabel*>(w), k); break;
        case Tipo::documento: copianombre(static_cast<QLabel*>(w), k); break;
        case Tipo::combo: {
            auto* pic = static_cast<QComboBox*>(w);
            const int pos = pic->findText(qs(k.texto));
            if (pos >= 0 && pos != pic->currentIndex()) {
                const QSignalBlocker bl(pic);
                pic->setCurrentIndex(pos);
            }
            comun(w, k);
            break;
        }
        default:  // the indicator's tick and the list's rows are the state display's
            comun(w, k);
            break;
    }
}

void Estructura::copiacontroles() {
    pendcontroles_ = false;
    const std::vector<Fila>& filas = Tabla::filas();
    for (size_t i = 0; i < filas.size(); ++i) copiafila(filas[i], piezas_[i]);
    // The board's state and its file's name come with the controls.
    if (panelabierto_) panel_->actualiza();
}

void Estructura::pintamapa() {
    mapa_->pinta(sim_.pic());
    source_->repintamargen();
    marcapend_ = -1;
    pendmarca_ = false;
}

void Estructura::marcapc(int dir, bool borrar) {
    if (borrar) {
        if (marcapend_ == dir) marcapend_ = -1;
    } else {
        marcapend_ = dir;
    }
    if (corriendo()) pendmarca_ = true;
    else mapa_->ponmarca(marcapend_);
}

void Estructura::rehacelista() {
    const Pic& p = sim_.pic();
    const int filas = std::clamp<int>(p.modelo.ultdir, 0, 2047) + 1;
    const QSignalBlocker bl(mp_);
    mp_->setUpdatesEnabled(false);
    if (mp_->count() != filas) {
        QStringList textos;
        textos.reserve(filas);
        for (int a = 0; a < filas; ++a) textos << qs(lineaprog(p, a));
        mp_->clear();
        mp_->addItems(textos);
    } else {
        mp_->setCurrentRow(-1);
        mp_->clearSelection();
        for (int a = 0; a < filas; ++a) ponfila(mp_, a, lineaprog(p, a));
    }
    nombrafilas();
    mp_->setUpdatesEnabled(true);
}

void Estructura::rehacefila(int dir) {
    if (dir >= 0 && dir < mp_->count()) ponfila(mp_, dir, lineaprog(sim_.pic(), dir));
    nombrafila(dir);
}

// Shown once the command that selected the row is done: the logic may still
// be writing the row's address into `direc`.
void Estructura::seleccionfila() { pendsel_ = true; }

// The data stops as the logic keeps them, each with its tick; the chosen one current.
void Estructura::paradascambian() {
    const QSignalBlocker bl(paradas_);
    paradas_->clear();
    for (const Simulador::EntradaParada& e : sim_.paradas()) {
        auto* i = new QListWidgetItem(qs(e.texto), paradas_);
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        i->setCheckState(e.activa ? Qt::Checked : Qt::Unchecked);
    }
    paradas_->setCurrentRow(sim_.paradaelegida());
}

void Estructura::copiaseleccion() {
    pendsel_ = false;
    const int r = sim_.filamp();
    const QSignalBlocker bl(mp_);
    if (r < 0 || r >= mp_->count()) {
        mp_->setCurrentRow(-1);
        mp_->clearSelection();
        // With no row chosen, the list shows where the chip stands (back at
        // the start of a history as after assembling).
        if (QListWidgetItem* i = mp_->item(sim_.pic().pc())) mp_->scrollToItem(i);
        return;
    }
    mp_->setCurrentRow(r, QItemSelectionModel::ClearAndSelect);
    mp_->scrollToItem(mp_->item(r));
}

int Estructura::filasseleccionadas() { return static_cast<int>(mp_->selectionModel()->selectedIndexes().size()); }

void Estructura::adaptamodelo() {
    const Adaptacion a = adaptacion(sim_.pic());
    auto* lstatus = pieza<QLabel>("lstatus");
    auto* loption = pieza<QLabel>("loption");
    ponvalor(lstatus, qs(a.lstatus));
    lstatus->setToolTip(qs(a.lstatustip));
    ponvalor(loption, qs(a.loption));
    loption->setToolTip(qs(a.loptiontip));
    ponfilas(pieza<QListWidget>("nombres"), a.nombres);
    ponfilas(pieza<QListWidget>("nomre"), a.nomre);
    std::vector<std::string> dirs0, dirs1;
    for (int i = 0; i < 16; ++i) {
        dirs0.push_back(hexa(i, 2));
        dirs1.push_back(hexa(16 + i, 2));
    }
    ponfilas(pieza<QListWidget>("dirmd0"), dirs0);
    ponfilas(pieza<QListWidget>("dirmd1"), dirs1);

    for (const char* n : {"lp0", "BPA", "TRISA"}) ver(pieza(n), a.filaPA);
    for (const char* n : {"lp2", "BPC", "TRISC"}) ver(pieza(n), a.filaPC);
    auto* lpb = pieza<QLabel>("lp1");
    lpb->setText(qs(a.lpB));
    // The pins and rows of port B are GPIO's on the 12C50x.
    const bool gpio = !a.filaPA;
    for (const std::string n : {"lp1", "BPB", "TRISB", "PB0", "PB1", "PB2", "PB3", "PB4", "PB5", "PB6", "PB7"})
        pieza(n)->setAccessibleName(accesibles::leido(n, gpio));
    colocafilas(a);
    for (int k = 1; k < 4; ++k) {
        ver(md_[k], k < a.bancos);
        ver(pieza("lpag" + std::to_string(k)), k < a.bancos);
    }
    ver(pieza("nomdatos"), a.bancos < 4);
    nombrafilas();
    ver(pieza("PAGFSR"), a.PAGFSR);
}

// The heights of whole rows, at the zoom.
void Estructura::dimensionalistas() {
    const Adaptacion a = adaptacion(sim_.pic());
    const std::pair<const char*, int> listas[] = {
        {"nombres", a.filasnombres}, {"nomre", a.filasnomre}, {"RE", a.filasnomre}};
    for (auto [n, filas] : listas) {
        QRect r = Tabla::busca(n)->sitio;
        r.setHeight(altolista(filas));
        pieza(n)->setGeometry(escalado(r, zoom_));
    }
}

// TRISB sits on its own row, or on the TRIS row of the 12C50x family, the
// row of TRISA.
void Estructura::colocafilas(const Adaptacion& a) {
    pieza("TRISB")->setGeometry(escalado(Tabla::busca(a.trisbarriba ? "TRISA" : "TRISB")->sitio, zoom_));
    // The names take the room of the bank lists the model does not have.
    QRect r = Tabla::busca("nomdatos")->sitio;
    r.setLeft(Tabla::busca("MD0")->sitio.left() +
              a.bancos * (Tabla::busca("MD1")->sitio.left() - Tabla::busca("MD0")->sitio.left()));
    pieza("nomdatos")->setGeometry(escalado(r, zoom_));
}

void Estructura::pitido() { QApplication::beep(); }

const std::string& Estructura::fuente() { return source_->texto(); }

bool Estructura::hayfuente() { return source_->tamano() > 0; }

// The texts go into their boxes as they are: no copy, nothing laid out but
// the lines in sight.
bool Estructura::ponfuente(std::string texto) {
    const QSignalBlocker bl(source_);
    if (source_->pontexto(std::move(texto))) return true;
    source_->pontexto({});
    return false;
}

bool Estructura::ponlistado(std::string texto) {
    pclistado_ = -1;  // a new text: its line is shown afresh
    if (lst_->pontexto(std::move(texto))) return true;
    lst_->pontexto({});
    return false;
}

bool Estructura::avance(int porcentaje) {
    if (porcentaje >= 100) {
        avance_.reset();
        return true;
    }
    if (!avance_) {
        vuelca();
        avance_ = std::make_unique<QProgressDialog>(QStringLiteral("Ensamblando..."), QStringLiteral("Cancelar"), 0,
                                                    100, this);
        alzoom(*avance_);
        avance_->setWindowTitle(QStringLiteral("Picaro"));
        avance_->setWindowModality(Qt::ApplicationModal);
        avance_->setMinimumDuration(500);
        avance_->setValue(0);
    }
    avance_->setValue(porcentaje);
    return !avance_->wasCanceled();
}

void Estructura::seleccionafuente(int inicio, int longitud) {
    // The logic counts UTF-16 units of the CR LF text; the box, bytes.
    const std::string& t = source_->texto();
    const auto byte = [&t](int64_t u, size_t& p) {
        while (p < t.size() && u > 0) {
            const auto b = static_cast<unsigned char>(t[p]);
            u -= b >= 0xF0 ? 2 : 1;
            ++p;
            while (p < t.size() && (static_cast<unsigned char>(t[p]) & 0xC0) == 0x80) ++p;
        }
        return p;
    };
    size_t p = 0;
    const size_t a = byte(inicio, p);
    const size_t b = byte(longitud, p);
    source_->ponseleccion(a, b);
    source_->vercursor();
}
void Estructura::focofuente() { source_->setFocus(); }

void Estructura::foco(const std::string& control) {
    // The logic may have just enabled the control: a disabled one takes no
    // focus.
    copiacontroles();
    auto* w = findChild<QWidget*>(qs(control));
    if (!w) return;
    w->setFocus();
    // Back in the list a value was stored from: its row is current but not
    // chosen, so that the arrows go on to the next register.
    if (auto* l = qobject_cast<QListWidget*>(w); l && l == elegida_ && filaelegida_ < l->count()) {
        const QSignalBlocker bl(l);
        l->selectionModel()->setCurrentIndex(l->model()->index(filaelegida_, 0), QItemSelectionModel::NoUpdate);
        retorno_ = l;
    }
}

}  // namespace picaro
