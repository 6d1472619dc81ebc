// The window through the keyboard alone.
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
        "VISMP", "FREC", "WATCHDOG", "eje1", "ejecutar", "por", "MCLR", "MP", "direc", "INS",
        "borrarins", "break", "MDP", "MD0", "MD1", "MD2", "MD3", "RE", "FR", "TOCKI", "source",
        "fin", "cargarasm", "salvarasm", "borrarasm", "Ensamblar", "desensamblar", "cargar",
        "salvar", "salvar16c84", "borrar",
    };
    for (const char* p : {"PA", "PB", "PC"})
        for (int b = p[1] == 'A' ? 3 : 7; b >= 0; --b) orden.push_back(p + std::to_string(b));
    for (const char* n : {"mapa", "Copiar", "Cortar", "Pegar", "tab", "sl1", "PIC"}) orden.push_back(n);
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
