/*
 * Decodes all 4096 words into a table at compile time, and finds rows of `instrucciones` by linear
 * search.
 */
#include "core/instrucciones.h"

namespace picaro {

namespace {

constexpr std::array<Decodificada, 4096> construye() {
    std::array<Decodificada, 4096> filas{};
    for (int w = 0; w < 4096; ++w) filas[w] = calculadecodificacion(w);
    return filas;
}

}  // namespace

// constinit rejects a run-time initialiser, so other static initialisers can already read the
// table.
constinit const std::array<Decodificada, 4096> tabladecodificacion = construye();

const Instruccion* instruccion(Op op) {
    for (const Instruccion& ins : instrucciones)
        if (ins.op == op) return &ins;
    return nullptr;
}

const Instruccion* buscamnemonico(std::string_view mnemonico) {
    // By reference: the returned pointer must outlive the loop.
    for (const Instruccion& ins : instrucciones)
        if (ins.mnemonico == mnemonico) return &ins;
    return nullptr;
}

}  // namespace picaro
