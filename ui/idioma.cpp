#include "ui/idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace picaro {

namespace {

// Words of the toolkit that its Spanish translation leaves in English (the
// type column of the file dialog).
class Complemento : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char*, int) const override {
        if (std::strcmp(contexto, "QAbstractFileIconProvider") != 0) return {};
        const std::pair<const char*, const char*> palabras[] = {
            {"Folder", "Carpeta"},          {"Drive", "Unidad"},        {"File", "Archivo"},
            {"Shortcut", "Acceso directo"}, {"Unknown", "Desconocido"},
        };
        for (auto [en, es] : palabras)
            if (std::strcmp(texto, en) == 0) return QString::fromUtf8(es);
        return {};
    }
};

}  // namespace

void espanol() {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    static QTranslator qt;
    if (qt.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);
    // Installed last, so asked first.
    static Complemento complemento;
    QCoreApplication::installTranslator(&complemento);
}

}  // namespace picaro
