// The word editor, the register editor, the map and the display-only lists,
// driven through their widgets.
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <cmath>

#include "disasm/formato.h"
#include "ui/mapa.h"
#include "usuario.h"

namespace picaro::prueba {
namespace {

// After an assembly, a clear or a load the word editor shows the word now at its
// address, and Entrar waits for an edit: a press must not store the word
// read from the old program.
TEST_F(Usuario, ElEditorMuestraLaPalabraNuevaTrasEnsamblarBorrarOCargar) {
    const auto teclea = [this](std::initializer_list<const char*> lineas) {
        clicreal(w("source"));
        teclareal(Qt::Key_A, Qt::ControlModifier);
        for (const char* l : lineas) {
            escribereal(l);
            teclareal(Qt::Key_Return);
        }
        clicreal(w("Ensamblar"));
        QCoreApplication::processEvents();
    };
    teclea({"  GOTO 8", "  ORG 7FF", "  GOTO 0"});
    dobleclicfila("MP", 0);
    ASSERT_EQ(texto("INS"), "GOTO 008");
    ASSERT_TRUE(w("Entrarins")->isEnabled());
    teclea({"  GOTO 0D", "  ORG 7FF", "  GOTO 0"});
    EXPECT_EQ(texto("direc"), "000");
    EXPECT_EQ(texto("INS"), "GOTO 00D");
    EXPECT_EQ(texto("codop"), "A0D");
    EXPECT_FALSE(w("Entrarins")->isEnabled());
    QTemporaryDir dir;
    const std::string hex = dir.filePath(QStringLiteral("p.hex")).toStdString();
    rutas = {hex};
    clicreal(w("salvar"));
    clicreal(w("borrar"));
    QCoreApplication::processEvents();
    EXPECT_EQ(texto("direc"), "7FF");
    EXPECT_EQ(texto("INS"), "");
    EXPECT_FALSE(w("Entrarins")->isEnabled());
    dobleclicfila("MP", 0x7FF);
    escribe("INS", "NOP");
    ASSERT_TRUE(w("Entrarins")->isEnabled());
    rutas = {hex};
    clicreal(w("cargar"));
    QCoreApplication::processEvents();
    EXPECT_EQ(texto("direc"), "7FF");
    EXPECT_EQ(texto("INS"), "GOTO 000");
    EXPECT_FALSE(w("Entrarins")->isEnabled());
}

TEST_F(Usuario, EditorDePalabrasConIntro) {
    auto* direc = w<QLineEdit>("direc");
    direc->selectAll();
    escribe("direc", "010");
    EXPECT_EQ(w<QListWidget>("MP")->currentRow(), 0x10);
    escribe("INS", "MOVLW 5");
    EXPECT_EQ(texto("codop"), "C05");
    EXPECT_TRUE(w("Entrarins")->isEnabled());
    escribe("INS", "\n");
    EXPECT_EQ(fila("MP", 0x10), "010 \tC05\tMOVLW 05");
    EXPECT_EQ(texto("direc"), "011");
    EXPECT_EQ(texto("INS"), "");
    EXPECT_EQ(texto("codop"), "???");
    EXPECT_FALSE(w("Entrarins")->isEnabled());
    EXPECT_TRUE(sim().modhex());

    // A double click reads the stored word back into the editor.
    dobleclicfila("MP", 0x10);
    EXPECT_EQ(texto("direc"), "010");
    EXPECT_EQ(texto("INS"), "MOVLW 05");
    EXPECT_EQ(texto("codop"), "C05");

    // A short address disables the buttons that need one.
    direc->selectAll();
    escribe("direc", "1");
    EXPECT_FALSE(w("borrarins")->isEnabled());
    EXPECT_FALSE(w("break")->isEnabled());
}

TEST_F(Usuario, ElMapaMuestraPalabrasYPuntosDeParada) {
    eligemodelo("16C54");
    std::string fuente;
    for (int i = 0; i < 10; ++i) fuente += "  NOP\n";
    ensambla(fuente);
    auto* direc = w<QLineEdit>("direc");
    direc->selectAll();
    escribe("direc", "005");
    pulsa("break");
    direc->selectAll();
    escribe("direc", "100");  // a breakpoint on an empty address
    pulsa("break");

    auto* mapa = w<Mapa>("mapa");
    EXPECT_EQ(Mapa::unidades(511), 513);
    const QImage img = mapa->grab().toImage();
    auto color = [&](int a, bool derecha) { return QColor(img.pixel(mapa->franja(a, derecha).center().toPoint())); };
    EXPECT_EQ(color(0, false), Mapa::amarillo);
    EXPECT_EQ(color(9, false), Mapa::amarillo);
    EXPECT_EQ(color(5, false), Mapa::azul);
    EXPECT_EQ(color(0x100, false), Mapa::azul);
    EXPECT_EQ(color(0x50, false), Mapa::fondo);
    // Repainted by the breakpoint: no program-counter mark until a step.
    int rojos = 0;
    for (int y = 0; y < img.height(); ++y)
        if (QColor(img.pixel(img.width() - 1, y)) == Mapa::rojo) ++rojos;
    EXPECT_EQ(rojos, 0);

    // A press on the map selects an address drawn under the pointer (on a
    // 513-unit strip a pixel row holds one or two addresses).
    const QPoint p = mapa->franja(0x100, false).center().toPoint();
    clic(mapa, p);
    const int a = std::stoi(texto("direc"), nullptr, 16);
    EXPECT_TRUE(mapa->franja(a, false).contains(p)) << a;
    EXPECT_NEAR(a, 0x100, 1);
    clic(mapa, QPoint(2, mapa->height() - 1));  // below the last address
    EXPECT_EQ(texto("direc"), hexa(a, 3));
}

// On a 2048-word model six addresses share a pixel row: every mark is still
// two pixels high, and a breakpoint among code shows over it.
TEST_F(Usuario, EnUnModeloDe2KCadaMarcaSeVe) {
    ensambla("  NOP\n  NOP\n  NOP\n  NOP\n  NOP\n  NOP\n  NOP\n  NOP\n  NOP\n  ORG 200\n  NOP\n");
    auto* direc = w<QLineEdit>("direc");
    for (const char* d : {"004", "400"}) {
        direc->selectAll();
        escribe("direc", d);
        pulsa("break");
    }
    pulsa("eje1");  // the PC mark at 001
    auto* mapa = w<Mapa>("mapa");
    const QImage img = mapa->grab().toImage();
    // Pixel rows of one colour in a column of the left or the right half.
    auto filas = [&](const QColor& c, bool derecha, int desde, int hasta) {
        const int x = derecha ? img.width() - 2 : 1;
        int n = 0;
        for (int y = desde; y < hasta && y < img.height(); ++y)
            if (QColor(img.pixel(x, y)) == c) ++n;
        return n;
    };
    const int alto = img.height();
    const int cerca = alto / 8, medio = alto / 2;
    EXPECT_GE(filas(Mapa::azul, false, 0, cerca), 2) << "breakpoint among code";
    EXPECT_GE(filas(Mapa::amarillo, false, 0, cerca), 1);
    EXPECT_GE(filas(Mapa::amarillo, false, cerca, medio), 2) << "one word at 200";
    EXPECT_GE(filas(Mapa::azul, false, medio - 2, alto), 2) << "breakpoint at 400";
    EXPECT_GE(filas(Mapa::rojo, true, 0, cerca), 2) << "program counter";
}

// A press on the map brings its row into the middle of the list.
TEST_F(Usuario, UnClicEnElMapaCentraLaFila) {
    auto* mapa = w<Mapa>("mapa");
    auto* mp = w<QListWidget>("MP");
    for (int a : {0x400, 0x123, 0x400}) {
        const QPoint p = mapa->franja(a, false).center().toPoint();
        clicreal(mapa, p);
        const int fila = mp->currentRow();
        EXPECT_NEAR(fila, a, 6);
        const int y = mp->visualItemRect(mp->item(fila)).center().y();
        EXPECT_NEAR(y, mp->viewport()->height() / 2, mp->visualItemRect(mp->item(fila)).height()) << a;
        mp->scrollToTop();
    }
}

// Output and input pins differ plainly at the same level: the colours in the
// middle of their boxes are far apart, not two shades of grey.
TEST_F(Usuario, LosPinesDeSalidaSeDistinguenDeLosDeEntrada) {
    ensambla("  MOVLW 0F0\n  TRIS 06\n  MOVLW 05\n  MOVWF 06\n  GOTO 4\n  ORG 7FF\n  GOTO 0\n");
    for (int i = 0; i < 5; ++i) pulsa("eje1");
    clicreal(w("PB5"));
    auto centro = [&](const char* nombre) {
        auto* c = w<QCheckBox>(nombre);
        QStyleOptionButton o;
        o.initFrom(c);
        const QRect r = c->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, c);
        const QImage img = c->grab().toImage();
        const QPoint m = r.center();
        int rojo = 0, verde = 0, azul = 0, n = 0;
        for (int y = m.y() - 2; y <= m.y() + 2; ++y)
            for (int x = m.x() - 2; x <= m.x() + 2; ++x, ++n) {
                const QColor k(img.pixel(x, y));
                rojo += k.red();
                verde += k.green();
                azul += k.blue();
            }
        return QColor(rojo / n, verde / n, azul / n);
    };
    auto distancia = [](QColor a, QColor b) {
        return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
    };
    ASSERT_FALSE(w("PB0")->isEnabled());
    ASSERT_TRUE(w<QCheckBox>("PB0")->isChecked());  // latch bit 0 = 1
    ASSERT_FALSE(w<QCheckBox>("PB1")->isChecked());
    ASSERT_TRUE(w("PB4")->isEnabled());
    ASSERT_TRUE(w<QCheckBox>("PB5")->isChecked());
    const QColor salida1 = centro("PB0"), salida0 = centro("PB1");
    const QColor entrada0 = centro("PB4"), entrada1 = centro("PB5");
    EXPECT_GT(distancia(salida0, entrada0), 150);
    EXPECT_GT(distancia(salida1, entrada1), 150);
    EXPECT_GT(distancia(salida0, salida1), 150) << "an output's level shows too";
}

TEST_F(Usuario, BreakConDosFilasSeleccionadasNoMarcaNada) {
    clicfila("MP", 3);
    auto* mp = w<QListWidget>("MP");
    mp->item(4)->setSelected(true);  // shift-click
    pulsa("break");
    EXPECT_EQ(fila("MP", 3), "003 \t???");
    EXPECT_EQ(sim().pic().marcasbreak[3], 0);
    clicfila("MP", 3);  // one row again
    pulsa("break");
    EXPECT_EQ(fila("MP", 3), "003*\t???");
}

TEST_F(Usuario, ProgramaVisibleOcultaLaLista) {
    w<QCheckBox>("VISMP")->click();
    EXPECT_FALSE(w("MP")->isVisible());
    pulsa("eje1");
    EXPECT_EQ(w<QListWidget>("MP")->currentRow(), 0);
    w<QCheckBox>("VISMP")->click();
    EXPECT_TRUE(w("MP")->isVisible());
}

TEST_F(Usuario, EditorDeRegistros) {
    clicfila("MD1", 3);
    EXPECT_EQ(texto("dirdat"), "13.1 (33)");
    EXPECT_EQ(texto("dat"), "00");
    EXPECT_TRUE(w("dat")->isEnabled());
    EXPECT_EQ(v->focusWidget(), w("dat"));
    // The list lost the focus to `dat`: no row stays highlighted there, also
    // once the press that chose the row is done.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w<QListWidget>("MD1")->selectedItems().isEmpty());
    EXPECT_EQ(w<QListWidget>("MD1")->currentRow(), -1);
    // So the same row can be chosen again after another register.
    clicfila("MDP", 5);
    EXPECT_EQ(texto("dirdat"), "PA");
    clicfila("MD1", 3);
    EXPECT_EQ(texto("dirdat"), "13.1 (33)");
    auto* dat = w<QLineEdit>("dat");
    dat->selectAll();
    escribe("dat", "5A\n");
    EXPECT_EQ(fila("MD1", 3), "5A");
    EXPECT_EQ(texto("dirdat"), "");
    EXPECT_EQ(texto("dat"), "");
    EXPECT_FALSE(w("dat")->isEnabled());
    EXPECT_FALSE(w("entrardat")->isEnabled());

    clicfila("RE", 0);  // PC: up to 7FF on a 16C57
    EXPECT_EQ(texto("dirdat"), "PC");
    w<QLineEdit>("dat")->selectAll();
    escribe("dat", "800");
    EXPECT_FALSE(w("entrardat")->isEnabled());
    w<QLineEdit>("dat")->selectAll();
    escribe("dat", "123");
    pulsa("entrardat");
    EXPECT_EQ(fila("RE", 0), "123");

    // A click on INDF's row, or on a display-only list, changes nothing.
    clicfila("MDP", 0);
    EXPECT_EQ(texto("dirdat"), "");
    EXPECT_FALSE(w("nombres")->isEnabled());
    EXPECT_EQ(w("nombres")->focusPolicy(), Qt::NoFocus);
}

TEST_F(Usuario, LasCasillasDeLosPinesSiguenAlPuerto) {
    // TRISB = F0 and PORTB = 05: the low four pins are outputs showing the latch.
    ensambla("  MOVLW 05\n  MOVWF 06\n  MOVLW 0F0\n  TRIS 06\n  ORG 7FF\n  GOTO 0\n");
    w<QCheckBox>("PB6")->click();
    for (int i = 0; i < 5; ++i) pulsa("eje1");
    const bool esperado[8] = {true, false, true, false, false, false, true, false};
    for (int b = 0; b < 8; ++b) {
        const std::string n = "PB" + std::to_string(b);
        auto* c = w<QCheckBox>(n.c_str());
        EXPECT_EQ(c->isChecked(), esperado[b]) << n;
        EXPECT_EQ(c->isEnabled(), b >= 4) << n;
    }
    EXPECT_EQ(sim().pic().pinesb & 0x0F, 0x05);
}

// A port shows its input bits as a read returns them: the pins' levels, before
// any instruction has read them into the latch.
TEST_F(Usuario, ElPuertoMuestraLosPinesDeEntrada) {
    eligemodelo("12C508");
    ensambla("        MOVF 06,W\n        ORG 1FF\n        GOTO 0\n");
    ASSERT_TRUE(preguntas.empty());
    clicreal(w("PB0"));
    clicreal(w("PB1"));
    ASSERT_EQ(sim().pic().pinesb, 0x03);
    EXPECT_EQ(fila("MDP", 6), "03");
    EXPECT_EQ(texto("BPB"), "--000011");
    pulsa("eje1");
    pulsa("eje1");
    EXPECT_EQ(fila("RE", 1), " 03") << "what MOVF GPIO,W read";
    EXPECT_EQ(fila("MDP", 6), "03");
    clicreal(w("PB1"));
    EXPECT_EQ(fila("MDP", 6), "01");
}

TEST_F(Usuario, ElCambioDeModeloVaciaElEditorDeRegistros) {
    clicfila("MDP", 4);
    EXPECT_EQ(texto("dirdat"), "FSR");
    eligemodelo("16C54");
    EXPECT_EQ(texto("dirdat"), "");
    EXPECT_FALSE(w("dat")->isEnabled());
    EXPECT_FALSE(w("entrardat")->isEnabled());
}

}  // namespace
}  // namespace picaro::prueba

namespace picaro::prueba {
namespace {

TEST_F(Usuario, CajasDeFrecuenciaYWatchdog) {
    auto* fr = w<QLineEdit>("FR");
    fr->selectAll();
    escribe("FR", "2000000");
    EXPECT_EQ(texto("FR"), "1000000");
    EXPECT_FALSE(w("TOCKI")->isEnabled());
    fr->selectAll();
    tecla(fr, Qt::Key_Delete);
    EXPECT_EQ(texto("FR"), "0");
    EXPECT_TRUE(w("TOCKI")->isEnabled());

    w<QCheckBox>("WATCHDOG")->click();
    EXPECT_TRUE(w("WDT")->isEnabled());
    EXPECT_EQ(texto("contawdt"), "2304000");  // 4000 kHz x 4.5 x 128
    auto* frec = w<QLineEdit>("FREC");
    frec->selectAll();
    escribe("FREC", "2000");
    pulsa("eje1");  // the first step locks the settings
    EXPECT_FALSE(w("FREC")->isEnabled());
    EXPECT_FALSE(w("WATCHDOG")->isEnabled());
    EXPECT_FALSE(w("PIC")->isEnabled());
    EXPECT_EQ(texto("contawdt"), "1151999");
    pulsa("por");
    EXPECT_TRUE(w("FREC")->isEnabled());
    EXPECT_TRUE(w("PIC")->isEnabled());
}

}  // namespace
}  // namespace picaro::prueba
