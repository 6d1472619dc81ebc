#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picaro {

// A source written for gpasm (the gputils assembler) turned into Picaro's
// language, so that Picaro's assembler gives the words gpasm gives for the
// same source and model. Labels, symbols, comments and the layout of the lines
// stay wherever Picaro's language can say the same; what it cannot say
// (expressions, macros, conditionals, tables, other number bases) is
// evaluated into plain statements that keep the original text as a comment.

struct MensajeImportacion {
    std::string fichero;  // the file as the source or an include line names it
    int linea = 0;        // 1-based
    std::string texto;
};

// Reads a file that an include line names, by the path the importer built
// (a relative name joined to the folder of the including file). Nothing when
// the file cannot be read.
using LectorInclusion = std::function<std::optional<std::string>(const std::string& ruta)>;

struct Importacion {
    // The converted source, lines ended by CR LF; empty when there are errors:
    // nothing is half-converted.
    std::string texto;
    // What could not be converted, in the order found.
    std::vector<MensajeImportacion> errores;
    int modelo = -1;              // position in `modelos`
    bool modelodefuente = false;  // named by LIST P= or PROCESSOR
    // The __CONFIG word (12 bits), which is no program memory: the
    // configuration of the chip (oscillator, watchdog, code protection, MCLR).
    std::optional<int> configuracion;
    // The four __IDLOCS words, which are no program memory either.
    std::vector<int> idlocs;
    // The program words as gpasm places them, -1 where it places none: what
    // Picaro's assembler gives for `texto`.
    std::array<int16_t, 2048> memoria{};

    bool correcto() const { return errores.empty(); }
};

// True when the source is written in gpasm's language and not in Picaro's:
// one of its lines holds a directive only gpasm knows (an include line, LIST,
// __CONFIG, CBLOCK, MACRO...) or a number in one of gpasm's forms (0x1F,
// H'1F', D'250', B'0101', .200...). Comments do not count.
bool esgpasm(std::string_view fuente);

// Converts `fuente` (LF or CR LF lines), a file called `nombre` (used in
// messages and to find the files it includes). `modelo` is the position in
// `modelos` to use when the source names no processor. Pure apart from the
// reads through `lee`.
Importacion importa(std::string_view fuente, const std::string& nombre, int modelo, const LectorInclusion& lee);

}  // namespace picaro
