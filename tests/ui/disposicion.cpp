// The fixed layout: every control lies inside the window and inside its
// frame, below the frame's title.
#include <QGroupBox>

#include "usuario.h"

namespace picaro::prueba {
namespace {

TEST_F(Usuario, CadaControlCabeEnSuMarco) {
    for (QWidget* x : v->findChildren<QWidget*>()) {
        const QString n = x->objectName();
        if (n.isEmpty() || n.startsWith("qt_") || !x->parentWidget()) continue;
        QWidget* padre = x->parentWidget();
        QRect sitio = padre->rect();
        if (auto* g = qobject_cast<QGroupBox*>(padre))
            sitio = g->title().isEmpty() ? g->rect().adjusted(2, 2, -2, -2) : g->contentsRect();
        else if (padre != v.get()) continue;  // the toolkit's own parts of a control
        EXPECT_TRUE(sitio.contains(x->geometry())) << n.toStdString() << " in " << padre->objectName().toStdString();
    }
}

}  // namespace
}  // namespace picaro::prueba
