// Source files through the window: the names it shows and what a save of a
// source read from a file writes.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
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
// byte that is no UTF-8.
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

// A Latin-1 source shows its accents, and once edited is saved in Latin-1
// again; a character Latin-1 lacks makes the save UTF-8, which holds them all.
TEST_F(Ficheros, UnaFuenteLatin1EditadaSeGuardaEnLatin1) {
    ASSERT_TRUE(dir.isValid());
    const std::string ruta = en("Latin.asm");
    std::ofstream(ruta, std::ios::binary) << "; canci\xF3n \xF1"
                                             "and\xFA\r\n        NOP\r\n";
    rutas = {ruta};
    pulsa("cargarasm");
    QCoreApplication::processEvents();
    EXPECT_EQ(texto("source"), "; canción ñandú\n        NOP");
    auto* fuente = w<QPlainTextEdit>("source");
    clicreal(fuente);
    fuente->moveCursor(QTextCursor::End);
    escribereal(" x");
    EXPECT_TRUE(sim().modasm());
    rutas = {ruta};
    pulsa("salvarasm");
    EXPECT_EQ(lee(ruta),
              "; canci\xF3n \xF1"
              "and\xFA\r\n        NOP x\r\n");

    QTest::sendKeyEvent(QTest::Click, v->windowHandle(), Qt::Key_unknown, QString::fromUtf8("€"), Qt::NoModifier);
    rutas = {ruta};
    pulsa("salvarasm");
    EXPECT_EQ(lee(ruta), "; canción ñandú\r\n        NOP x€\r\n");
    EXPECT_TRUE(preguntas.empty());
}

// "Cargar ASM" of a source written for gpasm, converted: the question, the
// new unnamed document, the source's model and its configuration in the
// boxes; then "Cargar HEX" of the file gpasm writes for it (INHX32, with the
// configuration word) loads without a message.
// "<---" writes a word that no instruction gives as a data word, and "--->"
// puts it back where it was.
TEST_F(Ficheros, LaFuenteRegeneradaEscribeLosDatosYVuelveALaMismaMemoria) {
    ASSERT_TRUE(dir.isValid());
    const std::string hex = en("datos.hex");
    std::ofstream(hex, std::ios::binary) << ":06000000050C01004100A7\r\n:00000001FF\r\n";
    rutas = {hex};
    pulsa("cargar");
    QCoreApplication::processEvents();
    ASSERT_EQ(fila("MP", 1), "001 \t001\t???");
    clicreal(w("desensamblar"));
    QCoreApplication::processEvents();
    EXPECT_EQ(texto("source"), "          ORG 000\n          MOVLW 05\n          DW 001\n          DW 041\n");
    // DW is coloured as the other directives and the mnemonics are.
    const auto color = [&](int linea) {
        const QTextBlock b = w<QPlainTextEdit>("source")->document()->findBlockByNumber(linea);
        for (const QTextLayout::FormatRange& f : b.layout()->formats())
            if (f.start == 10) return f.format.foreground().color().name().toStdString();
        return std::string("(sin color)");
    };
    EXPECT_EQ(color(2), color(1));
    EXPECT_NE(color(2), "(sin color)");
    clicreal(w("Ensamblar"));
    QCoreApplication::processEvents();
    for (const Pregunta& p : preguntas) ADD_FAILURE() << p.texto;
    EXPECT_EQ(fila("MP", 0), "000 \tC05\tMOVLW 05");
    EXPECT_EQ(fila("MP", 1), "001 \t001\t???");
    EXPECT_EQ(fila("MP", 2), "002 \t041\t???");
}

TEST_F(Ficheros, UnaFuenteDeGpasmSeConvierteYSuHexSeCarga) {
    ASSERT_TRUE(dir.isValid());
    const std::string ruta = en("led.asm");
    const std::string fuente =
        "\tlist p=12c509\n\t#include <p12c509.inc>\n\t__config _WDT_ON & _MCLRE_OFF & _XT_OSC\n"
        "inicio\tmovlw 0x3A\n\ttris GPIO\n\tgoto inicio\n\tend\n";
    std::ofstream(ruta, std::ios::binary) << fuente;
    rutas = {ruta};
    respuestas = {Respuesta::si};
    pulsa("cargarasm");
    QCoreApplication::processEvents();
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0].texto, "El fichero está escrito para gpasm. ¿Convertirlo?");
    EXPECT_NE(texto("source").find("inicio: movlw 3A"), std::string::npos) << texto("source");
    EXPECT_EQ(texto("FILASM"), "[sin nombre]");
    EXPECT_TRUE(sim().modasm());
    EXPECT_EQ(w<QComboBox>("PIC")->currentText().toStdString(), "12C509");
    EXPECT_TRUE(w<QAbstractButton>("WATCHDOG")->isChecked());
    EXPECT_FALSE(w<QAbstractButton>("CMCLR")->isChecked());
    EXPECT_TRUE(w<QAbstractButton>("fext")->isChecked());
    pulsa("Ensamblar");
    QCoreApplication::processEvents();
    EXPECT_EQ(fila("MP", 0), "000 \tC3A\tMOVLW 3A");
    EXPECT_EQ(lee(ruta), fuente);

    // gpasm's own HEX of the same source, configuration word included.
    const std::string hex = en("led.hex");
    std::ofstream(hex, std::ios::binary) << ":020000040000FA\r\n:060000003A0C0600000AA4\r\n:021FFE00ED0FE5\r\n"
                                            ":00000001FF\r\n";
    preguntas.clear();
    w<QAbstractButton>("WATCHDOG")->click();
    ASSERT_FALSE(w<QAbstractButton>("WATCHDOG")->isChecked());
    rutas = {hex};
    respuestas = {Respuesta::no, Respuesta::si};  // save the program? no; clear the memory? yes
    pulsa("cargar");
    QCoreApplication::processEvents();
    for (const Pregunta& p : preguntas) EXPECT_NE(p.botones, Botones::aceptar) << p.texto;
    EXPECT_EQ(fila("MP", 2), "002 \tA00\tGOTO 000");
    EXPECT_TRUE(w<QAbstractButton>("WATCHDOG")->isChecked());
}

}  // namespace
}  // namespace picaro::prueba
