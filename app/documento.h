#pragma once
#include <string>

#include "app/controles.h"

namespace picaro {

// One of the two documents, program memory (HEX) and source (ASM).
struct Documento {
    explicit Documento(Control Controles::*etiqueta) : etiqueta(etiqueta) {}

    // The path as the user chose it, for opening and creating the file
    // (empty: no file), and its lower case, which the document state
    // compares (`fichhex`, `fichasm`): on Linux the lower-case name can be
    // another file.
    std::string ruta;
    std::string fich;
    bool modificado = false;  // `modhex`, `modasm`
    // The label that shows the document's name, with its path as tooltip.
    Control Controles::*etiqueta;

    void nombra(const std::string& r);
    void olvida() { nombra({}); }
    // The name the label shows: the file's as it is named on disk.
    std::string nombre() const;
};

}  // namespace picaro
