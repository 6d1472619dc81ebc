#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace picaro::imp {

// A processor name that LIST P= or PROCESSOR may give, and the model that
// Picaro simulates for it (a position in `modelos`).
struct Procesador {
    std::string_view nombre;  // upper case, without the P or PIC prefix
    int modelo;
};

// The processor of a name as gpasm takes it ("16c54", "p16C54", "PIC16C54"),
// or nullptr when it is none of the seven models or their revisions.
const Procesador* buscaprocesador(std::string_view nombre);

struct Nombre {
    std::string nombre;  // case as the data sheets write it: gpasm's names are case-sensitive
    int valor;
};

// The names one device file defines: the registers, their bits and the
// configuration words, as the data sheet of its chip gives them.
struct FicheroDispositivo {
    std::string_view fichero;  // "p16c54.inc", lower case
    std::vector<Nombre> nombres;
};

// Every device file known.
const std::vector<FicheroDispositivo>& dispositivos();

// The device file of an include line, by its name without folder compared
// in any case, or nullptr for any other file.
const FicheroDispositivo* buscadispositivo(std::string_view nombre);

}  // namespace picaro::imp
