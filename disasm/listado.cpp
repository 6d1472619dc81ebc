/*
 * Renders program memory as text, one list row per address or a whole source, with desensambla and
 * insfuente decoding the words.
 */
#include "disasm/listado.h"

#include <algorithm>

#include "disasm/desensambla.h"
#include "disasm/formato.h"

namespace picaro {

std::string lineaprog(const Pic& pic, int dir) {
    // A negative dir must be caught before the size_t cast.
    if (dir < 0 || dir >= static_cast<int>(pic.memprog.size())) return {};
    const size_t i = static_cast<size_t>(dir);
    std::string t = hexa(dir, 3);
    t += pic.marcasbreak[i] != 0 ? '*' : ' ';
    t += '\t';
    const int16_t palabra = pic.memprog[i];
    if (palabra == vacia) {
        t += "???";
        return t;
    }
    t += hexa(palabra, 3);
    t += '\t';
    t += desensambla(palabra);
    return t;
}

std::string fuenteregenerada(const Pic& pic) {
    static constexpr std::string_view sangria = "          ";
    // Clamping keeps the loop inside the array even if ultdir exceeds its last index.
    const int ultima = std::clamp<int>(pic.modelo.ultdir, 0, static_cast<int>(pic.memprog.size()) - 1);
    std::string texto;
    bool bloquenuevo = true;
    for (int dir = 0; dir <= ultima; ++dir) {
        const int16_t palabra = pic.memprog[static_cast<size_t>(dir)];
        if (palabra == vacia) {
            bloquenuevo = true;
            continue;
        }
        // Only a gap or the start needs an ORG: cells 0, 1 and 5 filled give ORG 000, two
        // instructions, ORG 005, one instruction.
        if (bloquenuevo) {
            texto += sangria;
            texto += "ORG ";
            texto += hexa(dir, 3);
            texto += "\r\n";
            bloquenuevo = false;
        }
        texto += sangria;
        texto += insfuente(palabra);
        texto += "\r\n";
    }
    return texto;
}

}  // namespace picaro
