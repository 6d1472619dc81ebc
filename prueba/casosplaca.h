#pragma once
// The board of a test case: read and checked when the file is prepared,
// looked at by its expectations while the case runs.
#include <optional>
#include <string>

#include "placa/placa.h"
#include "prueba/pruebas.h"

namespace picaro {

struct ErrorPlacaPrueba {
    bool lectura = false;    // the file cannot be read
    bool enfichero = false;  // the error is a line of the .placa file
    std::optional<ErrorLinea> error;
};
// The .placa file at `ruta` for the model into `esquema`. A part named as a
// button of the chip (T0CKI, MCLR, WDT, POR) is refused: `pulsa MCLR` is
// the chip's button.
ErrorPlacaPrueba leeplacaprueba(const std::string& ruta, const Modelo& m, std::optional<Esquema>& esquema);

// Why a step cannot act on the board (none there, or no such part), or nullopt.
std::optional<std::string> compruebapasoplaca(const PasoCaso& p, const Esquema* esquema);

// Why the board does not show what is expected, or nullopt.
std::optional<std::string> faltaplaca(const Placa* placa, const EsperaPlaca& e);

}  // namespace picaro
