#include "files/lineas.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace picaro {

LectorLineas::LectorLineas(const std::string& ruta, size_t limite)
    : limite_(limite), buf_(new char[tambuf]) {
    // Non-blocking open, so a pipe without writer cannot hang us before the
    // type check below.
    fd_ = ::open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
    fallo_ = fd_ < 0;
}

LectorLineas::~LectorLineas() {
    if (fd_ >= 0) ::close(fd_);
}

bool LectorLineas::rellena() {
    pos_ = 0;
    len_ = 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buf_.get(), tambuf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        len_ = static_cast<size_t>(n);
        return true;
    }
}

LectorLineas::Estado LectorLineas::siguiente(std::string& linea) {
    linea.clear();
    if (fallo_) return Estado::error;
    bool empezada = false;
    for (;;) {
        if (pos_ == len_) {
            if (!rellena()) {
                fallo_ = true;
                return Estado::error;
            }
            if (len_ == 0) return empezada ? Estado::linea : Estado::fin;
        }
        if (tras_cr_) {
            tras_cr_ = false;
            if (buf_[pos_] == '\n') {
                ++pos_;
                continue;
            }
        }
        const char* inicio = buf_.get() + pos_;
        const size_t resto = len_ - pos_;
        const char* cr = static_cast<const char*>(std::memchr(inicio, '\r', resto));
        const char* lf = static_cast<const char*>(std::memchr(inicio, '\n', cr ? size_t(cr - inicio) : resto));
        const char* finlinea = lf ? lf : cr;
        const size_t trozo = finlinea ? size_t(finlinea - inicio) : resto;
        if (linea.size() + trozo > limite_) {
            fallo_ = true;
            linea.clear();
            return Estado::error;
        }
        linea.append(inicio, trozo);
        empezada = true;
        pos_ += trozo;
        if (finlinea) {
            ++pos_;
            tras_cr_ = *finlinea == '\r';
            return Estado::linea;
        }
    }
}

}  // namespace picaro
