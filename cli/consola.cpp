#include "cli/consola.h"

#include <cstdio>
#include <utility>

#include "core/pic.h"

namespace picaro::cli {

std::string consolatexto(const std::string& texto) {
    std::string s;
    s.reserve(texto.size());
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\r') {
            s += '\n';
            if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        } else {
            s += texto[i];
        }
    }
    return s;
}

Respuesta Consola::mensaje(const std::string& texto, Botones botones, bool) {
    if (texto.rfind("Se ha desbordado el Watchdog", 0) == 0) {
        ++desbordes;
        if (pic) ciclosdesborde = pic->contciclos;
    }
    if (botones == Botones::aceptar) {
        mensajes.push_back(texto);
        if (eco) std::fprintf(stderr, "%s\n", consolatexto(texto).c_str());
        return Respuesta::aceptar;
    }
    // The output file was named on the command line: replacing it is what
    // the user asked for. Every other question (save before discarding,
    // clear memory before loading) is answered No.
    if (texto.find(" ya existe.") != std::string::npos) return Respuesta::si;
    return Respuesta::no;
}

std::string Consola::dialogoabrir(const Dialogo&) { return std::exchange(abrir, std::string()); }

std::string Consola::dialogoguardar(const Dialogo&) { return std::exchange(guardar, std::string()); }

}  // namespace picaro::cli
