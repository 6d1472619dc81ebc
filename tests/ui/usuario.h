#pragma once
// A user at the real window: clicks, keys and answers, sent as the toolkit's
// own events to the widgets found by their names.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ui/estructura.h"
#include "ui/idioma.h"
#include "ui/vistatexto.h"

namespace picaro::prueba {

inline QApplication& aplicacion() {
    static int argc = 1;
    static char nombre[] = "test_ui";
    static char* argv[] = {nombre, nullptr};
    static QTemporaryDir ajustes;
    static QApplication* app = [] {
        // A large screen, and beside it one of 1920 x 1080.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PICARO_DATOS "/pantallas.json");
        // A system that speaks no Spanish, and settings of the tests' own.
        for (const char* v : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"}) qunsetenv(v);
        qputenv("LANG", "C.UTF-8");
        qputenv("XDG_CONFIG_HOME", ajustes.path().toLocal8Bit());
        auto* a = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        espanol();
        return a;
    }();
    return *app;
}

inline void espera(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Pregunta {
    std::string texto;
    Botones botones;
    bool derecha;
};

// The window with a scripted user: questions are answered from `respuestas`
// (an unscripted question fails the test and answers Cancel) and file
// dialogs from `rutas`.
class Usuario : public ::testing::Test {
protected:
    void SetUp() override {
        aplicacion();
        v = std::make_unique<Estructura>();
        v->alpreguntar = [this](const std::string& t, Botones b, bool d) {
            preguntas.push_back({t, b, d});
            if (b == Botones::aceptar) return Respuesta::aceptar;
            if (respuestas.empty()) {
                ADD_FAILURE() << "unscripted question: " << t;
                return Respuesta::cancelar;
            }
            const Respuesta r = respuestas.front();
            respuestas.pop_front();
            return r;
        };
        v->alelegirfichero = [this](const Dialogo& d, bool guardar) {
            dialogos.push_back(d);
            (void)guardar;
            if (rutas.empty()) return std::string();
            std::string r = rutas.front();
            rutas.pop_front();
            return r;
        };
        v->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        if (v) {
            v->alpreguntar = [](const std::string&, Botones, bool) { return Respuesta::no; };
            v.reset();
        }
        QCoreApplication::processEvents();
    }

    template <typename T = QWidget>
    T* w(const char* nombre) {
        T* r = v->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(r, nullptr) << nombre;
        return r;
    }

    std::string texto(const char* nombre) {
        QWidget* x = w(nombre);
        if (auto* l = qobject_cast<QLabel*>(x)) return l->text().toStdString();
        if (auto* b = qobject_cast<QAbstractButton*>(x)) return b->text().toStdString();
        if (auto* e = qobject_cast<QLineEdit*>(x)) return e->text().toStdString();
        if (auto* t = qobject_cast<VistaTexto*>(x)) return t->textoplano().toStdString();
        return {};
    }

    std::vector<std::string> filas(const char* nombre) {
        std::vector<std::string> r;
        auto* l = w<QListWidget>(nombre);
        for (int i = 0; i < l->count(); ++i) r.push_back(l->item(i)->text().toStdString());
        return r;
    }
    std::string fila(const char* nombre, int i) {
        auto* l = w<QListWidget>(nombre);
        return l->item(i) ? l->item(i)->text().toStdString() : std::string("<sin fila>");
    }

    void pulsa(const char* nombre) {
        auto* b = w<QAbstractButton>(nombre);
        ASSERT_TRUE(b->isEnabled() && b->isVisible()) << nombre << " cannot be clicked";
        b->click();
    }

    void tecla(QWidget* x, int tecla, const QString& t = {}, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent abajo(QEvent::KeyPress, tecla, m, t);
        QCoreApplication::sendEvent(x, &abajo);
        QKeyEvent arriba(QEvent::KeyRelease, tecla, m, t);
        QCoreApplication::sendEvent(x, &arriba);
    }

    // Types a text key by key; "\n" is the Enter key.
    void escribe(const char* nombre, const std::string& t) {
        QWidget* x = w(nombre);
        x->setFocus();
        for (QChar c : QString::fromStdString(t)) {
            if (c == QLatin1Char('\n')) tecla(x, Qt::Key_Return);
            else
                tecla(x,
                      c.unicode() < 128 ? static_cast<int>(c.toUpper().unicode()) : static_cast<int>(Qt::Key_unknown),
                      QString(c));
        }
    }

    // Input as the window system delivers it, to the window: the toolkit
    // finds the widget under the pointer or with the focus, and its own focus
    // handling and every event filter run as for a real user.
    void teclareal(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(v->windowHandle(), k, m); }
    void escribereal(const std::string& t) {
        for (char c : t) QTest::keyClick(v->windowHandle(), c);
    }
    void clicreal(QWidget* x, QPoint p) {
        QTest::mouseClick(v->windowHandle(), Qt::LeftButton, Qt::NoModifier, x->mapTo(v.get(), p));
    }
    void clicreal(QWidget* x) { clicreal(x, x->rect().center()); }
    // One notch of the wheel over the middle of `x`; a negative count turns
    // it towards the user.
    void ruedareal(QWidget* x, int muescas) {
        QWindow* win = v->windowHandle();
        const QPoint p = x->mapTo(v.get(), x->rect().center());
        QWheelEvent e(QPointF(p), QPointF(win->mapToGlobal(p)), QPoint(), QPoint(0, 120 * muescas), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QCoreApplication::instance()->notify(win, &e);
    }

    void clic(QWidget* x, QPoint p, QEvent::Type tipo = QEvent::MouseButtonPress) {
        // A press of the user's first gives the focus to the control under
        // the pointer; the toolkit does that only for events of the system.
        for (QWidget* f = x; f && !f->isWindow(); f = f->parentWidget()) {
            if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
                f->setFocus(Qt::MouseFocusReason);
                break;
            }
        }
        const QPointF g = x->mapToGlobal(QPointF(p));
        QMouseEvent abajo(tipo, QPointF(p), g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(x, &abajo);
        QMouseEvent arriba(QEvent::MouseButtonRelease, QPointF(p), g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(x, &arriba);
    }

    // A click on row i of a list, where the user would click it.
    void clicfila(const char* nombre, int i) {
        auto* l = w<QListWidget>(nombre);
        l->scrollToItem(l->item(i));
        clic(l->viewport(), l->visualItemRect(l->item(i)).center());
    }
    void dobleclicfila(const char* nombre, int i) {
        auto* l = w<QListWidget>(nombre);
        l->scrollToItem(l->item(i));
        const QPoint p = l->visualItemRect(l->item(i)).center();
        clic(l->viewport(), p);
        clic(l->viewport(), p, QEvent::MouseButtonDblClick);
    }

    void eligemodelo(const char* modelo) {
        auto* c = w<QComboBox>("PIC");
        const int pos = c->findText(QString::fromLatin1(modelo));
        ASSERT_GE(pos, 0) << modelo;
        c->setCurrentIndex(pos);
        emit c->activated(pos);
    }

    // Empties a text box as a user does: all selected, then Delete.
    void borratexto(const char* nombre) {
        QWidget* x = w(nombre);
        x->setFocus();
        tecla(x, Qt::Key_A, {}, Qt::ControlModifier);
        tecla(x, Qt::Key_Delete);
    }

    // Types a program into `source` and assembles it with "--->".
    void ensambla(const std::string& fuente) {
        escribe("source", fuente);
        pulsa("Ensamblar");
    }

    Simulador& sim() { return v->simulador(); }

    std::unique_ptr<Estructura> v;
    std::vector<Pregunta> preguntas;
    std::deque<Respuesta> respuestas;
    std::vector<Dialogo> dialogos;
    std::deque<std::string> rutas;
};

}  // namespace picaro::prueba
