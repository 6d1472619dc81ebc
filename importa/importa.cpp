/*
 * Runs the engine on the source and moves its outcome into the public result; the text is written
 * only when no error was found, otherwise it stays empty.
 */
#include "importa/importa.h"

#include "importa/proceso.h"

namespace picaro {

Importacion importa(std::string_view fuente, const std::string& nombre, int modelo, const LectorInclusion& lee) {
    imp::Proceso p = imp::procesa(fuente, nombre, modelo, lee);
    Importacion r;
    r.errores = std::move(p.errores);
    r.modelo = p.modelo;
    r.modelodefuente = p.modelodefuente;
    r.configuracion = p.configuracion;
    r.idlocs = std::move(p.idlocs);
    r.memoria = p.memoria;
    if (r.errores.empty()) r.texto = imp::escribe(p);
    return r;
}

}  // namespace picaro
