#include "files/escritura.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace picaro {

namespace {

bool escribetodo(int fd, std::string_view datos) {
    while (!datos.empty()) {
        const ssize_t n = ::write(fd, datos.data(), datos.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        datos.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool cierra(int fd) { return ::close(fd) == 0 || errno == EINTR; }

// Device, pipe or anything rename must not replace: write through it.
bool escribeenelsitio(const std::string& ruta, std::string_view datos) {
    const int fd = ::open(ruta.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // Non-blocking only to open: a pipe would take 64 KiB and refuse the rest.
    const int modo = ::fcntl(fd, F_GETFL);
    const bool bien = modo != -1 && ::fcntl(fd, F_SETFL, modo & ~O_NONBLOCK) == 0 && escribetodo(fd, datos);
    return cierra(fd) && bien;
}

std::string carpeta(const std::string& ruta) {
    const size_t barra = ruta.rfind('/');
    if (barra == std::string::npos) return ".";
    if (barra == 0) return "/";
    return ruta.substr(0, barra);
}

// A fresh file next to `ruta`, created exclusively; -1 on failure.
int createmporal(const std::string& ruta, std::string& temporal) {
    static std::atomic<unsigned> contador{0};
    const std::string dir = carpeta(ruta);
    const size_t barra = ruta.rfind('/');
    const std::string nombre = barra == std::string::npos ? ruta : ruta.substr(barra + 1);
    for (int intento = 0; intento < 100; ++intento) {
        temporal = (dir == "/" ? std::string("/") : dir + "/") + "." + nombre + "." +
                   std::to_string(::getpid()) + "." + std::to_string(contador++) + ".tmp";
        const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
    }
    return -1;
}

void sincronizacarpeta(const std::string& ruta) {
    const int fd = ::open(carpeta(ruta).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool escribeseguro(const std::string& ruta, std::string_view datos) { return escribeseguro(ruta, datos, nullptr); }

bool escribeseguro(const std::string& ruta, std::string_view datos, Aplazada* aplazada) {
    if (aplazada) *aplazada = {};
    if (ruta.empty()) return false;
    std::string destino = ruta;
    struct stat antes {};
    const bool existe = ::stat(ruta.c_str(), &antes) == 0;
    if (existe) {
        if (!S_ISREG(antes.st_mode)) return escribeenelsitio(ruta, datos);
        // Replace the file a link points at, not the link.
        char real[PATH_MAX];
        if (::realpath(ruta.c_str(), real) != nullptr) destino = real;
    }

    std::string temporal;
    const int fd = createmporal(destino, temporal);
    if (fd < 0) return false;
    bool bien = true;
    if (existe) {
        // Owner and group are kept where the privileges allow it; the mode
        // goes after, as a change of owner may clear some of its bits.
        [[maybe_unused]] const int propietario = ::fchown(fd, antes.st_uid, antes.st_gid);
        bien = ::fchmod(fd, antes.st_mode & 07777) == 0;
    }
    bien = bien && escribetodo(fd, datos);
    // A full device may only report at these two steps.
    bien = bien && ::fsync(fd) == 0;
    bien = cierra(fd) && bien;
    if (!bien) {
        ::unlink(temporal.c_str());
        return false;
    }
    if (!aplazada) return confirma({temporal, destino});
    *aplazada = {temporal, destino};
    return true;
}

bool confirma(const Aplazada& a) {
    if (a.temporal.empty()) return true;
    if (::rename(a.temporal.c_str(), a.destino.c_str()) != 0) {
        ::unlink(a.temporal.c_str());
        return false;
    }
    sincronizacarpeta(a.destino);
    return true;
}

void descarta(const Aplazada& a) {
    if (!a.temporal.empty()) ::unlink(a.temporal.c_str());
}

}  // namespace picaro
