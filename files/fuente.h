#pragma once
#include <string>
#include <string_view>

#include "files/informe.h"

namespace picaro {

// The part of a path after its last "\" or "/", or the whole path.
std::string nomfich(const std::string& ruta);

// How the bytes of a source file relate to the text read from it.
enum class Forma {
    crlf,      // the text followed by CR LF, as salvaasm writes it
    sinsalto,  // the text alone: the last line has no line end
    lf,        // every line, the last too, ends with LF alone
    otra,      // other line ends or a byte-order mark: `original` holds the bytes
};

struct InformeFuente : Informe {
    std::string texto;  // lines joined by CR LF, no break after the last
    Forma forma = Forma::crlf;
    std::string original;  // the file's bytes, kept only for Forma::otra
};

// Reads a source file. CR LF, LF and a lone CR all end a line; a UTF-8
// byte-order mark at the start is no part of the text. On a failure
// ("Error en lectura", with its reason) the text holds the lines read before
// it; an empty file is a failure with an empty text.
InformeFuente cargaasm(const std::string& ruta);

// Writes the text followed by CR LF; on failure ("Error en escritura", with
// its reason) the previous file is untouched.
Informe salvaasm(const std::string& ruta, const std::string& texto);
// Writes the bytes as they are, with the same guarantees.
Informe salvabytes(const std::string& ruta, std::string_view bytes);

// The bytes of a file of that form whose text is `texto` (not for
// Forma::otra, whose bytes are kept).
std::string bytesdeforma(std::string_view texto, Forma forma);

}  // namespace picaro
