// A user's session through the real widgets: type a program, assemble it,
// step it, stop at a breakpoint, stop a run by hand, close the window.
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <ctime>

#include "disasm/formato.h"
#include "ui/mapa.h"
#include "usuario.h"

namespace picaro::prueba {
namespace {

// Points FSR at bank 1, stores through INDF, then counts in a loop.
const std::string programa =
    "INICIO: MOVLW 35\n"
    "        MOVWF 04\n"
    "        MOVLW 5A\n"
    "        MOVWF 00      ; INDF: bank 1, 0x15\n"
    "        BSF 03,0\n"
    "LAZO:   INCF 10,1\n"
    "        GOTO LAZO\n"
    "        ORG 7FF\n"
    "        GOTO INICIO\n";

class Flujo : public Usuario {
protected:
    void SetUp() override {
        Usuario::SetUp();
        ensambla(programa);
        ASSERT_TRUE(preguntas.empty()) << preguntas.front().texto;
    }
};

TEST_F(Flujo, EnsamblarLlenaLaListaYElListado) {
    EXPECT_EQ(fila("MP", 0), "000 \tC35\tMOVLW 35");
    EXPECT_EQ(fila("MP", 6), "006 \tA05\tGOTO 005");
    EXPECT_EQ(fila("MP", 7), "007 \t???");
    EXPECT_EQ(fila("MP", 0x7FF), "7FF \tA00\tGOTO 000");
    EXPECT_NE(texto("lst").find("LAZO"), std::string::npos);
    EXPECT_TRUE(sim().modhex());
    EXPECT_TRUE(sim().modasm());
}

TEST_F(Flujo, PasoAPasoCambianPcWStatusYBancos) {
    pulsa("eje1");  // GOTO INICIO at the reset vector
    EXPECT_EQ(fila("RE", 0), "000");
    EXPECT_EQ(texto("ciclos"), "3");  // two cycles and the first one after the reset
    EXPECT_EQ(w<QListWidget>("MP")->currentRow(), 0);
    EXPECT_EQ(texto("direc"), "000");

    pulsa("eje1");
    EXPECT_EQ(fila("RE", 1), " 35");
    pulsa("eje1");
    EXPECT_EQ(fila("MDP", 4), "35");
    EXPECT_EQ(texto("DIRFSR"), "15");
    EXPECT_EQ(texto("PAGFSR"), "1");
    const QColor blanco = w("MD1")->palette().color(QPalette::Base);
    EXPECT_NE(blanco, w("MD0")->palette().color(QPalette::Base));
    pulsa("eje1");
    pulsa("eje1");
    EXPECT_EQ(fila("MD1", 5), "5A");
    EXPECT_EQ(texto("INDF"), "5A");
    EXPECT_EQ(fila("MD0", 5), "00");
    pulsa("eje1");
    EXPECT_EQ(texto("STATUS"), "00011001");
    EXPECT_EQ(fila("RE", 0), "005");
    EXPECT_EQ(texto("ciclos"), "8");
    // The value labels tell assistive technology what they show.
    EXPECT_EQ(w("STATUS")->accessibleName().toStdString(), "STATUS en binario");
    EXPECT_EQ(w("STATUS")->accessibleDescription().toStdString(), "00011001 [STATUS]");
    EXPECT_EQ(w("ciclos")->accessibleDescription().toStdString(), "8 [ciclos]");

    // One red mark on the map, at the PC.
    auto* mapa = w<Mapa>("mapa");
    EXPECT_EQ(mapa->marcapc(), 5);
    const QImage img = mapa->grab().toImage();
    EXPECT_EQ(QColor(img.pixel(mapa->franja(5, true).center().toPoint())), Mapa::rojo);

    // A double click on the cycle count clears it.
    clic(w("ciclos"), w("ciclos")->rect().center(), QEvent::MouseButtonDblClick);
    EXPECT_EQ(texto("ciclos"), "0");
}

TEST_F(Flujo, CorreHastaElPuntoDeParada) {
    clicfila("MP", 6);
    EXPECT_EQ(texto("direc"), "006");
    pulsa("break");
    EXPECT_EQ(fila("MP", 6), "006*\tA05\tGOTO 005");
    auto* mapa = w<Mapa>("mapa");
    EXPECT_EQ(QColor(mapa->grab().toImage().pixel(mapa->franja(6, false).center().toPoint())), Mapa::azul);

    pulsa("ejecutar");
    EXPECT_EQ(texto("ejecutar"), "Ejecu&tar");
    EXPECT_TRUE(w("eje1")->isEnabled());
    EXPECT_EQ(fila("RE", 0), "006");
    EXPECT_EQ(fila("MD1", 0), "01");
    EXPECT_EQ(w<QListWidget>("MP")->currentRow(), 6);
    // The stop loads the stopped-at word into the editor.
    EXPECT_EQ(texto("INS"), "GOTO 005");
    EXPECT_EQ(texto("codop"), "A05");

    // Running again passes the breakpoint once and stops there next time.
    pulsa("ejecutar");
    EXPECT_EQ(fila("RE", 0), "006");
    EXPECT_EQ(fila("MD1", 0), "02");
}

// The count is shown whole past 1,000,000,000 and 2^32, and its largest
// values still fit their label.
TEST_F(Flujo, LaCuentaDeCiclosSeMuestraEnteraYCabe) {
    pulsa("eje1");
    const std::pair<int64_t, const char*> casos[] = {
        {1'616'928'866, "1.616.928.867"},
        {4'294'967'295, "4.294.967.296"},
        {INT64_MAX - 10, "9.223.372.036.854.775.798"},
    };
    for (const auto& [antes, visto] : casos) {
        sim().pic().contciclos = antes;
        pulsa("eje1");  // MOVLW, MOVWF, MOVLW: one cycle each
        const std::string t = texto("ciclos");
        EXPECT_EQ(t, visto);
        auto* l = w<QLabel>("ciclos");
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << t;
    }
}

TEST_F(Flujo, PararDetieneLaEjecucionContinua) {
    // Parar once the run has gone some way: on a loaded machine 150 ms may
    // hold only a few batches.
    QTimer reloj;
    reloj.setInterval(50);
    QObject::connect(&reloj, &QTimer::timeout, v.get(), [this, &reloj] {
        if (sim().pic().contciclos <= 1000) return;
        reloj.stop();
        EXPECT_EQ(texto("ejecutar"), "&Parar");
        EXPECT_FALSE(w("eje1")->isEnabled());
        pulsa("ejecutar");
    });
    QTimer::singleShot(150, &reloj, [&reloj] { reloj.start(); });
    pulsa("ejecutar");  // returns when the run has stopped
    EXPECT_FALSE(sim().pic().ejecutando);
    EXPECT_EQ(texto("ejecutar"), "Ejecu&tar");
    EXPECT_TRUE(w("eje1")->isEnabled());
    EXPECT_GT(sim().pic().contciclos, 1000);
    // What the window shows is the final state, not the last repaint.
    EXPECT_EQ(texto("ciclos"), ponpuntos(sim().pic().contciclos));
    EXPECT_EQ(fila("MD1", 0), hexa(sim().pic().regbanco[1][0], 2));
    const int pc = sim().pic().pc();
    EXPECT_TRUE(pc == 5 || pc == 6) << pc;
    EXPECT_EQ(w<QListWidget>("MP")->currentRow(), pc);
    EXPECT_EQ(w<Mapa>("mapa")->marcapc(), pc);
}

TEST_F(Flujo, UnPinDeEntradaSeAtiendeDuranteLaEjecucion) {
    QTimer::singleShot(50, v.get(), [this] { w<QCheckBox>("PB0")->click(); });
    QTimer::singleShot(150, v.get(), [this] { pulsa("ejecutar"); });
    pulsa("ejecutar");
    EXPECT_EQ(sim().pic().pinesb & 1, 1);
    EXPECT_TRUE(w<QCheckBox>("PB0")->isChecked());
}

// Asleep, a run waits for events instead of spinning through empty steps;
// a pin change wakes the chip and the run goes on.
TEST_F(Flujo, DormidoLaEjecucionEsperaAlUsuario) {
    eligemodelo("12C508");
    respuestas.push_back(Respuesta::no);  // the source typed by SetUp is not kept
    pulsa("borrarasm");
    // Woken (GPWUF set), the program counts instead of sleeping again.
    ensambla(
        "        BTFSC 03,7\n        GOTO LAZO\n        MOVLW 00\n        OPTION\n        SLEEP\n"
        "LAZO:   INCF 10,1\n        GOTO LAZO\n        ORG 1FF\n        GOTO 0\n");
    std::clock_t cpu = 0;
    QTimer::singleShot(100, v.get(), [&] {
        EXPECT_TRUE(sim().pic().dormido);
        cpu = std::clock();
    });
    QTimer::singleShot(400, v.get(), [&] {
        // A spinning run takes the whole 300 ms of processor time.
        EXPECT_LT(std::clock() - cpu, CLOCKS_PER_SEC / 10);
        w<QCheckBox>("PB0")->click();
    });
    QTimer::singleShot(500, v.get(), [this] { pulsa("ejecutar"); });
    pulsa("ejecutar");
    EXPECT_FALSE(sim().pic().dormido);
    EXPECT_EQ(sim().pic().valgpwuf, 1);
    EXPECT_GT(sim().pic().regbanco[0][0], 0) << "the loop after the wake-up ran";
}

// With the watchdog on, its overflow wakes a sleeping chip at the reset
// vector with /TO = 0 and /PD = 0: Ejec. 1 and the run go on to the wake-up,
// and the count spans the time slept.
TEST_F(Flujo, ElWatchdogDespiertaAlPicDormido) {
    eligemodelo("12C508");
    respuestas.push_back(Respuesta::no);
    pulsa("borrarasm");
    // The prescaler to Timer 0: the watchdog at 1:1, 18000 cycles at 4000 kHz.
    ensambla("        MOVLW 07\n        OPTION\n        INCF 10,1\n        SLEEP\n        ORG 1FF\n        GOTO 0\n");
    const size_t preguntadas = preguntas.size();
    clicreal(w("WATCHDOG"));
    ASSERT_TRUE(w<QCheckBox>("WATCHDOG")->isChecked());
    for (int i = 0; i < 5; ++i) pulsa("eje1");
    ASSERT_TRUE(sim().pic().dormido);
    EXPECT_EQ(texto("ciclos"), "7");
    pulsa("eje1");
    EXPECT_FALSE(w<QCheckBox>("estsleep")->isChecked());
    EXPECT_EQ(fila("RE", 0), "1FF");
    EXPECT_EQ(texto("STATUS"), "00000000");
    EXPECT_EQ(texto("ciclos"), "18.007");
    EXPECT_EQ(fila("MD0", 0), "01");
    EXPECT_EQ(preguntas.size(), preguntadas) << "a wake-up is no overflow message";

    QTimer::singleShot(300, v.get(), [this] { pulsa("ejecutar"); });
    pulsa("ejecutar");
    // The count of wake-ups in file 10 wraps at 256; the cycles do not.
    EXPECT_GT(sim().pic().contciclos, 18'007 + 3 * 18'000) << "woken again and again";
    EXPECT_EQ(preguntas.size(), preguntadas);
}

// A watchdog overflowing again and again in a run still lets the user reach
// "Parar": once a box is answered the run waits a second before going on,
// then goes on from the reset vector.
TEST_F(Flujo, ConElWatchdogDesbordandoSeSiguePudiendoParar) {
    w<QCheckBox>("WATCHDOG")->click();
    w<QLineEdit>("FREC")->selectAll();
    escribe("FREC", "32");  // an overflow every 18432 cycles
    std::vector<bool> corria;
    QElapsedTimer reloj;
    qint64 entre = 0;
    v->alpreguntar = [&](const std::string& t, Botones b, bool derecha) {
        EXPECT_EQ(t, "Se ha desbordado el Watchdog.\rSe producirá un Reset.");
        EXPECT_EQ(b, Botones::aceptar);
        EXPECT_TRUE(derecha);
        corria.push_back(sim().pic().ejecutando);
        if (corria.size() == 2) {
            entre = reloj.elapsed();
            // The user goes for the stop button, which takes a moment.
            QTimer::singleShot(200, v.get(), [this] { clicreal(w("ejecutar")); });
        }
        reloj.start();
        return Respuesta::aceptar;
    };
    pulsa("ejecutar");
    EXPECT_FALSE(sim().pic().ejecutando);
    ASSERT_EQ(corria.size(), 2u);
    EXPECT_TRUE(corria[0] && corria[1]);
    EXPECT_GE(entre, 1000);
}

// Closing the window while the next box waits ends the run without it.
TEST_F(Flujo, CerrarMientrasEsperaElWatchdog) {
    w<QCheckBox>("WATCHDOG")->click();
    w<QLineEdit>("FREC")->selectAll();
    escribe("FREC", "32");
    int avisos = 0, guardar = 0;
    v->alpreguntar = [&](const std::string&, Botones b, bool) {
        if (b != Botones::aceptar) {
            ++guardar;
            return Respuesta::no;
        }
        if (++avisos == 1) QTimer::singleShot(200, v.get(), [this] { v->close(); });
        return Respuesta::aceptar;
    };
    pulsa("ejecutar");
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(guardar, 2);
    EXPECT_FALSE(sim().pic().ejecutando);
    EXPECT_FALSE(v->isVisible());
}

// Once a box of the run is answered, the window shows the chip as the reset
// left it and for a second only "Parar" gets through: a stop pressed then
// ends the run there, with no further box, and other input is held back.
TEST_F(Flujo, PararTrasElMensajeDelWatchdogParaAlMomento) {
    w<QCheckBox>("WATCHDOG")->click();
    w<QLineEdit>("FREC")->selectAll();
    escribe("FREC", "32");  // an overflow every 18432 cycles, a few ms of a run
    int avisos = 0;
    std::string ciclos, pc;
    v->alpreguntar = [&](const std::string&, Botones, bool) {
        if (++avisos == 1) {
            QTimer::singleShot(100, v.get(), [&] {
                ciclos = texto("ciclos");
                pc = fila("RE", 0);
                clicreal(w("PB0"));
            });
            QTimer::singleShot(200, v.get(), [this] { clicreal(w("ejecutar")); });
        }
        return Respuesta::aceptar;
    };
    pulsa("ejecutar");
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(ciclos, "0") << "the pause shows the chip after the reset";
    EXPECT_EQ(pc, "7FF");
    const Pic& p = sim().pic();
    EXPECT_FALSE(p.ejecutando);
    EXPECT_EQ(texto("ejecutar"), "Ejecu&tar");
    EXPECT_EQ(p.pc(), p.modelo.ultdir);
    EXPECT_EQ(p.contciclos, 0);
    EXPECT_EQ(texto("ciclos"), "0");
    EXPECT_EQ(texto("direc"), hexa(p.pc(), 3));
    EXPECT_EQ(texto("INS"), "GOTO 000");
    EXPECT_EQ(w<QListWidget>("MP")->currentRow(), p.pc());
    EXPECT_FALSE(w<QCheckBox>("PB0")->isChecked());
    EXPECT_EQ(p.pinesb & 1, 0);
}

// A command served during a run shows its box at once, serving nothing
// else inside it, even right after another box of the run.
TEST_F(Flujo, ElMensajeDeUnaOrdenDuranteLaEjecucionNoEspera) {
    borratexto("source");
    escribe("source", "        MOVLW\n");
    int avisos = 0;
    bool servido = false;
    v->alpreguntar = [&](const std::string& t, Botones, bool) {
        EXPECT_EQ(t, "Instrucción incorrecta.");
        if (++avisos == 1) {
            QTimer::singleShot(0, v.get(), [this] { pulsa("Ensamblar"); });
            QTimer::singleShot(0, v.get(), [&servido] { servido = true; });
        } else {
            EXPECT_FALSE(servido) << "an event was served inside the command";
            QTimer::singleShot(0, v.get(), [this] { pulsa("ejecutar"); });
        }
        return Respuesta::aceptar;
    };
    QTimer::singleShot(50, v.get(), [this] { pulsa("Ensamblar"); });
    pulsa("ejecutar");
    EXPECT_EQ(avisos, 2);
    EXPECT_FALSE(sim().pic().ejecutando);
}

TEST_F(Flujo, CerrarConDocumentosModificadosPregunta) {
    respuestas = {Respuesta::no, Respuesta::no};
    v->close();
    ASSERT_EQ(preguntas.size(), 2u);
    EXPECT_EQ(preguntas[0].texto, "[sin nombre] (HEX)\rHa sido modificado.\r¿Desea salvarlo?");
    EXPECT_EQ(preguntas[0].botones, Botones::sinocancelar);
    EXPECT_EQ(preguntas[1].texto, "[sin nombre] (ASM)\rHa sido modificado.\r¿Desea salvarlo?");
    EXPECT_EQ(preguntas[1].botones, Botones::sinocancelar);
    EXPECT_FALSE(v->isVisible());
}

TEST_F(Flujo, CerrarDuranteLaEjecucionLaDetienePrimero) {
    respuestas = {Respuesta::no, Respuesta::no};
    bool corria = false;
    QTimer::singleShot(80, v.get(), [&] {
        corria = sim().pic().ejecutando;
        v->close();
    });
    pulsa("ejecutar");
    EXPECT_TRUE(corria);
    EXPECT_FALSE(sim().pic().ejecutando);
    EXPECT_EQ(preguntas.size(), 2u);
    EXPECT_FALSE(v->isVisible());
}

TEST_F(Flujo, FinTerminaSinLaSecuenciaDeCierre) {
    respuestas = {Respuesta::no, Respuesta::no};
    pulsa("fin");
    EXPECT_TRUE(v->terminado());
    EXPECT_EQ(preguntas.size(), 2u);  // fin's own questions, not the closing ones again
    EXPECT_FALSE(v->isVisible());
}

TEST_F(Flujo, ErrorDeEnsambladoSeleccionaLaLinea) {
    auto* fuente = w<VistaTexto>("source");
    borratexto("source");
    escribe("source", "        NOP\n        MOVLW\n        NOP\n");
    pulsa("Ensamblar");
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0].texto, "Instrucción incorrecta.");
    EXPECT_EQ(fuente->seleccion().toStdString(), "        MOVLW");
}

}  // namespace
}  // namespace picaro::prueba
