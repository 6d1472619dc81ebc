/*
 * Recognises one file under different names by turning each path into a key, and tells whether a
 * path stays inside a folder. Both noting and looking up go through the same key, so they agree on
 * what counts as the same file.
 */
#include "prueba/registro.h"

#include <filesystem>

#include "files/nombres.h"

namespace picaro {

namespace {

// A file that exists is its device and node; one still to be made, its
// absolute normalised path.
std::string clave(const std::string& ruta) {
    const Identidad id = identidad(ruta);
    if (id.existe) return "n" + std::to_string(id.dispositivo) + ":" + std::to_string(id.nodo);
    return "r" + id.ruta;
}

}  // namespace

std::optional<Registro::Uso> Registro::anota(const std::string& ruta, Uso uso) {
    // When the key is already there, try_emplace changes nothing, so the first use stays and is
    // returned.
    const auto [it, nuevo] = usos_.try_emplace(clave(ruta), std::move(uso));
    if (nuevo) return std::nullopt;
    return it->second;
}

std::optional<Registro::Uso> Registro::busca(const std::string& ruta) const {
    const auto it = usos_.find(clave(ruta));
    if (it == usos_.end()) return std::nullopt;
    return it->second;
}

bool dentro(const std::string& carpeta, const std::string& ruta) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::absolute(carpeta.empty() ? "." : carpeta, ec), ec);
    if (ec) return false;
    const fs::path p = fs::weakly_canonical(fs::absolute(ruta, ec), ec);
    if (ec) return false;
    const fs::path rel = p.lexically_relative(base);
    // Whole components are compared, not characters: from /a/b, the path /a/bc/x is "../bc/x" and
    // so outside.
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace picaro
