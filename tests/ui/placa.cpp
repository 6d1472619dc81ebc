// The board panel through the real window: the parts clicked, typed into
// and drawn, going back, the board's file and its image.
#include <QAbstractItemView>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "ui/dibujoplaca.h"
#include "ui/panel.h"
#include "usuario.h"

namespace picaro::prueba {
namespace {

class Panel : public Usuario {
protected:
    // The panel's state is remembered: the next window starts closed.
    void TearDown() override {
        if (v && v->panelabierto()) v->placa();
        Usuario::TearDown();
    }
    QTemporaryDir dir;
    std::string en(const char* nombre) { return (dir.path() + "/" + nombre).toStdString(); }
    void fichero(const char* nombre, const std::string& texto) { std::ofstream(en(nombre), std::ios::binary) << texto; }
    // Opens the panel and loads a board with its "Cargar".
    void placa(const std::string& texto) {
        if (!v->panelabierto()) clicreal(w("placa"));
        ASSERT_TRUE(w("panelplaca")->isVisible());
        fichero("prueba.placa", texto);
        rutas.push_back(en("prueba.placa"));
        clicreal(w("cargarplaca"));
        ASSERT_NE(sim().placa(), nullptr) << (preguntas.empty() ? "" : preguntas.back().texto);
    }
    // Where a point of part i (design units from its top left) lies on the
    // parts' area.
    QPoint punto(size_t i, QPoint d) {
        const auto donde = colocapiezas(sim().esquema(), sim().sitios());
        const QPoint p = marcopieza(sim().esquema().piezas[i], donde[i]).topLeft() + d;
        const double z = v->zoom() / 100.0;
        return {static_cast<int>(p.x() * z), static_cast<int>(p.y() * z)};
    }
    QPoint enventana(QPoint p) { return w("lienzoplaca")->mapTo(v.get(), p); }
    // Steps by the access key of "Ejec. 1", which the user can press while
    // holding a part down with the mouse.
    void pasos(int n) {
        for (int i = 0; i < n; ++i) teclareal(Qt::Key_1, Qt::AltModifier);
    }
    // A continuous run of `ms` milliseconds, stopped with "Parar".
    void corre(int ms) {
        QTimer::singleShot(ms, v.get(), [this] { clicreal(w("ejecutar")); });
        clicreal(w("ejecutar"));  // returns when the run has stopped
        ASSERT_FALSE(sim().pic().ejecutando);
    }
    std::string leido(const std::string& ruta) {
        std::ifstream f(ruta, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

// Port B copied to port C and port A to file 08 for ever: what the chip
// reads on B shows on C.
constexpr const char* copia =
    "INICIO: MOVLW 00\n"
    "        TRIS 07\n"
    "        MOVLW 0F0\n"
    "        TRIS 06\n"
    "        CLRF 06\n"
    "LAZO:   MOVF 06,0\n"
    "        MOVWF 07\n"
    "        MOVF 05,0\n"
    "        MOVWF 08\n"
    "        GOTO LAZO\n"
    "        ORG 7FF\n"
    "        GOTO INICIO\n";

TEST_F(Panel, UnBotonYUnaTeclaLleganAlPrograma) {
    ensambla(copia);
    placa("boton PULSA A0 cierra 0\nteclado TEC filas=B0,B1,B2,B3 columnas=B4,B5,B6,B7\n");
    pasos(10);
    EXPECT_EQ(sim().pic().regfich[8] & 1, 1);        // pulled to 1 while open
    EXPECT_EQ(sim().pic().regfich[7] & 0xF0, 0xF0);  // no key held
    // The button, held down with the mouse: A0 reads 0 while it is.
    QTest::mousePress(v->windowHandle(), Qt::LeftButton, {}, enventana(punto(0, {36, 34})));
    pasos(6);
    EXPECT_EQ(sim().pic().regfich[8] & 1, 0);
    QTest::mouseRelease(v->windowHandle(), Qt::LeftButton, {}, enventana(punto(0, {36, 34})));
    pasos(6);
    EXPECT_EQ(sim().pic().regfich[8] & 1, 1);
    // Key 5 joins row 1 (B1, driven to 0) to column 1 (B5).
    QTest::mousePress(v->windowHandle(), Qt::LeftButton, {}, enventana(punto(1, {6 + 26 + 12, 16 + 6 + 26 + 12})));
    pasos(6);
    EXPECT_EQ(sim().pic().regfich[7] & 0xF0, 0xD0);
    EXPECT_EQ(textoplaca(*sim().placa()).find("teclado TEC \"5\"") != std::string::npos, true);
    QTest::mouseRelease(v->windowHandle(), Qt::LeftButton, {}, enventana(punto(1, {6 + 26 + 12, 16 + 6 + 26 + 12})));
    pasos(6);
    EXPECT_EQ(sim().placa()->teclas(1), 0);
    EXPECT_EQ(sim().pic().regfich[7] & 0xF0, 0xF0);
}

// With the panel open, Tab goes on from the window's last control to the
// panel's buttons and the terminal's line, then back to the first.
TEST_F(Panel, ElTabuladorRecorreElPanel) {
    placa("serie TERM tx=A0 rx=A1 9600\n");
    v->activateWindow();
    w("cronocero")->setFocus(Qt::TabFocusReason);
    std::vector<std::string> visto;
    for (int i = 0; i < 8; ++i) {
        teclareal(Qt::Key_Tab);
        visto.push_back(QApplication::focusWidget()->objectName().toStdString());
        if (visto.back() == "PIC") break;
    }
    EXPECT_EQ(visto, (std::vector<std::string>{"anadirpieza", "cargarplaca", "salvarplaca", "exportarplaca",
                                               "escribeTERM", "PIC"}));
}

// A press wakes a sleeping 12C508 as a click on the pin's box does.
TEST_F(Panel, UnBotonDespiertaAlChipDormido) {
    eligemodelo("12C508");
    ensambla(
        "INICIO: MOVLW 1F\n"  // /GPWU = 0: pins wake the chip
        "        OPTION\n"
        "        MOVF 06,0\n"
        "        SLEEP\n"
        "        ORG 1FF\n"
        "        GOTO INICIO\n");
    placa("boton PULSA GP3 cierra 0\n");
    pasos(5);
    ASSERT_TRUE(sim().pic().dormido);
    clicreal(w("lienzoplaca"), punto(0, {36, 34}));
    EXPECT_FALSE(sim().pic().dormido);
}

TEST_F(Panel, LoEscritoEnElTerminalLlegaPorRX) {
    ensambla(
        "INICIO: CLRF 10\n"
        "LAZO:   BTFSS 05,1\n"  // RX low: a start or a 0 bit
        "        INCF 10,1\n"
        "        GOTO LAZO\n"
        "        ORG 7FF\n"
        "        GOTO INICIO\n");
    placa("serie TERM tx=A0 rx=A1 9600\n");
    pasos(4);
    EXPECT_EQ(sim().pic().regfich[0x10], 0);
    auto* linea = w<QLineEdit>("escribeTERM");
    clicreal(linea);
    escribereal("U");
    teclareal(Qt::Key_Return);
    EXPECT_EQ(linea->text().toStdString(), "");
    corre(300);
    const Terminal* t = sim().placa()->terminal(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pendiente, "");  // "U\r" all sent
    EXPECT_NE(sim().pic().regfich[0x10], 0);
}

std::string programalcd() {
    std::string s =
        "INICIO: MOVLW 00\n"
        "        TRIS 05\n"
        "        TRIS 06\n"
        "        CLRF 05\n";
    for (int i = 0; i < 16; ++i) s += "        CALL DEMORA\n";
    for (const char* orden : {"38", "0C", "06", "01"})
        s += std::string("        MOVLW ") + orden + "\n        CALL ORDEN\n        CALL DEMORA\n        CALL DEMORA\n";
    for (const char* dato : {"48", "49"}) s += std::string("        MOVLW ") + dato + "\n        CALL DATO\n";
    s += "FIN:    GOTO FIN\n"
         "ORDEN:  MOVWF 06\n"
         "        BCF 05,0\n"
         "        GOTO PULSO\n"
         "DATO:   MOVWF 06\n"
         "        BSF 05,0\n"
         "PULSO:  BSF 05,1\n"
         "        BCF 05,1\n"
         "DEMORA: MOVLW 0FF\n"
         "        MOVWF 11\n"
         "DEM1:   DECFSZ 11,1\n"
         "        GOTO DEM1\n"
         "        RETLW 0\n"
         "        ORG 7FF\n"
         "        GOTO INICIO\n";
    return s;
}

TEST_F(Panel, ElLcdSeDibujaConSuFuente) {
    ensambla(programalcd());
    placa("lcd LCD 16x2 rs=A0 e=A1 d0=B0 d1=B1 d2=B2 d3=B3 d4=B4 d5=B5 d6=B6 d7=B7\n");
    corre(300);
    const Hd44780* l = sim().placa()->lcd(0);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(textofila(*l, 0), "HI              ");
    // The dots on screen are the glyphs of H and I.
    QCoreApplication::processEvents();
    const QImage img = w("lienzoplaca")->grab().toImage();
    const double z = v->zoom() / 100.0;
    for (int celda = 0; celda < 3; ++celda) {
        const auto g = glifoa00(celda == 0 ? 'H' : celda == 1 ? 'I' : ' ');
        for (int fy = 0; fy < 8; ++fy)
            for (int fx = 0; fx < 5; ++fx) {
                const QPoint p = punto(0, {8 + celda * 12 + fx * 2 + 1, 16 + 8 + fy * 2 + 1});
                const QColor c = img.pixelColor(static_cast<int>(p.x() + 0.3 * z), static_cast<int>(p.y() + 0.3 * z));
                const bool oscuro = c.lightness() < 80;
                EXPECT_EQ(oscuro, ((g[static_cast<size_t>(fy)] >> (4 - fx)) & 1) != 0)
                    << "cell " << celda << " dot " << fx << "," << fy;
            }
    }
}

// The picture of the panel that the README shows. Set PICARO_CAPTURA=1 to
// write it to docs/.
TEST_F(Panel, CapturaDelPanel) {
    ensambla(programalcd());
    placa(
        "lcd LCD 16x2 rs=A0 e=A1 d0=B0 d1=B1 d2=B2 d3=B3 d4=B4 d5=B5 d6=B6 d7=B7\n"
        "boton PULSA C3 cierra 0\n"
        "teclado TEC filas=C4,C5,C6,C7 columnas=A2,A3,C0,C1\nzumbador ZUM C2\n");
    corre(300);
    QCoreApplication::processEvents();
    const QImage img = v->grab().toImage();
    EXPECT_EQ(img.width(), (anchodiseno + anchopanel) * img.devicePixelRatio());
    if (!qEnvironmentVariableIsEmpty("PICARO_CAPTURA")) {
        EXPECT_TRUE(img.save(PICARO_DATOS "/../../docs/placa.png"));
    }
}

// A part made with the mouse: "Añadir", its name and pin chosen with the
// keyboard in the dialog, Aceptar. Then a short shows on the panel.
TEST_F(Panel, UnaPiezaSeAnadeConElDialogoYUnCortoSeVe) {
    ensambla(
        "INICIO: MOVLW 00\n"
        "        TRIS 05\n"
        "        MOVLW 0F\n"
        "        MOVWF 05\n"
        "LAZO:   GOTO LAZO\n"
        "        ORG 7FF\n"
        "        GOTO INICIO\n");
    placa("led ROJO B0\n");
    pasos(5);
    bool visto = false;
    QTimer::singleShot(100, v.get(), [&] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        auto* tipo = d->findChild<QComboBox*>(QStringLiteral("tipopieza"));
        tipo->setFocus();
        QTest::keyClick(tipo, Qt::Key_Down);  // boton
        auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("nombrepieza"));
        nombre->setFocus();
        QTest::keyClicks(nombre, "PULSA");
        auto* pin = d->findChild<QComboBox*>(QStringLiteral("pinPin"));
        ASSERT_NE(pin, nullptr);
        pin->setFocus();
        QTest::keyClick(pin, Qt::Key_Down);  // A0, the model's first pin
        visto = true;
        QTest::keyClick(nombre, Qt::Key_Return);
    });
    clicreal(w("anadirpieza"));
    ASSERT_TRUE(visto);
    ASSERT_EQ(sim().esquema().piezas.size(), 2u);
    const Pieza& p = sim().esquema().piezas[1];
    EXPECT_EQ(p.tipo, TipoPieza::boton);
    EXPECT_EQ(p.nombre, "PULSA");
    EXPECT_EQ(p.pin, (PinPlaca{0, 0}));
    EXPECT_TRUE(sim().modplaca());
    // The chip drives A0 to 1; the button closed ties it to 0.
    QTest::mousePress(v->windowHandle(), Qt::LeftButton, {}, enventana(punto(1, {36, 34})));
    EXPECT_EQ(texto("cortos"), "Cortocircuito en A0");
    QTest::mouseRelease(v->windowHandle(), Qt::LeftButton, {}, enventana(punto(1, {36, 34})));
    EXPECT_EQ(texto("cortos"), "");
}

// Atrás takes the board back with the chip: a switch closed between two
// steps is open again before them.
TEST_F(Panel, AtrasDevuelveLaPlaca) {
    ensambla(copia);
    placa("interruptor SW B7 cierra 0\n");
    pasos(6);
    clicreal(w("lienzoplaca"), punto(0, {36, 30}));
    EXPECT_TRUE(sim().placa()->cerrado(0));
    pasos(4);
    EXPECT_EQ(sim().pic().regfich[7] & 0x80, 0);
    for (int i = 0; i < 4; ++i) clicreal(w("atras"));
    EXPECT_TRUE(sim().placa()->cerrado(0));  // just after the click
    clicreal(w("atras"));
    EXPECT_FALSE(sim().placa()->cerrado(0));
    QCoreApplication::processEvents();
    EXPECT_EQ(sim().pic().pinesb & 0x80, 0x80);
}

// A part dragged is a change: loading another board asks first, and the
// saved file keeps where the part went. A bad file is named with its line.
TEST_F(Panel, ElFicheroDeLaPlacaPreguntaAntesDePerderCambios) {
    placa("led ROJO B0\nled VERDE B1 verde\n");
    EXPECT_FALSE(sim().modplaca());
    const QPoint desde = enventana(punto(1, {20, 8}));
    QTest::mousePress(v->windowHandle(), Qt::LeftButton, {}, desde);
    QTest::mouseMove(v->windowHandle(), desde + QPoint(40, 120));
    QTest::mouseRelease(v->windowHandle(), Qt::LeftButton, {}, desde + QPoint(40, 120));
    EXPECT_TRUE(sim().modplaca());
    fichero("mal.placa", "led ROJO B0\nled AZUL Z9\n");
    respuestas.push_back(Respuesta::si);
    rutas.push_back(en("guardada.placa"));
    rutas.push_back(en("mal.placa"));
    clicreal(w("cargarplaca"));
    ASSERT_EQ(preguntas.size(), 2u);
    EXPECT_EQ(preguntas[0].texto, en("prueba.placa") + " (PLACA)\rHa sido modificado.\r¿Desea salvarlo?");
    EXPECT_EQ(preguntas[1].texto.rfind("mal.placa:2: ", 0), 0u) << preguntas[1].texto;
    const std::string guardado = leido(en("guardada.placa"));
    EXPECT_NE(guardado.find("led VERDE B1 verde"), std::string::npos) << guardado;
    EXPECT_NE(guardado.find("# sitio VERDE"), std::string::npos) << guardado;
    EXPECT_FALSE(sim().modplaca());
    // Read back, the part is where it was dragged.
    const auto antes = sim().sitios();
    rutas.push_back(en("guardada.placa"));
    clicreal(w("cargarplaca"));
    EXPECT_EQ(sim().sitios(), antes);
}

TEST_F(Panel, ExportarImagenEscribePngYSvg) {
    placa("led ROJO B0\ndisplay DIG catodo a=C0 b=C1 c=C2 d=C3 e=C4 f=C5 g=C6\n");
    rutas.push_back(en("placa.png"));
    clicreal(w("exportarplaca"));
    QImage img;
    ASSERT_TRUE(img.load(QString::fromStdString(en("placa.png")), "PNG"));
    EXPECT_GT(img.width(), 100);
    rutas.push_back(en("placa.svg"));
    clicreal(w("exportarplaca"));
    const std::string svg = leido(en("placa.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("DIG"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_TRUE(preguntas.empty());
}

// An image never lands on a board file chosen by mistake, and an image that
// exists is replaced only when the user says so.
TEST_F(Panel, ExportarNoEscribeSobreOtroFichero) {
    placa("led ROJO B0\n");
    {
        std::ofstream f(en("mia.placa"));
        f << "led VERDE B1\n";
    }
    rutas.push_back(en("mia.placa"));
    clicreal(w("exportarplaca"));
    EXPECT_EQ(leido(en("mia.placa")), "led VERDE B1\n");
    QImage img;
    EXPECT_TRUE(img.load(QString::fromStdString(en("mia.placa.png")), "PNG"));
    EXPECT_TRUE(preguntas.empty());

    const std::string antes = leido(en("mia.placa.png"));
    rutas.push_back(en("mia.placa.png"));
    respuestas.push_back(Respuesta::cancelar);
    clicreal(w("exportarplaca"));
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_NE(preguntas[0].texto.find(" ya existe."), std::string::npos);
    EXPECT_EQ(leido(en("mia.placa.png")), antes);
}

// The panel widens the window and is remembered; closed, the window is as
// before.
TEST_F(Panel, ElPanelEnsanchaLaVentanaYSeRecuerda) {
    if (v->panelabierto()) clicreal(w("placa"));
    ASSERT_FALSE(v->panelabierto());
    const int ancho = w("qt_lienzo")->width();
    clicreal(w("placa"));
    EXPECT_TRUE(v->panelabierto());
    EXPECT_GT(w("qt_lienzo")->width(), ancho);
    v.reset();
    SetUp();
    EXPECT_TRUE(v->panelabierto());
    teclareal(Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(v->panelabierto());
    EXPECT_EQ(w("qt_lienzo")->width(), ancho);
}

// Open at 200 % on a screen of 1920 x 1080, the window stays on the screen
// and the panel's far side is reached by scrolling.
TEST_F(Panel, AbiertoYAmpliadoSigueAlAlcance) {
    QScreen* hd = nullptr;
    for (QScreen* s : QGuiApplication::screens())
        if (s->size() == QSize(1920, 1080)) hd = s;
    ASSERT_NE(hd, nullptr) << "the tests' screens";
    v->windowHandle()->setScreen(hd);
    v->move(hd->availableGeometry().topLeft() + QPoint(40, 40));
    QCoreApplication::processEvents();
    v->ponzoom(200);
    teclareal(Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(v->panelabierto());
    fichero("prueba.placa", "led ROJO B0\n");
    sim().abreplaca(en("prueba.placa"));
    QCoreApplication::processEvents();
    EXPECT_EQ(w("qt_lienzo")->size(), QSize((anchodiseno + anchopanel) * 2, altodiseno * 2));
    EXPECT_TRUE(hd->availableGeometry().contains(v->frameGeometry()));
    QWidget* exportar = w("exportarplaca");
    EXPECT_TRUE(exportar->visibleRegion().isEmpty()) << "beyond the screen's edge";
    QScrollBar* barra = v->findChild<QScrollArea*>("qt_area")->horizontalScrollBar();
    ASSERT_TRUE(barra->isVisible());
    for (int i = 0; i < 40 && exportar->visibleRegion().isEmpty(); ++i)
        clicreal(barra, QPoint(barra->width() - 3 * barra->height(), barra->height() / 2));
    EXPECT_FALSE(exportar->visibleRegion().isEmpty());
    v->ponzoom(100);
}

// The buzzer's pitch as the window asks the sound card for it.
class Zumbido : public Panel {
protected:
    void SetUp() override {
        Panel::SetUp();
        v->alsonar = [this](const std::vector<double>& hz) {
            tonos.push_back(hz.empty() ? 0 : hz.front());
            acordes.push_back(hz);
        };
        // B0 toggled every 4 cycles: at 32 kHz, 8000 cycles a second, 1000 Hz.
        ensambla(
            "INICIO: MOVLW 00\n"
            "        TRIS 06\n"
            "LAZO:   MOVLW 01\n"
            "        XORWF 06,1\n"
            "        GOTO LAZO\n"
            "        ORG 7FF\n"
            "        GOTO INICIO\n");
        clicreal(w("FREC"));
        escribereal("32");
        // The first buzzer is mute: the one that sounds is heard.
        placa("zumbador MUDO B1\nzumbador ZUM B0\n");
    }
    void TearDown() override {
        Panel::TearDown();
        QSettings(QStringLiteral("Picaro"), QStringLiteral("picaro")).setValue("velocidad", "Máxima");
    }
    // Opens the speed box with a click and clicks the entry `texto`.
    void velocidad(const QString& texto) {
        auto* caja = w<QComboBox>("velocidad");
        clicreal(caja);
        espera(QApplication::doubleClickInterval() + 50);  // the list takes no release sooner
        auto* lista = caja->view();
        ASSERT_TRUE(lista->isVisible());
        const QRect r = lista->visualRect(lista->model()->index(caja->findText(texto), 0));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QCoreApplication::processEvents();
    }
    std::vector<double> tonos;                 // each change asked for: the first pitch, 0 for none
    std::vector<std::vector<double>> acordes;  // and all of them
};

// Heard only in real time, while the run goes and the panel is open; silent
// once stopped. The pitch is the chip's, exactly.
TEST_F(Zumbido, SoloEnTiempoRealConElPanelAbierto) {
    struct Caso {
        const char* velocidad;
        bool panel;
        bool suena;
    };
    for (const Caso& c : {Caso{"Tiempo real", true, true}, Caso{"×10", true, false}, Caso{"Máxima", true, false},
                          Caso{"Tiempo real", false, false}, Caso{"Tiempo real", true, true}}) {
        SCOPED_TRACE(std::string(c.velocidad) + (c.panel ? " con panel" : " sin panel"));
        velocidad(QString::fromUtf8(c.velocidad));
        if (v->panelabierto() != c.panel) clicreal(w("placa"));
        tonos.clear();
        corre(400);
        if (!c.suena) {
            EXPECT_TRUE(tonos.empty()) << tonos.front();
            continue;
        }
        ASSERT_GE(tonos.size(), 2U);
        EXPECT_EQ(tonos.back(), 0);  // the stop silences it
        for (size_t i = 0; i + 1 < tonos.size(); ++i) EXPECT_NEAR(tonos[i], 1000, 1) << i;
    }
}

// Leaving real time in the middle of a run, or closing the panel, silences
// it at once; coming back to real time sounds again.
TEST_F(Zumbido, CambiarDeVelocidadOCerrarElPanelLoCalla) {
    velocidad("Tiempo real");
    std::vector<double> antes, tras;
    QTimer::singleShot(200, v.get(), [&] {
        antes = tonos;
        velocidad("×0.1");
        tras = tonos;
        velocidad("Tiempo real");
        espera(200);
        teclareal(Qt::Key_L, Qt::ControlModifier);
        QCoreApplication::processEvents();
        clicreal(w("ejecutar"));
    });
    clicreal(w("ejecutar"));
    ASSERT_FALSE(antes.empty());
    EXPECT_NEAR(antes.back(), 1000, 1);
    ASSERT_FALSE(tras.empty());
    EXPECT_EQ(tras.back(), 0);
    ASSERT_GT(tonos.size(), tras.size());
    EXPECT_NEAR(tonos[tras.size()], 1000, 1);
    EXPECT_EQ(tonos.back(), 0);
    EXPECT_FALSE(v->panelabierto());
}

// Two buzzers that sound are heard together, each at its own pitch.
TEST_F(Zumbido, DosZumbadoresSuenanALaVez) {
    // B0 toggled every 4 cycles (1000 Hz at 32 kHz), B1 every 8 (500 Hz),
    // typed over the program of the others.
    clicreal(w("source"));
    teclareal(Qt::Key_A, Qt::ControlModifier);
    ensambla(
        "INICIO: MOVLW 00\n"
        "        TRIS 06\n"
        "LAZO:   MOVLW 01\n"
        "        XORWF 06,1\n"
        "        MOVLW 03\n"
        "        NOP\n"
        "        NOP\n"
        "        XORWF 06,1\n"
        "        GOTO LAZO\n"
        "        ORG 7FF\n"
        "        GOTO INICIO\n");
    ASSERT_EQ(sim().pic().memprog[7], 0x1A6) << (preguntas.empty() ? "" : preguntas.back().texto);
    placa("zumbador AGUDO B0\nzumbador GRAVE B1\n");
    ASSERT_EQ(sim().esquema().piezas.size(), 2U) << (preguntas.empty() ? "" : preguntas.back().texto);
    EXPECT_EQ(sim().esquema().piezas[1].nombre, "GRAVE");
    velocidad("Tiempo real");
    acordes.clear();
    corre(400);
    ASSERT_GE(acordes.size(), 2U);
    EXPECT_TRUE(acordes.back().empty());  // the stop silences both
    const std::vector<double>& juntos = acordes[acordes.size() - 2];
    std::string visto;
    for (const auto& a : acordes) {
        visto += "[";
        for (double h : a) visto += std::to_string(h) + " ";
        visto += "]";
    }
    ASSERT_EQ(juntos.size(), 2U) << visto;
    EXPECT_NEAR(juntos[0], 1000, 1);
    EXPECT_NEAR(juntos[1], 500, 1);
}

}  // namespace
}  // namespace picaro::prueba
