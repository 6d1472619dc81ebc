/*
 * Routes SIGINT and SIGTERM into static flags between construction and destruction.
 */
#include "cli/senales.h"

namespace picaro::cli {

volatile std::sig_atomic_t Senales::parar = 0;
volatile std::sig_atomic_t Senales::recibida = 0;

void Senales::alasenal(int numero) {
    // Stored before `parar`, so whoever sees the flag finds the number set.
    recibida = numero;
    parar = 1;
    std::signal(numero, SIG_DFL);  // a second signal ends the program
}

Senales::Senales() {
    // Cleared before the handlers go in, lest an early signal be wiped.
    parar = 0;
    recibida = 0;
    struct sigaction accion {};
    accion.sa_handler = alasenal;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &accion, &antesint_);
    ::sigaction(SIGTERM, &accion, &antesterm_);
}

Senales::~Senales() {
    ::sigaction(SIGINT, &antesint_, nullptr);
    ::sigaction(SIGTERM, &antesterm_, nullptr);
}

}  // namespace picaro::cli
