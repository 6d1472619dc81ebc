#include <QApplication>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "ui/estructura.h"
#include "ui/iconos.h"
#include "ui/idioma.h"
#include "ui/piezas.h"

int main(int argc, char* argv[]) {
    // Answered before the toolkit starts, so that they need no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("picaro " PICARO_VERSION);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(
            "Uso: picaro [FICHERO.asm|FICHERO.hex]\n"
            "Abre la ventana del simulador y, si se da, carga el fichero.\n"
            "Más información: man picaro\n",
            stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Picaro"));
    QApplication::setApplicationVersion(QStringLiteral(PICARO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("picaro"));
    QApplication::setWindowIcon(picaro::iconos::programa());
    // The layout is fixed: one style everywhere keeps its proportions.
    if (QStyle* s = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(s);

    // The interface is Spanish, also in the toolkit's own dialogs.
    picaro::espanol();

    picaro::Estructura ventana;
    ventana.show();

    // `picaro FICHERO.hex|.asm`: opened once the window is up, as if chosen
    // in the load dialog.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        const std::string ruta = picaro::piezas::ss(args[1]);
        QTimer::singleShot(0, &ventana, [&ventana, ruta] { ventana.abreinicial(ruta); });
    }
    return QApplication::exec();
}
