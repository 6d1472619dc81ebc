// Debugging at the source through the real window: the line of PC in the
// source and the listing, breakpoints from the source's margin and F9, the
// user's names, the chip's time and the stopwatch.
#include <QListWidget>
#include <QScrollBar>

#include "ui/piezas.h"
#include "usuario.h"

namespace picaro::prueba {
namespace {

class Depura : public Usuario {
protected:
    // Lines from 1; addresses 000.. from line 4 on.
    void programa() {
        ensambla(
            "CUENTA: EQU 10\n"         // 1
            "; a comment\n"            // 2
            "\n"                       // 3
            "INICIO: MOVLW 05\n"       // 4  000
            "        MOVWF CUENTA\n"   // 5  001
            "LAZO:   INCF CUENTA,1\n"  // 6  002
            "        NOP\n"            // 7  003
            "        GOTO LAZO\n"      // 8  004
            "        ORG 7FF\n"        // 9
            "        GOTO INICIO\n"    // 10 7FF
            "; fin\n");                // 11
        ASSERT_TRUE(preguntas.empty());
        QCoreApplication::processEvents();
    }
    // The highlighted line of a text box, from 0; -1 none.
    int resaltada(const char* caja) {
        QCoreApplication::processEvents();
        return w<VistaTexto>(caja)->resaltada();
    }
    // Line `linea` (from 1) of the source is where the user sees it.
    bool seve(int linea) {
        auto* c = w<VistaTexto>("source");
        const QRect r = c->rectangulo(c->iniciolinea(linea - 1));
        return c->viewport()->rect().contains(r.center());
    }
    QPoint enlinea(int linea) {
        auto* c = w<VistaTexto>("source");
        return c->rectangulo(c->iniciolinea(linea - 1)).center();
    }
    void clicmargen(int linea) {
        QWidget* m = w("margenfuente");
        clicreal(m, QPoint(m->width() / 2, enlinea(linea).y()));
        QCoreApplication::processEvents();
    }
    bool marcada(int dir) { return fila("MP", dir).substr(3, 1) == "*"; }
};

TEST_F(Depura, LaLineaDelPCSeResaltaEnLaFuenteYEnElListado) {
    programa();
    const std::vector<int> lineas{10, 4, 5, 6, 7, 8, 6};
    for (size_t i = 0; i < lineas.size(); ++i) {
        if (i > 0) clicreal(w("eje1"));
        EXPECT_EQ(resaltada("source"), lineas[i] - 1) << "step " << i;
        // The listing, with its three heading lines, when it is shown;
        // the steps go on in either view.
        if (i == 3) clicreal(w("sl1"));
        if (i >= 3) {
            EXPECT_EQ(resaltada("lst"), lineas[i] + 2) << "step " << i;
        }
    }
    clicreal(w("atras"));
    EXPECT_EQ(resaltada("source"), 8 - 1);
    EXPECT_EQ(resaltada("lst"), 8 + 2);
    clicreal(w("sl0"));
    // An edit: no line is shown until the next assembly.
    clicreal(w<VistaTexto>("source")->viewport(), enlinea(2));
    teclareal(Qt::Key_End);
    teclareal(Qt::Key_X);
    EXPECT_EQ(resaltada("source"), -1);
    EXPECT_EQ(resaltada("lst"), -1);
    clicreal(w("eje1"));
    EXPECT_EQ(resaltada("source"), -1);
    pulsa("Ensamblar");
    QCoreApplication::processEvents();
    EXPECT_EQ(resaltada("source"), sim().lineapc() - 1);
    EXPECT_EQ(sim().lineapc(), 6);
    EXPECT_TRUE(preguntas.empty());
}

// A long source scrolls to the line of PC.
TEST_F(Depura, LaLineaDelPCSeMantieneALaVista) {
    std::string fuente = "        GOTO LEJOS\n";
    for (int i = 0; i < 200; ++i) fuente += "; relleno\n";
    fuente += "LEJOS:  NOP\n        GOTO 0\n";
    escribe("source", fuente);
    pulsa("Ensamblar");
    clicreal(w("eje1"));  // 7FF, an empty cell, to 000
    clicreal(w("eje1"));  // GOTO LEJOS
    ASSERT_EQ(sim().lineapc(), 202);
    EXPECT_TRUE(seve(202));
    clicreal(w("eje1"));
    clicreal(w("eje1"));  // back to line 1
    EXPECT_TRUE(seve(1));
}

TEST_F(Depura, UnBreakDesdeElMargenOConF9ParaLaCarrera) {
    programa();
    clicmargen(7);
    EXPECT_TRUE(marcada(3)) << "the * of the line's address";
    clicreal(w("ejecutar"));
    QCoreApplication::processEvents();
    EXPECT_EQ(sim().pic().pc(), 3);
    EXPECT_EQ(resaltada("source"), 7 - 1);
    EXPECT_EQ(texto("ejecutar"), "Ejecu&tar");
    // Atrás from the stop: the line before.
    clicreal(w("atras"));
    EXPECT_EQ(resaltada("source"), 6 - 1);
    // A comment line gives its breakpoint to the next line with code.
    clicmargen(2);
    EXPECT_TRUE(marcada(0));
    // F9 on the caret's line clears the one of line 7.
    clicreal(w<VistaTexto>("source")->viewport(), enlinea(7));
    teclareal(Qt::Key_F9);
    QCoreApplication::processEvents();
    EXPECT_FALSE(marcada(3));
    // The break button and the margin share the mark.
    clicfila("MP", 4);
    pulsa("break");
    EXPECT_TRUE(marcada(4));
    clicmargen(8);
    EXPECT_FALSE(marcada(4));
    EXPECT_TRUE(preguntas.empty());
    // In the listing, F9 takes the listing's line.
    clicreal(w("sl1"));
    auto* lst = w<VistaTexto>("lst");
    clicreal(lst->viewport(), lst->rectangulo(lst->iniciolinea(6 + 2)).center());
    teclareal(Qt::Key_F9);
    QCoreApplication::processEvents();
    EXPECT_TRUE(marcada(2));
    teclareal(Qt::Key_F9);
    QCoreApplication::processEvents();
    EXPECT_FALSE(marcada(2));
    clicreal(w("sl0"));
    // The ORG line's breakpoint is the next line's; past the last line with
    // code the margin says no.
    clicmargen(9);
    EXPECT_TRUE(marcada(0x7FF));
    clicmargen(11);
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0].texto, "No hay ninguna instrucción en esta línea ni en las siguientes.");
    preguntas.clear();
    clicreal(w<VistaTexto>("source")->viewport(), enlinea(10));
    teclareal(Qt::Key_End);
    teclareal(Qt::Key_Return);
    teclareal(Qt::Key_Semicolon);
    // The source changed: F9 refuses.
    teclareal(Qt::Key_F9);
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_NE(preguntas[0].texto.find("ha cambiado"), std::string::npos);
}

TEST_F(Depura, NombresTiempoYCronometro) {
    programa();
    // Labels on the program-memory rows, register names under the data memory.
    auto* mp = w<QListWidget>("MP");
    EXPECT_EQ(mp->item(2)->data(piezas::rolnombre).toString().toStdString(), "LAZO");
    EXPECT_EQ(mp->item(0)->data(piezas::rolnombre).toString().toStdString(), "INICIO");
    EXPECT_TRUE(mp->item(1)->data(piezas::rolnombre).toString().isEmpty());
    EXPECT_EQ(texto("nomdato"), "CUENTA 10");
    // The pointer over a named register names it; away, the list is back.
    auto* md0 = w<QListWidget>("MD0");
    const QPoint sobre = md0->viewport()->mapTo(v.get(), md0->visualItemRect(md0->item(0)).center());
    QTest::mouseMove(v->windowHandle(), sobre);
    QCoreApplication::processEvents();
    EXPECT_EQ(texto("nomdato"), "10  CUENTA");
    EXPECT_EQ(md0->item(0)->toolTip().toStdString(), "CUENTA");
    QTest::mouseMove(v->windowHandle(), w("Label34")->mapTo(v.get(), QPoint(5, 5)));
    QCoreApplication::processEvents();
    EXPECT_EQ(texto("nomdato"), "CUENTA 10");
    // What a screen reader hears.
    EXPECT_EQ(mp->item(2)->data(Qt::AccessibleDescriptionRole).toString().toStdString(), "LAZO");
    EXPECT_EQ(w("source")->accessibleDescription().toStdString(), "PC en la línea 10 [source]");
    clicfila("MD0", 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(texto("nomdato"), "10  CUENTA") << "the register in the editor";
    // Time and stopwatch at 4000 kHz: a microsecond a cycle.
    EXPECT_EQ(texto("tiempo"), "0,000 µs");
    for (int i = 0; i < 3; ++i) clicreal(w("eje1"));
    EXPECT_EQ(texto("ciclos"), "5") << "GOTO with the first cycle, MOVLW, MOVWF";
    EXPECT_EQ(texto("tiempo"), "5,000 µs");
    EXPECT_EQ(texto("crono"), "5,000 µs");
    clicreal(w("cronocero"));
    EXPECT_EQ(texto("crono"), "0,000 µs");
    EXPECT_EQ(texto("tiempo"), "5,000 µs");
    clicreal(w("eje1"));
    EXPECT_EQ(texto("crono"), "1,000 µs");
    QTest::mouseDClick(v->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       w("ciclos")->mapTo(v.get(), w("ciclos")->rect().center()));
    QCoreApplication::processEvents();
    EXPECT_EQ(texto("tiempo"), "0,000 µs");
    EXPECT_EQ(texto("crono"), "1,000 µs");
    clicreal(w("atras"));
    EXPECT_EQ(texto("crono"), "0,000 µs");
}

// Where the model has fewer banks, the names take the room of the missing
// bank lists.
TEST_F(Depura, LosNombresOcupanLosBancosQueFaltan) {
    const struct {
        const char* modelo;
        bool vistos;
        int x;  // left edge in design units
    } casos[] = {{"16C54", true, 426}, {"12C509", true, 457}, {"16C57", false, 0}};
    for (const auto& c : casos) {
        eligemodelo(c.modelo);
        borratexto("source");
        ensambla("A: EQU 10\nB: EQU 1F\n CLRF A\n CLRF B\n");
        QCoreApplication::processEvents();
        QWidget* n = w("nomdatos");
        EXPECT_EQ(n->isVisible(), c.vistos) << c.modelo;
        if (!c.vistos) continue;
        EXPECT_EQ(n->x(), c.x) << c.modelo;
        EXPECT_EQ(fila("nomdatos", 0), "A") << c.modelo;
        EXPECT_EQ(fila("nomdatos", 15), "B") << c.modelo;
        EXPECT_EQ(fila("nomdatos", 1), "") << c.modelo;
    }
}

}  // namespace
}  // namespace picaro::prueba
