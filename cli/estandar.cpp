#include "cli/estandar.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace picaro::cli {

namespace {

// Waits until the descriptor can take (or give) data; false on a failure.
bool espera(int fd, short evento) {
    pollfd p{fd, evento, 0};
    for (;;) {
        if (::poll(&p, 1, -1) >= 0) return (p.revents & POLLNVAL) == 0;
        if (errno != EINTR) return false;
    }
}

constexpr size_t tambuf = 1 << 16;

std::string pendiente;
bool fallida = false;

}  // namespace

void sale(std::string_view texto) {
    if (fallida) return;
    pendiente += texto;
    if (pendiente.size() >= tambuf) vuelca();
}

bool vuelca() {
    if (!fallida && !escribefd(STDOUT_FILENO, pendiente)) fallida = true;
    pendiente.clear();
    return !fallida;
}

bool salidaviva() { return !fallida; }

Entrada::~Entrada() {
    if (fd_ >= 0) ::close(fd_);
    if (!nombrado_.empty()) ::unlink(nombrado_.c_str());
}

bool Entrada::copia() {
    std::error_code ec;
    std::filesystem::path carpeta = std::filesystem::temp_directory_path(ec);
    if (ec) carpeta = "/tmp";
    std::string plantilla = (carpeta / "picaro-entrada-XXXXXX").string();
    fd_ = ::mkostemp(plantilla.data(), O_CLOEXEC);
    if (fd_ < 0) return false;
    nombrado_ = plantilla;
    const std::unique_ptr<char[]> buf(new char[tambuf]);
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buf.get(), tambuf);
        if (n > 0) {
            if (!escribefd(fd_, {buf.get(), static_cast<size_t>(n)})) return false;
            continue;
        }
        if (n == 0) break;
        if (errno == EINTR) continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && espera(STDIN_FILENO, POLLIN)) continue;
        return false;
    }
    // Read through the open descriptor, the copy needs no name: it cannot be
    // left behind by a run that a signal ends (a `| head` that stops reading).
    const std::string porfd = "/proc/self/fd/" + std::to_string(fd_);
    if (::access(porfd.c_str(), R_OK) == 0 && ::unlink(nombrado_.c_str()) == 0) {
        nombrado_.clear();
        ruta_ = porfd;
    } else {
        ruta_ = nombrado_;
    }
    return true;
}

std::string Entrada::comienzo(size_t n) const {
    std::string s(n, '\0');
    ssize_t leidos;
    do leidos = ::pread(fd_, s.data(), n, 0);
    while (leidos < 0 && errno == EINTR);
    s.resize(leidos > 0 ? static_cast<size_t>(leidos) : 0);
    return s;
}

}  // namespace picaro::cli
