// Debugging at the source: breakpoints set from its lines, and the
// stopwatch beside the cycle count.
#include "app/simulador.h"

namespace picaro {

void Simulador::breaklinea(int linea) {
    if (!origen_.vigente()) {
        v_.mensaje("El código fuente ha cambiado desde que se ensambló.\rEnsámblelo para poner puntos de parada en él.",
                   Botones::aceptar, false);
        return;
    }
    const int a = origen_.direccion(m_.pic, linea);
    if (a < 0 || a > m_.pic.modelo.ultdir) {
        v_.mensaje("No hay ninguna instrucción en esta línea ni en las siguientes.", Botones::aceptar, false);
        return;
    }
    m_.pic.marcasbreak[static_cast<size_t>(a)] = m_.pic.marcasbreak[static_cast<size_t>(a)] == 1 ? 0 : 1;
    v_.rehacefila(a);
    v_.pintamapa();
    avisa();
}

void Simulador::cronocero() {
    m_.cronobase = m_.pic.contciclos;
    v_.regen();
}

}  // namespace picaro
