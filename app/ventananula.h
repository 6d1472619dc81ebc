#pragma once
#include "app/ventana.h"

namespace picaro {

// A window that shows nothing, answers every question with its first button
// (OK, or Yes) and every dialog with an empty name, and keeps no source text.
// For runs without a display: benchmarks, fuzzing.
class VentanaNula : public Ventana {
public:
    Respuesta mensaje(const std::string&, Botones b, bool) override {
        return b == Botones::aceptar ? Respuesta::aceptar : Respuesta::si;
    }
    std::string dialogoabrir(const Dialogo&) override { return {}; }
    std::string dialogoguardar(const Dialogo&) override { return {}; }
    const std::string& fuente() override { return vacia_; }
    bool ponfuente(std::string) override { return true; }

private:
    const std::string vacia_;
};

}  // namespace picaro
