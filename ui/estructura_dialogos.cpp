// Message boxes and file dialogs, or the answers a test gives instead.
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QTreeView>

#include "ui/ajustes.h"
#include "ui/estructura.h"
#include "ui/piezas.h"

namespace picaro {

using namespace piezas;

QStringList piezas::filtros(const std::string& lista) {
    const QStringList trozos = qs(lista).split(QLatin1Char('|'));
    QStringList r;
    for (qsizetype i = 0; i + 1 < trozos.size(); i += 2) {
        QString desc = trozos[i].trimmed();
        QStringList patrones = trozos[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patrones) {
            p = p.trimmed();
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        }
        // The dialog reads the patterns from the parentheses of the text.
        const qsizetype abre = desc.lastIndexOf(QLatin1Char('('));
        if (abre > 0 && desc.endsWith(QLatin1Char(')'))) desc = desc.left(abre).trimmed();
        r << QStringLiteral("%1 (%2)").arg(desc, patrones.join(QLatin1Char(' ')));
    }
    return r;
}

Respuesta Estructura::mensaje(const std::string& texto, Botones botones, bool derecha) {
    // The user answers looking at the state the command has reached, also
    // in the middle of a run (the watchdog's message).
    vuelca();
    // Only a box of the run's own steps is followed by a pause: one of a
    // command served during the run is the user's own doing.
    const bool aviso = botones == Botones::aceptar && corriendo() && atendiendo_ == 0;
    const Respuesta r = pregunta(texto, botones, derecha);
    if (aviso) {
        trasmensaje_.start();
        pausa_ = true;
    }
    return r;
}

namespace {

// While a box of the run waits, the step that raised it is still going on:
// the user's input reaches only the stop button, as if the box were up.
class Retenida : public QObject {
public:
    explicit Retenida(QWidget* libre) : libre_(libre) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Wheel:
            case QEvent::Shortcut:
            case QEvent::ContextMenu:
                // Events reach a window before its widgets: the widget decides.
                return o->isWidgetType() && o != libre_;
            default: return false;
        }
    }

private:
    QWidget* libre_;
};

}  // namespace

// A watchdog overflowing every few million cycles of a run would put its box
// back at once, before the user could reach "Parar": once a box of the run
// is answered and its reset done, the window shows the chip as the reset
// left it and, for a second, only "Parar" gets through. A stop asked then
// ends the run there, with no further step.
void Estructura::respiro() {
    constexpr qint64 espera = 1000;  // milliseconds
    if (!trasmensaje_.isValid() || trasmensaje_.elapsed() >= espera) return;
    Retenida retenida(pieza("ejecutar"));
    qApp->installEventFilter(&retenida);
    esperando_ = true;
    QEventLoop bucle;
    QTimer reloj;
    connect(&reloj, &QTimer::timeout, &bucle, [&] {
        if (!corriendo() || pararpedido_ || trasmensaje_.elapsed() >= espera) bucle.quit();
    });
    reloj.start(10);
    ++atendiendo_;
    bucle.exec();
    --atendiendo_;
    esperando_ = false;
    qApp->removeEventFilter(&retenida);
}

// A window of the window's own (a box, a dialog) takes its fonts and its
// measures at the zoom, which a toolkit window does not inherit.
void Estructura::alzoom(QWidget& w) const {
    w.setAttribute(Qt::WA_WindowPropagation);
    w.setFont(font());
    if (estilo_) w.setStyle(estilo_.get());
}

// The file dialog at the zoom's size, within the screen, and its columns of
// size, kind and date as wide as what they show once the folder is read.
void Estructura::columnasalzoom(QFileDialog& f) const {
    QSize tam = escalado(QRect(0, 0, 640, 400), zoom_).size();
    if (const QScreen* s = screen()) tam = tam.boundedTo(s->availableGeometry().size() * 9 / 10);
    f.resize(tam);
    auto* vista = f.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* modelo = f.findChild<QFileSystemModel*>();
    if (!vista || !modelo) return;
    QObject::connect(modelo, &QFileSystemModel::directoryLoaded, &f, [vista] {
        for (int c = 1; c < vista->header()->count(); ++c) vista->resizeColumnToContents(c);
    });
}

Respuesta Estructura::pregunta(const std::string& texto, Botones botones, bool derecha) {
    if (alpreguntar) return alpreguntar(texto, botones, derecha);

    QString t = qs(texto);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox caja(QMessageBox::NoIcon, QStringLiteral("Picaro"), t, QMessageBox::NoButton, this);
    alzoom(caja);
    caja.setTextFormat(Qt::PlainText);
    switch (botones) {
        case Botones::aceptar:
            caja.setStandardButtons(QMessageBox::Ok);
            caja.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
            break;
        case Botones::sino:
            caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            caja.setEscapeButton(QMessageBox::No);
            break;
        case Botones::sinocancelar:
            caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            caja.setEscapeButton(QMessageBox::Cancel);
            caja.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
            break;
    }
    if (botones != Botones::aceptar) {
        caja.button(QMessageBox::Yes)->setText(QStringLiteral("&Sí"));
        caja.button(QMessageBox::No)->setText(QStringLiteral("&No"));
        caja.setDefaultButton(QMessageBox::Yes);
    }
    if (derecha) {
        if (auto* l = caja.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    switch (caja.exec()) {
        case QMessageBox::Yes: return Respuesta::si;
        case QMessageBox::No: return Respuesta::no;
        case QMessageBox::Cancel: return Respuesta::cancelar;
        default: return botones == Botones::aceptar ? Respuesta::aceptar : Respuesta::cancelar;
    }
}

std::string Estructura::dialogoabrir(const Dialogo& d) { return nombrefichero(d, false); }

std::string Estructura::dialogoguardar(const Dialogo& d) { return nombrefichero(d, true); }

namespace {

// The file list of the dialog in Spanish whatever the system's locale: the
// toolkit's model writes sizes and dates in the system's.
class ListaEspanola : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& i, int rol) const override {
        constexpr int tamano = 1, fecha = 3;
        auto* m = qobject_cast<QFileSystemModel*>(sourceModel());
        if (rol != Qt::DisplayRole || !m || (i.column() != tamano && i.column() != fecha))
            return QIdentityProxyModel::data(i, rol);
        const QFileInfo f = m->fileInfo(mapToSource(i));
        const QLocale es;
        if (i.column() == fecha) return es.toString(f.lastModified(), QLocale::ShortFormat);
        return f.isDir() ? QString() : es.formattedDataSize(f.size());
    }
};

}  // namespace

// A dialog starts in the folder of its document; without one, in the folder
// last used, in this run or an earlier one.
QString Estructura::carpetainicial(const Dialogo& d) const {
    std::string ruta = d.inicial;
    if (ruta.empty()) ruta = d.extension == "asm" ? sim_.rutaasm() : sim_.rutahex();
    if (!ruta.empty()) {
        const QString carpeta = QFileInfo(qs(ruta)).absolutePath();
        if (QFileInfo(carpeta).isDir()) return carpeta;
    }
    const QString ultima = ajustes().value(QStringLiteral("carpeta")).toString();
    return !ultima.isEmpty() && QFileInfo(ultima).isDir() ? ultima : QString();
}

std::string Estructura::nombrefichero(const Dialogo& d, bool guardar) {
    vuelca();
    const QString carpeta = carpetainicial(d);
    std::string elegido;
    if (alelegirfichero) {
        elegido = alelegirfichero(d, guardar);
    } else {
        QFileDialog f(this, guardar ? QStringLiteral("Guardar") : QStringLiteral("Abrir"));
        // The toolkit's own dialog, which speaks the window's language.
        f.setOption(QFileDialog::DontUseNativeDialog);
        alzoom(f);
        f.setProxyModel(new ListaEspanola(&f));
        f.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        f.setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        f.setNameFilters(filtros(d.filtro));
        f.setDefaultSuffix(qs(d.extension));
        // The logic asks " ya existe." itself.
        f.setOption(QFileDialog::DontConfirmOverwrite);
        if (!carpeta.isEmpty()) f.setDirectory(carpeta);
        if (!d.inicial.empty()) f.selectFile(QFileInfo(qs(d.inicial)).fileName());
        columnasalzoom(f);
        if (f.exec() == QDialog::Accepted && !f.selectedFiles().isEmpty()) elegido = ss(f.selectedFiles().first());
    }
    if (!elegido.empty()) {
        QSettings a = ajustes();
        a.setValue(QStringLiteral("carpeta"), QFileInfo(qs(elegido)).absolutePath());
    }
    return elegido;
}

}  // namespace picaro
