// The source editor's buttons work through the system clipboard; the switch
// shows the source or the listing.
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextLayout>

#include "usuario.h"

namespace picaro::prueba {
namespace {

class Editor : public Usuario {
protected:
    // Positions as a screen reader counts them: characters of the text with
    // LF line ends.
    VistaTexto* fuente() { return w<VistaTexto>("source"); }
    void selecciona(int inicio, int fin) {
        fuente()->ponseleccion(fuente()->deaccesible(inicio), fuente()->deaccesible(fin));
    }
    int caret() { return fuente()->aaccesible(fuente()->cursor()); }
    std::string seleccion() { return fuente()->seleccion().toStdString(); }
    QClipboard* portapapeles() { return QGuiApplication::clipboard(); }

    // A source loaded from a file: not modified.
    void carga(const std::string& contenido) {
        ASSERT_TRUE(dir.isValid());
        const QString ruta = dir.filePath("fuente.asm");
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido.c_str());
        f.close();
        rutas.push_back(ruta.toStdString());
        pulsa("cargarasm");
        ASSERT_FALSE(sim().modasm());
    }
    QTemporaryDir dir;
};

TEST_F(Editor, PegarReemplazaLaSeleccionYDejaElCursorTrasLoPegado) {
    escribe("source", "MOVLW 05");
    portapapeles()->setText("ABC");
    selecciona(4, 4);
    pulsa("Pegar");
    EXPECT_EQ(texto("source"), "MOVLABCW 05");
    EXPECT_EQ(caret(), 7);
    EXPECT_FALSE(fuente()->haysel());

    selecciona(0, 4);
    portapapeles()->clear();
    pulsa("Pegar");  // nothing to paste: only the selection goes
    EXPECT_EQ(texto("source"), "ABCW 05");
    EXPECT_EQ(caret(), 0);
}

// Positions are not held in 16 bits: the commands work past character 32767.
TEST_F(Editor, LosComandosPasanDelCaracter32767) {
    std::string larga;
    for (int i = 0; i < 6000; ++i) larga += "  NOP ; 1234\r\n";
    carga(larga + "FIN");
    const int fin = static_cast<int>(fuente()->textoplano().size());
    ASSERT_GT(fin, 65536);
    portapapeles()->setText("ABC");
    selecciona(fin - 3, fin);
    pulsa("Pegar");
    EXPECT_TRUE(fuente()->textoplano().endsWith("\nABC"));
    EXPECT_EQ(caret(), fin);
    pulsa("tab");
    EXPECT_EQ(caret(), fin + 15);
    selecciona(fin - 3, fin + 15);
    pulsa("Cortar");
    EXPECT_EQ(portapapeles()->text().toStdString(), "ABC" + std::string(15, ' '));
    EXPECT_EQ(caret(), fin - 3);
}

TEST_F(Editor, UnErrorTrasElCaracter32767SeleccionaSuLinea) {
    std::string larga;
    for (int i = 0; i < 3000; ++i) larga += "X" + std::to_string(i) + ": EQU 1 ; relleno relleno\r\n";
    carga(larga + "  NOP\r\n  MOVLW\r\n  NOP");
    ASSERT_GT(fuente()->textoplano().size(), 65536);
    pulsa("Ensamblar");
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(seleccion(), "  MOVLW");
}

// The Tab key leaves the source for the next control, as everywhere in the
// window; the tab button is how blanks are inserted (a tab character is no
// separator for the assembler).
TEST_F(Editor, LaTeclaTabuladorPasaAlControlSiguiente) {
    escribe("source", "NOP");
    tecla(fuente(), Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_EQ(texto("source"), "NOP");
    EXPECT_EQ(QApplication::focusWidget(), w("fin"));
}

TEST_F(Editor, CopiarConYSinSeleccion) {
    escribe("source", "NOP\nSLEEP");
    portapapeles()->setText("antes");
    selecciona(2, 2);
    pulsa("Copiar");
    EXPECT_EQ(portapapeles()->text().toStdString(), "antes");
    EXPECT_EQ(caret(), 2);

    selecciona(1, 6);
    pulsa("Copiar");
    EXPECT_EQ(portapapeles()->text().toStdString(), "OP\nSL");
    EXPECT_EQ(fuente()->aaccesible(fuente()->selinicio()), 1);
    EXPECT_EQ(fuente()->aaccesible(fuente()->selfin()), 6);
    EXPECT_EQ(texto("source"), "NOP\nSLEEP");
}

TEST_F(Editor, CortarTodoDejaLaFuenteVaciaSinMarcarla) {
    carga("NOP\r\nSLEEP");
    EXPECT_EQ(texto("source"), "NOP\nSLEEP");
    selecciona(0, 9);
    pulsa("Cortar");
    EXPECT_EQ(texto("source"), "");
    EXPECT_EQ(portapapeles()->text().toStdString(), "NOP\nSLEEP");
    EXPECT_FALSE(sim().modasm());
}

TEST_F(Editor, CortarParteMarcaLaFuente) {
    carga("NOP\r\nSLEEP");
    selecciona(1, 3);
    pulsa("Cortar");
    EXPECT_EQ(texto("source"), "N\nSLEEP");
    EXPECT_EQ(caret(), 1);
    EXPECT_TRUE(sim().modasm());
}

TEST_F(Editor, TabuladorInsertaQuinceBlancos) {
    pulsa("tab");
    EXPECT_EQ(texto("source"), std::string(15, ' '));
    EXPECT_EQ(caret(), 15);
    EXPECT_TRUE(sim().modasm());
}

TEST_F(Editor, TabuladorConSeleccionSoloMueveElCursor) {
    carga("MOVLW 05 ; a long enough line");
    selecciona(2, 5);
    pulsa("tab");
    EXPECT_EQ(texto("source"), "MOVLW 05 ; a long enough line");
    EXPECT_EQ(caret(), 17);
    EXPECT_FALSE(fuente()->haysel());
    EXPECT_FALSE(sim().modasm());
    selecciona(25, 28);
    pulsa("tab");
    EXPECT_EQ(caret(), 29);  // at most the end of the text
}

TEST_F(Editor, FuenteYListadoSeAlternan) {
    w<QRadioButton>("sl1")->click();
    EXPECT_FALSE(w("source")->isVisible());
    EXPECT_FALSE(w("clip")->isVisible());
    EXPECT_TRUE(w("lst")->isVisible());
    w<QRadioButton>("sl0")->click();
    EXPECT_TRUE(w("source")->isVisible());
    EXPECT_TRUE(w("clip")->isVisible());
    EXPECT_FALSE(w("lst")->isVisible());
}

TEST_F(Editor, UnClicEnElListadoLlevaALaDireccion) {
    ensambla("  NOP\n  MOVLW 0A\nX: GOTO X\n");
    w<QRadioButton>("sl1")->click();
    auto* lst = w<VistaTexto>("lst");
    const QString t = lst->textoplano();
    const qsizetype linea = t.indexOf(QStringLiteral("\n002"));
    ASSERT_GE(linea, 0) << t.toStdString();
    const size_t p = lst->deaccesible(static_cast<int>(linea + 5));
    clicreal(lst->viewport(), lst->rectangulo(p).center());
    EXPECT_EQ(texto("direc"), "002");
    EXPECT_EQ(texto("INS"), "GOTO 002");
    EXPECT_EQ(texto("codop"), "A02");

    // The arrow keys move to another line, and so to its address.
    teclareal(Qt::Key_Up);
    EXPECT_EQ(texto("direc"), "001");
    EXPECT_EQ(texto("INS"), "MOVLW 0A");

    // A header line names no address.
    clicreal(lst->viewport(), lst->rectangulo(0).center());
    EXPECT_EQ(texto("direc"), "001");
}

// Every line with an address shows its code, label (up to eight characters),
// mnemonic and operand inside the box, in columns; only a comment may run
// past its edge. The text itself stays as the assembler wrote it.
TEST_F(Editor, ElListadoSeLeeSinDesplazarse) {
    ensambla(
        "CUENTA: EQU 10\n"
        "CONTADOR: DECFSZ CUENTA,1\n"
        "        GOTO CONTADOR\n"
        "LAZO:   MOVLW 0F0 ; el comentario sigue\n"
        "        BSF 03,5\n"
        "X:      CLRWDT\n"
        "        ORG 7FF\n"
        "        GOTO LAZO\n");
    clicreal(w("sl1"));
    auto* lst = w<VistaTexto>("lst");
    ASSERT_TRUE(lst->isVisible());
    QCoreApplication::processEvents();
    EXPECT_NE(lst->textoplano().indexOf(QStringLiteral("\n000  2F0\tCONTADOR:\tDECFSZ\tCUENTA,1\n")), -1);
    const int borde = lst->viewport()->width() - static_cast<int>(lst->margen());
    std::vector<qreal> mnemonicos;
    int lineas = 0;
    for (int k = 0; k < lst->lineas(); ++k) {
        const QString t = lst->textolinea(k);
        if (t.size() < 3 || !t[0].isDigit()) continue;
        ++lineas;
        // Laid out as the view lays its lines out.
        QTextLayout lay(t, lst->font());
        lay.setTextOption(lst->opcion());
        lay.beginLayout();
        QTextLine l = lay.createLine();
        l.setLineWidth(1e7);
        lay.endLayout();
        ASSERT_TRUE(l.isValid()) << t.toStdString();
        const qsizetype comentario = t.indexOf(QLatin1Char(';'));
        const int fin = static_cast<int>(comentario < 0 ? t.size() : comentario - 1);
        EXPECT_LE(l.cursorToX(fin), borde) << t.toStdString();
        const QStringList campos = t.split(QLatin1Char('\t'));
        if (campos.size() > 2 && !campos[2].isEmpty())
            mnemonicos.push_back(l.cursorToX(static_cast<int>(campos[0].size() + campos[1].size() + 2)));
    }
    EXPECT_EQ(lineas, 6);
    ASSERT_EQ(mnemonicos.size(), 6u);
    for (qreal x : mnemonicos) EXPECT_EQ(x, mnemonicos.front()) << "one column of mnemonics";
}

TEST_F(Editor, EscribirTrasUnaCargaMarcaLaFuente) {
    carga("NOP");
    escribe("source", "X");
    EXPECT_TRUE(sim().modasm());
}

}  // namespace
}  // namespace picaro::prueba

namespace picaro::prueba {
namespace {

// A name too long for the document label shows its start and its extension;
// the whole name is the label's accessible description.
TEST_F(Usuario, UnNombreLargoSeAbreviaPorEnMedio) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString nombre = QStringLiteral("programa_de_prueba_con_un_nombre_bastante_largo.asm");
    QFile f(dir.filePath(nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("  NOP\r\n");
    f.close();
    rutas.push_back(f.fileName().toStdString());
    pulsa("cargarasm");
    auto* l = w<QLabel>("FILASM");
    EXPECT_TRUE(l->text().startsWith(QStringLiteral("prog"))) << l->text().toStdString();
    EXPECT_TRUE(l->text().endsWith(QStringLiteral(".asm"))) << l->text().toStdString();
    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width());
    EXPECT_EQ(l->accessibleDescription(), nombre + QStringLiteral(" [FILASM]"));

    pulsa("borrarasm");  // a short caption is shown whole
    EXPECT_EQ(texto("FILASM"), "[sin nombre]");
    EXPECT_EQ(l->accessibleDescription(), QStringLiteral("[sin nombre] [FILASM]"));
}

}  // namespace
}  // namespace picaro::prueba
