#pragma once
#include <csignal>

namespace picaro::cli {

// While it lives, Ctrl+C (SIGINT) and SIGTERM do not end the program: they
// raise `parar`, which the work looks at between steps, and the signal is
// noted so that the program can end with its status (128 + number). A
// second signal ends the program at once. The handlers before are put back
// at the end. One at a time.
class Senales {
public:
    Senales();
    ~Senales();
    Senales(const Senales&) = delete;
    Senales& operator=(const Senales&) = delete;

    static volatile std::sig_atomic_t parar;
    static int senal() { return recibida; }

private:
    static void alasenal(int numero);
    static volatile std::sig_atomic_t recibida;
    struct sigaction antesint_ {
    }, antesterm_{};
};

}  // namespace picaro::cli
