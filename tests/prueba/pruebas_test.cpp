// The test-file language: what each line becomes, and the messages of the
// lines it refuses.
#include <gtest/gtest.h>

#include "prueba/pruebas.h"

namespace picaro {
namespace {

// One text goes through leepruebas and the result is checked field by field. The text also mixes
// spellings that must be read alike: capitals and lower case, accented and plain words, a line
// ending in CR LF, a blank line and a trailing comment. The line numbers expected below count from
// 1 in this literal, so a line added to it shifts them.
TEST(Pruebas, ElEjemploCompleto) {
    const LecturaPruebas l = leepruebas(
        "programa parpadeo.asm        # .asm o .hex\n"
        "MODELO pic12c508\n"
        "frecuencia 4000\r\n"
        "fr 0\n"
        "watchdog no\n"
        "limite 5000 ciclos\n"
        "\n"
        "caso \"el LED # se enciende\"\n"
        "  pin GP3=0 gp1=1\n"
        "  ejecuta 2000 ciclos\n"
        "  espera GP2=1 W=3c pc=inicio F0C=5 b2:1f=0FF ciclos=2001 dormido=0\n"
        "caso otro\n"
        "  watchdog si\n"
        "  límite 99\n"
        "  estimulo e.txt\n"
        "  vcd o.vcd\n"
        "  señales GP0,W\n"
        "  pulsa mclr\n"
        "  ejecuta hasta 01A\n"
        "  ejecuta hasta Bucle\n"
        "  ejecuta hasta dormido\n"
        "  ejecuta 50 pasos\n"
        "  espera TRIS=3F GPIO=00 STATUS=18\n");
    // Without this stop the checks below would read a half-filled result. The streamed text
    // dereferences the error, which is fine because gtest evaluates it only when there is one.
    ASSERT_FALSE(l.error) << l.error->linea << ": " << l.error->mensaje;
    const Pruebas& p = l.pruebas;
    EXPECT_EQ(p.programa, "parpadeo.asm");
    // The name is normalised: pic12c508 loses its prefix and goes to capitals.
    EXPECT_EQ(p.modelo, "12C508");
    // The frequency is kept as text, and its line ends in CR LF, so the carriage return must not
    // stay in the value.
    EXPECT_EQ(p.ajustes.frecuencia, "4000");
    EXPECT_EQ(p.ajustes.fr, "0");
    EXPECT_EQ(p.ajustes.watchdog, false);
    EXPECT_EQ(p.ajustes.limite, 5000);
    ASSERT_EQ(p.casos.size(), 2u);

    const Caso& a = p.casos[0];
    // Inside quotes # belongs to the name, while on the programa line it starts a comment that is
    // dropped.
    EXPECT_EQ(a.nombre, "el LED # se enciende");
    EXPECT_EQ(a.linea, 8);
    ASSERT_EQ(a.pasos.size(), 3u);
    EXPECT_EQ(a.pasos[0].tipo, PasoCaso::Tipo::pin);
    ASSERT_EQ(a.pasos[0].pines.size(), 2u);
    // GP pins are stored under port B, so gp1 becomes bit 1 of B.
    EXPECT_EQ(a.pasos[0].pines[1].first, (NombrePin{'B', 1}));
    EXPECT_TRUE(a.pasos[0].pines[1].second);
    EXPECT_EQ(a.pasos[1].hasta, Hasta::ciclos);
    EXPECT_EQ(a.pasos[1].cuanto, 2000);
    const std::vector<Espera>& e = a.pasos[2].esperas;
    // One espera line gives one step with a list of expectations, in the order written.
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].dato, Dato::pin);
    EXPECT_EQ(e[1].dato, Dato::w);
    EXPECT_EQ(e[1].valor, 0x3C);
    EXPECT_EQ(e[2].dato, Dato::pc);
    // The text inicio is not a hexadecimal number, so it is taken as a label and put in capitals.
    EXPECT_EQ(e[2].etiqueta, "INICIO");
    EXPECT_EQ(e[3].dato, Dato::fichero);
    EXPECT_EQ(e[3].direccion, 0x0C);
    EXPECT_EQ(e[4].dato, Dato::banco);
    EXPECT_EQ(e[4].banco, 2);
    // The name b2:1f splits into bank 2 and address 1F. Bank 2 is accepted although the model is a
    // 12C508, so this reading does not check the bank against the model.
    EXPECT_EQ(e[4].direccion, 0x1F);
    EXPECT_EQ(e[4].valor, 0xFF);
    EXPECT_EQ(e[5].dato, Dato::ciclos);
    // Cycles are decimal, unlike register values: 2001 here is not 0x2001, whereas W=3c above is
    // 0x3C.
    EXPECT_EQ(e[5].valor, 2001);
    EXPECT_EQ(e[6].dato, Dato::dormido);

    const Caso& b = p.casos[1];
    // The case keeps its own settings apart from the file's: the file says watchdog no and a limit
    // of 5000, and this case says si and 99.
    EXPECT_EQ(b.ajustes.watchdog, true);
    EXPECT_EQ(b.ajustes.limite, 99);
    EXPECT_EQ(b.estimulo, "e.txt");
    EXPECT_EQ(b.lineaestimulo, 15);
    EXPECT_EQ(b.vcd, "o.vcd");
    EXPECT_EQ(b.senales, (std::vector<std::string>{"GP0", "W"}));
    EXPECT_EQ(b.lineasenales, 17);
    ASSERT_EQ(b.pasos.size(), 6u);
    EXPECT_EQ(b.pasos[0].boton, Accion::mclr);
    EXPECT_EQ(b.pasos[1].hasta, Hasta::direccion);
    // Digits that form a hexadecimal number after hasta are an address, so 01A is 0x1A, or 26.
    // Bucle is not one and becomes a label, and dormido is a condition of its own.
    EXPECT_EQ(b.pasos[1].cuanto, 0x1A);
    EXPECT_EQ(b.pasos[2].hasta, Hasta::etiqueta);
    EXPECT_EQ(b.pasos[2].etiqueta, "BUCLE");
    EXPECT_EQ(b.pasos[3].hasta, Hasta::dormido);
    EXPECT_EQ(b.pasos[4].hasta, Hasta::pasos);
    EXPECT_EQ(b.pasos[5].esperas[0].dato, Dato::tris);
    EXPECT_EQ(b.pasos[5].esperas[1].dato, Dato::gpio);
}

// Each text has one mistake, and the reader must report it with the right line and the exact
// wording. Several rows sit just past a limit, such as 31 for a frequency that starts at 32, or
// 1000000000001 for a limit of 1000000000000 cycles.
TEST(Pruebas, CadaLineaMalaConSuMensaje) {
    const std::string caso = "programa p.asm\ncaso \"c\"\n";
    struct Caso {
        std::string texto;
        int64_t linea;
        const char* mensaje;
    } casos[] = {
        {"", 0, "falta la línea programa FICHERO"},
        {"programa p.asm\n# nada más\n", 0, "no hay ningún caso (caso \"nombre\")"},
        {"programa\n", 1, "falta el fichero del programa"},
        {"programa a.asm\nprograma b.asm\n", 2, "programa ya se dio en la línea 1"},
        {"programa a b\n", 1, "sobra b"},
        {"modelo 16F84\n", 1, "modelo desconocido: 16F84 (16C54, 16C55, 16C56, 16C57, 16C58, 12C508 o 12C509)"},
        {caso + "modelo 12C508\n", 3, "modelo va antes del primer caso"},
        {"frecuencia 4000 kHz\n", 1, "sobra kHz"},
        {"frecuencia 31\n", 1, "frecuencia no válida: 31 (kHz enteros, de 32 a 20000)"},
        {"frecuencia rapida\n", 1, "frecuencia no válida: rapida (kHz enteros, de 32 a 20000)"},
        {"frecuencia 4000.5\n", 1, "frecuencia no válida: 4000.5 (kHz enteros, de 32 a 20000)"},
        {"fr 1000001\n", 1, "frecuencia de T0CKI no válida: 1000001 (de 0 a 1000000 Hz)"},
        {"watchdog quizá\n", 1, "watchdog va seguido de si o no"},
        {"limite 0\n", 1, "límite no válido: 0 (un número de ciclos, de 1 a 1000000000000)"},
        {"limite 1000000000001\n", 1, "límite no válido: 1000000000001 (un número de ciclos, de 1 a 1000000000000)"},
        {"limite 5 pasos\n", 1, "sobra pasos"},
        {"pin GP0=1\n", 1, "pin va dentro de un caso (tras caso \"nombre\")"},
        {"ejecuta 5 ciclos\n", 1, "ejecuta va dentro de un caso (tras caso \"nombre\")"},
        {"corre 5\n", 1, "orden desconocida: corre"},
        {"caso\n", 1, "falta el nombre del caso (caso \"nombre\")"},
        {"caso \"sin cerrar\n", 1, "falta la comilla final"},
        {"caso dos palabras\n", 1, "sobra palabras (un nombre con espacios va entre comillas)"},
        {caso + "caso \"c\"\n", 3, "ya hay un caso con ese nombre (línea 2)"},
        {caso + "pin\n", 3, "falta el pin (por ejemplo pin GP3=0)"},
        {caso + "pin GP6=1\n", 3, "pin no válido: GP6=1 (por ejemplo A0=1, GP3=0, MCLR=0)"},
        {caso + "pin GP1\n", 3, "pin no válido: GP1 (por ejemplo A0=1, GP3=0, MCLR=0)"},
        {caso + "pin GP1=2\n", 3, "nivel no válido: GP1=2 (el nivel es 0 o 1)"},
        {caso + "pulsa\n", 3, "pulsa va seguido de T0CKI, MCLR, WDT, POR o un botón de la placa"},
        {caso + "ejecuta\n", 3,
         "ejecuta va seguido de N ciclos, N pasos, hasta DIRECCIÓN, hasta ETIQUETA, hasta CONDICIÓN o hasta dormido"},
        {caso + "ejecuta 5 segundos\n", 3,
         "ejecuta va seguido de N ciclos, N pasos, hasta DIRECCIÓN, hasta ETIQUETA, hasta CONDICIÓN o hasta dormido"},
        {caso + "ejecuta 5 ciclos más\n", 3, "sobra más"},
        {caso + "ejecuta hasta 800\n", 3, "dirección no válida: 800 (de 000 a 7FF)"},
        {caso + "ejecuta 100000000000000000 ciclos\n", 3,
         "demasiados ciclos: 100000000000000000 (hasta 1000000000000)"},
        {caso + "ejecuta 1000000000001 pasos\n", 3, "demasiados pasos: 1000000000001 (hasta 1000000000000)"},
        {caso + "espera\n", 3, "falta lo que se espera (por ejemplo espera GP2=1)"},
        {caso + "espera GP2\n", 3, "se espera NOMBRE=VALOR, como GP2=1 o W=3C: GP2"},
        {caso + "espera X=1\n", 3,
         "no hay nada que se llame X (pines, W, PC, STATUS, FSR, OPTION, TMR0, PCL, TRISA.., PINESA.., Fxx, Bn:xx, "
         "ciclos, dormido)"},
        {caso + "espera F20=1\n", 3,
         "no hay nada que se llame F20 (pines, W, PC, STATUS, FSR, OPTION, TMR0, PCL, TRISA.., PINESA.., Fxx, Bn:xx, "
         "ciclos, dormido)"},
        {caso + "espera B4:10=1\n", 3,
         "no hay nada que se llame B4:10 (pines, W, PC, STATUS, FSR, OPTION, TMR0, PCL, TRISA.., PINESA.., Fxx, "
         "Bn:xx, ciclos, dormido)"},
        {caso + "espera W=100\n", 3, "en W=100: el valor va de 00 a FF (hexadecimal)"},
        {caso + "espera GP2=x\n", 3, "en GP2=x: el valor es 0 o 1"},
        {caso + "espera ciclos=1F\n", 3, "en ciclos=1F: los ciclos se cuentan en decimal"},
        {caso + "espera PC=800\n", 3, "en PC=800: PC va de 000 a 7FF (hexadecimal) o es una etiqueta"},
        {caso + "espera PC=\n", 3, "en PC=: falta el valor"},
        {caso + "ejecuta 1 ciclo\nwatchdog si\n", 4, "watchdog va antes del primer ejecuta del caso"},
        {caso + "ejecuta 1 paso\nvcd o.vcd\n", 4, "vcd va antes del primer ejecuta del caso"},
        {caso + "estimulo a\nestímulo b\n", 4, "el caso ya tiene estímulo (línea 3)"},
        {caso + "vcd\n", 3, "falta el nombre del fichero"},
        {"programa p.asm\nsenales B0\n", 2, "senales va dentro de un caso (tras caso \"nombre\")"},
        {caso + "vcd o.vcd\nejecuta 1 paso\nsenales B0\n", 5, "senales va antes del primer ejecuta del caso"},
        {caso + "senales\n", 3, "falta la lista de señales (por ejemplo senales B0,B1,W)"},
        {caso + "senales B0, W\n", 3, "sobra W (las señales van separadas por comas)"},
        {caso + "vcd o.vcd\nsenales B0,,W\n", 4, "lista de señales no válida: B0,,W (por ejemplo B0,B1,W)"},
        {caso + "vcd o.vcd\nsenales B0\nSEÑALES W\n", 5, "el caso ya tiene SEÑALES (línea 4)"},
        {caso + "senales B0\nejecuta 1 paso\ncaso otro\nvcd o.vcd\n", 3, "senales necesita vcd en el mismo caso"},
    };
    for (const Caso& c : casos) {
        const LecturaPruebas l = leepruebas(c.texto);
        // A text accepted by mistake ends the test here, since the next checks dereference the
        // error; the rows after it are then not tried.
        ASSERT_TRUE(l.error) << c.texto;
        EXPECT_EQ(l.error->linea, c.linea) << c.texto;
        EXPECT_EQ(l.error->mensaje, c.mensaje) << c.texto;
    }
}

}  // namespace
}  // namespace picaro
