#include "cli/nombres.h"

#include <sys/stat.h>

#include "cli/estandar.h"
#include "files/nombres.h"

namespace picaro::cli {

namespace {

// The file a name stands for; for "-", the one open as standard input or
// output.
Identidad identidad(const std::string& nombre, bool entrada) {
    if (!esestandar(nombre)) return picaro::identidad(nombre);
    Identidad id;
    struct stat st {};
    id.existe = ::fstat(entrada ? 0 : 1, &st) == 0;
    if (id.existe) {
        id.regular = S_ISREG(st.st_mode);
        id.dispositivo = st.st_dev;
        id.nodo = st.st_ino;
    }
    return id;
}

}  // namespace

bool mismofichero(const std::string& a, bool aentrada, const std::string& b) {
    const Identidad x = identidad(a, aentrada), y = identidad(b, false);
    if (x.existe && y.existe && aentrada && !x.regular) return false;
    return mismo(x, y);
}

}  // namespace picaro::cli
