#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>

namespace picaro {

// What a file holds, as the window's "Open with" and picaro-cli decide it.
enum class Clase {
    hex,     // Intel HEX: program memory
    fuente,  // assembly source
};

// ".hex" and ".asm" in any case name their kind; a name with neither is
// what its first bytes show: a HEX file begins with the ":" of its first
// record (after a UTF-8 byte-order mark), anything else is source.
Clase clase(std::string_view nombre, std::string_view comienzo);
// The same for the file named `nombre`, whose bytes are read at `ruta` (a
// copy, for standard input) only when the name does not tell.
Clase clasefichero(const std::string& nombre, const std::string& ruta);

// Which file a name stands for: the file itself when it exists, and its
// absolute, normalised path, which names a file that does not exist yet.
struct Identidad {
    bool existe = false;
    bool regular = false;
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    std::string ruta;
};

Identidad identidad(const std::string& nombre);
// Two identities are one file: the same file on disk, or, where one does
// not exist yet, the same absolute path.
bool mismo(const Identidad& a, const Identidad& b);
// Two names stand for the same file: the same spelling, another spelling of
// it (a link, "./", a case-insensitive file system), or the same path of a
// file still to be made.
bool mismofichero(const std::string& a, const std::string& b);

}  // namespace picaro
