#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace picaro {

inline constexpr std::string_view errorescritura = "Error en escritura";
inline constexpr std::string_view errorlectura = "Error en lectura";

// Why a file could not be read or written, as the messages name it after the
// failure: "Error en lectura (no existe)". Empty: no reason worth showing.
std::string_view motivoerror(int error, bool escritura);
// The reason for a file that is neither a regular file nor absent: a folder,
// a pipe, a device.
std::string_view motivotipo(unsigned modo);
inline constexpr std::string_view motivovacio = "está vacío";
inline constexpr std::string_view motivolinea = "línea demasiado larga";

// "Error en lectura" with its reason in parentheses, when there is one.
std::string conmotivo(std::string_view mensaje, std::string_view motivo);

// One message for the caller to show in a box with an OK button.
struct Mensaje {
    std::string texto;
    bool derecha = false;  // right-aligned text
    bool operator==(const Mensaje&) const = default;
};

// What a file routine did. `completo`: the whole file was written or read
// without a message; `mensajes` are to be shown in this order.
struct Informe {
    bool completo = true;
    std::vector<Mensaje> mensajes;
};

}  // namespace picaro
