// Each control is declared once, in its row of the table: what the logic
// keeps of it (caption, tooltip, enabling, visibility) comes from its
// Control and nowhere else.
#include <QCheckBox>
#include <set>

#include "ui/tabla.h"
#include "usuario.h"

namespace picaro::prueba {
namespace {

// A row either shows a Control or carries its own caption and tooltip, never
// both; names and places in the tab order are never shared.
TEST(Tabla, CadaDatoDeUnControlEstaEnUnSitio) {
    std::set<std::string> nombres;
    std::set<int> tabs;
    for (const Fila& f : Tabla::filas()) {
        SCOPED_TRACE(f.nombre);
        EXPECT_TRUE(nombres.insert(f.nombre).second) << "name repeated";
        if (f.control) {
            EXPECT_TRUE(f.texto.empty());
            EXPECT_TRUE(f.tip.empty());
        }
        if (f.tab > 0) {
            EXPECT_TRUE(tabs.insert(f.tab).second) << "tab place repeated";
        }
        if (!f.padre.empty()) {
            const Fila* padre = Tabla::busca(f.padre);
            ASSERT_NE(padre, nullptr);
            EXPECT_LT(padre, &f) << "a frame is built before what it holds";
        }
    }
    // The places run from 1 without a gap.
    ASSERT_FALSE(tabs.empty());
    EXPECT_EQ(*tabs.begin(), 1);
    EXPECT_EQ(*tabs.rbegin(), static_cast<int>(tabs.size()));
}

// Changing a control's caption and tooltip in its Control changes all that
// the user and assistive technology meet: the text, the tooltip, the name,
// the access key.
TEST_F(Usuario, UnCambioDeTextoEnElControlSeVeEnTodasPartes) {
    v->activateWindow();
    ensambla("  NOP\n  ORG 7FF\n  GOTO 0\n");
    Controles& c = sim().controles();
    c.eje1.texto = "Un &paso";
    c.eje1.tooltip = "Ejecuta una sola instrucción";
    c.WATCHDOG.texto = "Perro";
    c.WATCHDOG.tooltip = "Vigilante";
    c.direc.tooltip = "Dónde";
    c.FILHEX.tooltip = "/tmp/otro.hex";
    v->actualizacontroles();

    auto* eje1 = w<QAbstractButton>("eje1");
    EXPECT_EQ(eje1->text().toStdString(), "Un &paso");
    EXPECT_EQ(eje1->toolTip().toStdString(), "Ejecuta una sola instrucción");
    // The spoken name of a control whose caption is an abbreviation stays.
    EXPECT_EQ(eje1->accessibleName().toStdString(), "Ejecutar una instrucción");
    EXPECT_EQ(w("WATCHDOG")->accessibleName().toStdString(), "Watchdog activado");
    EXPECT_EQ(w("WATCHDOG")->toolTip().toStdString(), "Vigilante");
    EXPECT_EQ(w("direc")->toolTip().toStdString(), "Dónde");
    EXPECT_EQ(w("FILHEX")->toolTip().toStdString(), "/tmp/otro.hex");

    // The new access key steps; the old one no longer does.
    const int pc = sim().pic().pc();
    QTest::keyClick(v->windowHandle(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(sim().pic().pc(), (pc + 1) & sim().pic().modelo.ultdir);
    QTest::keyClick(v->windowHandle(), Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(sim().pic().pc(), (pc + 1) & sim().pic().modelo.ultdir);
}

// At start every control the logic keeps shows its Control as the logic
// holds it, and every other control its row.
TEST_F(Usuario, AlEmpezarCadaControlMuestraSuFila) {
    const Controles& c = sim().controles();
    for (const Fila& f : Tabla::filas()) {
        SCOPED_TRACE(f.nombre);
        QWidget* x = w(f.nombre.c_str());
        ASSERT_NE(x, nullptr);
        const std::string tip = f.control ? (c.*f.control).tooltip : f.tip;
        if (f.tipo != Tipo::valor || f.muestra || f.control) {  // the others: the model adaptation
            EXPECT_EQ(x->toolTip().toStdString(), tip);
        }
        if (auto* b = qobject_cast<QAbstractButton*>(x); b && f.tipo != Tipo::pin) {
            EXPECT_EQ(b->text().toStdString(), f.control ? (c.*f.control).texto : f.texto);
        }
        if (f.control) {
            EXPECT_EQ(x->isEnabled(), (c.*f.control).habilitado);
            EXPECT_EQ(!x->isHidden(), (c.*f.control).visible);
        }
    }
}

}  // namespace
}  // namespace picaro::prueba
