// Source files through the window: the names it shows and what a save of a
// source read from a file writes.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <fstream>
#include <functional>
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

// The user at the real boxes and dialogs: each modal window that comes up
// gets the next answer, pressed as keys into it; the boxes' texts are kept.
class Contestador : public QObject {
public:
    using Respuesta = std::function<void(QWidget*)>;
    explicit Contestador(std::vector<Respuesta> r) : respuestas_(std::move(r)) {
        connect(&reloj_, &QTimer::timeout, this, [this] { mira(); });
        reloj_.start(5);
    }
    ~Contestador() override { EXPECT_EQ(hechas_, respuestas_.size()) << "answers left"; }
    std::vector<std::string> textos;

    static void teclas(QWidget* m, Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QTest::keyClick(m->windowHandle(), k, mod);
    }
    static Respuesta si() {
        return [](QWidget* m) { teclas(m, Qt::Key_S, Qt::AltModifier); };
    }
    static Respuesta no() {
        return [](QWidget* m) { teclas(m, Qt::Key_N, Qt::AltModifier); };
    }
    static Respuesta escape() {
        return [](QWidget* m) { teclas(m, Qt::Key_Escape); };
    }
    // The file `ruta` chosen in the open dialog, accepted with Enter.
    static Respuesta fichero(const std::string& ruta) {
        return [ruta](QWidget* m) {
            auto* d = qobject_cast<QFileDialog*>(m);
            ASSERT_NE(d, nullptr);
            const QFileInfo f(QString::fromStdString(ruta));
            d->setDirectory(f.absolutePath());
            d->selectFile(f.fileName());
            teclas(m, Qt::Key_Return);
        };
    }

private:
    void mira() {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->windowHandle() || !m->isVisible()) return;
        if (m == ultimo_) {
            // An answer the window did not take: close it, so that the test
            // fails instead of waiting for ever.
            if (desde_.elapsed() > 2000 && qobject_cast<QDialog*>(m)) {
                ADD_FAILURE() << "still open: " << textos.back();
                static_cast<QDialog*>(m)->reject();
            }
            return;
        }
        ultimo_ = m;
        desde_.start();
        auto* caja = qobject_cast<QMessageBox*>(m);
        textos.push_back(caja ? caja->text().toStdString() : "<diálogo>");
        if (hechas_ < respuestas_.size()) {
            respuestas_[hechas_++](m);
        } else {
            ADD_FAILURE() << "unanswered: " << textos.back();
            teclas(m, Qt::Key_Escape);
        }
    }
    std::vector<Respuesta> respuestas_;
    size_t hechas_ = 0;
    QPointer<QWidget> ultimo_;
    QElapsedTimer desde_;
    QTimer reloj_;
};

// Typed work survives "Cargar ASM" and "Cargar HEX" when the open dialog is
// cancelled: nothing is discarded until a file has been read. The save
// question names the unnamed document as its label does.
TEST_F(Ficheros, CancelarElDialogoDeCargaNoPierdeNada) {
    v->alpreguntar = nullptr;
    v->alelegirfichero = nullptr;
    clicreal(w("source"));
    escribereal("  MOVLW 5");
    QCoreApplication::processEvents();
    ASSERT_EQ(texto("source"), "  MOVLW 5");
    {
        Contestador c({Contestador::no(), Contestador::escape()});
        clicreal(w("cargarasm"));
        EXPECT_EQ(c.textos,
                  (std::vector<std::string>{"[sin nombre] (ASM)\nHa sido modificado.\n¿Desea salvarlo?", "<diálogo>"}));
    }
    EXPECT_EQ(texto("source"), "  MOVLW 5");
    EXPECT_EQ(texto("FILASM"), "[sin nombre]");
    EXPECT_TRUE(sim().modasm()) << "still asked about before it is lost";

    clicreal(w("Ensamblar"));
    QCoreApplication::processEvents();
    const std::vector<std::string> memoria = filas("MP");
    ASSERT_EQ(memoria[0], "000 \tC05\tMOVLW 05");
    clicreal(w("eje1"));
    const int pc = sim().pic().pc();
    {
        Contestador c({Contestador::no(), Contestador::si(), Contestador::escape()});
        clicreal(w("cargar"));
        EXPECT_EQ(c.textos, (std::vector<std::string>{"[sin nombre] (HEX)\nHa sido modificado.\n¿Desea salvarlo?",
                                                      "¿Desea borrar la memoria de programa?", "<diálogo>"}));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(filas("MP"), memoria);
    EXPECT_EQ(texto("FILHEX"), "[sin nombre]");
    EXPECT_TRUE(sim().modhex());
    EXPECT_EQ(sim().pic().pc(), pc) << "no reset either";
}

// A gpasm source for another model while the model is locked after a step:
// the user is offered the power-on reset that changes it, and Yes leaves the
// model and the configuration of the source, ready to assemble.
TEST_F(Ficheros, UnProgramaDeOtroModeloOfreceCambiarDeModelo) {
    ASSERT_TRUE(dir.isValid());
    const std::string ruta = en("parpadeo.asm");
    std::ofstream(ruta, std::ios::binary) << "\tlist p=16c54\n\t#include <p16c54.inc>\n\t__config _WDT_ON & _XT_OSC\n"
                                             "inicio\tmovlw 0x3A\n\tgoto inicio\n\torg 0x1FF\n\tgoto inicio\n\tend\n";
    v->alpreguntar = nullptr;
    v->alelegirfichero = nullptr;
    teclareal(Qt::Key_1, Qt::AltModifier);
    ASSERT_FALSE(w("PIC")->isEnabled());
    {
        Contestador c({Contestador::fichero(ruta), Contestador::si(), Contestador::si()});
        clicreal(w("cargarasm"));
        EXPECT_EQ(c.textos, (std::vector<std::string>{"<diálogo>", "El fichero está escrito para gpasm. ¿Convertirlo?",
                                                      "El programa es para el 16C54. ¿Cambiar de modelo? (reset de "
                                                      "encendido)"}));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(w<QComboBox>("PIC")->currentText().toStdString(), "16C54");
    EXPECT_TRUE(w("PIC")->isEnabled());
    EXPECT_TRUE(w<QAbstractButton>("WATCHDOG")->isChecked());
    EXPECT_EQ(w<QListWidget>("MP")->count(), 0x200);
    {
        Contestador c({});
        clicreal(w("Ensamblar"));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(fila("MP", 0x1FF), "1FF \tA00\tGOTO 000");
}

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
    clicreal(w("source"));
    teclareal(Qt::Key_End, Qt::ControlModifier);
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
        auto* fuente = w<VistaTexto>("source");
        QList<QTextLayout::FormatRange> formatos;
        fuente->colores(fuente->textolinea(linea), formatos);
        for (const QTextLayout::FormatRange& f : formatos)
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

namespace picaro::prueba {
namespace {

// A large source goes into its box whole, without a copy into another form;
// an assembly that takes long shows its progress with a Cancel button and
// the window serves events meanwhile: Cancel leaves program memory as it
// was.
TEST_F(Ficheros, UnaFuenteGrandeSeCargaYSuEnsambladoSePuedeCancelar) {
    ASSERT_TRUE(dir.isValid());
    // A million symbols keep the assembler busy for well over half a second.
    std::string fuente = "        MOVLW 3F\r\n";
    for (int i = 0; i < 1000000; ++i) fuente += "SIMBOLO" + std::to_string(i) + ": EQU 1 ; línea\r\n";
    fuente += "        GOTO 0";
    {
        std::ofstream f(en("grande.asm"), std::ios::binary);
        f << fuente;
    }
    // Watches for the progress box; with `cancela`, presses its button.
    struct Vista {
        bool visto = false;
        QString boton;
    };
    const auto vigila = [this](Vista& vista, bool cancela) {
        QTimer::singleShot(0, v.get(), [&vista, cancela] {
            for (int i = 0; i < 2000 && !vista.visto; ++i) {
                auto* p = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
                if (p && p->isVisible()) {
                    vista.visto = true;
                    auto* b = p->findChild<QPushButton*>();
                    vista.boton = b ? b->text() : QString();
                    if (cancela && b) QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
        });
    };

    rutas.push_back(en("grande.asm"));
    pulsa("cargarasm");
    EXPECT_EQ(texto("FILASM"), "grande.asm");
    EXPECT_EQ(v->fuente(), fuente);
    EXPECT_FALSE(sim().modasm());

    Vista ensamblado;
    vigila(ensamblado, true);
    pulsa("Ensamblar");
    EXPECT_TRUE(ensamblado.visto);
    EXPECT_EQ(ensamblado.boton.toStdString(), "Cancelar");
    EXPECT_EQ(sim().pic().memprog[0], vacia) << "the cancelled assembly stored nothing";
    pulsa("Ensamblar");
    EXPECT_EQ(sim().pic().memprog[0], 0xC3F);
}

}  // namespace
}  // namespace picaro::prueba
