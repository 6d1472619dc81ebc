// The source box as a user edits it, through the window: keys, the input
// method, the mouse, the clipboard, undo and redo, the wheel, and what a
// screen reader reads of it.
#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <fstream>

#include "usuario.h"

namespace picaro::prueba {
namespace {

class Texto : public Usuario {
protected:
    void SetUp() override {
        Usuario::SetUp();
        v->activateWindow();
        QCoreApplication::processEvents();
    }
    VistaTexto* fuente() { return w<VistaTexto>("source"); }
    // The caret and the selection as a screen reader counts them.
    int caret() { return fuente()->aaccesible(fuente()->cursor()); }
    std::string seleccion() { return fuente()->seleccion().toStdString(); }
    // A real click at the start of line `linea` (from 0), or `columnas`
    // characters into it.
    QPoint punto(int linea, int columnas = 0) {
        VistaTexto* f = fuente();
        size_t p = f->iniciolinea(linea);
        for (int i = 0; i < columnas; ++i) p = f->deaccesible(f->aaccesible(p) + 1);
        return f->viewport()->mapTo(v.get(), f->rectangulo(p).center());
    }
    void clicen(int linea, int columnas = 0, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseClick(v->windowHandle(), Qt::LeftButton, m, punto(linea, columnas));
    }
    void pulsateclas(const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>& teclas) {
        for (const auto& [k, m] : teclas) teclareal(k, m);
    }
    QClipboard* portapapeles() { return QGuiApplication::clipboard(); }
    // A source loaded through "Cargar ASM".
    void carga(const std::string& contenido) {
        ASSERT_TRUE(dir.isValid());
        const std::string ruta = dir.filePath("fuente.asm").toStdString();
        std::ofstream(ruta, std::ios::binary) << contenido;
        rutas.push_back(ruta);
        pulsa("cargarasm");
        QCoreApplication::processEvents();
    }
    QTemporaryDir dir;
};

constexpr auto nada = Qt::NoModifier;
constexpr auto ctrl = Qt::ControlModifier;
constexpr auto shift = Qt::ShiftModifier;

// Each case types a text into the empty box, presses its keys and types a
// mark: the mark shows where the keys left the caret, or what they selected.
TEST_F(Texto, LasTeclasDeEdicionYMovimiento) {
    const struct {
        const char* nombre;
        const char* texto;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> teclas;
        const char* queda;
    } casos[] = {
        {"Inicio", "MOVLW 05", {{Qt::Key_Home, nada}}, "#MOVLW 05"},
        {"Fin tras Inicio", "MOVLW 05", {{Qt::Key_Home, nada}, {Qt::Key_End, nada}}, "MOVLW 05#"},
        {"izquierda", "NOP", {{Qt::Key_Left, nada}}, "NO#P"},
        {"palabra atras", "MOVLW 05", {{Qt::Key_Left, ctrl}}, "MOVLW #05"},
        {"palabra adelante", "MOVF 10,0", {{Qt::Key_Home, nada}, {Qt::Key_Right, ctrl}}, "MOVF #10,0"},
        {"retroceso", "NOPX", {{Qt::Key_Backspace, nada}}, "NOP#"},
        {"suprimir", "NOPX", {{Qt::Key_Left, nada}, {Qt::Key_Delete, nada}}, "NOP#"},
        {"retroceso une lineas", "NOP\nSLEEP", {{Qt::Key_Home, nada}, {Qt::Key_Backspace, nada}}, "NOP#SLEEP"},
        {"suprimir une lineas", "NOP\nSLEEP", {{Qt::Key_Up, nada}, {Qt::Key_Delete, nada}}, "NOP#SLEEP"},
        {"arriba guarda la columna",
         "MOVLW 05\nNOP\nCLRW 1",
         {{Qt::Key_Up, nada}, {Qt::Key_Up, nada}},
         "MOVLW #05\nNOP\nCLRW 1"},
        {"abajo al final de una corta", "MOVLW 05\nNOP", {{Qt::Key_Up, nada}, {Qt::Key_Down, nada}}, "MOVLW 05\nNOP#"},
        {"Ctrl+Inicio", "NOP\nNOP", {{Qt::Key_Home, ctrl}}, "#NOP\nNOP"},
        {"Ctrl+Fin", "NOP\nNOP", {{Qt::Key_Home, ctrl}, {Qt::Key_End, ctrl}}, "NOP\nNOP#"},
        {"Mayusculas e Inicio reemplaza", "NOP\nSLEEP", {{Qt::Key_Home, shift}}, "NOP\n#"},
        {"Mayusculas y palabra", "MOVLW 05", {{Qt::Key_Left, ctrl | shift}}, "MOVLW #"},
        {"Ctrl+A reemplaza todo", "NOP\nSLEEP", {{Qt::Key_A, ctrl}}, "#"},
        {"Intro parte la linea",
         "NOPSLEEP",
         {{Qt::Key_Left, nada},
          {Qt::Key_Left, nada},
          {Qt::Key_Left, nada},
          {Qt::Key_Left, nada},
          {Qt::Key_Left, nada},
          {Qt::Key_Return, nada}},
         "NOP\n#SLEEP"},
    };
    for (const auto& c : casos) {
        clicreal(fuente());
        teclareal(Qt::Key_A, ctrl);
        teclareal(Qt::Key_Delete);
        for (const char* t = c.texto; *t; ++t) {
            if (*t == '\n') teclareal(Qt::Key_Return);
            else QTest::keyClick(v->windowHandle(), *t);
        }
        pulsateclas(c.teclas);
        QTest::keyClick(v->windowHandle(), '#');
        EXPECT_EQ(texto("source"), c.queda) << c.nombre;
    }
}

// Page keys move by what the box shows, and the caret stays in sight.
TEST_F(Texto, LasPaginasYUnTextoLargo) {
    std::string largo;
    for (int i = 0; i < 300; ++i) largo += "; linea " + std::to_string(i) + (i < 299 ? "\r\n" : "");
    carga(largo);
    clicen(0);
    const int pagina = fuente()->verticalScrollBar()->pageStep();
    ASSERT_GT(pagina, 5);
    teclareal(Qt::Key_PageDown);
    EXPECT_EQ(fuente()->lineacursor(), pagina);  // lines from 0
    teclareal(Qt::Key_PageUp);
    EXPECT_EQ(fuente()->lineacursor(), 0);
    teclareal(Qt::Key_End, ctrl);
    EXPECT_EQ(fuente()->lineacursor(), 299);
    const QRect r = fuente()->rectangulo(fuente()->cursor());
    EXPECT_TRUE(fuente()->viewport()->rect().contains(r.center()));
    escribereal("X");
    EXPECT_EQ(v->fuente(), largo + "X");
    EXPECT_TRUE(sim().modasm());
}

TEST_F(Texto, SeleccionConElRatonYPortapapeles) {
    clicreal(fuente());
    for (const char* t = "MOVLW 05"; *t; ++t) QTest::keyClick(v->windowHandle(), *t);
    teclareal(Qt::Key_Return);
    for (const char* t = "GOTO 0"; *t; ++t) QTest::keyClick(v->windowHandle(), *t);
    // A drag from within the first line into the second.
    QWindow* win = v->windowHandle();
    QTest::mousePress(win, Qt::LeftButton, nada, punto(0, 2));
    QTest::mouseMove(win, punto(1, 2));
    QTest::mouseRelease(win, Qt::LeftButton, nada, punto(1, 2));
    EXPECT_EQ(seleccion(), "VLW 05\nGO");
    teclareal(Qt::Key_C, ctrl);
    EXPECT_EQ(portapapeles()->text().toStdString(), "VLW 05\nGO");
    // Shift with a click extends from the caret.
    clicen(0, 0);
    clicen(0, 5, shift);
    EXPECT_EQ(seleccion(), "MOVLW");
    teclareal(Qt::Key_X, ctrl);
    EXPECT_EQ(texto("source"), " 05\nGOTO 0");
    EXPECT_EQ(portapapeles()->text().toStdString(), "MOVLW");
    teclareal(Qt::Key_End, ctrl);
    teclareal(Qt::Key_V, ctrl);
    EXPECT_EQ(texto("source"), " 05\nGOTO 0MOVLW");
    // A double click takes the word.
    QTest::mouseDClick(win, Qt::LeftButton, nada, punto(1, 2));
    EXPECT_EQ(seleccion(), "GOTO");
    // Pasted line ends of any kind become the box's own.
    portapapeles()->setText("A\r\nB\rC");
    pulsa("Pegar");
    EXPECT_EQ(texto("source"), " 05\nA\nB\nC 0MOVLW");
    EXPECT_EQ(v->fuente(), " 05\r\nA\r\nB\r\nC 0MOVLW");
    EXPECT_EQ(QApplication::focusWidget(), fuente());
}

// A drag held below the box goes on scrolling and selecting.
TEST_F(Texto, ArrastrarFueraDeLaCajaDesplaza) {
    std::string largo;
    for (int i = 0; i < 200; ++i) largo += "; linea\r\n";
    carga(largo);
    QWindow* win = v->windowHandle();
    const QPoint abajo = fuente()->mapTo(v.get(), QPoint(fuente()->width() / 2, fuente()->height() + 20));
    QTest::mousePress(win, Qt::LeftButton, nada, punto(0, 2));
    QTest::mouseMove(win, abajo);
    const int vistas = fuente()->verticalScrollBar()->pageStep();
    espera(400);
    QTest::mouseRelease(win, Qt::LeftButton, nada, abajo);
    EXPECT_GT(fuente()->verticalScrollBar()->value(), 2) << "it scrolls with the pointer still";
    EXPECT_GT(fuente()->lineacursor(), vistas + 1);
    EXPECT_EQ(fuente()->aaccesible(fuente()->selinicio()), 2);
    espera(200);
    const int quieta = fuente()->verticalScrollBar()->value();
    espera(200);
    EXPECT_EQ(fuente()->verticalScrollBar()->value(), quieta) << "and stops with the button";
}

// Typed characters undo as one step, up to the line end; redo puts them
// back, with either key.
TEST_F(Texto, DeshacerYRehacer) {
    clicreal(fuente());
    escribereal("NOP");
    teclareal(Qt::Key_Return);
    escribereal("SLEEP");
    teclareal(Qt::Key_Backspace);
    teclareal(Qt::Key_Backspace);
    EXPECT_EQ(texto("source"), "NOP\nSLE");
    teclareal(Qt::Key_Z, ctrl);
    EXPECT_EQ(texto("source"), "NOP\nSLEEP");
    teclareal(Qt::Key_Z, ctrl);
    EXPECT_EQ(texto("source"), "NOP\n");
    teclareal(Qt::Key_Z, ctrl);
    EXPECT_EQ(texto("source"), "NOP");
    teclareal(Qt::Key_Y, ctrl);
    EXPECT_EQ(texto("source"), "NOP\n");
    teclareal(Qt::Key_Z, ctrl | shift);
    EXPECT_EQ(texto("source"), "NOP\nSLEEP");
    escribereal("X");
    teclareal(Qt::Key_Y, ctrl);  // a new edit leaves nothing to redo
    EXPECT_EQ(texto("source"), "NOP\nSLEEPX");
    // A cut undoes with its selection back.
    teclareal(Qt::Key_Home, shift);
    pulsa("Cortar");
    teclareal(Qt::Key_Z, ctrl);
    EXPECT_EQ(texto("source"), "NOP\nSLEEPX");
    EXPECT_EQ(seleccion(), "SLEEPX");
}

// Accented letters come as the keyboard's dead keys compose them: through
// the input method, with a preview first, or as a key with its text.
TEST_F(Texto, LasLetrasCompuestasSeEscriben) {
    clicreal(fuente());
    escribereal("; ca");
    QObject* foco = QGuiApplication::focusObject();
    ASSERT_EQ(foco, fuente());
    QInputMethodQueryEvent q(Qt::ImEnabled);
    QCoreApplication::sendEvent(foco, &q);
    EXPECT_TRUE(q.value(Qt::ImEnabled).toBool()) << "the input method must be offered the box";
    QInputMethodEvent previo(QStringLiteral("´"), {});
    QCoreApplication::sendEvent(foco, &previo);
    EXPECT_EQ(texto("source"), "; ca") << "a preview is not text";
    QInputMethodEvent compuesto;
    compuesto.setCommitString(QStringLiteral("ñ"));
    QCoreApplication::sendEvent(foco, &compuesto);
    QTest::sendKeyEvent(QTest::Click, v->windowHandle(), Qt::Key_unknown, QStringLiteral("ó"), Qt::NoModifier);
    escribereal("n");
    EXPECT_EQ(texto("source"), "; cañón");
    EXPECT_EQ(v->fuente(), "; ca\xC3\xB1\xC3\xB3n");
    EXPECT_EQ(caret(), 7);
    teclareal(Qt::Key_Left);
    teclareal(Qt::Key_Left);
    teclareal(Qt::Key_Backspace);
    EXPECT_EQ(texto("source"), "; caón") << "a character goes whole";
    QInputMethodQueryEvent donde(Qt::ImCursorPosition | Qt::ImSurroundingText);
    QCoreApplication::sendEvent(foco, &donde);
    EXPECT_EQ(donde.value(Qt::ImCursorPosition).toInt(), 4);
    EXPECT_EQ(donde.value(Qt::ImSurroundingText).toString().toStdString(), "; caón");
}

// The wheel scrolls three lines a notch, as the window system sends it; the
// breakpoint margin follows.
TEST_F(Texto, LaRuedaDesplaza) {
    std::string largo;
    for (int i = 0; i < 200; ++i) largo += "; linea\r\n";
    carga(largo);
    QScrollBar* barra = fuente()->verticalScrollBar();
    ASSERT_EQ(barra->value(), 0);
    ruedareal(fuente()->viewport(), -1);
    EXPECT_EQ(barra->value(), QApplication::wheelScrollLines());
    EXPECT_EQ(fuente()->primeravisible(), barra->value());
    ruedareal(fuente()->viewport(), 1);
    EXPECT_EQ(barra->value(), 0);
}

// What a screen reader reads: the text, the caret, its line and the
// selection; it can also edit the source, and not the listing.
TEST_F(Texto, LaInterfazAccesibleDelTexto) {
    clicreal(fuente());
    escribereal("NOP");
    teclareal(Qt::Key_Return);
    escribereal("MOVLW 05");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(fuente());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), "Código fuente");
    EXPECT_TRUE(a->text(QAccessible::Description).endsWith(QStringLiteral("[source]")));
    EXPECT_TRUE(a->state().multiLine);
    EXPECT_TRUE(a->state().focused);
    QAccessibleTextInterface* t = a->textInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->characterCount(), 12);
    EXPECT_EQ(t->text(0, 12).toStdString(), "NOP\nMOVLW 05");
    EXPECT_EQ(t->cursorPosition(), 12);
    int inicio = -1, fin = -1;
    EXPECT_EQ(t->textAtOffset(t->cursorPosition(), QAccessible::LineBoundary, &inicio, &fin).toStdString(), "MOVLW 05");
    EXPECT_EQ(inicio, 4);
    EXPECT_EQ(t->textAtOffset(1, QAccessible::LineBoundary, &inicio, &fin).toStdString(), "NOP\n");
    EXPECT_EQ(t->textAtOffset(6, QAccessible::WordBoundary, &inicio, &fin).toStdString(), "MOVLW");
    teclareal(Qt::Key_Left, ctrl | shift);
    ASSERT_EQ(t->selectionCount(), 1);
    t->selection(0, &inicio, &fin);
    EXPECT_EQ(inicio, 10);
    EXPECT_EQ(fin, 12);
    const QRect r = t->characterRect(0);
    EXPECT_TRUE(r.isValid());
    EXPECT_EQ(t->offsetAtPoint(r.center()), 0);
    QAccessibleEditableTextInterface* e = a->editableTextInterface();
    ASSERT_NE(e, nullptr);
    e->insertText(0, QStringLiteral("X"));
    EXPECT_EQ(texto("source"), "XNOP\nMOVLW 05");
    EXPECT_TRUE(sim().modasm());

    QAccessibleInterface* l = QAccessible::queryAccessibleInterface(w("lst"));
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->state().readOnly);
    EXPECT_EQ(l->editableTextInterface(), nullptr);
    EXPECT_EQ(l->text(QAccessible::Name).toStdString(), "Listado");
}

// The context menu has the usual actions, in Spanish, enabled as they apply.
TEST_F(Texto, ElMenuContextual) {
    clicreal(fuente());
    escribereal("NOP");
    teclareal(Qt::Key_Left, shift);
    portapapeles()->setText("X");
    QStringList acciones;
    QTimer::singleShot(0, v.get(), [&] {
        for (int i = 0; i < 200 && !QApplication::activePopupWidget(); ++i) espera(5);
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m) return;
        for (QAction* x : m->actions())
            if (!x->isSeparator()) acciones << x->text() + (x->isEnabled() ? "" : " (no)");
        for (QAction* x : m->actions())
            if (x->text() == QStringLiteral("&Pegar")) x->trigger();
        m->close();
    });
    const QPoint p = fuente()->viewport()->rect().center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, fuente()->viewport()->mapToGlobal(p));
    QSpontaneKeyEvent::setSpontaneous(&e);
    QCoreApplication::sendEvent(fuente()->viewport(), &e);
    EXPECT_EQ(acciones.join(QStringLiteral(", ")).toStdString(),
              "&Deshacer, &Rehacer (no), Cor&tar, &Copiar, &Pegar, Borrar, Seleccionar &todo");
    EXPECT_EQ(texto("source"), "NOX");
}

}  // namespace
}  // namespace picaro::prueba
