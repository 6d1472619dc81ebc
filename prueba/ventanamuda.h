#pragma once
#include <cstdint>
#include <string>

#include "app/ventananula.h"
#include "core/pic.h"

namespace picaro {

// A window that shows nothing and counts the watchdog's messages, noting the
// cycle count of the chip when the last one was shown (its reset then clears
// the count): what a run needs to keep its clock across the reset.
class VentanaMuda : public VentanaNula {
public:
    const Pic* pic = nullptr;
    int64_t desbordes = 0;
    int64_t ciclosdesborde = 0;

    Respuesta mensaje(const std::string& texto, Botones b, bool derecha) override {
        if (esdesborde(texto)) {
            ++desbordes;
            if (pic) ciclosdesborde = pic->contciclos;
        }
        return VentanaNula::mensaje(texto, b, derecha);
    }

    static bool esdesborde(const std::string& texto) { return texto.starts_with("Se ha desbordado el Watchdog"); }
};

}  // namespace picaro
