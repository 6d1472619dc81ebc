// What the importer cannot convert: each bad source gives its message on its
// line, and no text at all.
#include <gtest/gtest.h>

#include "importa/comun.h"

namespace picaro {
namespace {

using prueba::convierte;
using prueba::Ficheros;

// `linea` counts from 1 in the file that holds the bad line, and `mensaje` is the whole message
// with its final full stop.
struct Malo {
    const char* fuente;
    int linea;
    const char* mensaje;
};

TEST(Errores, unaFuenteMalaPorMensaje) {
    // A few rows depend on the two passes. In "X equ Y + 1" with Y below, the first pass cannot
    // know Y, so X changes value in the second. The #define whose body repeats its own name grows
    // at each replacement until the line length stops it.
    const Malo casos[] = {
        {"\tmovlw cuenta\n", 1, "Símbolo no definido: cuenta."},
        {"x nop\nx nop\n", 2, "Etiqueta repetida: x."},
        {"X equ Y + 1\nY equ 2\n", 1, "Valor distinto en la segunda pasada: X."},
        {"x set 1\nx equ 1\n", 2, "Símbolo de otra clase: x."},
        // A variable is used only after it is set, as gpasm has it.
        {"\tmovlw i\ni set 1\n", 1, "Símbolo no definido: i."},
        {"i set i + 1\n", 1, "Símbolo no definido: i."},
        // The first pass skips an IF on a name defined below it, and the
        // device file it includes with it.
        {"\tlist p=16c57\n\tif n == 0\n\t#include <p16c57.inc>\n\tendif\nn equ 3\n\tbcf PORTC, 1\n", 6,
         "Símbolo no definido: PORTC."},
        {"\tmovlw 0x1G\n", 1, "Número incorrecto: 0x1G."},
        {"\tradix oct\n\tmovlw 19\n", 2, "Número incorrecto: 19."},
        {"\tmovlw 1 @ 2\n", 1, "Carácter no válido: @."},
        {"\tdt \"abc\n", 1, "Falta la comilla de cierre."},
        {"\tmovlw 2 +\n", 1, "Expresión incorrecta."},
        {"\tmovlw 1/0\n", 1, "División por cero."},
        {"  ,x\n", 1, "Línea incorrecta."},
        {"\tmovwf\n", 1, "Faltan operandos."},
        {"\tbsf 6\n", 1, "Faltan operandos."},
        {"\tmovwf 1, 2\n", 1, "Sobran operandos."},
        {"\tclrc 5\n", 1, "Sobran operandos."},
        {"\tequ 5\n", 1, "Falta el nombre en la primera columna."},
        {"fin\tend\n", 1, "Etiqueta no permitida aquí."},
        {"\tlist p=16f84\n", 1, "Modelo no admitido: 16f84."},
        {"\tlist p=16c54\n\tprocessor 16c57\n", 2, "Modelo distinto del indicado antes: 16c57."},
        {"\tinclude \"no.inc\"\n", 1, "No se puede leer el fichero: no.inc."},
        {"\tradix binario\n", 1, "Base desconocida: binario."},
        {"M macro\n\tnop\n", 1, "Falta ENDM."},
        {"\tendm\n", 1, "ENDM sin MACRO."},
        {"\tnop\n\tif 1\n\tnop\n", 2, "Falta ENDIF."},
        {"M macro\n\tif 1\n\tendm\n\tM\n", 2, "Falta ENDIF."},
        {"\twhile 1\n\tif 0\n\tendw\n", 2, "Falta ENDIF."},
        {"\telse\n", 1, "ELSE sin IF."},
        {"\tendif\n", 1, "ENDIF sin IF."},
        {"\twhile 1\n\tnop\n", 1, "Falta ENDW."},
        {"\tendw\n", 1, "ENDW sin WHILE."},
        {"\tcblock 0x10\n\ta\n", 1, "Falta ENDC."},
        {"\tendc\n", 1, "ENDC sin CBLOCK."},
        {"i = 0\n\twhile i < .257\ni = i + 1\n\tendw\n", 2, "WHILE de más de 256 vueltas."},
        {"\tlocal x\n", 1, "Directiva fuera de una macro: LOCAL."},
        {"\texitm\n", 1, "Directiva fuera de una macro: EXITM."},
        {"M macro a\n\tendm\n\tM 1, 2\n", 3, "Sobran argumentos de la macro."},
        {"M macro a, b\n\tendm\n\tM 1\n", 3, "Faltan argumentos de la macro."},
        {"M macro a, b\n\tendm\n\tM 1,\n", 3, "Faltan argumentos de la macro."},
        {"M macro\n\tM\n\tendm\n\tM\n", 2, "Demasiados niveles de inclusión o de macros."},
        {"\tlist p=16c54\n\torg 0x1FF\n\tnop\n\tnop\n", 4, "Alcanzado el final de la memoria."},
        {"\tlist p=12c509\n\tfill (nop), 0x401\n", 2, "Alcanzado el final de la memoria."},
        {"\tnop\n\torg 0\n\tnop\n", 3, "Dirección ya ocupada: 000."},
        {"\terror \"no vale\"\n", 1, "Error del programa: no vale."},
        {"\tcode\n", 1, "Directiva no admitida en código absoluto: CODE."},
        {"\t__config 1\n\t__config 2\n", 2, "Palabra de configuración repetida."},
        {"#define X X X X X X X X X X X\n\tmovlw X\n", 2, "Línea demasiado larga."},
        // A line of a macro is reported where the macro has it.
        {"M macro\n\tmovlw noexiste\n\tendm\n\tM\n", 2, "Símbolo no definido: noexiste."},
    };
    for (const Malo& c : casos) {
        const Importacion r = convierte(c.fuente);
        // This must be fatal: after a conversion without errors errores is empty, and errores[0]
        // below would read past its end.
        ASSERT_FALSE(r.correcto()) << c.fuente;
        EXPECT_EQ(r.errores[0].fichero, "prueba.asm") << c.fuente;
        EXPECT_EQ(r.errores[0].linea, c.linea) << c.fuente;
        // Only the first error is compared, so a source may give further ones as a consequence.
        EXPECT_EQ(r.errores[0].texto, c.mensaje) << c.fuente;
        // Good lines before the error leave nothing behind either, so a caller cannot take half a
        // program for a result.
        EXPECT_EQ(r.texto, "") << c.fuente;
    }
}

TEST(Errores, todosEnElOrdenEnQueSeEncuentran) {
    const Importacion r = convierte("\tmovlw 1\n\tmovlw 2 +\n\tgoto nadie\n\tgoto nadie\n");
    ASSERT_EQ(r.errores.size(), 3u);
    EXPECT_EQ(r.errores[0].linea, 2);
    EXPECT_EQ(r.errores[1].linea, 3);
    EXPECT_EQ(r.errores[2].linea, 4);
    EXPECT_EQ(r.errores[2].texto, "Símbolo no definido: nadie.");
}

TEST(Errores, enUnFicheroIncluidoLoNombran) {
    Ficheros f;
    f.f["lib/rutinas.inc"] = "\tnop\n\tmovlw falta\n";
    const Importacion r =
        importa("\tnop\n\tinclude \"rutinas.inc\"\n\tinclude \"otro.inc\"\n", "lib/main.asm", modelo16C57, f.lector());
    ASSERT_EQ(r.errores.size(), 2u);
    EXPECT_EQ(r.errores[0].fichero, "lib/rutinas.inc");
    EXPECT_EQ(r.errores[0].linea, 2);
    EXPECT_EQ(r.errores[1].fichero, "lib/main.asm");
    EXPECT_EQ(r.errores[1].linea, 3);
    EXPECT_EQ(r.errores[1].texto, "No se puede leer el fichero: otro.inc.");
}

TEST(Errores, fuentesQueNoAcabanSeDetienenPronto) {
    Ficheros f;
    f.f["a.inc"] = "\tinclude \"a.inc\"\n";
    // Each source needs a different limit. The first includes itself, so depth stops it. In the
    // second no WHILE passes 256 turns, but nested they make 200 * 200 * 200 = 8,000,000, so the
    // total of lines must be bounded too. In the third blanks do not separate arguments, so "1"
    // becomes "1 1", then four, then eight, and the line length is exceeded before the depth.
    const std::pair<std::string, const char*> casos[] = {
        {"\tinclude \"a.inc\"\n", "Demasiados niveles de inclusión o de macros."},
        {"x = 0\n\twhile x < .200\ny = 0\n\twhile y < .200\nz = 0\n\twhile z < .200\nz = z + 1\n\tendw\n"
         "y = y + 1\n\tendw\nx = x + 1\n\tendw\n",
         "El programa genera demasiadas líneas."},
        // Each call doubles its argument.
        {"M macro a\n\tM a a\n\tendm\n\tM 1\n", "Línea demasiado larga."},
    };
    for (const auto& [fuente, mensaje] : casos) {
        const Importacion r = convierte(fuente, modelo16C57, &f);
        ASSERT_FALSE(r.correcto());
        EXPECT_EQ(r.errores[0].texto, mensaje);
    }
}

}  // namespace
}  // namespace picaro
