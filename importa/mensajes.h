#pragma once
#include <array>
#include <string>
#include <string_view>

namespace picaro::imp {

// What the importer cannot convert. A message that names something (a
// symbol, a file, a number) is the text, a blank and that detail, then a
// full stop.
enum class Error : unsigned char {
    sindefinir,     // a symbol used and never defined
    repetida,       // a label or constant defined twice with two values
    cambia,         // a value that the second pass finds different
    redefinir,      // a constant assigned as a variable, or the reverse
    expresion,      // an expression that does not parse
    division,       // division or remainder by zero
    numero,         // a number with a digit its base does not have
    caracter,       // a character no expression uses
    cadena,         // a string or character without its closing quote
    instruccion,    // a word that is no instruction, directive or macro
    faltan,         // too few operands
    sobran,         // too many operands
    sinetiqueta,    // EQU, SET or MACRO without the name in column one
    etiqueta,       // a label where none may stand
    modelo,         // a processor that is none of the seven models
    otromodelo,     // a second processor, different from the first
    inclusion,      // an include file that cannot be read
    anidadas,       // includes or macros nested too deep
    base,           // an unknown RADIX
    sinendm,        // MACRO without ENDM
    endmsolo,       // ENDM outside a macro definition
    sinendif,       // IF without ENDIF
    elsesolo,       // ELSE without IF
    endifsolo,      // ENDIF without IF
    sinendw,        // WHILE without ENDW
    endwsolo,       // ENDW without WHILE
    sinendc,        // CBLOCK without ENDC
    endcsolo,       // ENDC without CBLOCK
    vueltas,        // a WHILE that runs more than 256 times
    demasiado,      // a source that generates too many lines
    fueramacro,     // LOCAL or EXITM outside a macro
    argumentos,     // a macro called with more arguments than it names
    faltanargs,     // a macro called with fewer
    memoria,        // a word above the last address of the model
    ocupada,        // a word written twice at one address
    usuario,        // the source's own ERROR directive
    directiva,      // a directive for relocatable code, not for this core
    configuracion,  // a second __CONFIG
    linea,          // a line that does not parse
    larga,          // a line that macros or #define make too long
};

inline constexpr std::array<std::string_view, 40> mensajes{{
    "Símbolo no definido:",
    "Etiqueta repetida:",
    "Valor distinto en la segunda pasada:",
    "Símbolo de otra clase:",
    "Expresión incorrecta.",
    "División por cero.",
    "Número incorrecto:",
    "Carácter no válido:",
    "Falta la comilla de cierre.",
    "Instrucción desconocida:",
    "Faltan operandos.",
    "Sobran operandos.",
    "Falta el nombre en la primera columna.",
    "Etiqueta no permitida aquí.",
    "Modelo no admitido:",
    "Modelo distinto del indicado antes:",
    "No se puede leer el fichero:",
    "Demasiados niveles de inclusión o de macros.",
    "Base desconocida:",
    "Falta ENDM.",
    "ENDM sin MACRO.",
    "Falta ENDIF.",
    "ELSE sin IF.",
    "ENDIF sin IF.",
    "Falta ENDW.",
    "ENDW sin WHILE.",
    "Falta ENDC.",
    "ENDC sin CBLOCK.",
    "WHILE de más de 256 vueltas.",
    "El programa genera demasiadas líneas.",
    "Directiva fuera de una macro:",
    "Sobran argumentos de la macro.",
    "Faltan argumentos de la macro.",
    "Alcanzado el final de la memoria.",
    "Dirección ya ocupada:",
    "Error del programa:",
    "Directiva no admitida en código absoluto:",
    "Palabra de configuración repetida.",
    "Línea incorrecta.",
    "Línea demasiado larga.",
}};

// The message text, with its detail when it takes one.
inline std::string texto(Error e, std::string_view detalle = {}) {
    std::string s(mensajes[static_cast<size_t>(e)]);
    if (s.back() == ':') {
        s += ' ';
        s += detalle;
        s += '.';
    }
    return s;
}

}  // namespace picaro::imp
