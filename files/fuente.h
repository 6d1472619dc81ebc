#pragma once
#include <string>

#include "files/informe.h"

namespace picaro {

// The part of a path after its last "\" or "/", or the whole path.
std::string nomfich(const std::string& ruta);

struct InformeFuente : Informe {
    std::string texto;  // lines joined by CR LF, no break after the last
};

// Reads a source file. CR LF, LF and a lone CR all end a line. On a failure
// ("Error en lectura") the text holds the lines read before it; an empty
// file is a failure with an empty text.
InformeFuente cargaasm(const std::string& ruta);

// Writes the text followed by CR LF; on failure ("Error en escritura") the
// previous file is untouched.
Informe salvaasm(const std::string& ruta, const std::string& texto);

}  // namespace picaro
