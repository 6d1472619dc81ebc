// The .placa reader and writer: a whole lab board, every kind of bad line,
// the model's pins, and the round trip through the writer.
#include "comun.h"

namespace picaro {
namespace {

using pruebaplaca::pin;

// One line for each kind of part, all for the 16C57 because the LCD, keypad and terminal use port
// C. The order matters: LeeCadaPiezaDelEjemplo checks the parts by position, so a new line belongs
// at the end. Pins are shared on purpose, B0 being the LED's, segment a's and the first keypad
// column's.
constexpr std::string_view ejemplo = R"(# the lab board
led ROJO B0                                  # colour and "activo 0" optional
boton PULSA A0 cierra 0 rebote 5             # pulled to 1 when open
interruptor SW1 A1 cierra 1
display DIG catodo a=B0 b=B1 c=B2 d=B3 e=B4 f=B5 g=B6 dp=B7 digitos=A2,A3
lcd LCD 16x2 rs=C0 e=C1 d4=B4 d5=B5 d6=B6 d7=B7   # d0..d7 for 8 bits; rw=A2 optional
teclado TEC filas=C2,C3,C4,C5 columnas=B0,B1,B2,B3
serie TERM tx=C6 rx=C7 9600
zumbador ZUM A3
)";

// The result of buscamodelo is used directly as an index, so the name has to be one it finds. The
// reference points into the modelos table and outlives the call.
const Modelo& modelo(std::string_view n) { return modelos[buscamodelo(n)]; }

// Parts keep the order of their lines, so p[0] is ROJO and p[7] is ZUM.
TEST(LecturaPlaca, LeeCadaPiezaDelEjemplo) {
    const LecturaPlaca l = leeplaca(ejemplo, modelo("16C57"));
    // The message is only evaluated when the assertion fails, which is exactly when l.error holds
    // something to dereference.
    ASSERT_FALSE(l.error) << l.error->mensaje;
    const auto& p = l.esquema.piezas;
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(p[0].tipo, TipoPieza::led);
    EXPECT_EQ(p[0].pin, pin("B0"));
    // The line for ROJO gives neither colour nor level, so this and the next check pin down the
    // defaults: red, lit at 1.
    EXPECT_EQ(p[0].color, "rojo");
    EXPECT_TRUE(p[0].activo);
    EXPECT_EQ(p[1].tipo, TipoPieza::boton);
    // cierra is the level the pin takes when the contact closes, so "cierra 0" gives false here
    // and "cierra 1" gives true for SW1.
    EXPECT_FALSE(p[1].cierra);
    EXPECT_EQ(p[1].rebote, 5);
    EXPECT_TRUE(p[2].cierra);
    EXPECT_TRUE(p[3].catodo);
    // Segments a to g take indices 0 to 6 and dp takes 7.
    EXPECT_EQ(p[3].segmentos[7], pin("B7"));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(p[3].digitos, (std::vector{pin("A2"), pin("A3")}));
    // Only d4 to d7 are connected, which makes it a 4-bit bus. The pins still sit at their own
    // data number, so d7 is datos[7] and not datos[3].
    EXPECT_TRUE(p[4].cuatrobits());
    EXPECT_FALSE(p[4].rw);
    EXPECT_EQ(p[4].datos[7], pin("B7"));
    EXPECT_EQ(p[5].columnaspin[3], pin("B3"));
    EXPECT_EQ(p[6].tx, pin("C6"));
    EXPECT_EQ(p[6].baudios, 9600);
    EXPECT_EQ(p[7].tipo, TipoPieza::zumbador);
}

// Reads a board, writes it, reads that text again and compares. Between them the boards cover what
// ejemplo leaves out: GP pin names, an 8-bit LCD with rw, a common anode without dp, a keypad with
// reposo and a terminal with only tx.
TEST(LecturaPlaca, ElEscritorDaLoQueSeLee) {
    for (const auto& [texto, nombremodelo] : std::vector<std::pair<std::string_view, std::string_view>>{
             {ejemplo, "16C57"},
             {"led L gp0 verde activo 0\nboton B GP3 cierra 1\nserie S tx=GP1 300\n", "12C508"},
             {"lcd L 20x4 rs=A0 e=A1 rw=A2 d0=B0 d1=B1 d2=B2 d3=B3 d4=B4 d5=B5 d6=B6 d7=B7\n", "16C54"},
             {"display D anodo a=B0 b=B1 c=B2 d=B3 e=B4 f=B5 g=B6\nteclado T filas=A0,A1,A2,A3 "
              "columnas=B4,B5,B6,B7 reposo=0\n",
              "16C56"},
         }) {
        const Modelo& m = modelo(nombremodelo);
        const LecturaPlaca l = leeplaca(texto, m);
        ASSERT_FALSE(l.error) << texto << l.error->mensaje;
        // Writer and both readings get the same model, since the pin names that are valid depend
        // on it.
        const std::string escrito = escribeplaca(l.esquema, m);
        const LecturaPlaca otra = leeplaca(escrito, m);
        ASSERT_FALSE(otra.error) << escrito << otra.error->mensaje;
        // Compares the whole board, so a field the writer drops shows up here unless it held its
        // default.
        EXPECT_EQ(otra.esquema, l.esquema) << escrito;
        // Writing the board a second time must give the same text, so saving a file again does not
        // change it.
        EXPECT_EQ(escribeplaca(otra.esquema, m), escrito);
    }
    // The round trip alone would not notice a change of spelling, so this fixes the exact text:
    // gp0 comes out as GP0, while the part's name keeps its lower case.
    EXPECT_EQ(escribeplaca(leeplaca("led l gp0 verde activo 0\n", modelo("12C508")).esquema, modelo("12C508")),
              "led l GP0 verde activo 0\n");
}

// Each text holds one mistake, and the message is compared word for word, so rewording one in the
// reader means changing it here too.
TEST(LecturaPlaca, UnaLineaMalaDiceSuNumeroYPorQue) {
    struct Caso {
        std::string_view texto, modelo;
        int64_t linea;
        std::string_view mensaje;
    };
    // Some pairs separate close causes: B8 is no pin at all, while C0 is a pin the 16C54 lacks.
    // Names clash without regard to case, so r collides with R. When two parts set one pin, the
    // error falls on the later line and names the earlier part. Bytes that are not valid text
    // appear as "?" in the message.
    const std::vector<Caso> casos{
        {"led R B0\nbombilla X B1\n", "16C57", 2,
         "pieza desconocida: \"bombilla\" (led, boton, interruptor, display, lcd, teclado, serie o zumbador)"},
        {"led\n", "16C57", 1, "falta el nombre de la pieza"},
        {"led R-1 B0\n", "16C57", 1, "nombre no válido: \"R-1\" (letras, cifras y _)"},
        {"led R B0\nled r B1\n", "16C57", 2, "ya hay una pieza llamada r"},
        {"led R\n", "16C57", 1, "falta el pin de R"},
        {"led R B8\n", "16C57", 1, "pin desconocido: \"B8\""},
        {"led R C0\n", "16C54", 1, "el 16C54 no tiene el pin C0"},
        {"led R A0\n", "12C508", 1, "el 12C508 no tiene el pin A0"},
        {"led R B6\n", "12C509", 1, "el 12C509 no tiene el pin B6"},
        {"led R B0 morado\n", "16C57", 1,
         "color desconocido: \"morado\" (rojo, verde, amarillo, azul, blanco o naranja)"},
        {"led R B0 activo 2\n", "16C57", 1, "nivel no válido: \"2\" (el nivel es 0 o 1)"},
        {"led R B0 verde azul\n", "16C57", 1, "sobra \"azul\""},
        {"boton P A0 cierra\n", "16C57", 1, "falta el valor tras cierra"},
        {"boton P A0 rebote 2000\n", "16C57", 1, "rebote no válido: \"2000\" (milisegundos, de 0 a 1000)"},
        {"boton P A0\ninterruptor S A0\n", "16C57", 2,
         "el pin A0 ya recibe su nivel de P (dos piezas no pueden fijar un pin)"},
        {"serie S rx=B0 9600\nboton P B0\n", "16C57", 2,
         "el pin B0 ya recibe su nivel de S (dos piezas no pueden fijar un pin)"},
        {"display D a=B0\n", "16C57", 1, "común no válido: \"a=B0\" (catodo o anodo)"},
        {"display D catodo a=B0 b=B1 c=B2 d=B3 e=B4 f=B5\n", "16C57", 1, "falta el segmento g"},
        {"display D catodo a=B0 b=B1 c=B2 d=B3 e=B4 f=B5 g=B0\n", "16C57", 1, "el pin B0 está dos veces en D"},
        {"display D catodo a=B0 b=B1 c=B2 d=B3 e=B4 f=B5 g=B6 digitos=A0,A1,A2,A3,C0\n", "16C57", 1,
         "digitos son de 1 a 4 pines"},
        {"display D catodo h=B0\n", "16C57", 1, "segmento desconocido: \"h\" (a..g, dp o digitos)"},
        {"display D catodo a=B0 a=B1\n", "16C57", 1, "a está dos veces"},
        {"lcd L 40x2 rs=A0 e=A1\n", "16C57", 1, "tamaño no válido: \"40x2\" (16x2 o 20x4)"},
        {"lcd L 16x2 e=A1 d4=B4 d5=B5 d6=B6 d7=B7\n", "16C57", 1, "falta rs"},
        {"lcd L 16x2 rs=A0 e=A1 d4=B4 d5=B5 d6=B6\n", "16C57", 1, "los datos son d4..d7 (4 bits) o d0..d7 (8 bits)"},
        {"lcd L 16x2 rs=A0 e=A1 d0=B0 d4=B4 d5=B5 d6=B6 d7=B7\n", "16C57", 1,
         "los datos son d4..d7 (4 bits) o d0..d7 (8 bits)"},
        {"lcd L 16x2 rs=A0 e=A1 x=B0\n", "16C57", 1, "conexión desconocida: \"x\" (rs, e, rw o d0..d7)"},
        {"teclado T filas=B0,B1,B2 columnas=B4,B5,B6,B7\n", "16C57", 1, "filas son 4 pines"},
        {"teclado T filas=B0,B1,B2,B3\n", "16C57", 1, "faltan las columnas"},
        {"teclado T filas=B0,B1,B2,B3 columnas=B4,B5,B6,Z7\n", "16C57", 1, "pin desconocido: \"Z7\""},
        {"serie S tx=B0\n", "16C57", 1, "falta la velocidad en baudios"},
        {"serie S 9600\n", "16C57", 1, "falta tx o rx"},
        {"serie S tx=B0 10\n", "16C57", 1, "velocidad no válida: \"10\" (baudios, de 50 a 1000000)"},
        {"serie S tx=B0 tx=B1 9600\n", "16C57", 1, "sobra \"tx=B1\""},
        {"zumbador Z A0 A1\n", "16C57", 1, "sobra \"A1\""},
        {"led \xFF\xFE B0\n", "16C57", 1, "nombre no válido: \"??\" (letras, cifras y _)"},
    };
    for (const Caso& c : casos) {
        const LecturaPlaca l = leeplaca(c.texto, modelo(c.modelo));
        // Has to be an assertion that stops the test, because the next lines dereference the
        // error.
        ASSERT_TRUE(l.error) << c.texto;
        // Lines count from 1.
        EXPECT_EQ(l.error->linea, c.linea) << c.texto;
        EXPECT_EQ(l.error->mensaje, c.mensaje) << c.texto;
        // An error leaves no parts, even when earlier lines were good: "led R B0" followed by a
        // bombilla gives error 2 and an empty board.
        EXPECT_TRUE(l.esquema.piezas.empty());
    }
    EXPECT_EQ(textoerrorplaca("lab.placa", {3, "falta rs"}), "lab.placa:3: falta rs");
}

// B0 is the LED's, segment a's, a keypad row's and the terminal's RX, yet the board is accepted.
// Only RX sets a level there; the keypad merely joins its pins, so it does not count as a second
// source.
TEST(LecturaPlaca, ElEjemploQueCompartePinesDeSalida) {
    // A0 is the button's and also a digit select and RS: only one part sets it.
    const LecturaPlaca l = leeplaca(R"(led ROJO B0
boton PULSA A0 cierra 0 rebote 5
interruptor SW1 A1 cierra 1
display DIG catodo a=B0 b=B1 c=B2 d=B3 e=B4 f=B5 g=B6 dp=B7 digitos=A0,A1
lcd LCD 16x2 rs=A0 e=A1 d4=B4 d5=B5 d6=B6 d7=B7
teclado TEC filas=B0,B1,B2,B3 columnas=B4,B5,B6,B7
serie TERM tx=B1 rx=B0 9600
zumbador ZUM A3
)",
                                    modelo("16C57"));
    ASSERT_FALSE(l.error) << l.error->linea << ": " << l.error->mensaje;
    EXPECT_EQ(l.esquema.piezas.size(), 8u);
}

TEST(LecturaPlaca, LineasVaciasComentariosYFinesDeLinea) {
    // Mixes a byte order mark, CRLF, an empty line, indentation, a tab before a comment, a lone CR
    // and a last line with no ending.
    const LecturaPlaca l = leeplaca("\xEF\xBB\xBF# solo\r\n\r\n  led A B0\t# x\rled B B1", modelo("16C57"));
    ASSERT_FALSE(l.error);
    // The lone CR has to end the line. Otherwise "led B B1" would be part of the comment "# x" and
    // only one part would remain.
    ASSERT_EQ(l.esquema.piezas.size(), 2u);
    EXPECT_EQ(l.esquema.piezas[1].pin, pin("B1"));
    // An LED, a display and an LCD may read the same pins; only levels clash.
    EXPECT_FALSE(leeplaca("led A B0\ndisplay D catodo a=B0 b=B1 c=B2 d=B3 e=B4 f=B5 g=B6\n"
                          "lcd L 16x2 rs=A0 e=A1 d4=B4 d5=B5 d6=B6 d7=B7\nboton P B1\n",
                          modelo("16C57"))
                     .error);
}

}  // namespace
}  // namespace picaro
