#pragma once
#include <csignal>
#include <string>
#include <string_view>

#include "placa/placa.h"
#include "prueba/marcha.h"

namespace picaro::cli {

// The board's terminal on standard input and output (run --terminal): the
// text it receives is written as it arrives, and what comes on standard
// input is typed into it, never faster than it sends.
class TerminalCli {
public:
    TerminalCli(Simulador& s, size_t pieza, const volatile std::sig_atomic_t* parar);
    TerminalCli(const TerminalCli&) = delete;
    TerminalCli& operator=(const TerminalCli&) = delete;

    void recibe(std::string_view bytes);
    // The run to `meta`; with `despierta` (a model that wakes on a pin
    // change) a sleeping chip waits for the input until its end.
    Detencion corre(Marcha& m, const Meta& meta, bool despierta);

private:
    // Reads what standard input has (waiting up to `espera` ms) into the
    // terminal; true when it typed anything.
    bool alimenta(int espera);

    Simulador& s_;
    size_t pieza_;
    std::string nombre_;
    const volatile std::sig_atomic_t* parar_;
    bool fin_ = false;   // standard input ended
    bool roto_ = false;  // standard output failed
};

}  // namespace picaro::cli
