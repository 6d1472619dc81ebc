#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/modelos.h"
#include "importa/importa.h"

namespace picaro::prueba {

// Include files held in memory, and the paths the importer asked for.
struct Ficheros {
    std::map<std::string, std::string> f;
    std::vector<std::string> pedidos;

    LectorInclusion lector() {
        return [this](const std::string& ruta) -> std::optional<std::string> {
            pedidos.push_back(ruta);
            const auto it = f.find(ruta);
            if (it == f.end()) return std::nullopt;
            return it->second;
        };
    }
};

inline Importacion convierte(const std::string& fuente, int modelo = modelo16C57, Ficheros* f = nullptr) {
    static Ficheros ninguno;
    return importa(fuente, "prueba.asm", modelo, (f ? f : &ninguno)->lector());
}

// Lines ended by CR LF.
inline std::string lineas(std::initializer_list<std::string> l) {
    std::string r;
    for (const std::string& x : l) r += x + "\r\n";
    return r;
}

}  // namespace picaro::prueba
