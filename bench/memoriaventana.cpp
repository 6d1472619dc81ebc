// The window's peak memory with a large source, as the user gets there: the
// file loaded through "Cargar ASM" and its dialog, assembled with "--->",
// three single steps. Prints the file's size, the peak resident set (VmHWM)
// after each stage and the peak of an empty window, in kB; then the time a
// key typed at the start of the source takes, with the window's refresh.
//   bench_memoriaventana FICHERO.asm
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <sys/stat.h>
#include <cstdio>
#include <fstream>
#include <string>

#include "ui/estructura.h"

namespace {

long pico() {
    std::ifstream f("/proc/self/status");
    std::string l;
    while (std::getline(f, l))
        if (l.rfind("VmHWM:", 0) == 0) return std::stol(l.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s FICHERO.asm\n", argv[0]);
        return 2;
    }
    struct stat s {};
    if (stat(argv[1], &s) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int n = 1;
    QApplication app(n, argv);
    picaro::Estructura v;
    const std::string ruta = argv[1];
    v.alpreguntar = [](const std::string&, picaro::Botones, bool) { return picaro::Respuesta::no; };
    v.alelegirfichero = [&](const picaro::Dialogo&, bool) { return ruta; };
    v.show();
    QCoreApplication::processEvents();
    const long vacia = pico();
    const auto pulsa = [&](const char* nombre) {
        v.findChild<QAbstractButton*>(QString::fromLatin1(nombre))->click();
        QCoreApplication::processEvents();
    };
    pulsa("cargarasm");
    const long cargada = pico();
    pulsa("Ensamblar");
    const long ensamblada = pico();
    for (int i = 0; i < 3; ++i) pulsa("eje1");
    const long pasos = pico();
    QWidget* fuente = v.findChild<QWidget*>(QStringLiteral("source"));
    fuente->setFocus();
    const auto tecla = [&](int k, const QString& t, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, m, t);
        QCoreApplication::sendEvent(fuente, &e);
        QCoreApplication::processEvents();
    };
    tecla(Qt::Key_Home, {}, Qt::ControlModifier);
    tecla(Qt::Key_X, QStringLiteral("x"));  // the first moves the gap there
    constexpr int teclas = 200;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < teclas; ++i) tecla(Qt::Key_X, QStringLiteral("x"));
    const double us = static_cast<double>(t.nsecsElapsed()) / 1000 / teclas;
    std::printf("bytes=%lld vacia_kB=%ld carga_kB=%ld ensamblado_kB=%ld pasos_kB=%ld tecla_us=%.0f tecleo_kB=%ld\n",
                static_cast<long long>(s.st_size), vacia, cargada, ensamblada, pasos, us, pico());
    return 0;
}
