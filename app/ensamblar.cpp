#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>

#include "app/simulador.h"
#include "asm/ensamblador.h"
#include "disasm/listado.h"

namespace picaro {

namespace {

int posicion(size_t n) { return static_cast<int>(std::min<size_t>(n, INT_MAX)); }

}  // namespace

void Simulador::ensamblar() {
    // The assembler reads a text without its last line end as if it had
    // one, so the box's text is assembled as it is, without a copy.
    const auto avance = [this](int porcentaje) { return v_.avance(porcentaje); };
    Ensamblado r = ensambla(v_.fuente(), m_.pic.modelo.ultdir, v_.muestralistado(), avance);
    v_.avance(100);
    if (r.cancelado) {
        ensamblado_ = {false, "", 0};
        return;
    }
    ensamblado_ = r.correcto() ? ResultadoEnsamblado{} : ResultadoEnsamblado{false, r.error->mensaje, r.error->linea};
    if (!r.correcto()) {
        const ErrorEnsamblado& e = *r.error;
        if (e.borralistado) v_.ponlistado("");
        v_.mensaje(e.mensaje, Botones::aceptar, false);
        // The text box counts characters as UTF-16 code units.
        v_.seleccionafuente(posicion(e.iniciou16), posicion(e.longitudu16));
        v_.focofuente();
        return;
    }

    // The listing first: its copy into the window may fail for want of
    // memory, and then program memory is still the one its flag describes.
    if (!v_.ponlistado(std::move(r.listado))) {
        // Cancelled while the listing filled: the assembly did not happen.
        ensamblado_ = {false, "", 0};
        return;
    }
    std::copy(r.memoria.begin(), r.memoria.end(), m_.pic.memprog.begin());
    m_.pic.marcasbreak.fill(0);
    origen_.pon(r);
    simbolos_ = std::move(r.simbolos);  // the table can be large: no copy
    m_.pic.ejecutadas.fill(0);          // a new program: none of its words has run
    hex_.modificado = true;
    nuevahistoria();
    listaprog();
    releeins();
    avisa();
}

// The command stopped half-way (a load may have named its file already): the
// labels show the documents' files as they now are, the ones a save proposes.
void Simulador::sinmemoria() {
    if (m_.pic.ejecutando) para();
    v_.mensaje("No hay memoria suficiente.", Botones::aceptar, false);
    etiqueta(hex_);
    etiqueta(asm_);
}

void Simulador::desensamblar() {
    if (!preguntaasm(Botones::sinocancelar)) return;
    ponfuentetexto("");
    ponfuentetexto(fuenteregenerada(m_.pic));
    olvidaleida();
    asm_.modificado = true;
}

}  // namespace picaro
