// `run --placa` and `--terminal`: the board read against the model, and its
// terminal joined to standard input and output while the chip runs.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "cli/estandar.h"
#include "cli/marcha.h"
#include "cli/placa.h"
#include "cli/senales.h"
#include "files/lineas.h"

namespace picaro::cli {

bool MarchaCli::preparaplaca(const Orden& o, const Pic& p) {
    if (o.placa.empty()) return true;
    if (esestandar(o.placa)) {
        std::fprintf(stderr, "picaro-cli: --placa necesita un fichero, no la entrada estándar\n");
        return false;
    }
    if (o.terminal) {
        const char* otro = esestandar(o.fichero) ? "el programa" : esestandar(o.estimulo) ? "el estímulo" : nullptr;
        if (otro) {
            std::fprintf(stderr, "picaro-cli: con --terminal la entrada estándar es del terminal, no puede ser %s\n",
                         otro);
            return false;
        }
        if (o.traza || esestandar(o.vcd)) {
            std::fprintf(stderr, "picaro-cli: --terminal y %s no pueden ir los dos a la salida estándar\n",
                         o.traza ? "--traza" : "--vcd -");
            return false;
        }
    }
    const std::optional<std::string> texto = leetexto(o.placa);
    if (!texto) {
        std::fprintf(stderr, "%s\n", errorfichero(o.placa, o.placa, "Error en lectura", false).c_str());
        return false;
    }
    LecturaPlaca l = leeplaca(*texto, p.modelo);
    if (l.error) {
        std::fprintf(stderr, "%s\n", textoerrorplaca(o.placa, *l.error).c_str());
        return false;
    }
    // A pin the board sets would take back the level --pin gives it.
    for (const Pieza& pieza : l.esquema.piezas)
        for (const PinPlaca x : pinesfijados(pieza))
            for (const Pin& pin : o.pines)
                if (pin.puerto - 'A' == x.puerto && pin.bit == x.bit) {
                    std::fprintf(stderr, "picaro-cli: el pin %s lo fija %s de la placa: --pin %s\n",
                                 nombrepinplaca(p.modelo, x).c_str(), pieza.nombre.c_str(), pin.texto.c_str());
                    return false;
                }
    if (o.terminal) {
        const auto& piezas = l.esquema.piezas;
        const auto serie =
            std::find_if(piezas.begin(), piezas.end(), [](const Pieza& x) { return x.tipo == TipoPieza::serie; });
        if (serie == piezas.end()) {
            std::fprintf(stderr, "picaro-cli: --terminal: la placa %s no tiene terminal serie\n", o.placa.c_str());
            return false;
        }
        terminal_ = static_cast<size_t>(serie - piezas.begin());
    }
    esquema_ = std::move(l.esquema);
    return true;
}

TerminalCli::TerminalCli(Simulador& s, size_t pieza, const volatile std::sig_atomic_t* parar)
    : s_(s), pieza_(pieza), nombre_(s.placa()->esquema().piezas[pieza].nombre), parar_(parar) {}

void TerminalCli::recibe(std::string_view bytes) {
    if (roto_) return;
    if (!escribefd(STDOUT_FILENO, bytes)) {
        // Nobody reads the terminal: the run ends as with Ctrl+C.
        roto_ = true;
        Senales::parar = 1;
    }
}

bool TerminalCli::alimenta(int espera) {
    if (fin_) return false;
    // The terminal sends at its baud rate: what it has not sent yet stays
    // in the pipe, so an endless input takes no more memory.
    const Terminal* t = s_.placa()->terminal(pieza_);
    if (t && t->pendiente.size() >= 64) return false;
    // Read only when poll says there is something (or the end): the read
    // then takes what is there and never waits while the chip runs.
    pollfd pf{STDIN_FILENO, POLLIN, 0};
    if (poll(&pf, 1, espera) <= 0) return false;
    char buf[256];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        fin_ = true;
        return false;
    }
    if (n < 0) return false;
    s_.placaescribe(nombre_, std::string(buf, static_cast<size_t>(n)));
    return true;
}

Detencion TerminalCli::corre(Marcha& m, const Meta& meta, bool despierta) {
    // The run goes in slices, standard input read between them.
    constexpr int64_t rebanada = 20000;
    const int64_t pasos0 = m.pasos();
    for (;;) {
        alimenta(0);
        Meta tramo = meta;
        if (meta.pasos != Meta::sinfin) tramo.pasos = meta.pasos - (m.pasos() - pasos0);
        tramo.ciclo = m.reloj() < meta.ciclo - rebanada ? m.reloj() + rebanada : meta.ciclo;
        const Detencion d = m.avanza(tramo);
        if (d == Detencion::limite && m.reloj() < meta.ciclo && m.pasos() - pasos0 < meta.pasos) continue;
        // Asleep, a chip that wakes on a pin change may wait for the input.
        if (d == Detencion::dormido && despierta) {
            while (!fin_ && !(parar_ && *parar_))
                if (alimenta(100)) break;
            if (!fin_ && !(parar_ && *parar_)) continue;
        }
        return d;
    }
}

}  // namespace picaro::cli
