#pragma once
#include "app/ventana.h"

namespace picaro {

// A window that shows nothing, answers every question with its first button
// (OK, or Yes) and every dialog with an empty name. For runs without a
// display: benchmarks, fuzzing, the command line.
class VentanaNula : public Ventana {
public:
    void regen() override {}
    void actualizacontroles() override {}
    void pintamapa() override {}
    void marcapc(int, bool) override {}
    void rehacelista() override {}
    void rehacefila(int) override {}
    void seleccionfila() override {}
    int filasseleccionadas() override { return 1; }
    void adaptamodelo() override {}
    void dimensionalistas() override {}
    Respuesta mensaje(const std::string&, Botones b, bool) override {
        return b == Botones::aceptar ? Respuesta::aceptar : Respuesta::si;
    }
    std::string dialogoabrir(const Dialogo&) override { return {}; }
    std::string dialogoguardar(const Dialogo&) override { return {}; }
    void pitido() override {}
    void procesaeventos() override {}
    std::string fuente() override { return {}; }
    void ponfuente(const std::string&) override {}
    void ponlistado(const std::string&) override {}
    void seleccionafuente(int, int) override {}
    void focofuente() override {}
    void foco(const std::string&) override {}
    void termina() override {}
};

}  // namespace picaro
