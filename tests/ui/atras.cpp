// The back button at the real window: one step back shows exactly what the
// step before showed; Shift+click runs back to the previous breakpoint.
#include <QListWidget>
#include <QTimer>

#include "ui/mapa.h"
#include "usuario.h"

namespace picaro::prueba {
namespace {

struct Vista {
    std::vector<std::string> RE, MDP;
    int fila = -1, marca = -1;
    std::string direc, ciclos;
    bool operator==(const Vista&) const = default;
};

class Atras : public Usuario {
protected:
    Vista vista() {
        QCoreApplication::processEvents();
        return {filas("RE"),    filas("MDP"),   w<QListWidget>("MP")->currentRow(), w<Mapa>("mapa")->marcapc(),
                texto("direc"), texto("ciclos")};
    }
    void programa() {
        ensambla(
            "INICIO: MOVLW 05\n"
            "        MOVWF 08\n"
            "LAZO:   INCF 08,1\n"
            "        NOP\n"
            "        DECF 09,1\n"
            "        GOTO LAZO\n"
            "        ORG 7FF\n"
            "        GOTO INICIO\n");
        ASSERT_TRUE(preguntas.empty());
    }
};

TEST_F(Atras, UnPasoAtrasMuestraLoQueMostrabaAntes) {
    programa();
    auto* atras = w<QAbstractButton>("atras");
    EXPECT_EQ(atras->toolTip().toStdString(), "Deshacer la última instrucción");
    EXPECT_EQ(atras->text().toStdString(), "Atr&ás");
    EXPECT_FALSE(atras->isEnabled());
    std::vector<Vista> vistas{vista()};
    for (int i = 0; i < 6; ++i) {
        clicreal(w("eje1"));
        vistas.push_back(vista());
    }
    EXPECT_TRUE(atras->isEnabled());
    for (int i = 5; i >= 0; --i) {
        clicreal(atras);
        Vista ahora = vista();
        if (i == 0) {
            // Before the first step the window showed no row or mark yet.
            ahora.fila = vistas[0].fila;
            ahora.marca = vistas[0].marca;
            ahora.direc = vistas[0].direc;
        }
        EXPECT_TRUE(ahora == vistas[static_cast<size_t>(i)])
            << "back to step " << i << ": row " << ahora.fila << " mark " << ahora.marca << " direc " << ahora.direc;
    }
    EXPECT_FALSE(atras->isEnabled());
    // No row is chosen then, and the list shows the one of PC, as after
    // assembling.
    auto* mp = w<QListWidget>("MP");
    EXPECT_TRUE(mp->viewport()->rect().contains(mp->visualItemRect(mp->item(sim().pic().pc())).center()));
    // Forward again from the start: the same steps.
    clicreal(w("eje1"));
    EXPECT_TRUE(vista() == vistas[1]);
}

TEST_F(Atras, MayusculasYClicCorreHastaElBreakAnterior) {
    programa();
    clicfila("MP", 3);
    pulsa("break");
    for (int i = 0; i < 12; ++i) clicreal(w("eje1"));
    // Steps: 7FF, 000, 001, then INCF at 002, NOP at 003, ... 4 per lap.
    QTest::mouseClick(v->windowHandle(), Qt::LeftButton, Qt::ShiftModifier,
                      w("atras")->mapTo(v.get(), w("atras")->rect().center()));
    QCoreApplication::processEvents();
    EXPECT_EQ(sim().pic().pc(), 3);
    EXPECT_EQ(sim().historial(), 8);
    EXPECT_EQ(w<QListWidget>("MP")->currentRow(), 3);
    EXPECT_EQ(w<Mapa>("mapa")->marcapc(), 3);
    EXPECT_EQ(texto("ejecutar"), "Ejecu&tar");
    EXPECT_TRUE(w("eje1")->isEnabled());
    EXPECT_TRUE(w("atras")->isEnabled());
}

TEST_F(Atras, MayusculasConLaTeclaDeAccesoCorreHastaElBreakAnterior) {
    programa();
    clicfila("MP", 3);
    pulsa("break");
    for (int i = 0; i < 12; ++i) clicreal(w("eje1"));
    QTest::keyClick(v->windowHandle(), Qt::Key_Aacute, Qt::AltModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(sim().pic().pc(), 3);
    EXPECT_EQ(sim().historial(), 8);
    // Without Shift, one step back.
    QTest::keyClick(v->windowHandle(), Qt::Key_Aacute, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(sim().historial(), 7);
}

// Atrás after a run stopped by "Parar" leaves the window stopped: the point
// was recorded during the run, but the run's controls are the present's.
TEST_F(Atras, TrasUnaCorridaLaVentanaQuedaParada) {
    programa();
    QTimer::singleShot(50, v.get(), [this] { clicreal(w("ejecutar")); });
    clicreal(w("ejecutar"));
    QCoreApplication::processEvents();
    ASSERT_EQ(texto("ejecutar"), "Ejecu&tar");
    const int64_t pasos = sim().historial();
    ASSERT_GT(pasos, 2);
    clicreal(w("atras"));
    QCoreApplication::processEvents();
    EXPECT_EQ(sim().historial(), pasos - 1);
    EXPECT_EQ(texto("ejecutar"), "Ejecu&tar");
    EXPECT_TRUE(w("eje1")->isEnabled());
    EXPECT_TRUE(w("atras")->isEnabled());
    teclareal(Qt::Key_1, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(sim().historial(), pasos) << "Alt+1 steps again";
}

// Atrás is enabled exactly when there is a step to go back to: not after
// "--->", "Borrar HEX" or a model change, which start a new history, nor
// back at its start.
TEST_F(Atras, HabilitadoSoloConAlgoQueDeshacer) {
    programa();
    auto* atras = w<QAbstractButton>("atras");
    const auto dospasos = [&] {
        teclareal(Qt::Key_1, Qt::AltModifier);
        teclareal(Qt::Key_1, Qt::AltModifier);
        QCoreApplication::processEvents();
        ASSERT_TRUE(atras->isEnabled());
    };
    dospasos();
    clicreal(w("Ensamblar"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(atras->isEnabled()) << "after assembling";
    dospasos();
    clicreal(atras);
    clicreal(atras);
    QCoreApplication::processEvents();
    EXPECT_FALSE(atras->isEnabled()) << "back at the start";
    dospasos();
    respuestas = {Respuesta::no};
    clicreal(w("borrar"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(atras->isEnabled()) << "after clearing the program";
}

// "Parar" during a run back: the run back stops where it is, the window
// shows that point and stays stopped, and a run forward from there gets to
// the same end as the first time.
TEST_F(Atras, PararDetieneLaVueltaAtras) {
    ensambla(
        "INICIO: CLRF 08\n"
        "        CLRF 09\n"
        "        MOVLW 0C0\n"
        "        MOVWF 0A\n"
        "LAZO:   DECFSZ 08,1\n"
        "        GOTO LAZO\n"
        "        DECFSZ 09,1\n"
        "        GOTO LAZO\n"
        "        DECFSZ 0A,1\n"
        "        GOTO LAZO\n"
        "FIN:    GOTO FIN\n"
        "        ORG 7FF\n"
        "        GOTO INICIO\n");
    ASSERT_TRUE(preguntas.empty());
    clicfila("MP", 10);
    pulsa("break");
    clicreal(w("ejecutar"));
    QCoreApplication::processEvents();
    ASSERT_EQ(sim().pic().pc(), 10);
    const int64_t todo = sim().historial();
    const auto fin = sim().pic().regfich;
    const auto ciclosfin = sim().pic().contciclos;
    ASSERT_GT(todo, 4 * Historia::intervalo);  // a run back of several stretches

    // The click arrives at the first moment the run back serves events.
    bool parado = false;
    QTimer::singleShot(0, v.get(), [&] {
        EXPECT_EQ(texto("ejecutar"), "&Parar");
        EXPECT_FALSE(w("atras")->isEnabled());
        EXPECT_FALSE(w("eje1")->isEnabled());
        clicreal(w("ejecutar"));
        parado = true;
    });
    QTest::mouseClick(v->windowHandle(), Qt::LeftButton, Qt::ShiftModifier,
                      w("atras")->mapTo(v.get(), w("atras")->rect().center()));
    QCoreApplication::processEvents();
    ASSERT_TRUE(parado);
    const int64_t aqui = sim().historial();
    EXPECT_GT(aqui, 0);
    EXPECT_LT(aqui, todo);
    EXPECT_EQ(texto("ejecutar"), "Ejecu&tar");
    EXPECT_TRUE(w("eje1")->isEnabled());
    EXPECT_TRUE(w("atras")->isEnabled());
    EXPECT_TRUE(preguntas.empty());
    const int pc = sim().pic().pc();
    EXPECT_EQ(w<QListWidget>("MP")->currentRow(), pc);
    EXPECT_EQ(w<Mapa>("mapa")->marcapc(), pc);
    // Stopped, not running on in either direction.
    espera(200);
    EXPECT_EQ(sim().historial(), aqui);
    EXPECT_EQ(sim().pic().pc(), pc);

    clicreal(w("ejecutar"));
    QCoreApplication::processEvents();
    EXPECT_EQ(sim().pic().pc(), 10);
    EXPECT_EQ(sim().historial(), todo);
    EXPECT_EQ(sim().pic().regfich, fin);
    EXPECT_EQ(sim().pic().contciclos, ciclosfin);
}

}  // namespace
}  // namespace picaro::prueba
