/*
 * Tells HEX files from assembly source and decides whether two names mean one file. The kind comes
 * from the extension first and from the opening bytes only as a fallback. Sameness rests on an
 * Identidad taken from the file system at the moment of the call.
 */
#include "files/nombres.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>

namespace picaro {

namespace {

bool terminaen(std::string_view s, std::string_view ext) {
    if (s.size() < ext.size()) return false;
    // Only the characters of s are lowered, so ext must be given in lower case.
    for (size_t i = 0; i < ext.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - ext.size() + i])) != ext[i]) return false;
    return true;
}

}  // namespace

Clase clase(std::string_view nombre, std::string_view comienzo) {
    if (terminaen(nombre, ".hex")) return Clase::hex;
    if (terminaen(nombre, ".asm")) return Clase::fuente;
    if (comienzo.starts_with("\xEF\xBB\xBF")) comienzo.remove_prefix(3);
    return comienzo.starts_with(":") ? Clase::hex : Clase::fuente;
}

Clase clasefichero(const std::string& nombre, const std::string& ruta) {
    if (terminaen(nombre, ".hex") || terminaen(nombre, ".asm")) return clase(nombre, {});
    // Four bytes suffice: a three-byte mark and the ":" after it.
    char bytes[4] = {};
    std::ifstream f(ruta, std::ios::binary);
    f.read(bytes, sizeof bytes);
    // If the file cannot be opened, gcount is 0 and the empty start classifies as source.
    return clase(nombre, std::string_view(bytes, static_cast<size_t>(f.gcount())));
}

Identidad identidad(const std::string& nombre) {
    namespace fs = std::filesystem;
    Identidad id;
    struct stat st {};
    // stat follows symbolic links, so a link gets the device and inode of its target.
    id.existe = ::stat(nombre.c_str(), &st) == 0;
    if (id.existe) {
        id.regular = S_ISREG(st.st_mode);
        id.dispositivo = st.st_dev;
        id.nodo = st.st_ino;
    }
    std::error_code ec;
    const fs::path absoluta = fs::absolute(nombre, ec);
    if (!ec) {
        const fs::path c = fs::weakly_canonical(absoluta, ec);
        id.ruta = (ec ? absoluta.lexically_normal() : c).string();
    }
    return id;
}

bool mismo(const Identidad& a, const Identidad& b) {
    // Inode numbers are unique only within one device, hence both are compared.
    if (a.existe && b.existe) return a.dispositivo == b.dispositivo && a.nodo == b.nodo;
    return !a.ruta.empty() && a.ruta == b.ruta;
}

bool mismofichero(const std::string& a, const std::string& b) {
    if (a == b) return true;
    if (a.empty() || b.empty()) return false;
    return mismo(identidad(a), identidad(b));
}

}  // namespace picaro
