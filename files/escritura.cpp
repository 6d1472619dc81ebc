#include "files/escritura.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/informe.h"

namespace picaro {

namespace {

constexpr int maxenlaces = 40;
// The old bytes of a file written in place are kept to put them back on a
// failure up to this size.
constexpr off_t maxcopia = off_t{64} << 20;

enum class Via { hecho, fallo, enelsitio };

bool falla(std::string_view& m, std::string_view motivo) {
    if (m.empty()) m = motivo;
    return false;
}
bool fallaerrno(std::string_view& m, int error) { return falla(m, motivoerror(error, true)); }

bool escribetodo(int fd, std::string_view datos, int& error) { return escribefd(fd, datos, &error); }

bool cierra(int fd, int& error) {
    if (::close(fd) == 0 || errno == EINTR) return true;
    error = errno;
    return false;
}

std::string carpeta(const std::string& ruta) {
    const size_t barra = ruta.rfind('/');
    if (barra == std::string::npos) return ".";
    if (barra == 0) return "/";
    return ruta.substr(0, barra);
}

std::string base(const std::string& ruta) {
    const size_t barra = ruta.rfind('/');
    return barra == std::string::npos ? ruta : ruta.substr(barra + 1);
}

std::string en(const std::string& dir, const std::string& nombre) {
    return (dir == "/" ? std::string("/") : dir + "/") + nombre;
}

// The file a chain of symbolic links ends at, existing or not.
bool resuelve(const std::string& ruta, std::string& destino) {
    destino = ruta;
    std::vector<char> buf(4096);
    for (int i = 0; i <= maxenlaces; ++i) {
        struct stat st {};
        if (::lstat(destino.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        const ssize_t n = ::readlink(destino.c_str(), buf.data(), buf.size());
        if (n < 0 || static_cast<size_t>(n) >= buf.size()) return true;  // stat reports it
        const std::string enlace(buf.data(), static_cast<size_t>(n));
        destino = enlace.front() == '/' ? enlace : en(carpeta(destino), enlace);
    }
    return false;
}

// --- Temporary files ---

uint32_t resumen(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

long maxnombre(const std::string& dir) {
    const long n = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    return n > 0 ? n : 255;
}

// The start of every temporary name of a save of `nombre`: as much of the
// name as leaves room in the folder's name limit for the rest (a hash of the
// whole name, the process, a counter and ".tmp").
std::string prefijo(const std::string& nombre, long max) {
    constexpr long resto = 36;
    size_t corte = static_cast<size_t>(std::max(0L, max - resto));
    if (corte >= nombre.size()) {
        corte = nombre.size();
    } else {
        while (corte > 0 && (static_cast<unsigned char>(nombre[corte]) & 0xC0) == 0x80) --corte;
    }
    char hash[9];
    std::snprintf(hash, sizeof hash, "%08x", resumen(nombre));
    return "." + nombre.substr(0, corte) + "." + hash + ".";
}

bool cifras(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// prefijo + process + "." + counter + ".tmp"
bool estemporal(std::string_view n, std::string_view pre) {
    constexpr std::string_view fin = ".tmp";
    if (n.size() <= pre.size() + fin.size() || n.substr(0, pre.size()) != pre || n.substr(n.size() - fin.size()) != fin)
        return false;
    const std::string_view medio = n.substr(pre.size(), n.size() - pre.size() - fin.size());
    const size_t punto = medio.find('.');
    return punto != std::string_view::npos && cifras(medio.substr(0, punto)) && cifras(medio.substr(punto + 1));
}

// Any save's temporary name: "." NAME "." 8 hex digits "." process "."
// counter ".tmp".
bool esresto(std::string_view n) {
    constexpr std::string_view fin = ".tmp";
    if (n.size() < 2 || n[0] != '.' || !n.ends_with(fin)) return false;
    n.remove_suffix(fin.size());
    for (int campo = 0; campo < 2; ++campo) {
        const size_t punto = n.rfind('.');
        if (punto == std::string_view::npos || !cifras(n.substr(punto + 1))) return false;
        n = n.substr(0, punto);
    }
    const size_t punto = n.rfind('.');
    if (punto == std::string_view::npos || punto == 0 || n.size() - punto - 1 != 8) return false;
    return std::all_of(n.begin() + static_cast<long>(punto) + 1, n.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool mismonodo(const std::string& ruta, int fd) {
    struct stat a {
    }, b{};
    return ::stat(ruta.c_str(), &a) == 0 && ::fstat(fd, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A save holds a lock on its temporary file until the rename, so one found
// unlocked was left by a save that was interrupted: it goes. With `pre`
// empty, those of any save.
void limpia(const std::string& dir, const std::string& pre) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    const int dfd = ::dirfd(d);
    std::vector<std::string> restos;
    while (const dirent* e = ::readdir(d))
        if (pre.empty() ? esresto(e->d_name) : estemporal(e->d_name, pre)) restos.emplace_back(e->d_name);
    for (const std::string& n : restos) {
        struct stat st {};
        if (::fstatat(dfd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        int fd = ::openat(dfd, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) fd = ::openat(dfd, n.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(dfd, n.c_str(), 0);
        ::close(fd);
    }
    ::closedir(d);
}

// A fresh locked file in `dir`, created exclusively; -1 with `error` on
// failure.
int createmporal(const std::string& dir, const std::string& pre, std::string& temporal, int& error) {
    static std::atomic<unsigned> contador{0};
    for (int intento = 0; intento < 100; ++intento) {
        temporal = en(dir, pre + std::to_string(::getpid()) + "." + std::to_string(contador++) + ".tmp");
        const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = errno;
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // A save cleaning up may have removed it before the lock.
            if (mismonodo(temporal, fd)) return fd;
        } else if (errno != EWOULDBLOCK) {
            return fd;  // no locks on this file system: nobody removes it either
        }
        // Another save holds it as a leftover and removes it.
        ::close(fd);
    }
    error = EEXIST;
    return -1;
}

// --- What a replacement must keep ---

// The names of the extended attributes of a file (by path) or of an open
// file; false when they cannot be listed.
bool atributos(const char* ruta, int fd, std::vector<std::string>& nombres) {
    nombres.clear();
    for (int intento = 0; intento < 4; ++intento) {
        ssize_t n = ruta ? ::llistxattr(ruta, nullptr, 0) : ::flistxattr(fd, nullptr, 0);
        if (n < 0) return errno == ENOTSUP;
        std::string lista(static_cast<size_t>(n), '\0');
        n = ruta ? ::llistxattr(ruta, lista.data(), lista.size()) : ::flistxattr(fd, lista.data(), lista.size());
        if (n < 0 && errno == ERANGE) continue;
        if (n < 0) return errno == ENOTSUP;
        lista.resize(static_cast<size_t>(n));
        for (size_t i = 0; i < lista.size();) {
            const size_t fin = lista.find('\0', i);
            const size_t f = fin == std::string::npos ? lista.size() : fin;
            if (f > i) nombres.push_back(lista.substr(i, f - i));
            i = f + 1;
        }
        return true;
    }
    return false;
}

bool valor(const char* ruta, int fd, const std::string& nombre, std::string& v) {
    for (int intento = 0; intento < 4; ++intento) {
        ssize_t n = ruta ? ::lgetxattr(ruta, nombre.c_str(), nullptr, 0) : ::fgetxattr(fd, nombre.c_str(), nullptr, 0);
        if (n < 0) return false;
        v.assign(static_cast<size_t>(n), '\0');
        n = ruta ? ::lgetxattr(ruta, nombre.c_str(), v.data(), v.size())
                 : ::fgetxattr(fd, nombre.c_str(), v.data(), v.size());
        if (n < 0 && errno == ERANGE) continue;
        if (n < 0) return false;
        v.resize(static_cast<size_t>(n));
        return true;
    }
    return false;
}

// Gives the new file the extended attributes of the old one (the ACLs are
// among them), and no others.
bool copiaatributos(const std::string& viejo, int fd) {
    std::vector<std::string> suyos, nuevos;
    if (!atributos(viejo.c_str(), -1, suyos) || !atributos(nullptr, fd, nuevos)) return false;
    for (const std::string& n : nuevos)
        if (std::find(suyos.begin(), suyos.end(), n) == suyos.end() && ::fremovexattr(fd, n.c_str()) != 0) return false;
    for (const std::string& n : suyos) {
        std::string v, ya;
        if (!valor(viejo.c_str(), -1, n, v)) return false;
        if (::fsetxattr(fd, n.c_str(), v.data(), v.size(), 0) == 0) continue;
        if (!valor(nullptr, fd, n, ya) || ya != v) return false;
    }
    return true;
}

// Owner, group, permissions and attributes of the old file on the new one;
// false when one of them cannot be kept.
bool igualaficha(int fd, const std::string& viejo, const struct stat& antes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    if ((st.st_uid != antes.st_uid || st.st_gid != antes.st_gid) && ::fchown(fd, antes.st_uid, antes.st_gid) != 0)
        return false;
    // The mode goes after the owner, whose change may clear some of its bits.
    return ::fchmod(fd, antes.st_mode & 07777) == 0 && copiaatributos(viejo, fd);
}

bool sincronizacarpeta(const std::string& dir, int& error) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;                                // a folder we may not read: the rename stands unchecked
    const bool bien = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: no sync for folders here
    if (!bien) error = errno;
    ::close(fd);
    return bien;
}

// --- The three ways ---

// A new file in the same folder renamed over the target.
// `enpiezas`: the temporary only, for bytes still to come; the caller
// cleans the folder of leftovers once for all its files.
Via reemplaza(const std::string& destino, std::string_view datos, const struct stat* antes, std::string_view& m,
              Aplazada* aplazada, bool enpiezas = false) {
    const std::string dir = carpeta(destino);
    const std::string nombre = base(destino);
    if (nombre.empty()) {
        falla(m, motivoerror(EISDIR, true));
        return Via::fallo;
    }
    const long max = maxnombre(dir);
    if (static_cast<long>(nombre.size()) > max) {
        fallaerrno(m, ENAMETOOLONG);
        return Via::fallo;
    }
    const std::string pre = prefijo(nombre, max);
    if (!enpiezas) limpia(dir, pre);

    std::string temporal;
    int error = 0;
    const int fd = createmporal(dir, pre, temporal, error);
    if (fd < 0) {
        const bool permiso = error == EACCES || error == EPERM;
        if (antes && permiso) return Via::enelsitio;  // a folder the user cannot write
        if (permiso) falla(m, "sin permiso de escritura en la carpeta");
        else fallaerrno(m, error);
        return Via::fallo;
    }
    // The lock is held until the rename is done.
    auto deja = [&](Via via) {
        ::close(fd);
        ::unlink(temporal.c_str());
        if (via == Via::fallo) fallaerrno(m, error);
        return via;
    };
    if (antes && !igualaficha(fd, destino, *antes)) return deja(Via::enelsitio);
    if (!escribetodo(fd, datos, error)) return deja(Via::fallo);
    // A full device may only report here.
    if (!enpiezas && ::fsync(fd) != 0) {
        error = errno;
        return deja(Via::fallo);
    }
    if (aplazada) {  // the caller renames it later, or drops it; the lock stays
        *aplazada = {temporal, destino, fd};
        return Via::hecho;
    }
    if (::rename(temporal.c_str(), destino.c_str()) != 0) {
        error = errno;
        // A sticky folder lets only the owner replace the file.
        return deja(antes && (error == EACCES || error == EPERM) ? Via::enelsitio : Via::fallo);
    }
    bool bien = cierra(fd, error);
    bien = sincronizacarpeta(dir, error) && bien;
    if (!bien) fallaerrno(m, error);
    return bien ? Via::hecho : Via::fallo;
}

bool leetodo(int fd, off_t tam, std::string& datos) {
    datos.resize(static_cast<size_t>(tam));
    size_t hecho = 0;
    while (hecho < datos.size()) {
        const ssize_t n = ::pread(fd, datos.data() + hecho, datos.size() - hecho, static_cast<off_t>(hecho));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        hecho += static_cast<size_t>(n);
    }
    return true;
}

bool sobreescribe(int fd, std::string_view datos, int& error) {
    if (::lseek(fd, 0, SEEK_SET) != 0 || !escribetodo(fd, datos, error) ||
        ::ftruncate(fd, static_cast<off_t>(datos.size())) != 0 || ::fsync(fd) != 0) {
        if (error == 0) error = errno;
        return false;
    }
    return true;
}

// The same file, its bytes replaced: its links, owner and attributes stay.
// Room for the new bytes is made first, so a full disk changes nothing; on
// any later failure the old bytes are put back.
bool enelsitio(const std::string& destino, const struct stat& antes, std::string_view datos, std::string_view& m) {
    bool legible = true;
    int fd = ::open(destino.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        legible = false;
        fd = ::open(destino.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) return fallaerrno(m, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_dev != antes.st_dev || st.st_ino != antes.st_ino || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return falla(m, {});  // replaced meanwhile
    }
    std::string viejo;
    const bool copia = legible && st.st_size <= maxcopia && leetodo(fd, st.st_size, viejo);
    int error = 0;
    if (!datos.empty() && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(datos.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        error = errno;
        ::close(fd);
        return fallaerrno(m, error);
    }
    if (!sobreescribe(fd, datos, error)) {
        int otro = 0;
        if (copia) sobreescribe(fd, viejo, otro);
        ::close(fd);
        return fallaerrno(m, error);
    }
    return cierra(fd, error) || fallaerrno(m, error);
}

// A device or a pipe: written where it is. It is opened without waiting, so
// that a pipe without a reader fails at once, and then written waiting, so
// that a slow reader gets every byte. A reader that goes away is a failure,
// not the end of the program.
bool especial(const std::string& destino, const struct stat& antes, std::string_view datos, std::string_view& m) {
    const int fd = ::open(destino.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENXIO && S_ISFIFO(antes.st_mode)) return falla(m, "es una tubería sin lector");
        return fallaerrno(m, errno);
    }
    int error = 0;
    const int banderas = ::fcntl(fd, F_GETFL);
    if (banderas < 0 || ::fcntl(fd, F_SETFL, banderas & ~O_NONBLOCK) != 0) {
        error = errno;
        ::close(fd);
        return fallaerrno(m, error);
    }
    sigset_t tuberia, mascara, pendientes;
    sigemptyset(&tuberia);
    sigaddset(&tuberia, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &tuberia, &mascara);
    sigpending(&pendientes);
    const bool yapendiente = sigismember(&pendientes, SIGPIPE) == 1;
    bool bien = escribetodo(fd, datos, error);
    if (!bien && error == EPIPE && !yapendiente) {
        const timespec nada{};
        ::sigtimedwait(&tuberia, nullptr, &nada);
    }
    ::pthread_sigmask(SIG_SETMASK, &mascara, nullptr);
    bien = cierra(fd, error) && bien;
    if (!bien && error == EPIPE) return falla(m, "el lector cerró la tubería");
    return bien || fallaerrno(m, error);
}

// `enpiezas`: only the temporary is made (into `aplazada`); where the file
// would be written in place, nothing is done and `aplazada` stays empty.
bool guarda(const std::string& ruta, std::string_view datos, std::string_view& m, Aplazada* aplazada,
            bool enpiezas = false) {
    if (ruta.empty()) return falla(m, {});
    // A device or pipe is written where the name leads, also through links
    // that name no path (/dev/stdout on a pipe).
    struct stat directo {};
    if (::stat(ruta.c_str(), &directo) == 0 && !S_ISREG(directo.st_mode) && !S_ISDIR(directo.st_mode))
        return enpiezas || especial(ruta, directo, datos, m);
    std::string destino;
    if (!resuelve(ruta, destino)) return fallaerrno(m, ELOOP);
    struct stat antes {};
    if (::stat(destino.c_str(), &antes) != 0) {
        if (errno != ENOENT) return fallaerrno(m, errno);
        return reemplaza(destino, datos, nullptr, m, aplazada, enpiezas) == Via::hecho;
    }
    if (S_ISDIR(antes.st_mode)) return falla(m, motivotipo(antes.st_mode));
    if (!S_ISREG(antes.st_mode)) return enpiezas || especial(destino, antes, datos, m);
    // The folder may allow the rename; the file's own permission decides. A
    // file nobody may write was made read-only on purpose: not even the
    // superuser replaces it.
    if ((antes.st_mode & 0222) == 0) return falla(m, "es de solo lectura");
    if (::faccessat(AT_FDCWD, destino.c_str(), W_OK, AT_EACCESS) != 0) {
        if (errno != EACCES && errno != EPERM) return fallaerrno(m, errno);
        return falla(m, (antes.st_mode & 0222) == 0 ? "es de solo lectura" : "sin permiso de escritura");
    }
    if (antes.st_nlink > 1) return enpiezas || enelsitio(destino, antes, datos, m);
    switch (reemplaza(destino, datos, &antes, m, aplazada, enpiezas)) {
        case Via::hecho: return true;
        case Via::enelsitio: return enpiezas || enelsitio(destino, antes, datos, m);
        case Via::fallo: break;
    }
    return false;
}

}  // namespace

bool escribefd(int fd, std::string_view datos, int* error) {
    int e = 0;
    while (!datos.empty()) {
        const ssize_t n = ::write(fd, datos.data(), datos.size());
        if (n > 0) {
            datos.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            int r;
            do r = ::poll(&p, 1, -1);
            while (r < 0 && errno == EINTR);
            if (r >= 0 && (p.revents & POLLNVAL) == 0) continue;
            e = r < 0 ? errno : EBADF;
        } else {
            e = n < 0 ? errno : ENOSPC;
        }
        if (error != nullptr) *error = e;
        return false;
    }
    return true;
}

bool escribeseguro(const std::string& ruta, std::string_view datos, std::string* motivo) {
    return escribeseguro(ruta, datos, nullptr, motivo);
}

bool escribeseguro(const std::string& ruta, std::string_view datos, Aplazada* aplazada, std::string* motivo) {
    if (aplazada) *aplazada = {};
    std::string_view m;
    const bool bien = guarda(ruta, datos, m, aplazada);
    if (motivo) *motivo = bien ? std::string() : std::string(m);
    return bien;
}

bool escribeenpiezas(const std::string& ruta, Aplazada* aplazada, std::string* motivo) {
    *aplazada = {};
    std::string_view m;
    const bool bien = guarda(ruta, {}, m, aplazada, true);
    aplazada->durable = false;
    if (motivo) *motivo = bien ? std::string() : std::string(m);
    return bien;
}

bool confirma(const Aplazada& a, std::string* motivo) {
    if (a.temporal.empty()) return true;
    std::string_view m;
    int error = 0;
    // What was written after the temporary was made reaches the disk first.
    bool bien = ::fsync(a.fd) == 0 || (error = errno, false);
    bien = bien && ::rename(a.temporal.c_str(), a.destino.c_str()) == 0;
    if (!bien) {
        if (error == 0) error = errno;
        ::unlink(a.temporal.c_str());
    }
    bien = cierra(a.fd, error) && bien;
    bien = bien && (!a.durable || sincronizacarpeta(carpeta(a.destino), error));
    if (!bien) fallaerrno(m, error);
    if (motivo) *motivo = bien ? std::string() : std::string(m);
    return bien;
}

void limpiarestos(const std::string& carpeta) { limpia(carpeta.empty() ? "." : carpeta, {}); }

void descarta(const Aplazada& a) {
    if (a.temporal.empty()) return;
    ::unlink(a.temporal.c_str());
    ::close(a.fd);
}

}  // namespace picaro
