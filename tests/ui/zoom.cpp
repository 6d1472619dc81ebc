// The zoom: Ctrl++ and Ctrl+- in steps of 25 % from 100 % to 300 %, Ctrl+0
// back to 100 %, the whole layout scaled as one and remembered.
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include "ui/mapa.h"
#include "usuario.h"

namespace picaro::prueba {
namespace {

class Zoom : public Usuario {
protected:
    void SetUp() override {
        aplicacion();  // which gives the tests settings of their own
        guardado(100);
        Usuario::SetUp();
        v->activateWindow();
    }
    void TearDown() override {
        Usuario::TearDown();
        guardado(100);  // the next windows of the tests open at 100 %
    }
    static void guardado(const QVariant& z) {
        QSettings(QStringLiteral("Picaro"), QStringLiteral("picaro")).setValue(QStringLiteral("zoom"), z);
    }
    static QVariant leido() { return QSettings(QStringLiteral("Picaro"), QStringLiteral("picaro")).value("zoom"); }
    void pulsazoom(Qt::Key k) {
        QTest::keyClick(v->windowHandle(), k, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    // Where a control is in the window, whatever frame holds it.
    QRect sitio(const char* nombre) {
        QWidget* x = w(nombre);
        return QRect(x->mapTo(v.get(), QPoint(0, 0)), x->size());
    }
};

// The message boxes, the file dialogs and the tooltips are drawn at the zoom
// too: at 200 % their letters are those of the window, not of 100 %.
TEST_F(Zoom, LasCajasYLosDialogosSiguenElZoom) {
    for (int i = 0; i < 4; ++i) pulsazoom(Qt::Key_Plus);
    ASSERT_EQ(v->zoom(), 200);
    const qreal letra = v->font().pointSizeF();
    EXPECT_EQ(QToolTip::font().pointSizeF(), letra);
    v->alpreguntar = nullptr;
    v->alelegirfichero = nullptr;
    qreal caja = 0, dialogo = 0;
    bool columnas = false;
    QTimer::singleShot(0, v.get(), [&] {
        for (int i = 0; i < 200 && !caja; ++i) {
            if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                caja = m->findChild<QLabel*>("qt_msgbox_label")->font().pointSizeF();
                m->button(QMessageBox::Ok)->click();
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    });
    v->mensaje("Aviso", Botones::aceptar, false);
    EXPECT_EQ(caja, letra);
    QTimer::singleShot(0, v.get(), [&] {
        for (int i = 0; i < 200 && !dialogo; ++i) {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialogo = d->font().pointSizeF();
                // Once the folder is read, its kind column shows its texts whole.
                auto* vista = d->findChild<QTreeView*>("treeView");
                for (int k = 0; vista && k < 400 && !columnas; ++k) {
                    const QModelIndex tipo = vista->model()->index(0, 2, vista->rootIndex());
                    const QString texto = tipo.data().toString();
                    columnas = !texto.isEmpty() &&
                               vista->columnWidth(2) >= QFontMetrics(vista->font()).horizontalAdvance(texto);
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                }
                d->reject();
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    });
    pulsa("cargar");
    EXPECT_EQ(dialogo, letra);
    EXPECT_TRUE(columnas) << "the columns of the dialog are cut";
}

// On a screen of 1920 x 1080 the window at 200 % and 300 % stays within the
// screen's free area and its contents scroll: the step button, beyond the
// bottom at 300 %, is reached through the scroll bar and clicked.
TEST_F(Zoom, EnUnaPantallaMenorTodoSigueAlAlcance) {
    QScreen* hd = nullptr;
    for (QScreen* s : QGuiApplication::screens())
        if (s->size() == QSize(1920, 1080)) hd = s;
    ASSERT_NE(hd, nullptr) << "the tests' screens";
    v->windowHandle()->setScreen(hd);
    v->move(hd->availableGeometry().topLeft() + QPoint(40, 40));
    QCoreApplication::processEvents();
    for (int z : {150, 200, 300}) {
        while (v->zoom() < z) pulsazoom(Qt::Key_Plus);
        const double f = z / 100.0;
        const QSize tam(std::lround(anchodiseno * f), std::lround(altodiseno * f));
        EXPECT_EQ(v->findChild<QWidget*>("qt_lienzo")->size(), tam) << z;
        EXPECT_TRUE(hd->availableGeometry().contains(v->frameGeometry())) << z;
        // As large as the contents, or as the screen's free area less the
        // frame, with room for the scroll bar of a side that does not fit.
        const QSize marco = v->frameGeometry().size() - v->size();
        const QSize cabe = hd->availableGeometry().size() - marco;
        QSize quiere = tam;
        const int barra = v->findChild<QScrollArea*>("qt_area")->verticalScrollBar()->sizeHint().width();
        if (tam.height() > cabe.height()) quiere.rwidth() += barra;
        if (tam.width() > cabe.width()) quiere.rheight() += barra;
        EXPECT_EQ(v->size(), quiere.boundedTo(cabe)) << z;
    }
    ensambla("  NOP\n  GOTO 0\n");
    const int pc = sim().pic().pc();
    QWidget* eje1 = w("eje1");
    EXPECT_TRUE(eje1->visibleRegion().isEmpty()) << "below the screen's edge";
    QScrollBar* barra = v->findChild<QScrollArea*>("qt_area")->verticalScrollBar();
    ASSERT_TRUE(barra->isVisible());
    for (int i = 0; i < 20 && eje1->visibleRegion().isEmpty(); ++i)
        clicreal(barra, QPoint(barra->width() / 2, barra->height() - 3 * barra->width()));
    ASSERT_FALSE(eje1->visibleRegion().isEmpty());
    clicreal(eje1);
    EXPECT_NE(sim().pic().pc(), pc);
}

TEST_F(Zoom, LasTeclasCambianElZoomEnPasos) {
    struct Paso {
        Qt::Key tecla;
        int zoom;
        const char* por;
    };
    const Paso pasos[] = {
        {Qt::Key_Minus, 100, "no below 100 %"},  {Qt::Key_Plus, 125, "one step"},
        {Qt::Key_Equal, 150, "+ without Shift"}, {Qt::Key_Minus, 125, "one step back"},
        {Qt::Key_0, 100, "back to 100 %"},
    };
    for (const Paso& p : pasos) {
        pulsazoom(p.tecla);
        EXPECT_EQ(v->zoom(), p.zoom) << p.por;
    }
    for (int i = 0; i < 12; ++i) pulsazoom(Qt::Key_Plus);
    EXPECT_EQ(v->zoom(), 300) << "no beyond 300 %";
    pulsazoom(Qt::Key_0);
    EXPECT_EQ(v->zoom(), 100);
    // The keys work wherever the focus is, in the boxes too.
    for (const char* foco : {"source", "INS", "MP"}) {
        w(foco)->setFocus(Qt::OtherFocusReason);
        pulsazoom(Qt::Key_Plus);
        EXPECT_EQ(v->zoom(), 125) << foco;
        pulsazoom(Qt::Key_0);
    }
    EXPECT_EQ(texto("source"), "");
    EXPECT_EQ(texto("INS"), "");
}

// The window, its controls, their fonts, the list rows and the toolkit's
// own measures grow by the same factor; what lines up at 100 % still does.
TEST_F(Zoom, TodaLaVentanaCreceALaVez) {
    const QRect status = sitio("STATUS"), mdp = sitio("MDP");
    const int letra = w("Label11")->font().pixelSize();
    const int casilla = w("PB0")->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w("PB0"));
    ensambla("  NOP\n  ORG 7FF\n  GOTO 0\n");
    for (int z : {125, 200, 300}) {
        SCOPED_TRACE(z);
        v->ponzoom(z);
        const double f = z / 100.0;
        EXPECT_EQ(v->size(), QSize(std::lround(anchodiseno * f), std::lround(altodiseno * f)));
        EXPECT_NEAR(sitio("STATUS").x(), status.x() * f, 1);
        EXPECT_NEAR(sitio("MDP").height(), mdp.height() * f, 1);
        EXPECT_NEAR(w("Label11")->font().pixelSize(), letra * f, 1);
        EXPECT_NEAR(w("PB0")->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w("PB0")), casilla * f, 1);
        // A register's detail label stays on its row of the list.
        auto* l = w<QListWidget>("MDP");
        const QRect fila3(l->viewport()->mapTo(v.get(), l->visualItemRect(l->item(3)).topLeft()),
                          l->visualItemRect(l->item(3)).size());
        EXPECT_EQ(fila3.height(), std::lround(12 * f));
        EXPECT_NEAR(sitio("STATUS").center().y(), fila3.center().y(), 1);
        // The map as tall as the list beside it.
        EXPECT_EQ(sitio("mapa").height(), sitio("MP").height());
        // Every control inside its frame, below the frame's title.
        for (QGroupBox* g : v->findChildren<QGroupBox*>()) {
            const QRect dentro = g->title().isEmpty() ? g->rect().adjusted(2, 2, -2, -2) : g->contentsRect();
            for (QWidget* x : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!x->objectName().isEmpty()) {
                    EXPECT_TRUE(dentro.contains(x->geometry())) << x->objectName().toStdString();
                }
            }
        }
    }
    // Back at 100 %, everything where it was.
    v->ponzoom(100);
    EXPECT_EQ(v->size(), QSize(anchodiseno, altodiseno));
    EXPECT_EQ(sitio("STATUS"), status);
    EXPECT_EQ(w("Label11")->font().pixelSize(), letra);
}

// The zoomed window works as at 100 %: a press on the map and a click on a
// row choose what is under the pointer.
TEST_F(Zoom, LaVentanaAmpliadaSeUsaIgual) {
    v->ponzoom(200);
    ensambla("  NOP\n  NOP\n  ORG 7FF\n  GOTO 0\n");
    auto* mapa = w<Mapa>("mapa");
    clicreal(mapa, mapa->franja(0x400, false).center().toPoint());
    // One pixel row of the map covers a few addresses, fewer at the zoom.
    EXPECT_NEAR(w<QListWidget>("MP")->currentRow(), 0x400, Mapa::unidades(2047) / mapa->height() + 1);
    clicfila("MD1", 3);
    EXPECT_EQ(texto("dirdat"), "13.1 (33)");
    // The model's form at the zoom: its list heights and the TRIS row.
    eligemodelo("12C508");
    EXPECT_EQ(w("nombres")->height(), (7 * 12 + 2) * 2);
    EXPECT_EQ(w("RE")->height(), (4 * 12 + 2) * 2);
    EXPECT_EQ(w("TRISB")->y(), w("TRISA")->y());
    v->ponzoom(125);
    EXPECT_EQ(w("nombres")->height(), std::lround((7 * 12 + 2) * 1.25));
    EXPECT_EQ(w("TRISB")->y(), w("TRISA")->y());
}

TEST_F(Zoom, ElZoomSeRecuerdaEntreSesiones) {
    pulsazoom(Qt::Key_Plus);
    pulsazoom(Qt::Key_Plus);
    EXPECT_EQ(leido().toInt(), 150);
    v = std::make_unique<Estructura>();
    EXPECT_EQ(v->zoom(), 150);
    EXPECT_EQ(v->size(), QSize(std::lround(anchodiseno * 1.5), std::lround(altodiseno * 1.5)));
    // A value that no step gives: the nearest step, or 100 %.
    const std::pair<QVariant, int> guardados[] = {{180, 175}, {1000, 300}, {-5, 100}, {QStringLiteral("x"), 100}};
    for (const auto& [g, z] : guardados) {
        guardado(g);
        v = std::make_unique<Estructura>();
        EXPECT_EQ(v->zoom(), z) << g.toString().toStdString();
    }
}

}  // namespace
}  // namespace picaro::prueba
