#pragma once
// A board read from its text for a model, and a chip side that drives pins
// over time: the helpers of the board's tests.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/modelos.h"
#include "placa/placa.h"

namespace picaro::pruebaplaca {

inline Placa placade(std::string_view texto, std::string_view modelo = "16C57") {
    const Modelo& m = modelos[buscamodelo(modelo)];
    const LecturaPlaca l = leeplaca(texto, m);
    EXPECT_FALSE(l.error.has_value()) << (l.error ? l.error->mensaje : "");
    return Placa(l.esquema, m);
}

inline PinPlaca pin(std::string_view nombre) { return *leepinplaca(nombre); }

// The chip's side: the pins it drives and their levels, changed one pin or
// one port at a time, each change handed to the board at its time.
struct Chip {
    explicit Chip(Placa& p) : placa(p) {}
    Placa& placa;
    Pines pines;
    double t = 0;

    void pon(std::string_view nombre, int nivel) {
        const PinPlaca p = pin(nombre);
        pines.salidas[p.puerto] |= uint8_t(1 << p.bit);
        if (nivel) pines.niveles[p.puerto] |= uint8_t(1 << p.bit);
        else pines.niveles[p.puerto] &= uint8_t(~(1 << p.bit));
    }
    void suelta(std::string_view nombre) {
        const PinPlaca p = pin(nombre);
        pines.salidas[p.puerto] &= uint8_t(~(1 << p.bit));
    }
    // The port's pins all outputs at `valor`.
    void puerto(int q, uint8_t valor) {
        pines.salidas[q] = 0xFF;
        pines.niveles[q] = valor;
    }
    void aplica() { placa.avanza(t, pines); }
    // The levels set so far take effect now, then s seconds pass.
    void espera(double s) {
        aplica();
        t += s;
        aplica();
    }
    // The level the chip reads on a pin: the board's when it sets it, the
    // chip's own on a pin it drives, else `libre`.
    int lee(std::string_view nombre, int libre = 0) const {
        const PinPlaca p = pin(nombre);
        if (placa.entradas().fija(p)) return placa.entradas().nivel(p);
        if (pines.conduce(p)) return pines.nivel(p);
        return libre;
    }
};

}  // namespace picaro::pruebaplaca
