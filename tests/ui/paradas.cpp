// The data stops of the window through the user's own clicks and keys: a
// stop typed in, a bad one refused with its reason, one ticked off, one
// removed, and the reason shown when a run stops.
#include <QListWidget>

#include "usuario.h"

namespace picaro::prueba {
namespace {

class Paradas : public Usuario {
protected:
    // Types a stop into its box and presses Enter.
    void anade(const std::string& t) {
        clicreal(w("nuevaparada"));
        escribereal(t);
        teclareal(Qt::Key_Return);
    }
    bool marcada(int fila) { return w<QListWidget>("paradas")->item(fila)->checkState() == Qt::Checked; }
    // A click on the tick of a row.
    void clicmarca(int fila) {
        auto* l = w<QListWidget>("paradas");
        const QRect r = l->visualItemRect(l->item(fila));
        clicreal(l->viewport(), QPoint(r.left() + r.height() / 2, r.center().y()));
    }
};

TEST_F(Paradas, UnaParadaDeDatosDetieneLaEjecucionYDiceCual) {
    ensambla("CUENTA: EQU 10\nINICIO: CLRF CUENTA\nLAZO: INCF CUENTA,1\n GOTO LAZO\n ORG 7FF\n GOTO INICIO\n");
    anade("CUENTA=5");
    anade("f10=9");
    EXPECT_EQ(filas("paradas"), (std::vector<std::string>{"CUENTA=5", "f10=9"}));
    EXPECT_TRUE(marcada(0) && marcada(1));
    EXPECT_EQ(texto("nuevaparada"), "");

    // A bad condition is refused with its reason, and stays in the box.
    anade("F10");
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0].texto, "falta el operador en F10 (=, ≠ o !=, <, >; por ejemplo F10=5)");
    EXPECT_EQ(filas("paradas").size(), 2u);
    EXPECT_EQ(texto("nuevaparada"), "F10");

    pulsa("ejecutar");  // returns when the run has stopped
    EXPECT_EQ(texto("ejecutar"), "Ejecu&tar");
    EXPECT_EQ(texto("motivo"), "Parada: CUENTA=5");
    EXPECT_EQ(sim().pic().regfich[0x10], 5);
    EXPECT_EQ(w<QListWidget>("paradas")->currentRow(), 0);

    // Ticked off, the first no longer stops the run: the second does.
    clicmarca(0);
    EXPECT_FALSE(marcada(0));
    pulsa("ejecutar");
    EXPECT_EQ(texto("motivo"), "Parada: f10=9");
    EXPECT_EQ(sim().pic().regfich[0x10], 9);

    // Removed, it is gone from the list and from the run.
    clicfila("paradas", 1);
    pulsa("quitarparada");
    EXPECT_EQ(filas("paradas"), (std::vector<std::string>{"CUENTA=5"}));
    clicmarca(0);
    EXPECT_TRUE(marcada(0));
    pulsa("ejecutar");
    EXPECT_EQ(texto("motivo"), "Parada: CUENTA=5");
    EXPECT_EQ(sim().pic().regfich[0x10], 5);
}

}  // namespace
}  // namespace picaro::prueba
