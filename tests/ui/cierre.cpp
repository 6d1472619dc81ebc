// Closing the window with unsaved work, through the window system as a user
// does it: the close request, the real question box, a real key press.
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <vector>

#include "usuario.h"

// The toolkit's entry for a key press coming from the window system; its
// own test library reaches the window the same way.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);

namespace picaro::prueba {
namespace {

class Cierre : public Usuario {
protected:
    void SetUp() override {
        Usuario::SetUp();
        ensambla("        NOP\n");  // both documents modified
        ASSERT_TRUE(sim().modhex() && sim().modasm());
        v->alpreguntar = nullptr;  // the real boxes
    }

    using Accion = std::function<void(QMessageBox*)>;
    // Answers the question boxes as they come up, one action each, and
    // records their texts; a box beyond them is answered No, so that a
    // failing test ends.
    void responde(std::vector<Accion> acciones) {
        pendientes = std::move(acciones);
        if (reloj) return;
        reloj = new QTimer(v.get());
        QObject::connect(reloj, &QTimer::timeout, v.get(), [this] {
            auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!m || m == ultima || !m->isVisible()) return;
            ultima = m;
            vistas.push_back(m->text().toStdString());
            const Accion a = pendientes.empty() ? Accion(no) : pendientes.front();
            if (!pendientes.empty()) pendientes.erase(pendientes.begin());
            a(m);
        });
        reloj->start(10);
    }
    static void no(QMessageBox* m) { m->button(QMessageBox::No)->click(); }
    void cierra() {
        v->windowHandle()->close();  // the window system's close request
        QCoreApplication::processEvents();
    }
    std::vector<std::string> vistas;
    std::vector<Accion> pendientes;
    QPointer<QMessageBox> ultima;
    QTimer* reloj = nullptr;
};

TEST_F(Cierre, EscapeCancelaYLaVentanaSigue) {
    responde({[](QMessageBox* m) {
        EXPECT_NE(m->button(QMessageBox::Cancel), nullptr);
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
            qt_handleKeyEvent(m->windowHandle(), t, Qt::Key_Escape, Qt::NoModifier, QString(), false, 1);
    }});
    cierra();
    ASSERT_EQ(vistas.size(), 1u) << "Cancel asks nothing more";
    EXPECT_EQ(vistas[0], "[sin nombre] (HEX)\nHa sido modificado.\n¿Desea salvarlo?");
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(v->terminado());
    EXPECT_TRUE(sim().modhex() && sim().modasm());

    // The window works on, and closes when the user so answers.
    pulsa("eje1");
    EXPECT_NE(texto("ciclos"), "0");
    responde({no, no});
    cierra();
    EXPECT_EQ(vistas.size(), 3u);
    EXPECT_FALSE(v->isVisible());
    EXPECT_TRUE(v->terminado());
}

TEST_F(Cierre, CerrarLaPreguntaCancela) {
    responde({no, [](QMessageBox* m) { m->windowHandle()->close(); }});
    cierra();
    EXPECT_EQ(vistas.size(), 2u);
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(v->terminado());
}

}  // namespace
}  // namespace picaro::prueba
