#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace picaro {

inline constexpr std::string_view errorescritura = "Error en escritura";
inline constexpr std::string_view errorlectura = "Error en lectura";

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
