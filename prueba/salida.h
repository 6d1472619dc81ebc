#pragma once
#include <string>
#include <string_view>

#include "files/escritura.h"

namespace picaro {

// A file written as a run goes (a waveform), also to a pipe left
// non-blocking. A regular file is written beside its target and put in
// place whole by `cierra`: until then, and after a failure, the previous
// file stays as it was. A device or a pipe is written in place.
class Salida {
public:
    Salida() = default;
    ~Salida();
    Salida(const Salida&) = delete;
    Salida& operator=(const Salida&) = delete;

    bool abre(const std::string& ruta);
    // An open descriptor (standard output), which cierra leaves open.
    void usa(int fd) {
        fd_ = fd;
        propio_ = false;
    }
    bool escribe(std::string_view datos);
    bool cierra();
    // After a failure: why, as the messages say it, or empty.
    const std::string& motivo() const { return motivo_; }

private:
    int fd_ = -1;
    bool propio_ = false;
    Aplazada aplazada_;
    std::string motivo_;
};

}  // namespace picaro
