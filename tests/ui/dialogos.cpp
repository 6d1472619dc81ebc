// The real message boxes and file dialogs, answered by a timer that plays
// the user, and the accessible names of the controls.
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "ui/piezas.h"
#include "usuario.h"

namespace picaro::prueba {
namespace {

TEST(Filtros, DeLaListaDeLaLogicaALaDelDialogo) {
    const struct {
        std::string lista;
        QStringList qt;
    } casos[] = {
        {"Archivos hexadecimales (*.hex)|*.hex|Todos los archivos (*.*)|*.*",
         {"Archivos hexadecimales (*.hex)", "Todos los archivos (*)"}},
        {"Fuentes|*.asm;*.inc", {"Fuentes (*.asm *.inc)"}},
        {"", {}},
        {"Sin patrón", {}},  // a description without its pattern is dropped
    };
    for (const auto& c : casos) EXPECT_EQ(piezas::filtros(c.lista), c.qt) << c.lista;
}

class Cajas : public Usuario {
protected:
    // Runs `f` on the modal window once it is up.
    template <typename T, typename F>
    void cuandoaparezca(F f) {
        QTimer::singleShot(0, v.get(), [f] {
            for (int i = 0; i < 200; ++i) {
                if (auto* m = qobject_cast<T*>(QApplication::activeModalWidget())) {
                    f(m);
                    return;
                }
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
            ADD_FAILURE() << "no modal window";
        });
    }
    void sinrespuestas() {
        v->alpreguntar = nullptr;
        v->alelegirfichero = nullptr;
    }
};

TEST_F(Cajas, MensajeSinIconoConTituloYBotonesEnEspanol) {
    sinrespuestas();
    QString visto, titulo, sitexto;
    QMessageBox::Icon icono = QMessageBox::Information;
    Qt::Alignment alineado;
    cuandoaparezca<QMessageBox>([&](QMessageBox* m) {
        visto = m->text();
        titulo = m->windowTitle();
        icono = m->icon();
        sitexto = m->button(QMessageBox::Yes)->text();
        ASSERT_NE(m->button(QMessageBox::Cancel), nullptr);
        alineado = m->findChild<QLabel*>("qt_msgbox_label")->alignment();
        m->button(QMessageBox::No)->click();
    });
    const Respuesta r = v->mensaje("uno\rdos", Botones::sinocancelar, true);
    EXPECT_EQ(r, Respuesta::no);
    EXPECT_EQ(visto.toStdString(), "uno\ndos");
    EXPECT_EQ(titulo.toStdString(), "Picaro");
    EXPECT_EQ(icono, QMessageBox::NoIcon);
    EXPECT_EQ(sitexto.toStdString(), "&Sí");
    EXPECT_TRUE(alineado & Qt::AlignRight);
}

TEST_F(Cajas, MensajeDeAceptar) {
    sinrespuestas();
    int botones = 0;
    cuandoaparezca<QMessageBox>([&](QMessageBox* m) {
        botones = static_cast<int>(m->buttons().size());
        m->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(v->mensaje("Error en lectura", Botones::aceptar, false), Respuesta::aceptar);
    EXPECT_EQ(botones, 1);
}

TEST_F(Cajas, DialogoDeGuardarConFiltroExtensionYNombreInicial) {
    sinrespuestas();
    QStringList filtros;
    QString sufijo, nombre;
    bool confirma = true;
    cuandoaparezca<QFileDialog>([&](QFileDialog* d) {
        filtros = d->nameFilters();
        sufijo = d->defaultSuffix();
        confirma = !d->testOption(QFileDialog::DontConfirmOverwrite);
        nombre = d->selectedFiles().value(0);
        d->selectFile(QDir::temp().filePath("nuevo"));
        QMetaObject::invokeMethod(d, "accept");
    });
    const std::string viejo = QDir::temp().filePath("viejo.asm").toStdString();
    const std::string r =
        v->dialogoguardar({"Archivos de ensamblador (*.asm)|*.asm|Todos los archivos (*.*)|*.*", "asm", viejo});
    EXPECT_EQ(filtros, QStringList({"Archivos de ensamblador (*.asm)", "Todos los archivos (*)"}));
    EXPECT_EQ(sufijo.toStdString(), "asm");
    EXPECT_FALSE(confirma);
    EXPECT_TRUE(nombre.endsWith("viejo.asm")) << nombre.toStdString();
    EXPECT_EQ(r, QDir::temp().filePath("nuevo.asm").toStdString());
}

TEST_F(Cajas, DialogoCanceladoDaRutaVacia) {
    sinrespuestas();
    cuandoaparezca<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(v->dialogoabrir({"Archivos hexadecimales (*.hex)|*.hex", "hex", ""}), "");
}

// The open dialog starts in the folder of its document, else in the one
// last used, also in an earlier run; it speaks Spanish under a system that
// does not.
TEST_F(Cajas, ElDialogoEmpiezaEnLaCarpetaDelDocumentoOEnLaUltima) {
    QTemporaryDir a, b;
    ASSERT_TRUE(a.isValid() && b.isValid());
    ASSERT_TRUE(QDir(a.path()).mkdir("sub"));
    {
        QFile f(a.filePath("prog.hex"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(":00000001FF\r\n");
    }
    rutas = {a.filePath("prog.hex").toStdString(), b.filePath("x.asm").toStdString()};
    clicreal(w("cargar"));
    ASSERT_EQ(sim().rutahex(), a.filePath("prog.hex").toStdString());
    clicreal(w("salvarasm"));  // the ASM document in b: b is the folder last used
    clicreal(w("borrarasm"));
    ASSERT_EQ(sim().rutaasm(), "");
    ASSERT_TRUE(rutas.empty());

    sinrespuestas();
    QString carpeta, tipo, fecha, cabecera;
    cuandoaparezca<QFileDialog>([&](QFileDialog* d) {
        carpeta = d->directory().absolutePath();
        auto* arbol = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(arbol, nullptr);
        QAbstractItemModel* m = arbol->model();
        for (int i = 0; i < 400 && tipo.isEmpty(); ++i) {
            const QModelIndex raiz = arbol->rootIndex();
            for (int r = 0; r < m->rowCount(raiz); ++r)
                if (m->index(r, 0, raiz).data().toString() == QLatin1String("sub")) {
                    tipo = m->index(r, 2, raiz).data().toString();
                    fecha = m->index(r, 3, raiz).data().toString();
                }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        cabecera = m->headerData(0, Qt::Horizontal).toString();
        d->reject();
    });
    clicreal(w("cargar"));
    EXPECT_EQ(carpeta, QDir(a.path()).absolutePath()) << "the HEX document's folder";
    EXPECT_EQ(tipo.toStdString(), "Carpeta");
    const QDateTime hora = QFileInfo(a.filePath("sub")).lastModified();
    EXPECT_EQ(fecha, QLocale(QLocale::Spanish, QLocale::Spain).toString(hora, QLocale::ShortFormat));
    EXPECT_EQ(cabecera.toStdString(), "Nombre");

    cuandoaparezca<QFileDialog>([&](QFileDialog* d) {
        carpeta = d->directory().absolutePath();
        d->reject();
    });
    clicreal(w("cargarasm"));
    EXPECT_EQ(carpeta, QDir(b.path()).absolutePath()) << "no ASM document: the folder last used";
    // Kept for the next run.
    QFile conf(QSettings(QStringLiteral("Picaro"), QStringLiteral("picaro")).fileName());
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(conf.readAll().contains(QDir(b.path()).absolutePath().toUtf8()));
}

// Assistive technology finds the window as a frame named by its caption.
TEST_F(Usuario, LaVentanaEsUnMarcoLlamadoPicaro) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(v.get());
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::Window);
    EXPECT_EQ(i->text(QAccessible::Name).toStdString(), "Picaro");
    // The controls, inside the area that scrolls them.
    const std::function<int(QAccessibleInterface*)> cuenta = [&](QAccessibleInterface* x) {
        int n = x->childCount();
        for (int k = 0; k < x->childCount(); ++k) n += cuenta(x->child(k));
        return n;
    };
    EXPECT_GT(cuenta(i), 100);
}

// What assistive technology reads of each control, through the toolkit's
// accessibility interface: a name a listener understands, the value, and the
// control's own name at the end of the description.
TEST_F(Usuario, TodoControlTieneNombreAccesible) {
    const auto lee = [](QWidget* x, QAccessible::Text t) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(x);
        return i ? i->text(t).toStdString() : std::string("(sin interfaz)");
    };
    int vistos = 0;
    for (QWidget* x : v->findChildren<QWidget*>()) {
        const QString n = x->objectName();
        if (n.isEmpty() || n.startsWith("qt_") || !Tabla::busca(n.toStdString())) continue;
        ++vistos;
        const std::string nombre = lee(x, QAccessible::Name);
        EXPECT_FALSE(nombre.empty()) << n.toStdString();
        EXPECT_TRUE(lee(x, QAccessible::Description).ends_with("[" + n.toStdString() + "]")) << n.toStdString();
    }
    EXPECT_GT(vistos, 100);
    const std::pair<const char*, const char*> nombres[] = {
        {"ejecutar", "Ejecutar"},
        {"tab", "Tabulador"},
        {"cargar", "Cargar HEX"},
        {"Frame5", "Puertos"},
        {"Frame1", "Editor de instrucciones"},
        {"Frame7", "Vista del código fuente"},
        {"PB3", "Pin RB3"},
        {"PA0", "Pin RA0"},
        {"MP", "Memoria de programa"},
        {"RE", "Registros"},
        {"dirmd0", "Direcciones 00 a 0F"},
        {"MD2", "Banco 2 de la memoria de datos, 10 a 1F"},
        {"mapa", "Mapa de la memoria de programa"},
        {"Label11", "MEMORIA DE DATOS"},
        {"Label24", "Bit 2"},
        {"dirdat", "Dirección del dato"},
        {"contawdt", "Ciclos hasta el desbordamiento del watchdog"},
    };
    for (auto [n, a] : nombres) EXPECT_EQ(lee(w(n), QAccessible::Name), a) << n;
    // The values: of a text box its text, of a label its description.
    ensambla("  MOVLW 3F\n");
    dobleclicfila("MP", 0);
    EXPECT_EQ(lee(w("direc"), QAccessible::Value), "000");
    EXPECT_EQ(lee(w("codop"), QAccessible::Description), "C3F [codop]");
    pulsa("WATCHDOG");
    EXPECT_TRUE(lee(w("contawdt"), QAccessible::Description).ends_with(" [contawdt]"));
    EXPECT_GT(lee(w("contawdt"), QAccessible::Description).size(), std::string(" [contawdt]").size());
    // On the 12C50x port B is GPIO.
    eligemodelo("12C508");
    EXPECT_EQ(lee(w("PB5"), QAccessible::Name), "Pin GP5");
    EXPECT_EQ(lee(w("lp1"), QAccessible::Name), "GPIO");
    eligemodelo("16C57");
    EXPECT_EQ(lee(w("PB5"), QAccessible::Name), "Pin RB5");
    // A caption the logic changes renames its control.
    QTimer::singleShot(30, v.get(), [this] {
        EXPECT_EQ(w("ejecutar")->accessibleName().toStdString(), "Parar");
        pulsa("ejecutar");
    });
    pulsa("ejecutar");
    EXPECT_EQ(w("ejecutar")->accessibleName().toStdString(), "Ejecutar");
}

}  // namespace
}  // namespace picaro::prueba
