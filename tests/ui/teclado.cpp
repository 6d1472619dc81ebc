// The window through the keyboard alone.
#include <QCheckBox>

#include "usuario.h"

namespace picaro::prueba {
namespace {

// Tab visits the controls in the window's order, skipping hidden and
// disabled ones; reaching a register list chooses no register.
TEST_F(Usuario, ElTabuladorRecorreLaVentanaEnOrden) {
    v->activateWindow();
    w("PIC")->setFocus(Qt::OtherFocusReason);
    std::vector<std::string> visto;
    for (int i = 0; i < 100; ++i) {
        tecla(QApplication::focusWidget(), Qt::Key_Tab, QStringLiteral("\t"));
        visto.push_back(QApplication::focusWidget()->objectName().toStdString());
        if (visto.back() == "PIC") break;
    }
    std::vector<std::string> orden = {
        "VISMP",     "FREC",      "velocidad", "WATCHDOG",     "eje1",   "ejecutar", "por",         "MCLR",
        "MP",        "direc",     "INS",       "borrarins",    "break",  "MDP",      "MD0",         "MD1",
        "MD2",       "MD3",       "RE",        "FR",           "TOCKI",  "source",   "fin",         "cargarasm",
        "salvarasm", "borrarasm", "Ensamblar", "desensamblar", "cargar", "salvar",   "salvar16c84", "borrar",
    };
    for (const char* p : {"PA", "PB", "PC"})
        for (int b = p[1] == 'A' ? 3 : 7; b >= 0; --b) orden.push_back(p + std::to_string(b));
    for (const char* n : {"mapa", "Copiar", "Cortar", "Pegar", "tab", "sl1", "placa", "paradas", "nuevaparada",
                          "anadirparada", "cronocero", "PIC"})
        orden.push_back(n);
    EXPECT_EQ(visto, orden);
    EXPECT_EQ(texto("dirdat"), "");
    EXPECT_FALSE(w("dat")->isEnabled());
}

// In a register list reached with Tab, the arrow keys choose a row as a
// click does.
TEST_F(Usuario, LasFlechasEligenElRegistro) {
    v->activateWindow();
    auto* md1 = w<QListWidget>("MD1");
    md1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), md1);
    EXPECT_EQ(md1->currentRow(), -1);
    EXPECT_EQ(texto("dirdat"), "");
    tecla(md1, Qt::Key_Down);
    EXPECT_EQ(texto("dirdat"), "10.1 (30)");
    EXPECT_EQ(QApplication::focusWidget(), w("dat"));
}

}  // namespace
}  // namespace picaro::prueba

namespace picaro::prueba {
namespace {

// Records the access-key events a button receives and keeps them from
// clicking it: the test asks only which control a key reaches.
class Atajos : public QObject {
public:
    std::vector<std::string> vistos;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Shortcut) return false;
        vistos.push_back(o->objectName().toStdString());
        return true;
    }
};

// Alt with the letter after "&" reaches that control and no other, wherever
// the focus is, the source box and the value boxes included.
TEST_F(Usuario, CadaLetraMarcadaLlegaASuControl) {
    v->activateWindow();
    w<QCheckBox>("WATCHDOG")->click();  // enables WDT
    Atajos atajos;
    const std::pair<const char*, int> teclas[] = {
        {"fin", Qt::Key_F},
        {"cargarasm", Qt::Key_C},
        {"salvarasm", Qt::Key_S},
        {"borrarasm", Qt::Key_B},
        {"cargar", Qt::Key_A},
        {"salvar", Qt::Key_V},
        {"salvar16c84", Qt::Key_H},
        {"borrar", Qt::Key_O},
        {"tab", Qt::Key_Greater},
        {"TOCKI", Qt::Key_K},
        {"eje1", Qt::Key_1},
        {"ejecutar", Qt::Key_T},
        {"por", Qt::Key_R},
        {"MCLR", Qt::Key_M},
        {"WDT", Qt::Key_W},
        {"Ensamblar", Qt::Key_Minus},
        {"desensamblar", Qt::Key_Less},
        {"Copiar", Qt::Key_I},
        {"Pegar", Qt::Key_G},
        {"break", Qt::Key_E},
        {"sl0", Qt::Key_U},
        {"sl1", Qt::Key_L},
    };
    for (auto [nombre, tecla] : teclas) w(nombre)->installEventFilter(&atajos);
    for (const char* foco : {"source", "INS", "FREC", "PIC"}) {
        w(foco)->setFocus(Qt::OtherFocusReason);
        for (auto [nombre, t] : teclas) {
            atajos.vistos.clear();
            tecla(w(foco), t, {}, Qt::AltModifier);
            EXPECT_EQ(atajos.vistos, std::vector<std::string>{nombre}) << nombre << " from " << foco;
        }
    }
    EXPECT_EQ(texto("source"), "");
    EXPECT_EQ(texto("INS"), "");
}

// Atrás comes after the step button in the Tab order, once enabled.
TEST_F(Usuario, AtrasVaTrasEje1EnElOrdenDelTabulador) {
    v->activateWindow();
    teclareal(Qt::Key_1, Qt::AltModifier);
    ASSERT_TRUE(w("atras")->isEnabled());
    w("eje1")->setFocus(Qt::TabFocusReason);
    teclareal(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w("atras"));
    teclareal(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w("ejecutar"));
    teclareal(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w("atras"));
}

// The access keys of the assembler, the word editor and the view switch
// act as their clicks, typed into the real window.
TEST_F(Usuario, LasTeclasDelEditorYDelEnsamblador) {
    v->activateWindow();
    clicreal(w("source"));
    escribereal("  NOP");
    teclareal(Qt::Key_Minus, Qt::AltModifier);
    EXPECT_EQ(fila("MP", 0), "000 \t000\tNOP");
    EXPECT_NE(texto("lst").find("NOP"), std::string::npos) << "assembled, with its listing";
    clicfila("MP", 1);
    clicreal(w("INS"));
    escribereal("CLRW");
    teclareal(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(fila("MP", 1), "001 \t040\tCLRW");
    EXPECT_EQ(texto("direc"), "002");
    teclareal(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(sim().pic().marcasbreak[2], 1);
    teclareal(Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(w("lst")->isVisible());
    EXPECT_FALSE(w("source")->isVisible());
    teclareal(Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(w("source")->isVisible());
}

// The keys do what a click does, at once and at every press: steps, a
// power-on reset, the tab button's blanks in the source.
TEST_F(Usuario, LasTeclasDeAccesoPulsanElBoton) {
    v->activateWindow();
    ensambla("  NOP\n  ORG 7FF\n  GOTO 0\n");
    for (int i = 0; i < 3; ++i) tecla(w("source"), Qt::Key_1, {}, Qt::AltModifier);
    EXPECT_EQ(sim().pic().pc(), 2);
    tecla(w("source"), Qt::Key_R, {}, Qt::AltModifier);
    EXPECT_EQ(sim().pic().pc(), 0x7FF);
    EXPECT_EQ(texto("ciclos"), "0");
    QWidget* fuente = w("source");
    tecla(fuente, Qt::Key_End, {}, Qt::ControlModifier);
    tecla(fuente, Qt::Key_Greater, {}, Qt::AltModifier);
    EXPECT_EQ(texto("source"), "  NOP\n  ORG 7FF\n  GOTO 0\n" + std::string(15, ' '));
    // A disabled button takes no key.
    tecla(fuente, Qt::Key_W, {}, Qt::AltModifier);
    EXPECT_EQ(texto("source"), "  NOP\n  ORG 7FF\n  GOTO 0\n" + std::string(15, ' '));
}

// The value boxes select their whole text when the focus comes with the
// mouse, the Tab key or the program, so that typing replaces it; not when
// the window gets the focus back, which leaves the user's caret alone.
TEST_F(Usuario, LasCajasSeleccionanTodoAlRecibirElFoco) {
    v->activateWindow();
    clicfila("RE", 0);  // enables `dat` with the PC's value
    escribe("INS", "MOVLW 5");
    for (const char* nombre : {"dat", "direc", "INS", "FR", "FREC"}) {
        auto* caja = w<QLineEdit>(nombre);
        ASSERT_TRUE(caja->isEnabled()) << nombre;
        const QString todo = caja->text();
        ASSERT_FALSE(todo.isEmpty()) << nombre;

        w("MP")->setFocus(Qt::OtherFocusReason);
        clic(caja, caja->rect().center());
        QCoreApplication::processEvents();
        EXPECT_EQ(caja->selectedText(), todo) << nombre << " by a click";

        caja->deselect();
        w("MP")->setFocus(Qt::OtherFocusReason);
        caja->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(caja->selectedText(), todo) << nombre << " by Tab";

        caja->setCursorPosition(1);
        QFocusEvent fuera(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(caja, &fuera);
        QFocusEvent vuelta(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(caja, &vuelta);
        QCoreApplication::processEvents();
        EXPECT_EQ(caja->selectedText(), QString()) << nombre << " back from another window";
        EXPECT_EQ(caja->cursorPosition(), 1) << nombre;
    }
}

// After storing a value the focus goes back to the list the register came
// from: the next keys neither reach another box (FR, the T0CKI frequency)
// nor stay with a disabled one, and the arrows go on to the next register.
TEST_F(Usuario, TrasGuardarUnValorElFocoVuelveALaLista) {
    v->activateWindow();
    auto clicfilareal = [&](const char* nombre, int i) {
        auto* l = w<QListWidget>(nombre);
        clicreal(l->viewport(), l->visualItemRect(l->item(i)).center());
    };
    struct Caso {
        const char* lista;
        int fila;
        const char* valor;
        const char* siguiente;  // dirdat after the arrow down
        bool entrarconraton;
    };
    const Caso casos[] = {
        {"MDP", 0x0C, "5A", "0D", false},
        {"MD1", 3, "77", "14.1 (34)", false},
        {"RE", 1, "33", "OPTION", true},
        {"RE", 2, "07", "TRISA", false},  // T0CS = 0 disables FR and TOCKI
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista);
        auto* l = w<QListWidget>(c.lista);
        clicfilareal(c.lista, c.fila);
        ASSERT_EQ(QApplication::focusWidget(), w("dat"));
        escribereal(c.valor);
        if (c.entrarconraton) clicreal(w("entrardat"));
        else teclareal(Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(fila(c.lista, c.fila), std::string(c.lista) == "RE" ? std::string(" ") + c.valor : c.valor);
        EXPECT_EQ(QApplication::focusWidget(), l) << QApplication::focusWidget()->objectName().toStdString();
        EXPECT_TRUE(QApplication::focusWidget()->isEnabled());
        EXPECT_EQ(texto("dirdat"), "");
        // A key typed now is no T0CKI frequency.
        escribereal("9");
        EXPECT_EQ(texto("FR"), "0");
        EXPECT_EQ(sim().pic().frectocki, 0);
        teclareal(Qt::Key_Down);
        EXPECT_EQ(texto("dirdat"), c.siguiente);
        EXPECT_EQ(QApplication::focusWidget(), w("dat"));
        w("MP")->setFocus(Qt::OtherFocusReason);
    }
    EXPECT_FALSE(w("FR")->isEnabled());
    // A click on the row just stored chooses that register again.
    clicfilareal("MDP", 0x0C);
    escribereal("11");
    teclareal(Qt::Key_Enter);
    ASSERT_EQ(QApplication::focusWidget(), w("MDP"));
    clicfilareal("MDP", 0x0C);
    EXPECT_EQ(texto("dirdat"), "0C");
    EXPECT_EQ(texto("dat"), "11");
    EXPECT_EQ(QApplication::focusWidget(), w("dat"));
}

}  // namespace
}  // namespace picaro::prueba
