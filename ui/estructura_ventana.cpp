// What the logic asks of the window: copying its state into the controls,
// the program-memory list, the map, the model's form and the text boxes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>

#include "disasm/formato.h"
#include "disasm/listado.h"
#include "ui/estructura.h"
#include "ui/mapa.h"
#include "ui/piezas.h"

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
        b->setAccessibleName(sinamp(t));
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
    if (l->accessibleDescription() != t) l->setAccessibleDescription(t);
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

// Logic positions count the characters of the CR LF text; the box has LF.
int posicionqt(const QString& texto, int pos) {
    int u = 0;
    qsizetype i = 0;
    while (i < texto.size() && u < pos) {
        u += texto[i] == QLatin1Char('\n') ? 2 : 1;
        ++i;
    }
    return static_cast<int>(i);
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
    const Pantalla p = pantalla(sim_.pic(), sim_.controles());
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

    const std::pair<QLabel*, const std::string*> etiquetas[] = {
        {indf_, &p.INDF},     {status_, &p.STATUS}, {opt_, &p.OPT},       {dirfsr_, &p.DIRFSR},
        {pagfsr_, &p.PAGFSR}, {bpa_, &p.BPA},       {bpb_, &p.BPB},       {bpc_, &p.BPC},
        {trisa_, &p.TRISA},   {trisb_, &p.TRISB},   {trisc_, &p.TRISC},   {ciclos_, &p.ciclos},
        {contawdt_, &p.contawdt}, {divtim_, &p.divtim}, {sentim_, &p.SENTIM},
    };
    for (auto [l, t] : etiquetas) ponvalor(l, qs(*t));

    if (estsleep_->isChecked() != p.dormido) {
        const QSignalBlocker bl(estsleep_);
        estsleep_->setChecked(p.dormido);
    }
    colorbancos(p.bancoactivo);
    pines(pa_, p.PAmarcado, p.PAhabilitado);
    pines(pb_, p.PBmarcado, p.PBhabilitado);
    pines(pc_, p.PCmarcado, p.PChabilitado);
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

void Estructura::copiacontroles() {
    pendcontroles_ = false;
    const Controles& c = sim_.controles();
    const std::pair<QAbstractButton*, const Control*> botones[] = {
        {eje1_, &c.eje1},         {ejecutar_, &c.ejecutar},   {por_, &c.por},
        {mclr_, &c.MCLR},         {wdt_, &c.WDT},             {tocki_, &c.TOCKI},
        {entrarins_, &c.Entrarins}, {borrarins_, &c.borrarins}, {break_, &c.brk},
        {entrardat_, &c.entrardat}, {watchdog_, &c.WATCHDOG}, {cmclr_, &c.CMCLR},
        {fext_, &c.fext},         {vismp_, &c.VISMP},
    };
    for (auto [b, ctl] : botones) copia(b, *ctl);
    comun(estsleep_, c.estsleep);

    const std::pair<QLineEdit*, const Control*> cajas[] = {
        {frec_, &c.FREC}, {fr_, &c.FR}, {direc_, &c.direc}, {ins_, &c.INS}, {dat_, &c.dat},
    };
    for (auto [e, ctl] : cajas) copia(e, *ctl);

    const std::pair<QLabel*, const Control*> etiquetas[] = {
        {codop_, &c.codop}, {dirdat_, &c.dirdat},
    };
    for (auto [l, ctl] : etiquetas) copia(l, *ctl);
    copianombre(filhex_, c.FILHEX);
    copianombre(filasm_, c.FILASM);

    const int pos = pic_->findText(qs(c.PIC.texto));
    if (pos >= 0 && pos != pic_->currentIndex()) {
        const QSignalBlocker bl(pic_);
        pic_->setCurrentIndex(pos);
    }
    comun(pic_, c.PIC);
    ver(mp_, c.MP.visible);

    for (size_t i = 0; i < pa_.size(); ++i) ver(pa_[i], c.PAvisible[i]);
    for (size_t i = 0; i < pb_.size(); ++i) ver(pb_[i], c.PBvisible[i]);
    for (size_t i = 0; i < pc_.size(); ++i) ver(pc_[i], c.PCvisible[i]);
}

void Estructura::pintamapa() {
    mapa_->pinta(sim_.pic());
    marcapend_ = -1;
    pendmarca_ = false;
}

void Estructura::marcapc(int dir, bool borrar) {
    if (borrar) {
        if (marcapend_ == dir) marcapend_ = -1;
    } else {
        marcapend_ = dir;
    }
    if (corriendo())
        pendmarca_ = true;
    else
        mapa_->ponmarca(marcapend_);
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
    mp_->setUpdatesEnabled(true);
}

void Estructura::rehacefila(int dir) {
    if (dir >= 0 && dir < mp_->count()) ponfila(mp_, dir, lineaprog(sim_.pic(), dir));
}

// Shown once the command that selected the row is done: the logic may still
// be writing the row's address into `direc`.
void Estructura::seleccionfila() { pendsel_ = true; }

void Estructura::copiaseleccion() {
    pendsel_ = false;
    const int r = sim_.filamp();
    const QSignalBlocker bl(mp_);
    if (r < 0 || r >= mp_->count()) {
        mp_->setCurrentRow(-1);
        mp_->clearSelection();
        return;
    }
    mp_->setCurrentRow(r, QItemSelectionModel::ClearAndSelect);
    mp_->scrollToItem(mp_->item(r));
}

int Estructura::filasseleccionadas() {
    return static_cast<int>(mp_->selectionModel()->selectedIndexes().size());
}

void Estructura::adaptamodelo() {
    const Adaptacion a = adaptacion(sim_.pic());
    ponvalor(lstatus_, qs(a.lstatus));
    lstatus_->setToolTip(qs(a.lstatustip));
    ponvalor(loption_, qs(a.loption));
    loption_->setToolTip(qs(a.loptiontip));
    ponfilas(nombres_, a.nombres);
    ponfilas(nomre_, a.nomre);
    std::vector<std::string> dirs0, dirs1;
    for (int i = 0; i < 16; ++i) {
        dirs0.push_back(hexa(i, 2));
        dirs1.push_back(hexa(16 + i, 2));
    }
    ponfilas(dirmd_[0], dirs0);
    ponfilas(dirmd_[1], dirs1);

    for (QWidget* w : {static_cast<QWidget*>(lp_[0]), static_cast<QWidget*>(bpa_), static_cast<QWidget*>(trisa_)})
        ver(w, a.filaPA);
    for (QWidget* w : {static_cast<QWidget*>(lp_[2]), static_cast<QWidget*>(bpc_), static_cast<QWidget*>(trisc_)})
        ver(w, a.filaPC);
    lp_[1]->setText(qs(a.lpB));
    lp_[1]->setAccessibleName(qs(a.lpB));
    colocafilas(a);
    for (int k = 1; k < 4; ++k) {
        ver(md_[k], k < a.bancos);
        ver(lpag_[k], k < a.bancos);
    }
    ver(pagfsr_, a.PAGFSR);
}

void Estructura::dimensionalistas() {
    const Adaptacion a = adaptacion(sim_.pic());
    nombres_->resize(nombres_->width(), altolista(a.filasnombres));
    nomre_->resize(nomre_->width(), altolista(a.filasnomre));
    re_->resize(re_->width(), altolista(a.filasnomre));
}

void Estructura::pitido() { QApplication::beep(); }

std::string Estructura::fuente() { return slineas(source_->toPlainText()); }

void Estructura::ponfuente(const std::string& texto) {
    const QSignalBlocker bl(source_);
    source_->setPlainText(qlineas(texto));
}

void Estructura::ponlistado(const std::string& texto) { lst_->setPlainText(qlineas(texto)); }

void Estructura::seleccionafuente(int inicio, int longitud) {
    const QString t = source_->toPlainText();
    QTextCursor c = source_->textCursor();
    const int a = posicionqt(t, inicio);
    c.setPosition(a);
    c.setPosition(posicionqt(t, inicio + longitud), QTextCursor::KeepAnchor);
    source_->setTextCursor(c);
    source_->ensureCursorVisible();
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
