// "Cargar ASM" of a source written for gpasm: the question, and what Yes and
// No load.
#include <gtest/gtest.h>

#include <string>

#include "app/simulador.h"
#include "app/ventana_falsa.h"
#include "core/modelos.h"
#include "files/carpeta_temporal.h"

namespace picaro {
namespace {

using prueba::escribe;
using prueba::lee;

const std::string pregunta = "El fichero está escrito para gpasm. ¿Convertirlo?";

const std::string parpadeo =
    "\tlist p=12c508\n"
    "\t#include <p12c508.inc>\n"
    "\t__config _WDT_ON & _MCLRE_ON & _ExtRC_OSC\n"
    "cuenta\tequ 0x07\n"
    "inicio\tmovlw B'00000100'\n"
    "\tmovwf cuenta\n"
    "\tgoto inicio\n"
    "\tend\n";

// The text as the source box holds it: CR LF between lines.
std::string caja(const std::string& lf) {
    std::string r;
    for (char ch : lf.substr(0, lf.size() - 1)) r += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return r;
}

class CargarGpasm : public ::testing::Test {
protected:
    VentanaFalsa v;
    Simulador sim{v};
    prueba::CarpetaTemporal dir;
    void SetUp() override { sim.arranque(); }
    void carga(const std::string& nombre, const std::string& texto, Respuesta respuesta) {
        escribe(dir / nombre, texto);
        v.rutasabrir = {dir / nombre};
        v.respuestas = {respuesta};
        sim.cargarasm();
    }
    std::vector<std::string> textos() const {
        std::vector<std::string> t;
        for (const auto& m : v.mensajes) t.push_back(m.texto);
        return t;
    }
    const Controles& c() { return sim.controles(); }
};

// Yes: the converted text is a new document, modified and unnamed, so a save
// asks for a name and never writes over the original; the model and the
// configuration boxes follow the source, and the text assembles.
TEST_F(CargarGpasm, SiConvierteEnUnDocumentoNuevo) {
    carga("parpadeo.asm", parpadeo, Respuesta::si);
    EXPECT_EQ(textos(), std::vector<std::string>{pregunta});
    EXPECT_EQ(v.mensajes[0].botones, Botones::sino);
    EXPECT_NE(v.textofuente.find("inicio: movlw 4                         ; inicio movlw B'00000100'\r\n"),
              std::string::npos)
        << v.textofuente;
    EXPECT_FALSE(v.textofuente.ends_with("\n"));
    EXPECT_EQ(sim.fichasm(), "");
    EXPECT_TRUE(sim.modasm());
    EXPECT_EQ(sim.pic().modelo.nombre, "12C508");
    EXPECT_TRUE(c().WATCHDOG.marcado);
    EXPECT_TRUE(c().CMCLR.marcado);
    EXPECT_TRUE(c().fext.marcado);

    sim.ensamblar();
    EXPECT_TRUE(sim.ultimoensamblado().correcto) << sim.ultimoensamblado().mensaje;
    EXPECT_EQ(sim.pic().memprog[0], 0xC04);
    EXPECT_EQ(sim.pic().memprog[1], 0x027);
    EXPECT_EQ(sim.pic().memprog[2], 0xA00);

    v.mensajes.clear();
    v.rutasguardar = {""};
    sim.salvarasm();
    ASSERT_EQ(v.guardados.size(), 1u);
    EXPECT_EQ(v.guardados[0].inicial, "") << "the save dialog offers no name";
    EXPECT_EQ(lee(dir / "parpadeo.asm"), parpadeo);
}

// No: the text as it was read, the document named after its file; nothing
// else changes.
TEST_F(CargarGpasm, NoCargaElTextoComoEs) {
    carga("parpadeo.asm", parpadeo, Respuesta::no);
    EXPECT_EQ(textos(), std::vector<std::string>{pregunta});
    EXPECT_EQ(v.textofuente, caja(parpadeo));
    EXPECT_NE(sim.fichasm(), "");
    EXPECT_FALSE(sim.modasm());
    EXPECT_EQ(sim.pic().modelo.nombre, "16C57");
    EXPECT_FALSE(c().WATCHDOG.marcado);
}

// A source in Picaro's own language is not asked about.
TEST_F(CargarGpasm, UnaFuentePropiaNoPregunta) {
    carga("propia.asm", "CUENTA: EQU 7\r\ninicio: movlw 04 ; 0x04\r\n        goto inicio\r\n", Respuesta::si);
    EXPECT_TRUE(v.mensajes.empty());
    EXPECT_EQ(v.textofuente, "CUENTA: EQU 7\r\ninicio: movlw 04 ; 0x04\r\n        goto inicio");
    EXPECT_FALSE(sim.modasm());
}

// A source that cannot be converted: the problems with their lines, then the
// text as No loads it.
TEST_F(CargarGpasm, LoQueNoSeConvierteSeDice) {
    const std::string malo = "\tlist p=16c54\n\tmovlw 0x10\n\tgoto nada\n\taddlw 1\n\tend\n";
    carga("malo.asm", malo, Respuesta::si);
    EXPECT_EQ(textos(), (std::vector<std::string>{pregunta,
                                                  "No se puede convertir:\rmalo.asm:3: Símbolo no definido: nada.\r"
                                                  "malo.asm:4: Instrucción desconocida: addlw."}));
    EXPECT_EQ(v.textofuente, caja(malo));
    EXPECT_NE(sim.fichasm(), "");
    EXPECT_FALSE(sim.modasm());
}

// The user's own include files are found beside the source; the 16C5x have
// no MCLR or clock boxes to tick.
TEST_F(CargarGpasm, LosIncluidosYLaConfiguracionDel16C5x) {
    escribe(dir / "comun.inc", "LED\tequ 0x06\n");
    carga("led.asm", "\tprocessor 16c54\n\tinclude \"comun.inc\"\n\t__config 0xFFF\n\tbsf LED,0\n\tend\n",
          Respuesta::si);
    EXPECT_EQ(textos(), std::vector<std::string>{pregunta});
    EXPECT_EQ(sim.pic().modelo.nombre, "16C54");
    EXPECT_TRUE(c().WATCHDOG.marcado);
    EXPECT_FALSE(c().CMCLR.marcado);
    EXPECT_FALSE(c().fext.marcado);
    sim.ensamblar();
    EXPECT_EQ(sim.pic().memprog[0], 0x506);
}

// Once the program has run a step the model is locked, as the combo box is:
// the text is converted all the same and the user is offered the power-on
// reset that unlocks it; Yes changes the model and applies __CONFIG.
TEST_F(CargarGpasm, ElModeloBloqueadoSeOfreceCambiar) {
    const std::string oferta = "El programa es para el 12C508. ¿Cambiar de modelo? (reset de encendido)";
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si ? "yes" : "no");
        VentanaFalsa v;
        Simulador sim{v};
        const Controles& c = sim.controles();
        sim.arranque();
        sim.eje1();
        ASSERT_FALSE(c.PIC.habilitado);
        escribe(dir / "parpadeo.asm", parpadeo);
        v.rutasabrir = {dir / "parpadeo.asm"};
        v.respuestas = {Respuesta::si, si ? Respuesta::si : Respuesta::no};
        sim.cargarasm();
        ASSERT_EQ(v.mensajes.size(), 2u);
        EXPECT_EQ(v.mensajes[0].texto, pregunta);
        EXPECT_EQ(v.mensajes[1].texto, oferta);
        EXPECT_EQ(v.mensajes[1].botones, Botones::sino);
        EXPECT_EQ(sim.pic().modelo.nombre, si ? "12C508" : "16C57");
        EXPECT_EQ(c.PIC.texto, si ? "12C508" : "16C57");
        EXPECT_EQ(c.WATCHDOG.marcado, si);
        EXPECT_EQ(c.CMCLR.marcado, si);
        EXPECT_EQ(c.PIC.habilitado, si) << "unlocked by the power-on reset";
        if (si) {
            EXPECT_EQ(sim.pic().pc(), 0x1FF);
        }
        EXPECT_TRUE(sim.modasm());
        v.mensajes.clear();
        sim.ensamblar();
        EXPECT_TRUE(v.mensajes.empty()) << (v.mensajes.empty() ? "" : v.mensajes[0].texto);
    }
}

}  // namespace
}  // namespace picaro
