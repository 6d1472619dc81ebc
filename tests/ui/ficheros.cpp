// Source files through the window: the names it shows and what a save of a
// source read from a file writes.
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <iterator>

#include "usuario.h"

namespace picaro::prueba {
namespace {

std::string lee(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class Ficheros : public Usuario {
protected:
    QTemporaryDir dir;
    std::string en(const char* nombre) { return dir.filePath(QString::fromUtf8(nombre)).toStdString(); }
};

// "Salvar ASM" as Prog1 in the real dialog: the label names the file made.
TEST_F(Ficheros, LaEtiquetaNombraElFicheroComoEs) {
    ASSERT_TRUE(dir.isValid());
    escribe("source", "        NOP");
    v->alelegirfichero = nullptr;
    QTimer::singleShot(0, v.get(), [this] {
        for (int i = 0; i < 400; ++i) {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                d->setDirectory(dir.path());
                d->selectFile(QStringLiteral("Prog1"));
                QMetaObject::invokeMethod(d, "accept");
                return;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        ADD_FAILURE() << "no dialog";
    });
    pulsa("salvarasm");
    const std::string ruta = en("Prog1.asm");
    EXPECT_EQ(lee(ruta), "        NOP\r\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("prog1.asm")));
    EXPECT_EQ(texto("FILASM"), "Prog1.asm");
    EXPECT_EQ(w("FILASM")->toolTip().toStdString(), ruta);
    EXPECT_EQ(sim().fichasm(), QString::fromStdString(ruta).toLower().toStdString()) << "compared in lower case";
}

// A source loaded and assembled is not modified, and saving it writes the
// file back as it was: its line ends, its last line without an end, and a
// byte that is no UTF-8, which the box cannot hold as it is.
TEST_F(Ficheros, UnaFuenteCargadaYEnsambladaSeGuardaIgual) {
    ASSERT_TRUE(dir.isValid());
    const std::string ruta = en("Latin.asm");
    const std::string contenido = "; canci\xF3n\n        MOVLW 05\n        END";
    {
        std::ofstream f(ruta, std::ios::binary);
        f << contenido;
    }
    rutas = {ruta};
    pulsa("cargarasm");
    QCoreApplication::processEvents();
    pulsa("Ensamblar");
    QCoreApplication::processEvents();
    EXPECT_EQ(fila("MP", 0), "000 \tC05\tMOVLW 05");
    EXPECT_FALSE(sim().modasm());
    rutas = {ruta};
    pulsa("salvarasm");
    EXPECT_TRUE(preguntas.empty()) << preguntas.front().texto;
    EXPECT_EQ(lee(ruta), contenido);
    EXPECT_EQ(texto("FILASM"), "Latin.asm");
}

}  // namespace
}  // namespace picaro::prueba
