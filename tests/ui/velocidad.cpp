// The speed box of the continuous run: chosen with the mouse or the keys,
// taken by a run at once, remembered for the next start.
#include <QAbstractItemView>
#include <QSettings>
#include <QTimer>

#include "usuario.h"

namespace picaro::prueba {
namespace {

class Velocidades : public Usuario {
protected:
    void SetUp() override {
        aplicacion();  // which gives the tests settings of their own
        guardada("Máxima");
        Usuario::SetUp();
        v->activateWindow();
        // Two instructions and three cycles a turn.
        ensambla("        ORG 7FF\n        GOTO INICIO\n        ORG 0\nINICIO: INCF 10,1\n        GOTO INICIO\n");
    }
    void TearDown() override {
        Usuario::TearDown();
        guardada("Máxima");  // the other tests run at full speed
    }
    static void guardada(const QString& t) {
        QSettings(QStringLiteral("Picaro"), QStringLiteral("picaro")).setValue(QStringLiteral("velocidad"), t);
    }
    static QString leida() {
        return QSettings(QStringLiteral("Picaro"), QStringLiteral("picaro")).value("velocidad").toString();
    }
    QComboBox* caja() { return w<QComboBox>("velocidad"); }
    // Opens the box with a click and clicks the entry `texto` of its list.
    void elige(const QString& texto) {
        clicreal(caja());
        // The list takes no release within a double click of its opening.
        espera(QApplication::doubleClickInterval() + 50);
        auto* lista = caja()->view();
        ASSERT_TRUE(lista->isVisible());
        const int pos = caja()->findText(texto);
        ASSERT_GE(pos, 0);
        const QRect r = lista->visualRect(lista->model()->index(pos, 0));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QCoreApplication::processEvents();
    }
    // The cycles a run makes in `ms` of it, stopped by a click on "Parar";
    // `durante` runs in the middle of it.
    int64_t corre(int ms, const std::function<void()>& durante = {}) {
        const int64_t antes = sim().pic().contciclos;
        if (durante) QTimer::singleShot(ms / 2, v.get(), durante);
        QTimer::singleShot(ms, v.get(), [this] { clicreal(w("ejecutar")); });
        clicreal(w("ejecutar"));  // returns once the run has stopped
        EXPECT_EQ(texto("ejecutar"), "Ejecu&tar");
        return sim().pic().contciclos - antes;
    }
};

// At 32 kHz and x0.01 the chip makes 80 cycles a second: a run of a few
// tenths of a second makes a few dozen, where the fastest makes millions.
// The choice outlives the window.
TEST_F(Velocidades, SeEligeConElRatonYSeRecuerda) {
    EXPECT_EQ(caja()->currentText(), "Máxima");
    EXPECT_EQ(caja()->accessibleName(), "Velocidad de la ejecución continua");
    EXPECT_EQ(caja()->toolTip(), "Velocidad de la ejecución continua");
    clicreal(w("FREC"));
    escribereal("32");
    EXPECT_GT(corre(300), 10'000);

    elige("×0.01");
    EXPECT_EQ(caja()->currentText(), "×0.01");
    EXPECT_EQ(sim().velocidad(), Velocidad::centesima);
    EXPECT_EQ(leida(), "×0.01");
    EXPECT_LT(corre(300), 100);

    v.reset();
    v = std::make_unique<Estructura>();
    v->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(caja()->currentText(), "×0.01");
    EXPECT_EQ(sim().velocidad(), Velocidad::centesima);
}

// The keys change the speed of a run under way, from the next slice on.
TEST_F(Velocidades, CambiaConLasTeclasDuranteLaEjecucion) {
    int64_t alcambiar = -1;
    const int64_t hechos = corre(600, [&] {
        caja()->setFocus(Qt::TabFocusReason);
        teclareal(Qt::Key_Up);  // x10
        teclareal(Qt::Key_Up);  // x0.01: 10,000 cycles a second at 4 MHz
        alcambiar = sim().pic().contciclos;
    });
    EXPECT_EQ(caja()->currentText(), "×0.01");
    EXPECT_EQ(sim().velocidad(), Velocidad::centesima);
    ASSERT_GT(alcambiar, 10'000);
    // After the change, at most what the slow speed makes in the rest of
    // the run and the lag it may make up.
    EXPECT_LT(hechos - alcambiar, 10'000);
}

// A value of the settings that is no entry of the box is the fastest.
TEST_F(Velocidades, UnAjusteDesconocidoEsLaMaxima) {
    guardada("rapidísimo");
    v.reset();
    v = std::make_unique<Estructura>();
    v->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(caja()->currentText(), "Máxima");
    EXPECT_EQ(sim().velocidad(), Velocidad::maxima);
}

}  // namespace
}  // namespace picaro::prueba
