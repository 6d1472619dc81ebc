#include "prueba/salida.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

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

bool Salida::escribe(std::string_view datos) {
    if (fd_ < 0) return false;
    while (!datos.empty()) {
        const ssize_t n = ::write(fd_, datos.data(), datos.size());
        if (n > 0) {
            datos.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
        }
        return false;
    }
    return true;
}

bool Salida::cierra() {
    if (!propio_ || fd_ < 0) return fd_ >= 0;
    const int fd = fd_;
    fd_ = -1;
    propio_ = false;
    // On Linux the descriptor is gone even when close is interrupted.
    return ::close(fd) == 0 || errno == EINTR;
}

}  // namespace picaro
