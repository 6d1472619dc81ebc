/*
 * Checks how the simulator looks after its two documents, program memory as HEX and the assembler
 * source: the questions before changes are lost, the dialogs, the labels, and failures in reading
 * and writing. A test queues answers and paths in the fake window, runs a command of Simulador and
 * compares the recorded messages and dialogs with the files in a temporary folder. The queues are
 * used in order, so they must be filled before the command, in the order in which it asks.
 * Clearing the records between cases does not touch the documents: their flags and file names
 * carry over.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/simulador.h"
#include "app/ventana_falsa.h"
#include "disasm/listado.h"
#include "files/carpeta_temporal.h"
#include "files/fuente.h"
#include "files/hex.h"
#include "files/sin_privilegios.h"

namespace picaro {
namespace {

namespace fs = std::filesystem;
using prueba::escribe;
using prueba::lee;

const std::string filtrohex = "Archivos hexadecimales (*.hex)|*.hex|Todos los archivos (*.*)|*.*";
const std::string filtroasmguardar = "Archivos de ensamblador (*.asm)|*.asm|Todos los archivos (*.*)|*.*";
// Differs from the save filter in one word, "en" for "de". The tests compare the whole text, so
// the two cannot be merged.
const std::string filtroasmabrir = "Archivos en ensamblador (*.asm)|*.asm|Todos los archivos (*.*)|*.*";
// The document's name goes in front of this text, and each \r is a line break within the message.
const std::string preguntahex = " (HEX)\rHa sido modificado.\r¿Desea salvarlo?";
const std::string preguntaasm = " (ASM)\rHa sido modificado.\r¿Desea salvarlo?";
// A document without a file is named in its question as its label names it.
const std::string sinfichero = "[sin nombre]";

// The temporary folder's name has capitals: what the document keeps is the
// whole path in lower case.
std::string minus(std::string s) {
    // Changes ASCII letters alone: the bytes of Ñ or Ú in UTF-8 are left as they are, so a test
    // with such a name must spell out its lower case by hand.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// A HEX file holding `palabras` from address 0.
std::string hexde(std::vector<int16_t> palabras) {
    // A chip of its own, so that building the file does not disturb the memory of the simulator
    // under test.
    Pic p;
    p.ponmodelo(modelo16C57);
    // The words given cover just the first cells; the rest must count as empty, or they would be
    // written to the file too.
    p.memprog.fill(vacia);
    std::copy(palabras.begin(), palabras.end(), p.memprog.begin());
    return textohex(p);
}

// The window is declared before the simulator because members are built in order and the simulator
// is built over the window. SetUp starts the simulator and then drops what the start itself
// recorded, so a test counts its messages, dialogs and list rebuilds from zero.
class Documentos : public ::testing::Test {
protected:
    VentanaFalsa v;
    Simulador sim{v};
    prueba::CarpetaTemporal dir;

    void SetUp() override {
        sim.arranque();
        olvida();
    }

    // Forgets what the window recorded, not what it was told to answer: queued answers and paths,
    // the event count and the terminated flag stay, and a test that reuses them sets them again
    // itself.
    void olvida() {
        v.mensajes.clear();
        v.abiertos.clear();
        v.guardados.clear();
        v.llamadas.clear();
        v.listas = v.mapas = 0;
    }

    Pic& pic() { return sim.pic(); }

    // Program memory changed by the assembler; the source is left as it was.
    void modificahex() {
        // The text is put in the window without calling fuentecambia, so the source does not
        // become modified as well. Assembling the same text again after a save sets the HEX flag
        // once more, which lets a test call this repeatedly.
        v.textofuente = "movlw 05\r\nmovwf 06\r\n";
        sim.ensamblar();
        ASSERT_TRUE(sim.modhex());
    }
    void modificaasm(const std::string& texto = "nop") {
        // The text must be in place before fuentecambia, the call by which the simulator learns of
        // an edit; setting the text alone leaves the flag down.
        v.textofuente = texto;
        sim.fuentecambia();
        ASSERT_TRUE(sim.modasm());
    }
    // Saves the HEX document as `nombre` in the folder.
    void guardahex(const std::string& nombre) {
        // Expects a name that is free in the folder or is the document's own. Another existing
        // file would bring the question about replacing it, which has no answer queued here.
        v.rutasguardar = {dir / nombre};
        sim.salvar();
        ASSERT_EQ(sim.fichhex(), minus(dir / nombre));
    }
    // Gives the texts in the order they were shown, so one comparison checks wording, number and
    // order together.
    std::vector<std::string> textos() const {
        std::vector<std::string> t;
        for (const auto& m : v.mensajes) t.push_back(m.texto);
        return t;
    }
};

// --- The save questions ---

TEST_F(Documentos, CancelarLaPreguntaHexNoCambiaNada) {
    const std::vector<std::pair<const char*, void (Simulador::*)()>> ordenes{
        {"borrar", &Simulador::borrar}, {"cargar", &Simulador::cargar}, {"fin", &Simulador::fin}};
    // Done once, outside the loop: a cancelled command must leave the document modified, so each
    // command finds the state the one before it was given.
    modificahex();
    // Clearing the memory also clears the break marks, so a mark that survives shows that the
    // clearing did not even begin.
    pic().marcasbreak[1] = 1;
    const auto memoria = pic().memprog;
    for (const auto& [nombre, orden] : ordenes) {
        SCOPED_TRACE(nombre);
        olvida();
        v.respuestas = {Respuesta::cancelar};
        (sim.*orden)();
        // Stops the test here on a wrong count, since the next lines index the first message.
        ASSERT_EQ(v.mensajes.size(), 1u);
        EXPECT_EQ(v.mensajes[0].texto, sinfichero + preguntahex) << "no file: named as its label";
        EXPECT_EQ(v.mensajes[0].botones, Botones::sinocancelar);
        EXPECT_FALSE(v.mensajes[0].derecha);
        EXPECT_TRUE(v.abiertos.empty() && v.guardados.empty());
        EXPECT_EQ(pic().memprog, memoria);
        EXPECT_EQ(pic().marcasbreak[1], 1);
        EXPECT_TRUE(sim.modhex());
        EXPECT_EQ(v.listas, 0);
        EXPECT_FALSE(v.terminado);
    }
}

TEST_F(Documentos, CancelarLaPreguntaAsmNoCambiaNada) {
    struct Caso {
        const char* nombre;
        void (Simulador::*orden)();
        std::string pregunta;
    };
    // borrarasm asks in a wording of its own, on the same line as the name and without the
    // capital, so its question is written out in full.
    const std::vector<Caso> casos{
        {"borrarasm", &Simulador::borrarasm, "[sin nombre] (ASM) ha sido modificado.\r¿Desea salvarlo?"},
        {"cargarasm", &Simulador::cargarasm, sinfichero + preguntaasm},
        {"desensamblar", &Simulador::desensamblar, sinfichero + preguntaasm},
        {"fin", &Simulador::fin, sinfichero + preguntaasm},
    };
    // Gives desensamblar a word to work on. Writing the cell directly does not mark program memory
    // as modified, so fin asks about the source alone.
    pic().memprog[0] = 0xC05;
    modificaasm("movlw 01");
    v.textolistado = "listado";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        olvida();
        v.respuestas = {Respuesta::cancelar};
        (sim.*c.orden)();
        ASSERT_EQ(textos(), std::vector<std::string>{c.pregunta});
        EXPECT_EQ(v.mensajes[0].botones, Botones::sinocancelar);
        EXPECT_TRUE(v.abiertos.empty() && v.guardados.empty());
        EXPECT_EQ(v.textofuente, "movlw 01");
        EXPECT_EQ(v.textolistado, "listado");
        EXPECT_TRUE(sim.modasm());
        EXPECT_FALSE(v.terminado);
    }
}

TEST_F(Documentos, NoSigueSinGuardar) {
    guardahex("a.hex");
    modificahex();
    pic().marcasbreak[1] = 1;
    // Moved away from the reset address, so that the last check can tell a power-on reset from a
    // PC that was never touched.
    pic().pc() = 5;
    olvida();
    v.respuestas = {Respuesta::no};
    sim.borrar();
    ASSERT_EQ(textos(), std::vector<std::string>{dir / "a.hex" + preguntahex}) << "the name as the file has it";
    EXPECT_TRUE(v.guardados.empty());
    EXPECT_TRUE(std::all_of(pic().memprog.begin(), pic().memprog.end(), [](int16_t c) { return c == vacia; }));
    EXPECT_EQ(pic().marcasbreak[1], 0);
    EXPECT_FALSE(sim.modhex());
    EXPECT_EQ(sim.fichhex(), "");
    EXPECT_EQ(sim.controles().FILHEX.texto, "[sin nombre]");
    EXPECT_EQ(sim.controles().FILHEX.tooltip, "");
    // The list must be rebuilt exactly once, while the map may be redrawn more than once.
    EXPECT_EQ(v.listas, 1);
    EXPECT_GE(v.mapas, 1);
    EXPECT_EQ(pic().pc(), pic().modelo.ultdir) << "power-on reset";
}

TEST_F(Documentos, SiGuardaYSigueAunqueSeCanceleElDialogo) {
    for (const bool conruta : {true, false}) {
        SCOPED_TRACE(conruta ? "saved" : "dialog cancelled");
        modificahex();
        // Taken before the command, because by the time borrar returns the memory it saved has
        // been emptied.
        const std::string esperado = textohex(pic());
        const std::string ruta = dir / (conruta ? "si.hex" : "no.hex");
        olvida();
        v.respuestas = {Respuesta::si};
        // An empty path is how the fake window plays a dialog closed with Cancel.
        v.rutasguardar = {conruta ? ruta : ""};
        sim.borrar();
        ASSERT_EQ(v.guardados.size(), 1u);
        EXPECT_EQ(v.guardados[0].filtro, filtrohex);
        EXPECT_EQ(fs::exists(ruta), conruta);
        if (conruta) {
            EXPECT_EQ(lee(ruta), esperado);
        }
        EXPECT_EQ(pic().memprog[0], vacia) << "the clear went on";
        EXPECT_FALSE(sim.modhex());
        EXPECT_EQ(v.listas, 1);
    }
}

TEST_F(Documentos, SiGuardaLaFuenteYSigue) {
    modificaasm("movlw 07");
    v.respuestas = {Respuesta::si};
    v.rutasguardar = {dir / "f.asm"};
    // Cancelling the open dialog leaves the saved source in the box; a file loaded over it would
    // hide what the save did to the document.
    v.rutasabrir = {""};
    sim.cargarasm();
    EXPECT_EQ(v.llamadas, (std::vector<std::string>{"mensaje", "guardar", "abrir"}));
    // The file ends in a CR LF that the text in the box does not have: the save adds it.
    EXPECT_EQ(lee(dir / "f.asm"), "movlw 07\r\n");
    // The open dialog was cancelled: the saved text stays, as its document.
    EXPECT_EQ(v.textofuente, "movlw 07");
    EXPECT_EQ(sim.controles().FILASM.texto, "f.asm");
    EXPECT_FALSE(sim.modasm());
}

// Every command that asks: No goes on without saving; Yes saves and goes on,
// whether the save wrote the file, its dialog was cancelled or the write
// failed.
TEST_F(Documentos, NoOSiSiguenConLaOrden) {
    struct Orden {
        const char* nombre;
        void (Simulador::*orden)();
        bool hex;                      // the document asked about
        std::function<bool()> siguio;  // the command's own effect
    };
    // The checks hold references to the fixture and are called after the command, so they see its
    // result. Each one looks for an effect that a command stopped at the question would not have,
    // such as an emptied cell or an open dialog.
    const std::vector<Orden> ordenes{
        {"borrar", &Simulador::borrar, true, [&] { return pic().memprog[0] == vacia; }},
        {"cargar", &Simulador::cargar, true, [&] { return v.abiertos.size() == 1; }},
        {"fin", &Simulador::fin, true, [&] { return v.terminado; }},
        {"borrarasm", &Simulador::borrarasm, false, [&] { return v.textofuente.empty(); }},
        {"cargarasm", &Simulador::cargarasm, false, [&] { return v.abiertos.size() == 1; }},
        {"desensamblar", &Simulador::desensamblar, false, [&] { return v.textofuente == fuenteregenerada(pic()); }},
    };
    struct Salida {
        const char* nombre;
        Respuesta respuesta;
        std::string fichero;  // answered by the save dialog ("" cancelled)
    };
    // The command's name is put before these texts, so "falta/x" gives for example
    // "borrarfalta/x". No such folder exists, and the write fails.
    const std::vector<Salida> salidas{
        {"no", Respuesta::no, ""},
        {"yes, written", Respuesta::si, "escrito"},
        {"yes, dialog cancelled", Respuesta::si, ""},
        {"yes, write failed", Respuesta::si, "falta/x"},
    };
    for (const auto& o : ordenes)
        for (const auto& s : salidas) {
            SCOPED_TRACE(std::string(o.nombre) + ", " + s.nombre);
            const std::string ruta = s.fichero.empty() ? "" : dir / (o.nombre + s.fichero);
            // A file of this name left in place would bring the question about replacing it and
            // would make the check for a written file pass by itself.
            fs::remove(ruta);
            if (o.hex) modificahex();
            else modificaasm("movlw 01");
            olvida();
            v.terminado = false;
            // A command may ask again after the save question. With a program in memory, cargar
            // goes on to ask whether to clear it, and the second answer lets it continue.
            v.respuestas = {s.respuesta, Respuesta::no};  // No to any later question
            v.rutasguardar = {ruta};
            (sim.*o.orden)();
            // Yes opens the save dialog once, even if that dialog is then cancelled or the write
            // fails; No never opens it.
            EXPECT_EQ(v.guardados.size(), s.respuesta == Respuesta::si ? 1u : 0u);
            EXPECT_EQ(fs::exists(ruta), s.fichero == "escrito");
            const std::vector<std::string> t = textos();
            EXPECT_EQ(std::count(t.begin(), t.end(), "Error en escritura (no existe la carpeta)"),
                      s.fichero == "falta/x" ? 1 : 0);
            EXPECT_TRUE(o.siguio()) << "the command went on";
        }
}

TEST_F(Documentos, FinPreguntaPorElProgramaYLuegoPorLaFuente) {
    struct Caso {
        const char* nombre;
        std::vector<Respuesta> respuestas;
        size_t preguntas;
        bool termina;
    };
    // In the last case no path is queued, and the window treats the save dialog as cancelled. Yes
    // followed by a cancelled dialog does not stop fin: it goes on to the question about the
    // source.
    const std::vector<Caso> casos{
        {"no, no", {Respuesta::no, Respuesta::no}, 2, true},
        {"no, cancel", {Respuesta::no, Respuesta::cancelar}, 2, false},
        {"cancel", {Respuesta::cancelar}, 1, false},
        {"yes with the dialog cancelled, no", {Respuesta::si, Respuesta::no}, 2, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        modificahex();
        modificaasm();
        olvida();
        v.terminado = false;
        v.respuestas.assign(c.respuestas.begin(), c.respuestas.end());
        sim.fin();
        const std::vector<std::string> todas{sinfichero + preguntahex, sinfichero + preguntaasm};
        // Compares with the first questions of the full list, so a case with one question must
        // have asked about the program, not the source.
        EXPECT_EQ(textos(), std::vector<std::string>(todas.begin(), todas.begin() + c.preguntas));
        EXPECT_EQ(v.terminado, c.termina);
    }
}

// Closing asks as fin does, with Cancel; Cancel, or a box closed without an
// answer, keeps the window.
TEST_F(Documentos, CierrePreguntaConSiNoYCancelar) {
    // Both documents are modified once for the whole loop. Answering No does not clear the flags,
    // and the checks at the end of each pass confirm it for the next.
    modificahex();
    modificaasm();
    const struct {
        const char* por;
        std::vector<Respuesta> respuestas;
        size_t preguntas;
        bool cierra;
    } casos[] = {
        {"no, no", {Respuesta::no, Respuesta::no}, 2, true},
        {"cancel", {Respuesta::cancelar}, 1, false},
        {"no, cancel", {Respuesta::no, Respuesta::cancelar}, 2, false},
        {"unanswered", {}, 1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.por);
        olvida();
        v.respuestas.assign(c.respuestas.begin(), c.respuestas.end());
        EXPECT_EQ(sim.cierre(), c.cierra);
        const std::vector<std::string> todas{sinfichero + preguntahex, sinfichero + preguntaasm};
        EXPECT_EQ(textos(), std::vector<std::string>(todas.begin(), todas.begin() + c.preguntas));
        for (const auto& m : v.mensajes) EXPECT_EQ(m.botones, Botones::sinocancelar);
        EXPECT_TRUE(sim.modhex());
        EXPECT_TRUE(sim.modasm());
    }

    olvida();
    // With Yes to both, each save takes the next path in the queue, the program's first and then
    // the source's, and clears the flag of its own document.
    v.respuestas = {Respuesta::si, Respuesta::si};
    v.rutasguardar = {dir / "p.hex", dir / "f.asm"};
    EXPECT_TRUE(sim.cierre());
    EXPECT_EQ(lee(dir / "p.hex"), textohex(pic()));
    EXPECT_EQ(lee(dir / "f.asm"), "nop\r\n");
    EXPECT_FALSE(sim.modhex());
    EXPECT_FALSE(sim.modasm());
}

// The questions of the closing sequence come after the run has stopped.
class VentanaEspia : public VentanaFalsa {
public:
    // Points into the simulator, which can only be built after its window, so it must be set
    // between building the simulator and the first message.
    const Pic* pic = nullptr;
    std::vector<bool> corriendo;
    Respuesta mensaje(const std::string& texto, Botones botones, bool derecha) override {
        // The flag is noted at the moment the question appears, before the answer can change
        // anything.
        corriendo.push_back(pic->ejecutando);
        return VentanaFalsa::mensaje(texto, botones, derecha);
    }
};

TEST(Cierre, ParaLaEjecucionAntesDePreguntar) {
    VentanaEspia v;
    Simulador sim{v};
    v.pic = &sim.pic();
    sim.arranque();
    // The program jumps to itself for ever, so the run has no end of its own and the close has to
    // stop it.
    sim.pic().memprog[0] = 0xA00;  // goto 0
    v.textofuente = "nop";
    sim.fuentecambia();
    v.alprocesar = [&] {
        // The close arrives from inside the run, while the window handles its events. No answer is
        // queued, so the question counts as cancelled; the run stays stopped all the same, and the
        // buttons return to their idle state.
        if (v.eventos == 20) sim.cierre();
        if (v.eventos > 10000) sim.pic().ejecutando = false;  // a failing test must end
    };
    sim.ejecutar();
    // The count still at 20 shows that the run did not go round again after the close.
    EXPECT_EQ(v.eventos, 20);
    EXPECT_EQ(v.corriendo, std::vector<bool>{false});
    EXPECT_EQ(sim.controles().ejecutar.texto, "Ejecu&tar");
    EXPECT_TRUE(sim.controles().eje1.habilitado);
}

// --- Save commands ---

// The document keeps the path in lower case for its comparisons; the label
// shows the file as it is named.
TEST_F(Documentos, SalvarUsaElNombreElegidoYLoMuestraComoEs) {
    modificahex();
    const std::string ruta = dir / "Prog.HEX";
    v.rutasguardar = {ruta};
    sim.salvar();
    ASSERT_EQ(v.guardados.size(), 1u);
    EXPECT_EQ(v.guardados[0].filtro, filtrohex);
    EXPECT_EQ(v.guardados[0].extension, "hex");
    EXPECT_EQ(v.guardados[0].inicial, "");
    EXPECT_EQ(lee(ruta), textohex(pic()));
    // Relies on a file system that tells letter case apart, where prog.hex would be a second file
    // next to Prog.HEX.
    EXPECT_FALSE(fs::exists(dir / "prog.hex")) << "created with the chosen letter case";
    EXPECT_EQ(sim.fichhex(), minus(ruta));
    EXPECT_EQ(sim.controles().FILHEX.texto, "Prog.HEX");
    EXPECT_EQ(sim.controles().FILHEX.tooltip, ruta);
    EXPECT_FALSE(sim.modhex());
    EXPECT_TRUE(v.mensajes.empty());

    // The next save proposes the file and replaces it without a question.
    modificahex();
    // Changes the content, so that the comparison after the second save fails if the old file was
    // left in place.
    pic().memprog[5] = 0x123;
    v.rutasguardar = {ruta};
    sim.salvar();
    // The dialog is offered the path with its capitals, not the lower-case one that fichhex gives.
    EXPECT_EQ(v.guardados[1].inicial, ruta);
    EXPECT_TRUE(v.mensajes.empty());
    EXPECT_EQ(lee(ruta), textohex(pic()));
}

TEST_F(Documentos, ElegirUnFicheroQueYaExiste) {
    struct Caso {
        const char* nombre;
        Respuesta respuesta;
        std::string luego;      // second choice after No
        bool reemplazado;       // otro.hex rewritten
        std::string documento;  // the document's file afterwards
    };
    // No sends the user back to the dialog, while Cancel gives up the save. Whenever nothing is
    // written, the document goes on being a.hex and stays modified.
    const std::vector<Caso> casos{
        {"yes", Respuesta::si, "", true, "otro.hex"},
        {"cancel", Respuesta::cancelar, "", false, "a.hex"},
        {"no, then a new name", Respuesta::no, "nuevo.hex", false, "nuevo.hex"},
        {"no, then the dialog cancelled", Respuesta::no, "", false, "a.hex"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both files are removed to keep the questions to one per case: an existing nuevo.hex
        // would be asked about too, and so would a.hex when the case before left the document
        // under another name.
        fs::remove(dir / "nuevo.hex");
        fs::remove(dir / "a.hex");
        escribe(dir / "otro.hex", "otro");
        guardahex("a.hex");
        modificahex();
        olvida();
        v.respuestas = {c.respuesta};
        v.rutasguardar = {dir / "otro.hex"};
        // The second path is queued for No alone, the one answer that opens the dialog again.
        if (c.respuesta == Respuesta::no) v.rutasguardar.push_back(c.luego.empty() ? "" : dir / c.luego);
        sim.salvar();
        ASSERT_EQ(textos(), std::vector<std::string>{dir / "otro.hex" + " ya existe.\r¿Desea reemplazarlo?"});
        EXPECT_EQ(v.mensajes[0].botones, Botones::sinocancelar);
        if (c.respuesta == Respuesta::no) {
            ASSERT_EQ(v.guardados.size(), 2u);
            EXPECT_EQ(v.guardados[1].inicial, dir / "a.hex") << "the dialog starts again at the document";
        }
        EXPECT_EQ(lee(dir / "otro.hex") != "otro", c.reemplazado);
        EXPECT_EQ(sim.fichhex(), minus(dir / c.documento));
        EXPECT_EQ(sim.modhex(), c.documento == "a.hex");
    }
}

// Letter case tells files apart here: another spelling of the document's name
// may be another file, and replacing it is asked.
TEST_F(Documentos, OtraGrafiaDelNombreEsOtroFichero) {
    guardahex("Prog.hex");
    escribe(dir / "prog.hex", "distinto");
    // No answer is queued for the question, which counts as a refusal, so the other file must keep
    // its content.
    v.rutasguardar = {dir / "prog.hex"};
    sim.salvar();
    ASSERT_EQ(v.mensajes.size(), 1u);
    EXPECT_EQ(lee(dir / "prog.hex"), "distinto");

    olvida();
    fs::create_symlink(dir / "Prog.hex", dir / "enlace.hex");
    // The link has another name but leads to the document's file, so the comparison has to follow
    // it rather than look at the spelling.
    v.rutasguardar = {dir / "Prog.hex", dir / "enlace.hex"};
    sim.salvar();
    sim.salvar();
    EXPECT_TRUE(v.mensajes.empty()) << "the document's own file, by its name or a link to it";
}

TEST_F(Documentos, ExportarA16C84NombraElFicheroExportado) {
    for (const bool modificado : {true, false}) {
        SCOPED_TRACE(modificado ? "modified" : "saved");
        modificahex();
        if (!modificado) guardahex("p.hex");
        olvida();
        const std::string ruta = dir / "Prog84.hex";
        v.rutasguardar = {ruta};
        sim.salvar16c84();
        ASSERT_EQ(v.guardados.size(), 1u);
        EXPECT_EQ(v.guardados[0].filtro, filtrohex);
        EXPECT_EQ(v.guardados[0].extension, "hex");
        // The second argument asks for the text in the 16C84 form, so the file is compared with
        // the export and not with an ordinary save.
        EXPECT_EQ(lee(ruta), textohex(pic(), true));
        EXPECT_EQ(sim.controles().FILHEX.texto, "Prog84.hex");
        EXPECT_EQ(sim.fichhex(), minus(ruta));
        // The export gives its name to the document but does not count as saving it: a modified
        // program stays modified, and a saved one stays saved.
        EXPECT_EQ(sim.modhex(), modificado);

        // The dialog is cancelled at once; the save is called just to see which path it proposes.
        v.rutasguardar = {""};
        sim.salvar();
        EXPECT_EQ(v.guardados[1].inicial, ruta) << "a later save proposes the exported file";
        // Left in place, the file could bring a question in the next pass, where the document has
        // a different name by then.
        fs::remove(ruta);
    }
}

TEST_F(Documentos, ErrorEnEscrituraConservaLaMarcaDeModificado) {
    // The first path fails because its folder is missing. The second is the Linux device that can
    // be opened but answers every write with "no space left", so the failure comes while writing.
    const std::pair<std::string, std::string> casos[] = {
        {dir / "falta/p.hex", "Error en escritura (no existe la carpeta)"},
        {"/dev/full", "Error en escritura (no queda espacio)"},
    };
    for (const auto& [ruta, error] : casos) {
        SCOPED_TRACE(ruta);
        modificahex();
        modificaasm();
        olvida();
        v.respuestas = {Respuesta::si, Respuesta::si};  // /dev/full exists
        v.rutasguardar = {ruta, ruta};
        sim.salvar();
        sim.salvarasm();
        // Keeps the messages that have just an accept button, which leaves out the question about
        // replacing /dev/full.
        std::vector<VentanaFalsa::Mensaje> avisos;
        for (const auto& m : v.mensajes)
            if (m.botones == Botones::aceptar) avisos.push_back(m);
        ASSERT_EQ(avisos.size(), 2u);
        for (const auto& m : avisos) {
            EXPECT_EQ(m.texto, error);
            EXPECT_FALSE(m.derecha);
        }
        EXPECT_TRUE(sim.modhex());
        EXPECT_TRUE(sim.modasm());
        EXPECT_EQ(sim.controles().FILHEX.texto, nomfich(ruta)) << "the label names the new file";
        EXPECT_EQ(sim.controles().FILASM.texto, nomfich(ruta));
    }
}

// A write that fails half way (here the file-size limit) leaves the old file.
TEST_F(Documentos, UnaEscrituraFallidaDejaElFicheroAnterior) {
    guardahex("p.hex");
    v.textofuente = "nop";
    v.rutasguardar = {dir / "f.asm"};
    sim.salvarasm();
    const std::string hexantes = lee(dir / "p.hex");
    const std::string asmantes = lee(dir / "f.asm");
    ASSERT_FALSE(hexantes.empty());
    modificahex();
    // Makes the new program far longer than the limit set below, as the 500 characters do for the
    // source. A text that fitted would be saved without an error.
    for (int a = 0; a < 200; ++a) pic().memprog[a] = 0x123;
    modificaasm(std::string(500, 'x'));
    olvida();

    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    // Going over the file-size limit sends SIGXFSZ, which by default ends the process. With the
    // signal ignored the write returns an error instead, and that is what the simulator has to
    // report.
    auto senal = signal(SIGXFSZ, SIG_IGN);
    rlimit poco = antes;
    // Lowers the soft limit and keeps the hard one, so the process can raise it again afterwards
    // without special rights.
    poco.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &poco), 0);
    v.rutasguardar = {dir / "p.hex", dir / "f.asm"};
    sim.salvar();
    sim.salvarasm();
    // The limit holds for the whole process, so it is put back before the checks; otherwise later
    // writes to files, here or in other tests, could fail as well.
    setrlimit(RLIMIT_FSIZE, &antes);
    signal(SIGXFSZ, senal);

    // Two error messages and no question: each path is the file of its own document, so replacing
    // it is not asked.
    EXPECT_EQ(textos(), std::vector<std::string>(2, "Error en escritura (fichero demasiado grande)"));
    EXPECT_EQ(lee(dir / "p.hex"), hexantes);
    EXPECT_EQ(lee(dir / "f.asm"), asmantes);
    EXPECT_TRUE(sim.modhex());
    EXPECT_TRUE(sim.modasm());
}

TEST_F(Documentos, LaFuenteGuardadaSeLeeIgual) {
    // Covers the ends where a line could be lost or gained: an empty text, one that already ends
    // in CR LF, one without it after accented letters, and one with blank lines in the middle.
    const std::vector<std::string> textos{
        "",
        "movlw 05\r\n",
        "; canción del año: ñ, ü, é\r\n\tnop",
        "a\r\n\r\n\r\nb",
    };
    for (const auto& texto : textos) {
        SCOPED_TRACE(texto);
        v.textofuente = texto;
        sim.fuentecambia();
        const std::string ruta = dir / "Fuente ÑÚ.asm";
        v.rutasguardar = {ruta};
        sim.salvarasm();
        EXPECT_EQ(v.guardados.back().filtro, filtroasmguardar);
        EXPECT_EQ(v.guardados.back().extension, "asm");
        // The save adds one CR LF even if the text ends in one, and the load takes one off. So
        // "movlw 05\r\n" is stored with two line ends and comes back with one, as it was.
        EXPECT_EQ(lee(ruta), texto + "\r\n");
        EXPECT_FALSE(sim.modasm());
        EXPECT_EQ(sim.controles().FILASM.texto, "Fuente ÑÚ.asm");

        // Empties the box first, so the text found after the load can only come from the file. The
        // source has just been saved, so no question is asked.
        sim.borrarasm();
        EXPECT_EQ(v.textofuente, "");
        v.rutasabrir = {ruta};
        sim.cargarasm();
        EXPECT_EQ(v.abiertos.back().filtro, filtroasmabrir);
        EXPECT_EQ(v.abiertos.back().extension, "asm");
        EXPECT_EQ(v.abiertos.back().inicial, "");
        EXPECT_EQ(v.textofuente, texto);
        EXPECT_FALSE(sim.modasm());
        // Written by hand, because the helper minus does not lower Ñ and Ú as the document does.
        const std::string fichero = minus(dir.ruta().string()) + "/fuente ñú.asm";
        EXPECT_EQ(sim.fichasm(), fichero);
        EXPECT_EQ(sim.controles().FILASM.texto, "Fuente ÑÚ.asm");
        EXPECT_EQ(sim.controles().FILASM.tooltip, ruta);
        EXPECT_TRUE(v.mensajes.empty());
        fs::remove(ruta);
    }
}

// Assembling a source read from a file changes no document but program
// memory, and a save of the unchanged text gives the file back byte for
// byte, whatever its line ends; a changed text is written with CR LF.
TEST_F(Documentos, UnaFuenteLeidaSinCambiosSeGuardaIgual) {
    // Each content has something that a rebuilt text would lose: no final line end, LF alone, a
    // byte order mark, or CR and LF mixed.
    const std::string contenidos[] = {
        "        MOVLW 05\r\n        END\r\n", "        MOVLW 05\r\n        END",   "        MOVLW 05\n        END\n",
        "\xEF\xBB\xBF        MOVLW 05\r\n",    "        MOVLW 05\r        NOP\n\n",
    };
    for (const std::string& contenido : contenidos) {
        SCOPED_TRACE(contenido);
        const std::string ruta = dir / "f.asm", otra = dir / "otra.asm";
        escribe(ruta, contenido);
        v.rutasabrir = {ruta};
        sim.cargarasm();
        // Taken from the box after the load, as it need not have the same bytes as the file.
        const std::string texto = v.textofuente;
        sim.ensamblar();
        EXPECT_EQ(pic().memprog[0], 0xC05);
        EXPECT_EQ(v.textofuente, texto) << "the box keeps the text";
        EXPECT_FALSE(sim.modasm());
        // Saves first over the file itself and then under a new name. Both must give the original
        // bytes, so the content kept from the load goes with the document and not with the path.
        v.rutasguardar = {ruta, otra};
        sim.salvarasm();
        sim.salvarasm();
        EXPECT_EQ(lee(ruta), contenido);
        EXPECT_EQ(lee(otra), contenido);

        // Once edited, the text is written from the box with a CR LF added, and the line ends of
        // the file that was read no longer count.
        modificaasm(texto + "\r\n        NOP");
        v.rutasguardar = {ruta};
        v.respuestas = {Respuesta::si};  // " ya existe.": the document is now otra.asm
        sim.salvarasm();
        EXPECT_EQ(lee(ruta), v.textofuente + "\r\n");
        EXPECT_FALSE(sim.modasm());
        // The next pass saves under this name again and expects no question about replacing it.
        fs::remove(otra);
        olvida();
    }

    // A text emptied without setting the flag is no longer the file's.
    escribe(dir / "f.asm", "\xEF\xBB\xBF");
    v.rutasabrir = {dir / "f.asm"};
    sim.cargarasm();
    ASSERT_EQ(v.textofuente, "");
    // The text is empty before and after this call, so comparing texts would not notice the
    // change. The document must still let go of the file, and the save writes a plain line end
    // instead of the byte order mark.
    sim.borrarasm();
    v.rutasguardar = {dir / "f.asm"};
    // Clearing the source dropped its file name, so saving to the same path now counts as
    // replacing another file.
    v.respuestas = {Respuesta::si};
    sim.salvarasm();
    EXPECT_EQ(lee(dir / "f.asm"), "\r\n");
}

// The reasons reach the window as an ordinary user meets them; the document
// stays modified.
TEST_F(Documentos, ElMensajeDiceElMotivo) {
    ::chmod(dir.ruta().c_str(), 0777);
    const std::string solo = dir / "solo.asm";
    escribe(solo, "viejo");
    ::chmod(solo.c_str(), 0444);
    // Root can write to a file whatever its mode, so the save runs through comonadie. The window
    // and the simulator are made inside, and what has to be checked comes out as one string, the
    // messages each followed by a bar and then the state of the document.
    const std::string r = prueba::comonadie([&] {
        VentanaFalsa w;
        Simulador s{w};
        s.arranque();
        w.textofuente = "nop";
        s.fuentecambia();
        w.rutasguardar = {solo};
        w.respuestas = {Respuesta::si};  // " ya existe."
        s.salvarasm();
        std::string t;
        for (const auto& m : w.mensajes) t += m.texto + "|";
        return t + (s.modasm() ? "modificado" : "guardado");
    });
    EXPECT_EQ(r, solo + " ya existe.\r¿Desea reemplazarlo?|Error en escritura (es de solo lectura)|modificado");
    EXPECT_EQ(lee(solo), "viejo");
}

TEST_F(Documentos, ElListadoSeVaciaSoloAlBorrarLaFuente) {
    escribe(dir / "f.asm", "nop\r\n");
    // Put there directly, without assembling, so a change in it can only come from the commands
    // under test.
    v.textolistado = "listado";
    v.rutasabrir = {dir / "f.asm"};
    sim.cargarasm();
    EXPECT_EQ(v.textolistado, "listado");
    sim.borrarasm();
    EXPECT_EQ(v.textolistado, "");
    EXPECT_EQ(sim.controles().FILASM.texto, "[sin nombre]");
    EXPECT_EQ(sim.fichasm(), "");
}

// --- Loading program memory ---

TEST_F(Documentos, CargarPreguntaSiBorrarLaMemoria) {
    struct Caso {
        const char* nombre;
        bool vieja;           // memory holds a program before the load
        Respuesta respuesta;  // to "¿Desea borrar ...?"
        std::string fichero;  // chosen in the dialog ("" cancelled)
        int16_t en100;        // cell 0x100 afterwards
        bool modhex;
    };
    // Loading over an old program leaves a mixture that no longer matches the file, so that case
    // alone ends as modified. With Yes the memory holds the file and nothing else, and cell 0x100
    // is empty.
    const std::vector<Caso> casos{
        {"empty memory", false, Respuesta::no, "Prog.HEX", vacia, false},
        {"yes", true, Respuesta::si, "Prog.HEX", vacia, false},
        {"no: loaded over", true, Respuesta::no, "Prog.HEX", 0x321, true},
        // A cancelled dialog discards nothing, whatever the answer.
        {"yes, dialog cancelled", true, Respuesta::si, "", 0x321, false},
        {"no, dialog cancelled", true, Respuesta::no, "", 0x321, false},
    };
    escribe(dir / "Prog.HEX", hexde({0xC05, 0x025}));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        fs::remove(dir / "antes.hex");
        // Gives the document a name and clears its flag, so cargar does not start with the save
        // question. The cells written next do not set the flag again.
        guardahex("antes.hex");
        pic().memprog.fill(vacia);
        pic().marcasbreak.fill(0);
        if (c.vieja) {
            pic().memprog[0x100] = 0x321;
            pic().marcasbreak[0x100] = 1;
        }
        // Any value other than the reset address serves: it must survive a cancelled dialog and be
        // replaced after a load.
        pic().pc() = 5;
        olvida();
        v.respuestas = {c.respuesta};
        v.rutasabrir = {c.fichero.empty() ? "" : dir / c.fichero};
        sim.cargar();
        if (c.vieja) {
            ASSERT_EQ(textos(), std::vector<std::string>{"¿Desea borrar la memoria de programa?"});
            EXPECT_EQ(v.mensajes[0].botones, Botones::sino);
        } else {
            EXPECT_TRUE(v.mensajes.empty());
        }
        ASSERT_EQ(v.abiertos.size(), 1u);
        EXPECT_EQ(v.abiertos[0].filtro, filtrohex);
        EXPECT_EQ(v.abiertos[0].extension, "hex");
        EXPECT_EQ(v.abiertos[0].inicial, "");
        EXPECT_EQ(pic().memprog[0x100], c.en100);
        // The break mark shares the fate of its cell: it is cleared with the memory and kept when
        // the file is loaded over the old program.
        EXPECT_EQ(pic().marcasbreak[0x100], c.en100 == vacia ? 0 : 1);
        EXPECT_EQ(pic().memprog[0], c.fichero.empty() ? vacia : 0xC05);
        EXPECT_EQ(sim.modhex(), c.modhex);
        EXPECT_EQ(sim.controles().FILHEX.texto, c.fichero.empty() ? "antes.hex" : "Prog.HEX");
        EXPECT_EQ(sim.fichhex(), minus(dir / (c.fichero.empty() ? "antes.hex" : c.fichero)));
        EXPECT_EQ(v.listas, c.fichero.empty() ? 0 : 1);
        EXPECT_EQ(pic().pc(), c.fichero.empty() ? 5 : pic().modelo.ultdir) << "power-on reset after a load only";
    }
}

TEST_F(Documentos, LosMensajesDelLectorVanAlineadosALaDerecha) {
    struct Caso {
        const char* nombre;
        std::string contenido;
        std::vector<std::string> motivos;
        int16_t en0;
    };
    // The second record adds up to 02 + 05 + 0C = 13, so its checksum should be ED and not E0. The
    // word is stored before the error is reported, low byte first: 05 0C gives 0xC05. One file can
    // thus bring two messages and still leave a program in memory.
    const std::vector<Caso> casos{
        {"bad format", "hola\r\n", {"Formato incorrecto."}, vacia},
        {"bad checksum, no end", ":02000000050CE0\r\n", {"No hay código de fin.", "Error de checksum."}, 0xC05},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string ruta = dir / "Malo.HEX";
        escribe(ruta, c.contenido);
        olvida();
        // With the memory empty, cargar does not ask about clearing it, and the messages counted
        // below are those of the reader.
        pic().memprog.fill(vacia);
        v.rutasabrir = {ruta};
        sim.cargar();
        ASSERT_EQ(v.mensajes.size(), c.motivos.size());
        for (size_t i = 0; i < c.motivos.size(); ++i) {
            EXPECT_EQ(v.mensajes[i].texto, "Error en fichero " + ruta + ".\r" + c.motivos[i]);
            EXPECT_EQ(v.mensajes[i].botones, Botones::aceptar);
            EXPECT_TRUE(v.mensajes[i].derecha);
        }
        EXPECT_EQ(pic().memprog[0], c.en0);
        EXPECT_EQ(sim.controles().FILHEX.texto, "Malo.HEX");
        EXPECT_FALSE(sim.modhex());
        EXPECT_EQ(v.listas, 1) << "the list is rebuilt after a failed read";
    }
}

TEST_F(Documentos, FicherosQueNoSePuedenLeer) {
    escribe(dir / "vacio.hex", "");
    escribe(dir / "vacio.asm", "");
    const std::pair<std::string, std::string> casos[] = {
        {"falta.hex", "no existe"},
        {"vacio.hex", "está vacío"},
        {"falta.asm", "no existe"},
        {"vacio.asm", "está vacío"},
    };
    for (const auto& [nombre, motivo] : casos) {
        SCOPED_TRACE(nombre);
        const bool hex = nombre.ends_with(".hex");
        // Set without fuentecambia, so no save question comes first, yet there is a text that the
        // failed read can be seen to remove.
        v.textofuente = "previo";
        olvida();
        v.rutasabrir = {dir / nombre};
        if (hex) sim.cargar();
        else sim.cargarasm();
        EXPECT_EQ(textos(), std::vector<std::string>{"Error en lectura (" + motivo + ")"});
        EXPECT_FALSE(v.mensajes[0].derecha);
        const Control& etiqueta = hex ? sim.controles().FILHEX : sim.controles().FILASM;
        EXPECT_EQ(etiqueta.texto, nombre) << "the file is named all the same";
        if (hex) {
            // A HEX file that cannot be read still causes the list to be rebuilt; a source in the
            // same case leaves the box empty and not modified.
            EXPECT_EQ(v.listas, 1);
        } else {
            EXPECT_EQ(v.textofuente, "");
            EXPECT_FALSE(sim.modasm());
        }
    }
}

// --- Loading and clearing during a continuous run ---

TEST_F(Documentos, CargarOBorrarDuranteUnaEjecucion) {
    const std::string ruta = dir / "b.hex";
    escribe(ruta, hexde({0xC5A, 0x028, 0xA02}));  // movlw 5A; movwf 08; goto 2
    struct Caso {
        const char* nombre;
        std::function<void()> orden;
        int16_t en8;
    };
    const std::vector<Caso> casos{
        {"cargar",
         [&] {
             v.respuestas = {Respuesta::si};
             v.rutasabrir = {ruta};
             sim.cargar();
         },
         0x5A},
        {"borrar", [&] { sim.borrar(); }, 0},
    };
    // Each pass starts from a program that jumps to itself, and register 8 is set to zero. Only
    // the loaded program writes 5A there, so the register tells which memory the run went on with.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        pic().memprog.fill(vacia);
        pic().memprog[0] = 0xA00;  // goto 0
        pic().regfich[8] = 0;
        v.eventos = 0;
        v.alprocesar = [&] {
            // The command runs from inside the run, as a click would. The run must survive it and
            // go on to event 200, where calling ejecutar again stops it.
            if (v.eventos == 50) c.orden();
            if (v.eventos == 200) sim.ejecutar();             // the stop click
            if (v.eventos > 10000) pic().ejecutando = false;  // a failing test must end
        };
        sim.ejecutar();
        // The handler refers to the case of this pass, which is gone once the loop moves on, so it
        // must not stay installed.
        v.alprocesar = nullptr;
        EXPECT_EQ(v.eventos, 200);
        EXPECT_FALSE(pic().ejecutando);
        EXPECT_EQ(pic().regfich[8], c.en8) << "the run went on from the reset with the new memory";
        EXPECT_EQ(pic().memprog[0], c.en8 ? 0xC5A : vacia);
    }
}

// --- A file named on the command line ---

TEST_F(Documentos, AbrirAlArrancar) {
    escribe(dir / "Prog.HEX", hexde({0xC05}));
    escribe(dir / "f.asm", "nop\r\nsleep");
    // Each file goes to its document by its extension, whatever the letter case, with no dialog
    // and no message.
    sim.abreinicial(dir / "Prog.HEX");
    sim.abreinicial(dir / "f.asm");
    EXPECT_TRUE(v.mensajes.empty() && v.abiertos.empty());
    EXPECT_EQ(pic().memprog[0], 0xC05);
    EXPECT_EQ(sim.controles().FILHEX.texto, "Prog.HEX");
    EXPECT_EQ(sim.fichhex(), minus(dir / "Prog.HEX"));
    EXPECT_FALSE(sim.modhex());
    EXPECT_EQ(v.listas, 1);
    EXPECT_EQ(pic().pc(), pic().modelo.ultdir);
    EXPECT_EQ(v.textofuente, "nop\r\nsleep");
    EXPECT_EQ(sim.controles().FILASM.texto, "f.asm");
    EXPECT_FALSE(sim.modasm());
}

// What the last load came to stays with the Simulador, for those who show no
// box: the verdict, the messages, whether the file could not be read, the
// record that stopped it.
TEST_F(Documentos, ElResultadoDeLaUltimaCarga) {
    escribe(dir / "bien.hex", hexde({0xC05}));
    escribe(dir / "mal.hex", hexde({0xC05}).insert(0, ":02000000051CDD\r\n"));
    // A single digit after the colon leaves no room for a checksum. Unlike the bad code above,
    // this counts as a failure to read, although it also names a line.
    escribe(dir / "corto.hex", ":0\r\n");
    escribe(dir / "f.asm", "nop");
    struct Caso {
        std::string fichero;
        bool fuente;
        FinCarga veredicto;
        std::vector<std::string> mensajes;
        bool lectura;
        int64_t linea;
        int direccion;
    };
    const Caso casos[] = {
        {"bien.hex", false, FinCarga::codigofin, {}, false, 0, -1},
        {"mal.hex",
         false,
         FinCarga::error,
         {"Error en fichero como.hex.\rCódigo de operación no valido."},
         false,
         1,
         0},
        {"corto.hex", false, FinCarga::error, {"Error en lectura (registro sin checksum, línea 1)"}, true, 1, 0},
        {"falta.hex", false, FinCarga::error, {"Error en lectura (no existe)"}, true, 0, -1},
        {"f.asm", true, FinCarga::codigofin, {}, false, 0, -1},
        {"falta.asm", true, FinCarga::error, {"Error en lectura (no existe)"}, true, 0, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        sim.borrar();
        // abrehex takes the name to show apart from the path, which is why the expected message
        // says como.hex and not mal.hex.
        if (c.fuente) sim.abrefuente(dir / c.fichero);
        else sim.abrehex(dir / c.fichero, "como.hex");
        const ResultadoCarga& r = sim.ultimacarga();
        EXPECT_EQ(r.veredicto, c.veredicto);
        std::vector<std::string> textos;
        for (const Mensaje& m : r.mensajes) textos.push_back(m.texto);
        EXPECT_EQ(textos, c.mensajes);
        EXPECT_EQ(r.lectura, c.lectura);
        EXPECT_EQ(r.linea, c.linea);
        EXPECT_EQ(r.direccion, c.direccion);
    }
}

// A name without .hex or .asm is what its first bytes show, as in picaro-cli.
TEST_F(Documentos, AbrirAlArrancarSinExtension) {
    escribe(dir / "programa", hexde({0xC07}));
    // The text starts with blanks and not with the colon of a HEX record, so it is taken as
    // source. The .txt ending plays no part in the choice.
    escribe(dir / "notas.txt", "  sleep");
    sim.abreinicial(dir / "programa");
    sim.abreinicial(dir / "notas.txt");
    EXPECT_TRUE(v.mensajes.empty());
    EXPECT_EQ(pic().memprog[0], 0xC07);
    EXPECT_EQ(sim.controles().FILHEX.texto, "programa");
    EXPECT_EQ(v.textofuente, "  sleep");
    EXPECT_EQ(sim.controles().FILASM.texto, "notas.txt");
}

}  // namespace
}  // namespace picaro
