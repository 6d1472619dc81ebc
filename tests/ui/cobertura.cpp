// The map marks the words executed since the last power-on reset, through
// real clicks on the window: after steps, after a run and going back, and
// none after POR.
#include <QTimer>

#include "ui/mapa.h"
#include "usuario.h"

namespace picaro::prueba {
namespace {

TEST_F(Usuario, ElMapaMarcaLoEjecutadoDesdeElUltimoPor) {
    eligemodelo("16C54");
    // 1FF jumps to 000, 000 to 040, which goes back to 000; 020 is never
    // reached. Words far apart: on this strip neighbours share pixel rows
    // (and there the code never reached shows).
    ensambla("INICIO: GOTO LAZO\n  ORG 020\n  NOP\n  ORG 040\nLAZO: GOTO INICIO\n  ORG 1FF\n  GOTO INICIO\n");
    auto* mapa = w<Mapa>("mapa");
    auto color = [&](int a) {
        const QImage img = mapa->grab().toImage();
        return QColor(img.pixel(mapa->franja(a, false).center().toPoint()));
    };
    for (int a : {0, 0x20, 0x40, 0x1FF}) EXPECT_EQ(color(a), Mapa::amarillo) << a;

    clicreal(w("eje1"));
    clicreal(w("eje1"));
    EXPECT_EQ(color(0x1FF), Mapa::ejecutado);
    EXPECT_EQ(color(0), Mapa::ejecutado);
    EXPECT_EQ(color(0x40), Mapa::amarillo);
    EXPECT_NE(mapa->describe(0x40 + 0.5).indexOf(QString::fromUtf8("040: sin ejecutar desde el último POR")), -1)
        << mapa->describe(0x40 + 0.5).toStdString();

    // A run, stopped by the user: the loop is marked, the rest is not.
    QTimer::singleShot(100, v.get(), [this] { clicreal(w("ejecutar")); });
    clicreal(w("ejecutar"));
    espera(50);
    EXPECT_EQ(color(0x40), Mapa::ejecutado);
    EXPECT_EQ(color(0x20), Mapa::amarillo);
    EXPECT_NE(mapa->describe(0.5).indexOf(QString::fromUtf8("000: ejecutada desde el último POR")), -1);

    // A breakpoint shows over an executed word.
    clicfila("MP", 0x40);
    pulsa("break");
    EXPECT_EQ(color(0x40), Mapa::azul);
    pulsa("break");
    EXPECT_EQ(color(0x40), Mapa::ejecutado);

    // The power-on reset clears the marks.
    clicreal(w("por"));
    for (int a : {0, 0x40, 0x1FF}) EXPECT_EQ(color(a), Mapa::amarillo) << a;

    // Going back shows the marks of the state it goes back to.
    clicreal(w("eje1"));
    clicreal(w("eje1"));
    EXPECT_EQ(color(0), Mapa::ejecutado);
    clicreal(w("atras"));
    EXPECT_EQ(color(0x1FF), Mapa::ejecutado);
    EXPECT_EQ(color(0), Mapa::amarillo);

    // A word entered by hand has not run; a new assembly starts clean.
    clicreal(w("eje1"));
    EXPECT_EQ(color(0), Mapa::ejecutado);
    clicfila("MP", 0);
    escribe("INS", "NOP");
    pulsa("Entrarins");
    EXPECT_EQ(color(0), Mapa::amarillo);
    EXPECT_EQ(color(0x1FF), Mapa::ejecutado);
    pulsa("Ensamblar");
    EXPECT_EQ(color(0x1FF), Mapa::amarillo);
}

// In grey the four of the left half stay apart.
TEST(Mapa, LosColoresSeDistinguenEnGris) {
    const QColor colores[] = {Mapa::fondo, Mapa::azul, Mapa::ejecutado, Mapa::amarillo};
    for (size_t i = 0; i + 1 < std::size(colores); ++i)
        EXPECT_GE(qGray(colores[i + 1].rgb()) - qGray(colores[i].rgb()), 25) << i;
}

}  // namespace
}  // namespace picaro::prueba
