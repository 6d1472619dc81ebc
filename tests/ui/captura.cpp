// The picture of the window that the README shows: a small program
// assembled and stepped. Set PICARO_CAPTURA=1 to write it to docs/.
#include <QImage>
#include <QRadioButton>

#include "usuario.h"

namespace picaro::prueba {
namespace {

TEST_F(Usuario, CapturaDeLaVentana) {
    ensambla(
        "; Cuenta en el puerto B\n"
        "CUENTA: EQU 10\n"
        "INICIO: MOVLW 00\n"
        "        TRIS 06\n"
        "        CLRF CUENTA\n"
        "LAZO:   INCF CUENTA,1\n"
        "        MOVF CUENTA,0\n"
        "        MOVWF 06\n"
        "        GOTO LAZO\n"
        "        ORG 7FF\n"
        "        GOTO INICIO\n");
    ASSERT_TRUE(preguntas.empty());
    auto* direc = w<QLineEdit>("direc");
    direc->selectAll();
    escribe("direc", "006");
    pulsa("break");
    pulsa("ejecutar");
    for (int i = 0; i < 7; ++i) pulsa("eje1");
    clicfila("MD0", 0);
    QCoreApplication::processEvents();  // the press is done: the list gave up its row

    const QImage img = v->grab().toImage();
    EXPECT_EQ(img.size(), QSize(anchodiseno, altodiseno) * img.devicePixelRatio());
    // Not a blank picture: the map's colours are in it.
    EXPECT_NE(img.pixel(w("mapa")->geometry().center()), img.pixel(w("source")->geometry().center()));
    if (!qEnvironmentVariableIsEmpty("PICARO_CAPTURA")) {
        EXPECT_TRUE(img.save(PICARO_DATOS "/../../docs/picaro.png"));
    }
}

}  // namespace
}  // namespace picaro::prueba
