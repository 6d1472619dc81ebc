/*
 * Runs whole sources through the assembler and compares the memory image, the listing and the
 * error it gives back. Small helpers build the CR LF source and the framed listing, so the cases
 * show just the lines that matter. Tables then hold programs that assemble, checked cell by cell,
 * and programs that fail, checked for the kind of error and its line. The failing ones also pin
 * the order of the passes: line shapes over the whole source, then symbols, then operands, then
 * encoding. The last tests cover error offsets, sources longer than 16 bits can count, progress
 * and cancelling.
 */
#include "asm/ensamblador.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <initializer_list>
#include <string>

namespace picaro {
namespace {

// Ends the last line with CR LF too; tests that need a source without it cut the final two bytes
// off.
std::string fuente(std::initializer_list<std::string> lineas) {
    std::string s;
    for (const std::string& l : lineas) s += l + "\r\n";
    return s;
}

const std::string raya(66, '-');

// Frames the expected code and symbol lines with the rules and headings of a listing. Both
// sections are present even when empty, as the empty source shows.
std::string listado(std::initializer_list<std::string> codigo, std::initializer_list<std::string> simbolos) {
    std::string s = raya + "\r\n\tCÓDIGO\r\n" + raya + "\r\n";
    for (const std::string& l : codigo) s += l + "\r\n";
    s += raya + "\r\n\tSIMBOLOS\r\n" + raya + "\r\n";
    for (const std::string& l : simbolos) s += l + "\r\n";
    return s + raya + "\r\n";
}

// A line without code doesn't move the counter: loop: stands alone after two words, so LOOP is 002
// and the goto that follows is stored at 002 as well. Symbols are listed in upper case in the
// order they are defined, while the code lines keep the case as typed.
TEST(Ensamblador, elProgramaDeEjemploYSuListado) {
    const Ensamblado r = ensambla(fuente({
                                      "; demo",
                                      "start:  movlw 0A   ;load",
                                      "        movwf 0C",
                                      "loop:",
                                      "COUNT: EQU 0C",
                                      "        goto start",
                                      "        end",
                                  }),
                                  0x7FF);
    // The message is streamed only if the assertion fails, so a correct result never has its empty
    // error read here.
    ASSERT_TRUE(r.correcto()) << r.error->mensaje;
    EXPECT_EQ(r.listado, listado(
                             {
                                 "\t; demo",
                                 "000  C0A\tstart:\tmovlw\t0A\t;load",
                                 "001  02C\t\tmovwf\t0C",
                                 "002  \tloop:\t\t",
                                 "\tCOUNT:\tEQU\t0C",
                                 "002  A00\t\tgoto\tstart",
                                 "\t\tend\t",
                             },
                             {"\tSTART\t= 000", "\tLOOP\t= 002", "\tCOUNT\t= 00C"}));
    EXPECT_EQ(r.memoria[0], 0xC0A);
    EXPECT_EQ(r.memoria[1], 0x02C);
    EXPECT_EQ(r.memoria[2], 0xA00);
    // -1 marks a cell the program didn't write, which keeps it apart from a NOP, whose word is 0.
    for (int a = 3; a < celdas; ++a) ASSERT_EQ(r.memoria[a], -1) << a;
}

// An empty source still counts as one empty line, listed as a lone tab. A missing final CR LF must
// change neither the listing nor the memory.
TEST(Ensamblador, fuenteVaciaYFuenteSinCrLfFinal) {
    const Ensamblado vacia = ensambla("", 0x1FF);
    ASSERT_TRUE(vacia.correcto());
    EXPECT_EQ(vacia.listado, listado({"\t"}, {}));
    for (int16_t w : vacia.memoria) ASSERT_EQ(w, -1);

    const std::string con = fuente({"X: nop ; último", "goto X"});
    const Ensamblado a = ensambla(con, 0x1FF);
    // Drops exactly the closing CR LF, so the last line, goto X, ends with the text.
    const Ensamblado b = ensambla(con.substr(0, con.size() - 2), 0x1FF);
    ASSERT_TRUE(a.correcto() && b.correcto());
    EXPECT_EQ(a.listado, b.listado);
    EXPECT_EQ(a.memoria, b.memoria);
}

// Lower-case a-z only: accented letters keep their bytes in labels and
// comments, and the listing shows the lines as typed.
TEST(Ensamblador, textoNoAsciiSePreservaEnElListado) {
    const Ensamblado r = ensambla(fuente({"bucle_año: nop ; café", "  ; Ñu: ¿qué?", "goto bucle_año"}), 0x1FF);
    ASSERT_TRUE(r.correcto()) << r.error->mensaje;
    EXPECT_EQ(r.listado,
              listado({"000  000\tbucle_año:\tnop\t\t; café", "\t; Ñu: ¿qué?", "001  A00\t\tgoto\tbucle_año"},
                      {"\tBUCLE_AñO\t= 000"}));
}

// A colon inside a comment makes no label. Lines after END are still split and listed, and their
// labels still get the counter, so X is 001 after the single NOP, but they show no address or
// word. The symbol table prints the low three hex digits, so 12345 appears as 345.
TEST(Ensamblador, listadoDeComentariosConDosPuntosYLineasTrasEnd) {
    const Ensamblado r =
        ensambla(fuente({"NOP ;see: below", "BIG: EQU 12345", "  END  ", "X:  clrf  5  ", "   "}), 0x1FF);
    ASSERT_TRUE(r.correcto()) << r.error->mensaje;
    EXPECT_EQ(r.listado,
              listado({"000  000\t\tNOP\t\t;see: below", "\tBIG:\tEQU\t12345", "\t\tEND\t", "\tX:\tclrf\t5", "\t"},
                      {"\tBIG\t= 345", "\tX\t= 001"}));
}

struct Codigo {
    int dir;
    // -1 here asks for the cell to be still unwritten.
    int palabra;
};

struct CasoBueno {
    const char* nombre;
    std::string fuente;
    // The list doesn't own its cells. Their array lives as long as the table because the table is
    // initialised as an aggregate; a constructor that copied the list into this member would leave
    // it dangling.
    std::initializer_list<Codigo> codigo;
};

// Some cases turn on the counter. In the labelled ORG, B takes 1, the value before the jump, so
// GOTO B is A01, while C takes 10 and gives A10. ORG 200 lies past the last address 1FF and is
// still accepted, because no word is stored there. The comma in ADDWF 0C, with nothing after it
// selects the file register when there are symbols: 1C0 + 20 + 0C = 1EC.
TEST(Ensamblador, programasQueEnsamblan) {
    const CasoBueno casos[] = {
        {"forward reference", fuente({"GOTO LATER", "NOP", "LATER: CLRW"}), {{0, 0xA02}, {1, 0}, {2, 0x040}}},
        {"EQU names",
         fuente({"STATUS: EQU 3", "Z: EQU 2", "MOVWF STATUS", "BSF STATUS,Z", "ADDWF STATUS,W"}),
         {{0, 0x023}, {1, 0x543}, {2, 0x1C3}}},
        {"FF is a number without symbols", fuente({"MOVLW FF"}), {{0, 0xCFF}}},
        {"dangling comma with symbols", fuente({"X: ADDWF 0C,"}), {{0, 0x1EC}}},
        {"ORG overwrites silently", fuente({"NOP", "CLRW", "CLRW", "ORG 1", "SLEEP"}), {{0, 0}, {1, 3}, {2, 0x040}}},
        {"labelled ORG takes the counter before it",
         fuente({"A: NOP", "B: ORG 10", "C: CLRW", "GOTO B", "GOTO C"}),
         {{0, 0}, {0x10, 0x040}, {0x11, 0xA01}, {0x12, 0xA10}}},
        {"nothing after END", fuente({"GOTO X", "END", "X: NOP", "CLRW"}), {{0, 0xA01}, {1, -1}, {2, -1}}},
        {"ORG past the end without code", fuente({"NOP", "ORG 200"}), {{0, 0}}},
        {"ORG to a label", fuente({"NOP", "HERE: NOP", "ORG HERE", "CLRW"}), {{0, 0}, {1, 0x040}, {2, -1}}},
        {"ORG to an EQU symbol, same in both passes",
         fuente({"START: EQU 10", "ORG START", "X: NOP", "GOTO X"}),
         {{0x10, 0}, {0x11, 0xA10}}},
        {"ORG to a letter number agrees with its labels",
         fuente({"X: NOP", "ORG FF", "Y: CLRW", "GOTO Y"}),
         {{0, 0}, {0xFF, 0x040}, {0x100, 0xAFF}}},
        {"EQU of an earlier symbol", fuente({"A5: EQU 10", "B: EQU A5", "MOVLW B"}), {{0, 0xC10}}},
        {"label on a line of its own", fuente({"NOP", "L:", "L2:", "GOTO L2"}), {{1, 0xA01}}},
        {"last address", fuente({"ORG 1FE", "X: RETLW 0", "GOTO X"}), {{0x1FE, 0x800}, {0x1FF, 0xBFE}, {0, -1}}},
    };
    for (const CasoBueno& c : casos) {
        const Ensamblado r = ensambla(c.fuente, 0x1FF);
        ASSERT_TRUE(r.correcto()) << c.nombre << ": " << r.error->mensaje << " line " << r.error->linea;
        // Only the cells named in the case are compared; the others may hold anything.
        for (const Codigo& k : c.codigo) EXPECT_EQ(r.memoria[k.dir], k.palabra) << c.nombre << " @" << k.dir;
    }
}

struct CasoMalo {
    const char* nombre;
    std::string fuente;
    // Last address that may hold code. A value beyond the memory is cut down to it, as the case
    // with 100000 shows.
    int ultdir;
    Fallo fallo;
    // Counted from 1, and comment or blank lines count too.
    int linea;
};

TEST(Ensamblador, elPrimerErrorDelPasoMasTemprano) {
    const CasoMalo casos[] = {
        {"shape", fuente({"NOP", "NOP 5"}), 0x1FF, Fallo::instruccion, 2},
        {"unknown word without label", fuente({"FOO 5"}), 0x1FF, Fallo::instruccion, 1},
        {"unknown word with label", fuente({"X: FOO 5"}), 0x1FF, Fallo::direccion, 1},
        {"EQU without colon", fuente({"COUNT EQU 0C"}), 0x1FF, Fallo::instruccion, 1},
        {"splitting before symbols", fuente({"1X: NOP", "GOTO"}), 0x1FF, Fallo::instruccion, 2},
        {"digit label", fuente({"NOP", "1ABC: NOP"}), 0x1FF, Fallo::etiqueta, 2},
        {"comma label", fuente({"A,B: NOP"}), 0x1FF, Fallo::etiqueta, 1},
        {"W label", fuente({"w: NOP"}), 0x1FF, Fallo::etiqueta, 1},
        {"duplicate after END", fuente({"X: NOP", "END", "x: NOP"}), 0x1FF, Fallo::repetida, 3},
        {"symbols before operands", fuente({"MOVWF STATUS", "X:", "X:"}), 0x1FF, Fallo::repetida, 3},
        {"name without symbols", fuente({"MOVWF STATUS"}), 0x1FF, Fallo::operando, 1},
        {"dangling comma without symbols", fuente({"ADDWF 0C,"}), 0x1FF, Fallo::operando, 1},
        {"operand after END", fuente({"END", "GOTO 1G"}), 0x1FF, Fallo::operando, 2},
        {"FF with symbols is a name", fuente({"X: NOP", "MOVLW FF"}), 0x1FF, Fallo::direccion, 2},
        {"CALL past 0FF", fuente({"CALL L", "ORG 100", "L: NOP"}), 0x7FF, Fallo::direccion, 1},
        {"GOTO past 1FF", fuente({"GOTO L", "ORG 200", "L: NOP"}), 0x7FF, Fallo::direccion, 1},
        {"past ultdir", fuente({"ORG 1FF", "NOP", "NOP"}), 0x1FF, Fallo::memoria, 3},
        {"encoding in order", fuente({"X: FOO", "ORG 1FF", "NOP", "NOP"}), 0x1FF, Fallo::direccion, 1},
        {"negative ORG", fuente({"ORG 8000", "NOP"}), 0x7FF, Fallo::memoria, 2},
        {"ORG FFFF", fuente({"ORG FFFF", "NOP"}), 0x7FF, Fallo::memoria, 2},
        {"five-digit ORG", fuente({"ORG 10000", "NOP"}), 0x7FF, Fallo::memoria, 2},
        {"enormous ORG", fuente({"ORG 123456789ABCDEF0123", "NOP", "NOP"}), 0x7FF, Fallo::memoria, 2},
        {"ultdir is clamped to the memory", fuente({"ORG 7FF", "NOP", "NOP"}), 100000, Fallo::memoria, 3},
        {"five-digit EQU does not wrap", fuente({"BIG: EQU 10005", "MOVLW BIG"}), 0x7FF, Fallo::direccion, 2},
        {"five-digit literal", fuente({"MOVLW 10005"}), 0x7FF, Fallo::direccion, 1},
        {"ORG to an unknown name", fuente({"ORG NOWHERE", "NOP"}), 0x7FF, Fallo::operando, 1},
        {"ORG to a later symbol", fuente({"ORG LATER", "LATER: EQU 10"}), 0x7FF, Fallo::operando, 1},
        {"EQU of an unknown name", fuente({"X: EQU Y"}), 0x7FF, Fallo::operando, 1},
    };
    for (const CasoMalo& c : casos) {
        const Ensamblado r = ensambla(c.fuente, c.ultdir);
        ASSERT_FALSE(r.correcto()) << c.nombre;
        EXPECT_EQ(r.error->fallo, c.fallo) << c.nombre;
        EXPECT_EQ(r.error->mensaje, mensaje(c.fallo)) << c.nombre;
        EXPECT_EQ(r.error->linea, c.linea) << c.nombre;
        // The flag goes with the two failures that arise while words are being placed and encoded,
        // and must stay off for the others.
        EXPECT_EQ(r.error->borralistado, c.fallo == Fallo::memoria || c.fallo == Fallo::direccion) << c.nombre;
    }
}

TEST(Ensamblador, textosDeLosMensajes) {
    EXPECT_EQ(mensaje(Fallo::instruccion), "Instrucción incorrecta.");
    EXPECT_EQ(mensaje(Fallo::etiqueta), "Nombre de etiqueta erróneo.");
    EXPECT_EQ(mensaje(Fallo::repetida), "Etiqueta repetida.");
    EXPECT_EQ(mensaje(Fallo::operando), "Operando incorrecto.");
    EXPECT_EQ(mensaje(Fallo::memoria), "Alcanzado el final de la memoria.");
    EXPECT_EQ(mensaje(Fallo::direccion), "Error en dirección.");
}

// The window selects the line from these offsets: bytes into the UTF-8
// text, and UTF-16 units as a text box counts them.
TEST(Ensamblador, laLineaDelErrorEnElTexto) {
    const std::string previo = "; ñ\r\n; \xF0\x9F\x98\x80\r\n";  // 2-byte and 4-byte characters
    // The selected range must leave out the line ending, so it has to be the same with and without
    // one.
    for (const std::string& final : {std::string("\r\n"), std::string()}) {
        const Ensamblado r = ensambla(previo + "  NOP 5" + final, 0x1FF);
        ASSERT_FALSE(r.correcto());
        EXPECT_EQ(r.error->linea, 3);
        EXPECT_EQ(r.error->inicio, previo.size());
        // The line counts from its first blank, so the two leading spaces are part of the 7.
        EXPECT_EQ(r.error->longitud, 7u);
        // The first line is 5 units with its CR LF. The second is 6, because a character past the
        // first plane takes two units. In bytes the same two lines are 6 + 8 = 14.
        EXPECT_EQ(r.error->iniciou16, 5u + 6u);
        EXPECT_EQ(r.error->longitudu16, 7u);
    }
}

// Line numbers and offsets past 16 bits: 40000 comment lines, then code.
TEST(Ensamblador, fuentesDeMasDe32767LineasYCaracteres) {
    std::string s;
    for (int i = 0; i < 40000; ++i) s += "; relleno\r\n";
    s += "inicio: nop\r\n";
    // With the nop at 000, these 2046 words fill 001 to 7FE and leave exactly 7FF for the goto.
    // Changing the count breaks the checks on both ends.
    for (int i = 0; i < 2046; ++i) s += " clrw ; x\r\n";
    s += "goto inicio\r\n";
    const Ensamblado r = ensambla(s, 0x7FF);
    ASSERT_TRUE(r.correcto()) << r.error->mensaje << " " << r.error->linea;
    EXPECT_EQ(r.memoria[0], 0);
    EXPECT_EQ(r.memoria[0x7FE], 0x040);
    EXPECT_EQ(r.memoria[0x7FF], 0xA00);

    const Ensamblado mal = ensambla(s + "nop\r\n", 0x7FF);
    ASSERT_FALSE(mal.correcto());
    EXPECT_EQ(mal.error->fallo, Fallo::memoria);
    // The full program has 1 + 2046 + 1 = 2048 code lines after the comments, so the extra nop is
    // on the next one.
    EXPECT_EQ(mal.error->linea, 40000 + 2048 + 1);
    EXPECT_EQ(mal.error->inicio, s.size());
    EXPECT_EQ(mal.error->longitud, 3u);
}

// A long run tells its caller how far it is, growing through the four
// passes, and stops when told to: the result is then no program.
TEST(Ensamblador, ElAvanceSeOyeYPuedeCancelar) {
    std::string s = "  MOVLW 3F\r\n";
    for (int i = 0; i < 600'000; ++i) s += "; comentario\r\n";
    std::vector<int> oidos;
    const Ensamblado r = ensambla(s, 0x7FF, true, [&](int p) {
        oidos.push_back(p);
        // Returning true lets the run go on.
        return true;
    });
    ASSERT_TRUE(r.correcto());
    EXPECT_EQ(r.memoria[0], 0xC3F);
    // Low bound for the whole run: 36 reports, or nine for each pass on average. The source has to
    // be this long for that many to come.
    ASSERT_GE(oidos.size(), 4u * 9);
    EXPECT_TRUE(std::is_sorted(oidos.begin(), oidos.end()));
    EXPECT_LT(oidos.back(), 100);
    // Each of the four passes covers a quarter of the scale, so the last one reports from 75 up
    // and stays below 100.
    EXPECT_GE(oidos.back(), 75) << "the last pass";

    int llamadas = 0;
    // The fifth call answers false. The count must then stay at 5, which shows that nothing is
    // reported after the refusal.
    const Ensamblado c = ensambla(s, 0x7FF, true, [&](int) { return ++llamadas < 5; });
    EXPECT_TRUE(c.cancelado);
    EXPECT_FALSE(c.correcto());
    // A cancelled run is neither correct nor in error, so callers must look at cancelado before
    // they read error.
    EXPECT_FALSE(c.error.has_value());
    EXPECT_EQ(llamadas, 5);
}

}  // namespace
}  // namespace picaro
