#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "asm/simbolos.h"

namespace picaro {

// The errors of an assembly run, in the order of the steps that find them.
enum class Fallo : unsigned char {
    instruccion,  // a statement of the wrong shape (splitting)
    etiqueta,     // a label that cannot be a name (symbols)
    repetida,     // a label defined twice (symbols)
    operando,     // an operand that is no number after resolution
    memoria,      // an instruction outside 0..ultdir (encoding)
    direccion,    // an instruction the encoder refuses (encoding)
};

// The message text of each error, as shown to the user.
std::string_view mensaje(Fallo fallo);

struct ErrorEnsamblado {
    Fallo fallo = Fallo::instruccion;
    std::string mensaje;  // mensaje(fallo)
    int linea = 0;        // 1-based line of the statement
    // The line in the text given, without its CR LF: 0-based offset of its
    // first byte and its length in bytes ...
    size_t inicio = 0;
    size_t longitud = 0;
    // ... and the same counted in UTF-16 code units, as a text box counts
    // the characters of a UTF-8 text.
    size_t iniciou16 = 0;
    size_t longitudu16 = 0;
    // The error came from the encoding pass, which empties the listing.
    bool borralistado = false;
};

inline constexpr int celdas = 2048;

struct Ensamblado {
    // The whole program memory on success: every word 0..FFF at its address,
    // -1 in every cell the program does not fill.
    std::array<int16_t, celdas> memoria{};
    // The listing on success: lines end with CR LF.
    std::string listado;
    // The symbol table on success, in order of definition (upper-case names).
    std::vector<Simbolo> simbolos;
    // On success, the source line (from 1) whose statement put each word,
    // 0 for a cell the program does not fill.
    std::array<int32_t, celdas> lineas{};
    // The first error; when set, `memoria` and `listado` are not to be used.
    std::optional<ErrorEnsamblado> error;
    // The caller's progress function stopped the run: nothing is to be used.
    bool cancelado = false;

    bool correcto() const { return !error.has_value() && !cancelado; }
};

// Assembles a source text for a model whose last program address is
// `ultdir` (clamped to 7FF). The text is read as CR LF lines; the window's
// command (app/) appends CR LF to the source before calling, as the user
// sees it, and a text without that final CR LF gives the same result here.
// Pure: nothing is shown or kept between calls. Memory grows with the
// symbols and the listing, not with the lines of the text.
// Without `conlistado` the listing is left empty, for a caller that does
// not show it. `avance`, when given, hears every 65536 lines how far the run
// is (0..99, over its four passes); its false cancels the run.
Ensamblado ensambla(std::string_view fuente, int ultdir, bool conlistado = true,
                    const std::function<bool(int)>& avance = {});

}  // namespace picaro
