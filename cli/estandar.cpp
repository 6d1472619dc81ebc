/*
 * Buffers standard output and copies standard input to a file that path-based readers can open.
 * Output gathers in one string shared by the whole process and is written once it reaches 64 KiB
 * or when vuelca is called, so a command's last text needs a final vuelca. The first failed write
 * sets a flag that is never cleared, and later text is dropped. For input, copia must succeed
 * before ruta or comienzo are of use, and the path holds only while the Entrada lives.
 */
#include "cli/estandar.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "files/informe.h"
#include "files/lineas.h"

namespace picaro::cli {

namespace {

// Waits until the descriptor can take (or give) data; false on a failure.
bool espera(int fd, short evento) {
    // A hang-up or error on the descriptor still counts as ready, so the caller's next read or
    // write meets it. Only an invalid descriptor answers false, which keeps the caller from
    // retrying forever.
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
    // Emptied after a failure too, since the text can no longer be delivered.
    pendiente.clear();
    return !fallida;
}

bool salidaviva() { return !fallida; }

Entrada::~Entrada() {
    if (fd_ >= 0) ::close(fd_);
    if (!nombrado_.empty()) ::unlink(nombrado_.c_str());
}

namespace {

// A file of its own for the copy: unnamed from the start where the system
// allows it, else named for an instant only. `nombrado` keeps the name when
// the file cannot be reached without it.
int abrecopia(std::string& ruta, std::string& nombrado) {
    std::error_code ec;
    std::filesystem::path carpeta = std::filesystem::temp_directory_path(ec);
    if (ec) carpeta = "/tmp";
    int fd = ::open(carpeta.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    std::string plantilla;
    if (fd < 0) {
        plantilla = (carpeta / "picaro-entrada-XXXXXX").string();
        fd = ::mkostemp(plantilla.data(), O_CLOEXEC);
        if (fd < 0) return -1;
    }
    const std::string porfd = "/proc/self/fd/" + std::to_string(fd);
    // The /proc path reaches the open file even without a name, so a named copy can be unlinked at
    // once. It works only while the descriptor stays open.
    if (::access(porfd.c_str(), R_OK) == 0) {
        if (!plantilla.empty()) ::unlink(plantilla.c_str());
        ruta = porfd;
    } else {
        if (plantilla.empty()) {
            ::close(fd);
            return -1;
        }
        nombrado = ruta = plantilla;
    }
    return fd;
}

}  // namespace

bool Entrada::copia() {
    fd_ = abrecopia(ruta_, nombrado_);
    if (fd_ < 0) {
        motivo_ = motivoerror(errno, true);
        return false;
    }
    const std::unique_ptr<char[]> buf(new char[tambuf]);
    size_t total = 0, linea = 0;  // linea: bytes of the line still open
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buf.get(), tambuf);
        if (n > 0) {
            const std::string_view trozo(buf.get(), static_cast<size_t>(n));
            // The count carries over between blocks: after "ab\ncde" it is 3, and the next block
            // goes on from there.
            for (const char c : trozo) linea = c == '\r' || c == '\n' ? 0 : linea + 1;
            total += trozo.size();
            if (linea > LectorLineas::maxlinea) {
                motivo_ = motivolinea;
                return false;
            }
            if (total > maximo) {
                motivo_ = "fichero demasiado grande";
                return false;
            }
            int e = 0;
            if (!escribefd(fd_, trozo, &e)) {
                motivo_ = motivoerror(e, true);
                return false;
            }
            continue;
        }
        if (n == 0) break;
        if (errno == EINTR) continue;
        // A non-blocking standard input with nothing to give yet is waited for, not taken as a
        // failure.
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && espera(STDIN_FILENO, POLLIN)) continue;
        motivo_ = motivoerror(errno, false);
        return false;
    }
    return true;
}

std::string Entrada::error() const { return "-: " + conmotivo(errorlectura, motivo_); }

std::string Entrada::comienzo(size_t n) const {
    std::string s(n, '\0');
    ssize_t leidos;
    // pread leaves the file offset where it is, and the string is then cut to the bytes really
    // read.
    do leidos = ::pread(fd_, s.data(), n, 0);
    while (leidos < 0 && errno == EINTR);
    s.resize(leidos > 0 ? static_cast<size_t>(leidos) : 0);
    return s;
}

}  // namespace picaro::cli
