// What a source for gpasm becomes: the text, the model, the configuration,
// and the files it reads.
#include <gtest/gtest.h>

#include "asm/ensamblador.h"
#include "importa/comun.h"

namespace picaro {
namespace {

using prueba::convierte;
using prueba::Ficheros;
using prueba::lineas;

// `motivo` is printed when a check fails. `esperado` is compared byte for byte, so it needs the CR
// LF endings that lineas() adds and the exact blanks of each column.
struct Caso {
    const char* motivo;
    std::string fuente;
    std::string esperado;
};

// Each converted text also assembles, in Picaro, to the words the importer
// computed as gpasm's.
void comprueba(const Caso& c) {
    // convierte() starts from the 16C57 when no model is given; a LIST or PROCESSOR line in the
    // source replaces it.
    const Importacion r = convierte(c.fuente);
    // A fatal failure here leaves only this function, so the later comprueba() calls of the same
    // test still run. The message reads errores[0] only when the conversion has failed.
    ASSERT_TRUE(r.correcto()) << c.motivo << ": " << r.errores[0].texto << " in line " << r.errores[0].linea;
    EXPECT_EQ(r.texto, c.esperado) << c.motivo;
    // The text is assembled for the model the conversion settled on, not for the default one, so a
    // case with "list p=16c54" is held to the limit of that model.
    const Ensamblado e = ensambla(r.texto, modelos[static_cast<size_t>(r.modelo)].ultdir);
    ASSERT_TRUE(e.correcto()) << c.motivo << ": " << e.error->mensaje << " in line " << e.error->linea;
    EXPECT_EQ(e.memoria, r.memoria) << c.motivo;
}

// Columns are kept by tab stops of eight. In "cuenta\tequ\t0x10\t; contador" the colon uses up one
// blank of the first gap, and 10 is followed by six blanks instead of a tab, so the comment still
// begins at column 24, counting from 0. Lines turned into comments keep their tabs. Of all the
// names in the device file only STATUS and C are used, so only they get an EQU, written where the
// include stood.
TEST(Conversion, loQuePicaroDiceIgualQuedaComoEstaba) {
    comprueba(
        {"labels get a colon, tabs become blanks at the same columns, the device names used are defined, "
         "hexadecimal numbers lose their prefix, F is 1, the lines after END are comments",
         "\tlist p=16c54\n\t#include <p16c54.inc>\ncuenta\tequ\t0x10\t; contador\nLoop\tdecfsz\tcuenta,f\n"
         "\tgoto\tLoop\n\tbsf\tSTATUS,C\n\tend\n\tbasura\n",
         lineas({";\tlist p=16c54", ";\t#include <p16c54.inc>", "STATUS: EQU     3", "C:      EQU     0",
                 "cuenta: equ     10      ; contador", "Loop:   decfsz  cuenta,1", "        goto    Loop",
                 "        bsf     STATUS,C", "        end", ";\tbasura"})});
    comprueba({"blank lines stay blank, also with tabs; indented comments keep their text",
               "\tnop\n \t \n\t;\tsangrado\n\n;columna 1\n",
               lineas({"        nop", "", "        ;\tsangrado", "", ";columna 1"})});
}

// A register field has five bits, so cuenta, 0x30, becomes 10 (0x30 & 0x1F). GOTO holds nine bits
// of the address and CALL eight, so lejos at 0x200 becomes 0 in both. TRIS 4 and CLRWDT are the
// same word, 004, hence the odd-looking replacement.
TEST(Conversion, loQueNoPuedeDecirSeEvaluaConElTextoOriginalComoComentario) {
    comprueba(
        {"a symbol whose value is not its field (a register of bank 1, a label of page 1) is a number; so is "
         "a decimal; TRIS 4 is the word it makes",
         "\tlist p=16c57\ncuenta\tequ\t0x30\n\torg\t0x200\nlejos\tmovwf\tcuenta\t\t; banco 1\n"
         "\tmovlw\tD'10'\n\tgoto\tlejos\n\tcall\tlejos\n\ttris\t4\n",
         lineas({";\tlist p=16c57", "cuenta: equ     30", "        org     200",
                 "lejos:  movwf   10              ; lejos movwf cuenta ; banco 1",
                 "        movlw   0A                      ; movlw D'10'",
                 "        goto    0                       ; goto lejos",
                 "        call    0                       ; call lejos",
                 "        clrwdt                          ; tris 4"})});
    // The label before a call stays on the call's own line, ahead of the expanded body. The first
    // expansion keeps the name l and the second takes l_2; without that the two loops would define
    // one label twice. An argument also goes through the number rules, so 0x2 arrives as 2.
    comprueba(
        {"macros are expanded where they are called, each LOCAL label renamed; the false branch of an IF is a "
         "comment",
         "\tlist p=16c54\nM\tmacro a\n\tlocal l\nl\tgoto l\n\tmovlw a\n\tendm\nprimera\tM 1\n\tM 0x2\n"
         "\tif 0\n\tnop\n\telse\n\tsleep\n\tendif\n",
         lineas({";\tlist p=16c54", "; M\tmacro a", ";\tlocal l", "; l\tgoto l", ";\tmovlw a", ";\tendm",
                 "primera: ; M 1", ";\tlocal l", "l:      goto l                          ; l goto l",
                 "        movlw 1                         ; movlw a", ";\tM 0x2", ";\tlocal l",
                 "l_2:    goto l_2                        ; l goto l",
                 "        movlw 2                         ; movlw a", ";\tif 0", ";\tnop", ";\telse", "        sleep",
                 ";\tendif"})});
    // An EQU gives a name one value for the whole text, so x, which is set to 1 and then to 2,
    // cannot keep its name: movlw x is written with the value x has at that line, 2. The single
    // SET of y can stay a name. For d only the sum is written, 5 + 1 = 6.
    comprueba(
        {"a variable set twice is a comment and its uses numbers; set once it is an EQU; an EQU may name a "
         "symbol above it",
         "\tlist p=16c54\nx = 1\nx = 2\n\tmovlw x\ny set 5\n\tmovlw y\na\tequ 5\nc\tequ a\nd\tequ a+1\n",
         lineas({";\tlist p=16c54", "; x = 1", "; x = 2", "        movlw 2                         ; movlw x",
                 "y: equ 5", "        movlw y", "a:      equ 5", "c:      equ a",
                 "d:      equ 6                           ; d equ a+1"})});
    comprueba({"an EQU of itself is the number gpasm gives it, 0: Picaro refuses the name", "k\tequ\tk\n\tmovlw k\n",
               lineas({"k:      equ     0                       ; k equ k", "        movlw k"})});
    // Each character and each number of DT takes a word of its own, and only the low eight bits
    // count: 0x1FF gives 0FF. The label of "aqui org 0x20" must stand for 0x20, not for the
    // address before the ORG, so it moves to a line below it.
    comprueba({"DT is one RETLW a byte; the label of an ORG is the address it sets",
               "tab\tdt \"ab\", 0\n\tdt 0x1FF\n\torg 0x10\naqui\torg 0x20\n\tgoto aqui\n",
               lineas({"tab:    retlw 61                        ; tab dt \"ab\", 0", "        retlw 62",
                       "        retlw 0", "        retlw 0FF                       ; dt 0x1FF", "        org 10",
                       "        org 20", "aqui:", "        goto aqui"})});
}

// Names that differ only in case cannot both stay, so LOOP becomes LOOP_2. Between Status and the
// device's STATUS the source's own name wins, even though the device's EQU is written first. A
// symbol called w would be taken for the destination W, so it is renamed, while the W of "movf
// Status,W" is left alone.
TEST(Conversion, nombresQuePicaroConfundiria) {
    const Importacion r = convierte(
        "\t#include <p16c54.inc>\nStatus\tequ 0x10\nLoop\tnop\nLOOP\tnop\nw\tequ 0x11\n"
        "\tgoto Loop\n\tgoto LOOP\n\tmovwf Status\n\tmovwf STATUS\n\tmovwf w\n\tmovf Status,W\n");
    ASSERT_TRUE(r.correcto());
    EXPECT_EQ(r.texto,
              lineas({";\t#include <p16c54.inc>", "STATUS_2: EQU   3", "Status: equ 10", "Loop:   nop", "LOOP_2: nop",
                      "w_2:    equ 11", "        goto Loop", "        goto LOOP_2", "        movwf Status",
                      "        movwf STATUS_2", "        movwf w_2", "        movf Status,W"}));
}

// '?' and the letters above 127 that gpasm takes in names, one '_' each
// (also a UTF-8 letter of two bytes), then renamed as collisions are.
TEST(Conversion, nombresConInterrogacionOLetrasNoAscii) {
    // Both names come to _xito_, the first from a two-byte letter and the second from a single
    // byte. The second therefore takes _2, and each GOTO has to follow its own label.
    const Importacion r = convierte("\xC3\xA9xito?\tnop\n\xE9xito?\tnop\n\tgoto \xC3\xA9xito?\n\tgoto \xE9xito?\n");
    ASSERT_TRUE(r.correcto()) << r.errores[0].texto;
    EXPECT_EQ(r.texto, lineas({"_xito_: nop", "_xito__2: nop", "        goto _xito_", "        goto _xito__2"}));
}

TEST(Conversion, elModeloEsElDeLaFuente) {
    struct {
        const char* fuente;
        const char* modelo;  // the model of the result
        bool defuente;
    } casos[] = {
        {"\tnop\n", "12C509", false},
        {"\tlist p=16c54\n", "16C54", true},
        {"\tLIST P=PIC16C55, R=DEC\n", "16C55", true},
        {"\tprocessor p16c56\n", "16C56", true},
        {"\tlist p=16c54c\n", "16C54", true},
        {"\tlist p=16C57C\n", "16C57", true},
        {"\tlist p=16c58a\n", "16C58", true},
        {"\tlist p=16C58B\n", "16C58", true},
        {"\tlist p=16c58\n", "16C58", true},
        {"\tlist p=12c508a\n", "12C508", true},
        {"\tlist p=12C509A\n", "12C509", true},
    };
    for (const auto& c : casos) {
        // The 12C509 is only the starting model: it survives in the first case, which names none,
        // and modelodefuente is then false. In the others the source decides, with a PIC prefix or
        // a final revision letter ignored.
        const Importacion r = convierte(c.fuente, buscamodelo("12C509"));
        ASSERT_TRUE(r.correcto()) << c.fuente;
        EXPECT_EQ(modelos[static_cast<size_t>(r.modelo)].nombre, c.modelo) << c.fuente;
        EXPECT_EQ(r.modelodefuente, c.defuente) << c.fuente;
    }
}

// The words are BSF and BCF on register 3 for the page and register 4 for the bank. Address 0x600
// has bits 9 and 10 set, so the 16C57 needs bsf 3,5 (5A3) and bsf 3,6 (5C3). Register 0x30 has bit
// 5 set and bit 6 clear, giving bsf 4,5 (5A4) and bcf 4,6 (4C4). A model gets only the bits it
// has, which for the 16C54 is none.
TEST(Conversion, pageselYBankselSegunElModelo) {
    const char* fuente = "\tpagesel 0x600\n\tbanksel 0x30\n";
    const std::pair<const char*, std::vector<int>> casos[] = {
        {"16C54", {}},
        {"16C56", {0x5A3}},
        {"12C509", {0x5A3, 0x5A4}},
        {"16C57", {0x5A3, 0x5C3, 0x5A4, 0x4C4}},
    };
    for (const auto& [modelo, palabras] : casos) {
        const Importacion r = convierte(fuente, buscamodelo(modelo));
        ASSERT_TRUE(r.correcto());
        std::vector<int> w;
        // Unused addresses hold a negative value; dropping them leaves the generated words in
        // address order.
        for (int16_t x : r.memoria)
            if (x >= 0) w.push_back(x);
        EXPECT_EQ(w, palabras) << modelo;
    }
}

TEST(Conversion, configuracionEIdentificacionNoSonMemoriaDePrograma) {
    const Importacion r = convierte(
        "\tlist p=12c508\n\t#include <p12c508.inc>\n"
        "\t__config _IntRC_OSC & _WDT_OFF & _MCLRE_OFF\n\t__idlocs 0x1234\n\tnop\n");
    ASSERT_TRUE(r.correcto());
    EXPECT_EQ(r.configuracion, 0xFEA);
    // One digit of 0x1234 goes to each of the four locations.
    EXPECT_EQ(r.idlocs, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_NE(r.texto.find(";\t__config _IntRC_OSC & _WDT_OFF & _MCLRE_OFF  ; configuración FEA\r\n"),
              std::string::npos);
    EXPECT_NE(r.texto.find(";\t__idlocs 0x1234  ; identificación 1 2 3 4\r\n"), std::string::npos);
    EXPECT_EQ(r.memoria[0], 0);
    // The 12C508 has 512 words, so 0x200 is the first address past its program. It must stay
    // unused although the source sets identification values.
    EXPECT_EQ(r.memoria[0x200], -1);

    const Importacion sin = convierte("\tnop\n");
    EXPECT_FALSE(sin.configuracion);
    EXPECT_TRUE(sin.idlocs.empty());
}

TEST(Conversion, ficherosIncluidos) {
    // The function that lector() returns keeps a pointer to this object, so `f` must outlive the
    // call to importa() and stay where it is.
    Ficheros f;
    f.f["dir/inc/defs.inc"] = "X\tequ 1\n\t#include \"otro.inc\"\n";
    f.f["dir/inc/otro.inc"] = "Y\tequ 2\n";  // beside the file that includes it
    f.f["dir/lib.inc"] = "K\tequ 3\n";
    // lib.inc is included twice, so K is defined twice with the same value. That is not an error,
    // and the second EQU is left as a comment so that the text defines K once.
    const Importacion r = importa(
        "\t#include \"inc/defs.inc\"\n\tinclude lib.inc\n\tinclude <lib.inc>\n"
        "\t#include <P16C54.INC>\n\tmovlw X + Y + K\n",
        "dir/fuente.asm", modelo16C57, f.lector());
    ASSERT_TRUE(r.correcto()) << r.errores[0].fichero << ":" << r.errores[0].linea << ": " << r.errores[0].texto;
    EXPECT_EQ(r.memoria[0], 0xC06);
    // The source's folder first, then the folder of the file that includes
    // it; each file read once for both passes; the device file is none.
    EXPECT_EQ(f.pedidos,
              (std::vector<std::string>{"dir/inc/defs.inc", "dir/otro.inc", "dir/inc/otro.inc", "dir/lib.inc"}));
    EXPECT_EQ(r.texto,
              lineas({";\t#include \"inc/defs.inc\"", "X:      equ 1", ";\t#include \"otro.inc\"", "Y:      equ 2",
                      ";\tinclude lib.inc", "K:      equ 3", ";\tinclude <lib.inc>", "; K\tequ 3",
                      ";\t#include <P16C54.INC>", "        movlw 6                         ; movlw X + Y + K"}));
}

TEST(Conversion, maximoDeGpasm) {
    // A WHILE of 256 turns is allowed, and a macro with only a comment.
    const Importacion r =
        convierte("i = 0\n\twhile i < .256\ni = i + 1\n\tendw\n\tmovlw i\nM\tmacro\n\t; nada\n\tendm\n\tM\n");
    ASSERT_TRUE(r.correcto()) << r.errores[0].texto;
    EXPECT_EQ(r.memoria[0], 0xC00);
}

}  // namespace
}  // namespace picaro
