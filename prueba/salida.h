#pragma once
#include <string>
#include <string_view>

namespace picaro {

// A file written as a run goes (a waveform): created or emptied when opened,
// written whole at each call, also to a pipe left non-blocking.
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

private:
    int fd_ = -1;
    bool propio_ = false;
};

}  // namespace picaro
