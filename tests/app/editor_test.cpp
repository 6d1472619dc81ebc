#include <string>
#include <vector>

#include "app/texto.h"
#include "asm/listado.h"
#include "tests/app/comun.h"

namespace picaro {
namespace {

using Editor = ConSimulador;

TEST_F(Editor, LaInstruccionSeCodificaAlEscribirla) {
    const std::pair<const char*, const char*> casos[] = {
        {"MOVLW 5", "C05"},
        {"movlw 5", "C05"},
        {"MOVLW", "???"},
        {"", "???"},
        {"GOTO 1FF", "BFF"},
        {"XYZ", "???"},
        {"BSF STATUS,Z", "543"},
        // Data words, also those no instruction gives.
        {"DW 001", "001"},
        {"dw 0FFF", "FFF"},
        {" DW  C05 ", "C05"},
        {"DW 1000", "???"},
        {"DW", "???"},
        {"DW 1,2", "???"},
        {"DW X", "???"},
    };
    for (const auto& [texto, codigo] : casos) {
        s.poneins("NOP");
        s.poneins(texto);
        EXPECT_EQ(c.codop.texto, codigo) << texto;
        EXPECT_EQ(c.Entrarins.habilitado, std::string(codigo) != "???") << texto;
    }
    s.poneins("MOVLW 5\r\nNOP");  // a pasted line break empties the box
    EXPECT_EQ(c.INS.texto, "");
    EXPECT_EQ(c.codop.texto, "???");
}

TEST_F(Editor, IntroGuardaAvanzaYVaciaLaCaja) {
    s.ponedirec("010");
    s.poneins("NOP");
    v.filas.clear();
    v.mapas = 0;
    s.insintro();
    EXPECT_EQ(p.memprog[0x10], 0x000);
    EXPECT_EQ(v.filas, std::vector<int>{0x10});
    EXPECT_EQ(c.direc.texto, "011");
    EXPECT_EQ(s.filamp(), 0x11);
    EXPECT_EQ(c.INS.texto, "");
    EXPECT_EQ(c.codop.texto, "???");
    EXPECT_FALSE(c.Entrarins.habilitado);
    EXPECT_TRUE(s.modhex());
    EXPECT_EQ(v.mapas, 1);
    EXPECT_EQ(v.enfoco, "INS");
    // Enter on an invalid instruction stores nothing and still empties the box.
    s.poneins("MOVLW");
    s.insintro();
    EXPECT_EQ(p.memprog[0x11], vacia);
    EXPECT_EQ(c.INS.texto, "");
}

TEST_F(Editor, EntrarDejaLaInstruccionListaParaLaSiguiente) {
    modelo("16C54");
    s.ponedirec("1FE");
    s.poneins("MOVLW 0AA");
    s.entrarins();
    s.entrarins();
    EXPECT_EQ(p.memprog[0x1FE], 0xCAA);
    EXPECT_EQ(p.memprog[0x1FF], 0xCAA);
    EXPECT_EQ(c.direc.texto, "000") << "wraps after the last address";
    EXPECT_EQ(c.INS.texto, "MOVLW 0AA");
    EXPECT_EQ(c.codop.texto, "CAA");
    // Without an address in `direc` a press stores nothing.
    s.ponedirec("12");
    s.entrarins();
    EXPECT_EQ(p.memprog[0x12], vacia);
    EXPECT_EQ(p.memprog[0], vacia);
}

TEST_F(Editor, TextosDeDirec) {
    struct Caso {
        const char* modelo;
        const char* escrito;
        int fila;           // -1: the buttons go off and the row stays
        const char* queda;  // text of `direc` afterwards
    } casos[] = {
        {"16C57", "01a", 0x1A, "01A"},  {"16C57", "1G0", 0x001, "001"}, {"16C57", "7FF", 0x7FF, "7FF"},
        {"16C57", "1", -1, "1"},        {"16C57", "12", -1, "12"},      {"16C57", "0123", -1, "0123"},
        {"16C57", "", -1, ""},          {"16C54", "7FF", -1, "7FF"},    {"16C54", "200", -1, "200"},
        {"16C54", "1FF", 0x1FF, "1FF"}, {"16C57", "0ñ", -1, "0ñ"},      {"16C57", "1ñ2", 0x001, "001"},
        {"16C57", "FFFF", -1, "FFFF"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.modelo) + " " + k.escrito);
        modelo(k.modelo);
        s.ponedirec("005");
        s.ponedirec(k.escrito);
        const bool valida = k.fila >= 0;
        EXPECT_EQ(s.filamp(), valida ? k.fila : 5);
        EXPECT_EQ(c.direc.texto, k.queda);
        EXPECT_EQ(c.borrarins.habilitado, valida);
        EXPECT_EQ(c.brk.habilitado, valida);
    }
}

TEST_F(Editor, DobleClickLeeLaPalabra) {
    p.memprog[0x20] = 0xA05;
    s.mpdobleclick(0x20);
    EXPECT_EQ(c.direc.texto, "020");
    EXPECT_EQ(c.INS.texto, "GOTO 005");
    EXPECT_EQ(c.codop.texto, "A05");
    EXPECT_TRUE(c.Entrarins.habilitado);
    s.mpdobleclick(0x21);  // empty cell
    EXPECT_EQ(c.direc.texto, "021");
    EXPECT_EQ(c.INS.texto, "");
    EXPECT_EQ(c.codop.texto, "???");
    EXPECT_FALSE(c.Entrarins.habilitado);
    s.eje1();  // the step empties both; the box is read again all the same
    s.mpdobleclick(0x21);
    EXPECT_EQ(c.codop.texto, "???");
    // A word no instruction gives reads as the data word, and goes back as it was.
    p.memprog[0x22] = 0x01F;
    s.mpdobleclick(0x22);
    EXPECT_EQ(c.INS.texto, "DW 01F");
    EXPECT_EQ(c.codop.texto, "01F");
    s.ponedirec("023");
    s.entrarins();
    EXPECT_EQ(p.memprog[0x23], 0x01F);
}

TEST_F(Editor, BorrarVaciaLaCeldaYMarcaElDocumento) {
    p.memprog[0x30] = 0xC01;
    s.ponedirec("031");
    s.borrarinsclick();  // an empty cell: program memory stays as it was
    EXPECT_FALSE(s.modhex());
    s.ponedirec("030");
    v.filas.clear();
    v.mapas = 0;
    s.borrarinsclick();
    EXPECT_EQ(p.memprog[0x30], vacia);
    EXPECT_EQ(v.filas, std::vector<int>{0x30});
    EXPECT_EQ(v.mapas, 1);
    EXPECT_EQ(c.direc.texto, "030") << "the address does not move";
    // An erased word is a change of the program: ending asks to save it.
    EXPECT_TRUE(s.modhex());
    v.mensajes.clear();
    v.respuestas = {Respuesta::cancelar};
    s.fin();
    ASSERT_EQ(v.mensajes.size(), 1u);
    EXPECT_NE(v.mensajes[0].texto.find("(HEX)"), std::string::npos);
}

TEST_F(Editor, ClickEnElListado) {
    v.textofuente = "          ORG 0A\r\nINICIO:   GOTO INICIO\r\n";
    s.ensamblar();
    const std::string l = v.textolistado;
    const size_t fila = l.find("\n00A");
    ASSERT_NE(fila, std::string::npos) << l;
    s.lstclick(static_cast<int>(fila) + 3, l);  // caret inside "00A"
    EXPECT_EQ(s.filamp(), 0x0A);
    EXPECT_EQ(c.direc.texto, "00A");
    EXPECT_EQ(c.INS.texto, "GOTO 00A");
    EXPECT_EQ(c.codop.texto, "A0A");
    // A header or dashed line does nothing.
    s.ponedirec("005");
    ASSERT_NE(l.find(raya), std::string::npos);
    s.lstclick(caracteres(l.substr(0, l.find(raya))) + 2, l);
    s.lstclick(0, "\tTABLA DE SÍMBOLOS\r\n");
    EXPECT_EQ(s.filamp(), 5);
    // Characters, not bytes: the caret after "ñ" on a line beginning 003.
    const std::string acentos = "\t; ñandú\r\n003\tC05";
    s.lstclick(caracteres(acentos.substr(0, acentos.find("003"))) + 1, acentos);
    EXPECT_EQ(s.filamp(), 3);
    EXPECT_EQ(c.INS.texto, "???") << "an empty cell";
    EXPECT_EQ(c.codop.texto, "???");
    // An empty listing selects address 0; an address beyond the model nothing.
    s.lstclick(0, "");
    EXPECT_EQ(s.filamp(), 0);
    modelo("16C54");
    s.lstclick(1, "7FF\tA00");
    EXPECT_EQ(s.filamp(), 0x1FF);
}

TEST_F(Editor, ClickEnElMapa) {
    s.mapaclick(10.7);
    EXPECT_EQ(s.filamp(), 10);
    EXPECT_EQ(c.direc.texto, "00A");
    s.mapaclick(2047.9);
    EXPECT_EQ(s.filamp(), 2047);
    s.mapaclick(2048.5);  // below the last row
    s.mapaclick(-1);
    EXPECT_EQ(s.filamp(), 2047);
}

TEST_F(Editor, ListaOcultaSigueMoviendoSuSeleccion) {
    programa({"NOP", "NOP"});
    desde(0);
    s.vismp(false);
    EXPECT_FALSE(c.MP.visible);
    pasos(2);
    EXPECT_EQ(s.filamp(), 2);
    s.vismp(true);
    EXPECT_TRUE(c.MP.visible);
    s.vismp(false);
    s.listaprog();
    EXPECT_TRUE(c.VISMP.marcado) << "a rebuild shows the list again";
    EXPECT_TRUE(c.MP.visible);
}

}  // namespace
}  // namespace picaro
