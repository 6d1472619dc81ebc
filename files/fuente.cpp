#include "files/fuente.h"

#include "files/escritura.h"
#include "files/lineas.h"

namespace picaro {

std::string nomfich(const std::string& ruta) {
    const size_t sep = ruta.find_last_of("\\/");
    return sep == std::string::npos ? ruta : ruta.substr(sep + 1);
}

InformeFuente cargaasm(const std::string& ruta) {
    InformeFuente r;
    LectorLineas lector(ruta);
    std::string linea;
    bool primera = true;
    for (;;) {
        const LectorLineas::Estado e = lector.siguiente(linea);
        if (e == LectorLineas::Estado::linea) {
            if (!primera) r.texto += "\r\n";
            r.texto += linea;
            primera = false;
            continue;
        }
        if (e == LectorLineas::Estado::error || primera) {
            r.completo = false;
            r.mensajes = {{std::string(errorlectura)}};
        }
        return r;
    }
}

Informe salvaasm(const std::string& ruta, const std::string& texto) {
    if (escribeseguro(ruta, texto + "\r\n")) return {};
    return {false, {{std::string(errorescritura)}}};
}

}  // namespace picaro
