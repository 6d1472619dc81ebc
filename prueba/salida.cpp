/*
 * Writes output either through a temporary that is confirmed on closing or straight to a
 * descriptor. `abre` or `usa` comes first, then `escribe`, then `cierra`; destroying the object
 * before `cierra` discards the temporary.
 */
#include "prueba/salida.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/informe.h"

namespace picaro {

Salida::~Salida() {
    if (!aplazada_.temporal.empty()) descarta(aplazada_);
    else if (propio_ && fd_ >= 0) ::close(fd_);
}

bool Salida::abre(const std::string& ruta) {
    if (!escribeenpiezas(ruta, &aplazada_, &motivo_)) return false;
    if (!aplazada_.temporal.empty()) {
        fd_ = aplazada_.fd;
        propio_ = true;
        return true;
    }
    do fd_ = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) motivo_ = motivoerror(errno, true);
    propio_ = fd_ >= 0;
    return propio_;
}

bool Salida::escribe(std::string_view datos) {
    int error = 0;
    if (fd_ >= 0 && escribefd(fd_, datos, &error)) return true;
    // The first reason is kept; later failures do not replace it.
    if (motivo_.empty() && error != 0) motivo_ = motivoerror(error, true);
    return false;
}

bool Salida::cierra() {
    // A descriptor given by `usa` stays open and counts as success; with none open the result is
    // false.
    if (!propio_ || fd_ < 0) return fd_ >= 0;
    // Ownership is given up before closing, so the destructor cannot close or discard it again.
    const int fd = fd_;
    fd_ = -1;
    propio_ = false;
    if (!aplazada_.temporal.empty()) {
        const Aplazada a = aplazada_;
        aplazada_ = {};
        return confirma(a, &motivo_);
    }
    // On Linux the descriptor is gone even when close is interrupted.
    return ::close(fd) == 0 || errno == EINTR;
}

}  // namespace picaro
