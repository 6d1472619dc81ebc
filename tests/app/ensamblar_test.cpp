/*
 * Checks the way from source text to program memory and back: ensamblar() reads the window's
 * source, and on success replaces memory, break marks and listing, while desensamblar() writes a
 * source from memory. The fake window supplies the text and the answers to questions, and records
 * messages, selections and redraws. A failed assembly must leave memory and marks as they were and
 * select the offending line. The last tests make the window throw bad_alloc and run the commands
 * through orden(), which turns the exception into a message.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "app/simulador.h"
#include "app/ventana_falsa.h"
#include "asm/ensamblador.h"
#include "disasm/listado.h"
#include "files/carpeta_temporal.h"

namespace picaro {
namespace {

class Ensamblar : public ::testing::Test {
protected:
    // Has to stay above sim: members are built in order of declaration and sim is constructed from
    // this one.
    VentanaFalsa v;
    Simulador sim{v};

    void SetUp() override {
        sim.arranque();
        // Start-up may redo the list and the map itself; zeroing the counters leaves the tests
        // only what their own commands cause.
        v.listas = v.mapas = 0;
    }
    Pic& pic() { return sim.pic(); }
};

TEST_F(Ensamblar, ReemplazaLaMemoriaSinReiniciarElChip) {
    const std::string fuente = "start:  movlw 0A\r\n        goto start";
    v.textofuente = fuente;
    pic().memprog[0x7FE] = 0x123;  // a cell the program does not fill
    // Set so that the loop over the marks below shows that a new program drops the old breaks.
    pic().marcasbreak[1] = 1;
    pic().pc() = 0x10;
    pic().w() = 0x33;
    pic().regfich[8] = 0x44;
    pic().contciclos = 77;

    sim.ensamblar();
    EXPECT_TRUE(v.mensajes.empty());
    EXPECT_EQ(v.textofuente, fuente) << "the assembler adds the line end, not to the source";
    EXPECT_FALSE(sim.modasm());
    // movlw 0A encodes as C0A, and goto start as A00 because the label is at address 0.
    EXPECT_EQ(pic().memprog[0], 0xC0A);
    EXPECT_EQ(pic().memprog[1], 0xA00);
    for (int a = 2; a < 2048; ++a) ASSERT_EQ(pic().memprog[a], vacia) << a;
    for (int a = 0; a < 2048; ++a) ASSERT_EQ(pic().marcasbreak[a], 0) << a;
    EXPECT_EQ(v.textolistado, ensambla(fuente + "\r\n", pic().modelo.ultdir).listado);
    // The memory no longer matches a saved program, so it counts as modified although the source
    // does not.
    EXPECT_TRUE(sim.modhex());
    EXPECT_EQ(v.listas, 1);
    EXPECT_GE(v.mapas, 1);
    EXPECT_EQ(pic().pc(), 0x10);
    EXPECT_EQ(pic().w(), 0x33);
    EXPECT_EQ(pic().regfich[8], 0x44);
    EXPECT_EQ(pic().contciclos, 77);
}

TEST_F(Ensamblar, LaFuenteNoSeModifica) {
    for (const std::string fuente : {"nop\r\n", "\r\n", "nop"}) {
        v.textofuente = fuente;
        sim.ensamblar();
        EXPECT_EQ(v.textofuente, fuente);
        EXPECT_FALSE(sim.modasm()) << "the text did not change";
        // NOP encodes as 0, which is not the same as an empty cell: the source with just a line
        // end must leave vacia.
        EXPECT_EQ(pic().memprog[0], fuente == "\r\n" ? vacia : 0);
    }
    // An empty source is not an error: it assembles to an empty memory, which still counts as
    // modified.
    v.textofuente = "";
    sim.ensamblar();
    EXPECT_EQ(v.textofuente, "");
    EXPECT_TRUE(sim.modhex());
    EXPECT_EQ(pic().memprog[0], vacia);
}

TEST_F(Ensamblar, UnErrorSeleccionaSuLineaYNoTocaLaMemoria) {
    struct Caso {
        std::string fuente;
        std::string mensaje;
        int inicio, longitud;
        bool listadovacio;  // errors of the encoding pass empty the listing
        int linea;
    };
    const std::vector<Caso> casos{
        {"nop\r\nFOO 5\r\nnop", "Instrucción incorrecta.", 5, 5, false, 2},
        {"a: nop\r\nb: nop\r\na: nop\r\n", "Etiqueta repetida.", 16, 6, false, 3},
        {"nop\r\n  goto 200\r\n", "Error en dirección.", 5, 10, true, 2},
        // Offsets count characters as the text box does, not bytes.
        {"; canción\r\nFOO 5\r\n", "Instrucción incorrecta.", 11, 5, false, 2},
        {"; año ñ\r\nX: FOO ñ\r\n", "Error en dirección.", 9, 8, true, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fuente);
        sim.borrar();
        // A cell, a mark and an old listing are planted after the clearing, so that anything a
        // failed assembly touches shows up.
        pic().memprog[3] = 0x123;
        pic().marcasbreak[3] = 1;
        v.textolistado = "anterior";
        v.mensajes.clear();
        v.listas = 0;
        v.enfoco.clear();
        v.textofuente = c.fuente;
        sim.ensamblar();
        ASSERT_EQ(v.mensajes.size(), 1u);
        EXPECT_EQ(v.mensajes[0].texto, c.mensaje);
        EXPECT_EQ(v.mensajes[0].botones, Botones::aceptar);
        EXPECT_FALSE(v.mensajes[0].derecha);
        EXPECT_EQ(v.selinicio, c.inicio);
        EXPECT_EQ(v.sellongitud, c.longitud);
        EXPECT_EQ(v.enfoco, "source");
        EXPECT_EQ(pic().memprog[3], 0x123);
        EXPECT_EQ(pic().memprog[0], vacia);
        EXPECT_EQ(pic().marcasbreak[3], 1);
        EXPECT_FALSE(sim.modhex());
        EXPECT_EQ(v.listas, 0) << "the list is not rebuilt";
        EXPECT_EQ(v.textolistado, c.listadovacio ? "" : "anterior");
        // The outcome, for those who show no box.
        EXPECT_FALSE(sim.ultimoensamblado().correcto);
        EXPECT_EQ(sim.ultimoensamblado().mensaje, c.mensaje);
        EXPECT_EQ(sim.ultimoensamblado().linea, c.linea);
    }
    // A correct assembly must also wipe the message left by the last failing case.
    v.textofuente = "  nop";
    sim.ensamblar();
    EXPECT_TRUE(sim.ultimoensamblado().correcto);
    EXPECT_EQ(sim.ultimoensamblado().mensaje, "");
}

TEST_F(Ensamblar, DesensamblarPreguntaYRegenera) {
    // The gaps at 2 and between 3 and 1FF make the regenerated source carry addresses, not just a
    // sequence of instructions.
    const std::vector<std::pair<int, int16_t>> celdas{{0, 0xC05}, {1, 0x025}, {3, 0xA00}, {0x1FF, 0x8FF}};
    for (const auto& [a, w] : celdas) pic().memprog[a] = w;

    v.textofuente = "mio";
    // Setting the window's text does not by itself tell the simulator of an edit; this call marks
    // the source as modified, which is what brings up the question.
    sim.fuentecambia();
    v.respuestas = {Respuesta::cancelar};
    sim.desensamblar();
    EXPECT_EQ(v.textofuente, "mio");

    // No discards the edited source without saving it and goes on, whereas cancel above kept it.
    v.respuestas = {Respuesta::no};
    sim.desensamblar();
    EXPECT_EQ(v.textofuente, fuenteregenerada(pic()));
    EXPECT_TRUE(sim.modasm());
    EXPECT_EQ(sim.controles().FILASM.texto, "[sin nombre]");

    // Assembled again it gives back the same memory.
    const auto antes = pic().memprog;
    // Emptied first, so that the equality below can only come from the assembled text.
    pic().memprog.fill(vacia);
    sim.ensamblar();
    EXPECT_EQ(v.mensajes.size(), 2u) << "only the two questions";
    EXPECT_EQ(pic().memprog, antes);
}

TEST_F(Ensamblar, DesensamblarMemoriaVaciaMarcaLaFuente) {
    v.textofuente = "";
    // The source is unmodified here, so no question comes up, and it ends up marked as modified
    // even though its text is still empty.
    sim.desensamblar();
    EXPECT_EQ(v.textofuente, "");
    EXPECT_TRUE(sim.modasm());
    EXPECT_TRUE(v.mensajes.empty());
}

// A window that cannot take the listing, as when memory runs out copying a
// listing of hundreds of MB into its box.
struct VentanaSinMemoria : VentanaFalsa {
    bool ponlistado(std::string t) override {
        // Only a text with content fails; an empty one goes to the base class, so clearing the box
        // still works.
        if (!t.empty()) throw std::bad_alloc();
        return VentanaFalsa::ponlistado(std::move(t));
    }
};

// An allocation that fails in a command ends the command with a message, not
// the program: the program memory and its flag are still those the user had.
TEST(EnsamblarSinMemoria, AvisaYNoPierdeNada) {
    VentanaSinMemoria v;
    Simulador sim{v};
    sim.arranque();
    sim.pic().memprog[3] = 0x123;
    v.textofuente = "  movlw 0A\r\n";
    // Were memory replaced before the window took the listing, memprog[0] would already hold C0A
    // when the exception arrives.
    sim.orden([&] { sim.ensamblar(); });
    ASSERT_EQ(v.mensajes.size(), 1u);
    EXPECT_EQ(v.mensajes[0].texto, "No hay memoria suficiente.");
    EXPECT_EQ(sim.pic().memprog[0], vacia) << "the old program stays";
    EXPECT_EQ(sim.pic().memprog[3], 0x123);
    EXPECT_FALSE(sim.modhex()) << "and its flag still tells it is the saved one";

    // The next command runs as usual.
    sim.orden([&] { sim.eje1(); });
    // Still the one message from before: the failure left nothing behind that upsets a later step.
    EXPECT_EQ(v.mensajes.size(), 1u);
}

// A window that cannot take a loaded source: the load stops after it named
// its file, and the label says which file a save would now replace.
struct VentanaSinMemoriaFuente : VentanaFalsa {
    bool ponfuente(std::string t) override {
        // As with the listing, emptying the box still works and only a real source fails.
        if (!t.empty()) throw std::bad_alloc();
        return VentanaFalsa::ponfuente(std::move(t));
    }
};

TEST(EnsamblarSinMemoria, UnaCargaFallidaNombraSuFichero) {
    prueba::CarpetaTemporal dir;
    prueba::escribe(dir / "Grande.asm", "  nop\r\n");
    VentanaSinMemoriaFuente v;
    Simulador sim{v};
    sim.arranque();
    v.rutasabrir = {dir / "Grande.asm"};
    // The exception leaves cargarasm() while it hands over the text, at which point the file's
    // name has already been set.
    sim.orden([&] { sim.cargarasm(); });
    ASSERT_EQ(v.mensajes.size(), 1u);
    EXPECT_EQ(v.mensajes[0].texto, "No hay memoria suficiente.");
    EXPECT_EQ(sim.controles().FILASM.tooltip, dir / "Grande.asm") << "named as chosen";
    EXPECT_NE(sim.fichasm(), "");
}

}  // namespace
}  // namespace picaro
