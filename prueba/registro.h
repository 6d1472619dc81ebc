#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace picaro {

// Which file each name stands for, one look-up per name: an output that
// would replace an input or another output is found however it is named
// (a link, "./", another path to the file), also before the file exists.
class Registro {
public:
    // What a file is to the command: who names it, at which line, and how a
    // message calls it ("al programa", ...).
    struct Uso {
        std::string fichero;
        int64_t linea = 0;
        std::string que;
    };
    // Notes that `ruta` is used as `uso`; the first use noted of the same
    // file, if there was one (which stays the one noted).
    std::optional<Uso> anota(const std::string& ruta, Uso uso);
    std::optional<Uso> busca(const std::string& ruta) const;

private:
    std::unordered_map<std::string, Uso> usos_;
};

// Whether `ruta` (a name a file gives, already joined to its folder) stays
// inside the folder tree of `carpeta` ("" or "." the working folder), also
// after following its links.
bool dentro(const std::string& carpeta, const std::string& ruta);

}  // namespace picaro
