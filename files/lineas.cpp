#include "files/lineas.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/informe.h"

namespace picaro {

LectorLineas::LectorLineas(const std::string& ruta, size_t limite) : limite_(limite), buf_(new char[tambuf]) {
    // Non-blocking open, so a pipe without writer cannot hang us before the
    // type check below.
    fd_ = ::open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        falla(motivoerror(errno, false));
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        falla(motivoerror(errno, false));
    } else if (!S_ISREG(st.st_mode)) {
        falla(motivotipo(st.st_mode));
    } else {
        tamano_ = static_cast<size_t>(st.st_size);
    }
    if (fallo_) {
        ::close(fd_);
        fd_ = -1;
    }
}

LectorLineas::~LectorLineas() {
    if (fd_ >= 0) ::close(fd_);
}

size_t LectorLineas::busca(char c) const {
    const void* p = std::memchr(buf_.get() + pos_, c, len_ - pos_);
    return p ? size_t(static_cast<const char*>(p) - buf_.get()) : len_;
}

bool LectorLineas::rellena() {
    pos_ = 0;
    len_ = 0;
    sigcr_ = sinbuscar;
    siglf_ = sinbuscar;
    for (;;) {
        const ssize_t n = ::read(fd_, buf_.get(), tambuf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            falla(motivoerror(errno, false));
            return false;
        }
        len_ = static_cast<size_t>(n);
        return true;
    }
}

LectorLineas::Estado LectorLineas::siguiente(std::string& linea) {
    linea.clear();
    fin_ = {};
    if (fallo_) return Estado::error;
    bool empezada = false;
    for (;;) {
        if (pos_ == len_) {
            if (!rellena()) return Estado::error;
            if (len_ == 0) return empezada ? Estado::linea : Estado::fin;
        }
        const char* inicio = buf_.get() + pos_;
        const size_t resto = len_ - pos_;
        // The next CR and the next LF of the buffer are each looked for once,
        // not again for every line before them: a file of LF lines alone
        // would otherwise scan the whole buffer for a CR at each line.
        if (sigcr_ == sinbuscar || sigcr_ < pos_) sigcr_ = busca('\r');
        if (siglf_ == sinbuscar || siglf_ < pos_) siglf_ = busca('\n');
        const size_t fin = std::min(sigcr_, siglf_);
        const char* finlinea = fin < len_ ? buf_.get() + fin : nullptr;
        const size_t trozo = finlinea ? size_t(finlinea - inicio) : resto;
        if (linea.size() + trozo > limite_) {
            falla(motivolinea);
            linea.clear();
            return Estado::error;
        }
        linea.append(inicio, trozo);
        empezada = true;
        pos_ += trozo;
        if (!finlinea) continue;
        ++pos_;
        if (*finlinea == '\n') {
            fin_ = "\n";
            return Estado::linea;
        }
        // A LF right after the CR belongs to the same line end, also when
        // the buffer ends between them. A read failure here is reported by
        // the next call.
        if (pos_ == len_ && !rellena()) {
            fin_ = "\r";
            return Estado::linea;
        }
        if (pos_ < len_ && buf_[pos_] == '\n') {
            ++pos_;
            fin_ = "\r\n";
        } else {
            fin_ = "\r";
        }
        return Estado::linea;
    }
}

std::optional<std::string> leetexto(const std::string& ruta) {
    LectorLineas lector(ruta);
    std::string texto, linea;
    // A file's size ahead: one allocation rather than a peak of two copies.
    std::error_code ec;
    if (const auto n = std::filesystem::file_size(ruta, ec); !ec) texto.reserve(std::min<uintmax_t>(n, 1u << 30));
    bool primera = true;
    for (;;) {
        switch (lector.siguiente(linea)) {
            case LectorLineas::Estado::linea:
                if (!primera) texto += '\n';
                texto += linea;
                primera = false;
                break;
            case LectorLineas::Estado::fin: return texto;
            case LectorLineas::Estado::error: return std::nullopt;
        }
    }
}

}  // namespace picaro
