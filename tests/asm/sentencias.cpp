/*
 * Checks how a source is cut up before any symbol or address is known. The text is first divided
 * into lines by offset and length, each line is then split into label, word and two operands, and
 * the result is checked for the fields its word needs or forbids. That last check also rewrites a
 * W destination, so it changes the statement it is given.
 */
#include "asm/sentencias.h"

#include <gtest/gtest.h>

namespace picaro {
namespace {

// A closing CR LF ends the last line and doesn't open another, so NOP gives one line with or
// without it. In the fifth case the blank line starts at 3, after A and its CR LF, and BC at 5.
TEST(Sentencias, iniciolineaCortaEnCrLfComoSiElTextoAcabaraEnUno) {
    struct Caso {
        std::string fuente;
        std::vector<std::pair<size_t, size_t>> lineas;
    };
    const Caso casos[] = {
        {"", {{0, 0}}},
        {"\r\n", {{0, 0}}},
        {"NOP", {{0, 3}}},
        {"NOP\r\n", {{0, 3}}},
        {"A\r\n\r\nBC", {{0, 1}, {3, 0}, {5, 2}}},
        {"A\nB\rC\r\n", {{0, 5}}},  // a bare LF or CR is an ordinary character
    };
    for (const Caso& c : casos) {
        const std::vector<Linea> l = iniciolinea(c.fuente);
        ASSERT_EQ(l.size(), c.lineas.size()) << c.fuente;
        for (size_t i = 0; i < l.size(); ++i) {
            EXPECT_EQ(l[i].inicio, c.lineas[i].first) << c.fuente;
            EXPECT_EQ(l[i].longitud, c.lineas[i].second) << c.fuente;
        }
    }
}

// The comment goes first, so a colon after the semicolon makes no label. A comma with nothing
// after it leaves * as the second operand, which keeps "MOVF 0C," apart from "MOVF 0C".
TEST(Sentencias, partelineaSeparaEtiquetaPalabraYOperandos) {
    struct Caso {
        const char* linea;
        const char* etiqueta;
        const char* mnemonico;
        const char* op1;
        const char* op2;
    };
    const Caso casos[] = {
        {"start:  movlw 0A ;load", "START", "MOVLW", "0A", ""},
        {"LOOP:DECFSZ 0C,1", "LOOP", "DECFSZ", "0C", "1"},
        {"  MOVF 0C,", "", "MOVF", "0C", "*"},
        {"MOVF 0C , W", "", "MOVF", "0C", "W"},
        {"x: a b , c,d", "X", "A", "B", "C,D"},       // only the first comma splits
        {"  loop 2 : nop", "LOOP 2", "NOP", "", ""},  // the colon may stand anywhere
        {"NOP ;see: below", "", "NOP", "", ""},
        {"X:", "X", "", "", ""},
        {"MOVLW\t5", "", "MOVLW\t5", "", ""},  // a tab is no separator
        {"bcf 3,0 ; ñandú", "", "BCF", "3", "0"},
        {"etiqueta\xC3\xB1: nop", "ETIQUETA\xC3\xB1", "NOP", "", ""},  // only a-z change case
    };
    for (const Caso& c : casos) {
        const std::optional<Sentencia> s = partelinea(c.linea, 7);
        ASSERT_TRUE(s) << c.linea;
        EXPECT_EQ(s->numlinea, 7);
        EXPECT_EQ(s->etiqueta, c.etiqueta) << c.linea;
        EXPECT_EQ(s->mnemonico, c.mnemonico) << c.linea;
        EXPECT_EQ(s->operando1, c.op1) << c.linea;
        EXPECT_EQ(s->operando2, c.op2) << c.linea;
        EXPECT_TRUE(s->codigo.empty() && s->direccion.empty());
    }
    // Blank and comment lines give no statement at all, whereas a lone colon does give one, which
    // the shape check then refuses.
    for (const char* vacia : {"", "    ", "; demo", "   ;  x: y"}) EXPECT_FALSE(partelinea(vacia, 1)) << vacia;
}

// Only the shape counts here, not the values. An unknown word passes if it has a label, so X: FOO
// 5 is left for encoding to refuse, while FOO alone fails now. INCF 3,1,2 passes because
// everything after the first comma is one operand, "1,2".
TEST(Sentencias, formavalidaPideYProhibeCamposSegunLaPalabra) {
    struct Caso {
        const char* linea;
        bool valida;
    };
    const Caso casos[] = {
        {"COUNT: EQU 0C", true},
        {"COUNT EQU 0C", false},
        {"X: EQU", false},
        {"X: EQU 1,2", false},
        {"ORG 10", true},
        {"X: ORG 10", true},
        {"ORG", false},
        {"ORG 1,2", false},
        {"END", true},
        {"X: END", false},
        {"END 5", false},
        {"NOP", true},
        {"NOP 5", false},
        {"CLRW 1,2", false},
        {"X: SLEEP", true},
        {"TRIS 6", true},
        {"MOVWF", false},
        {"CLRF 1,1", false},
        {"ADDWF 0C", true},
        {"ADDWF 0C,1", true},
        {"ADDWF", false},
        {"INCF 3,1,2", true},
        {"BSF 3,1", true},
        {"BSF 3", false},
        {"BTFSS", false},
        {"GOTO 5", true},
        {"GOTO", false},
        {"MOVLW 1,2", false},
        {"X:", true},
        {"FOO", false},
        {"X: FOO 5", true},
        {":", false},
        {"movwf 5", true},
    };
    for (const Caso& c : casos) {
        // Not const, since formavalida may rewrite the second operand.
        std::optional<Sentencia> s = partelinea(c.linea, 1);
        ASSERT_TRUE(s) << c.linea;
        EXPECT_EQ(formavalida(*s), c.valida) << c.linea;
    }
}

TEST(Sentencias, formavalidaCambiaWPorCeroSoloEnLosDestinos) {
    std::optional<Sentencia> s = partelinea("MOVF 0C,W", 1);
    // The call is needed for its effect as well as its answer: it puts the 0 that the next line
    // looks for.
    ASSERT_TRUE(s && formavalida(*s));
    EXPECT_EQ(s->operando2, "0");
    s = partelinea("BSF 0C,W", 1);
    ASSERT_TRUE(s && formavalida(*s));
    // In a bit instruction W is left alone, or it would pass for bit 0.
    EXPECT_EQ(s->operando2, "W");
}

}  // namespace
}  // namespace picaro
