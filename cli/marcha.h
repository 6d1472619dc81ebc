#pragma once
#include <optional>
#include <vector>

#include "cli/consola.h"
#include "cli/opciones.h"
#include "placa/esquema.h"
#include "prueba/estimulos.h"

namespace picaro {
class Simulador;
}

namespace picaro::cli {

// `run` with --estimulo, --vcd or --placa: the stimuli are read and checked before
// the program is loaded, and the run then goes along their clock.
class MarchaCli {
public:
    // Reads the stimulus file and checks it against the model and the
    // options; false, with the message printed, when the run cannot start
    // (bad usage: nothing has been run).
    bool prepara(const Orden& o, const Pic& p);
    // Checks the stimuli against the boxes the program's configuration word
    // set once loaded (the watchdog, MCLR, the external clock); false, with
    // the message printed, when they cannot be used.
    bool revisa(const Orden& o, const Simulador& s);
    bool activa() const { return activa_; }
    // The run once the options are set; its exit status.
    int corre(Simulador& s, Consola& v, const Orden& o);

private:
    static bool falla(const Orden& o, const std::optional<ErrorLinea>& e);
    bool preparaplaca(const Orden& o, const Pic& p);
    bool activa_ = false;
    std::optional<Esquema> esquema_;
    size_t terminal_ = 0;  // --terminal: the board's part
    std::vector<Evento> eventos_;
    bool mclr_ = false;  // a 12C50x whose stimuli press MCLR
};

}  // namespace picaro::cli
