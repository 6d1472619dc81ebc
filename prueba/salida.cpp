#include "prueba/salida.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/escritura.h"

namespace picaro {

Salida::~Salida() {
    if (propio_ && fd_ >= 0) ::close(fd_);
}

bool Salida::abre(const std::string& ruta) {
    do fd_ = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    while (fd_ < 0 && errno == EINTR);
    propio_ = fd_ >= 0;
    return propio_;
}

bool Salida::escribe(std::string_view datos) { return fd_ >= 0 && escribefd(fd_, datos); }

bool Salida::cierra() {
    if (!propio_ || fd_ < 0) return fd_ >= 0;
    const int fd = fd_;
    fd_ = -1;
    propio_ = false;
    // On Linux the descriptor is gone even when close is interrupted.
    return ::close(fd) == 0 || errno == EINTR;
}

}  // namespace picaro
