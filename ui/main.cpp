#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

#include "ui/estructura.h"
#include "ui/iconos.h"
#include "ui/idioma.h"
#include "ui/piezas.h"

int main(int argc, char* argv[]) {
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
