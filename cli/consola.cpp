#include "cli/consola.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <utility>

#include "app/simulador.h"
#include "cli/estandar.h"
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

std::string motivo(const std::string& ruta, bool escritura) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(ruta);
    const fs::file_status st = fs::status(p, ec);
    if (fs::is_directory(st)) return "es una carpeta";
    if (escritura) {
        const fs::path carpeta = p.has_parent_path() ? p.parent_path() : fs::path(".");
        if (!fs::exists(st) && !fs::is_directory(fs::status(carpeta, ec))) return "no existe la carpeta";
        return "";
    }
    if (!fs::exists(st)) return "no existe";
    if (fs::is_regular_file(st) && fs::file_size(p, ec) == 0 && !ec) return "está vacío";
    return "";
}

std::string errorfichero(const std::string& ruta, const std::string& texto, bool escritura) {
    return errorfichero(ruta, ruta, texto, escritura);
}

std::string errorfichero(const std::string& nombre, const std::string& ruta, const std::string& texto, bool escritura) {
    // The file routines may already have given the reason.
    const std::string m = texto.find(" (") == std::string::npos ? motivo(ruta, escritura) : "";
    return nombre + ": " + texto + (m.empty() ? "" : " (" + m + ")");
}

Respuesta Consola::mensaje(const std::string& texto, Botones botones, bool) {
    if (texto.rfind("Se ha desbordado el Watchdog", 0) == 0) {
        ++desbordes;
        if (pic) ciclosdesborde = pic->contciclos;
    }
    if (botones == Botones::aceptar) {
        ++mensajes;
        if (!eco) {
            retenidos.push_back(texto);
            return Respuesta::aceptar;
        }
        // Written whole also to a non-blocking pipe: a long run's watchdog
        // messages may outpace the reader.
        escribefd(STDERR_FILENO, consolatexto(texto) + '\n');
        return Respuesta::aceptar;
    }
    // The output file was named on the command line: replacing it is what
    // the user asked for; a source written for gpasm is converted, as the
    // window offers. Every other question (save before discarding, clear
    // memory before loading) is answered No.
    if (texto.find(" ya existe.") != std::string::npos || texto == preguntagpasm) return Respuesta::si;
    return Respuesta::no;
}

std::string Consola::dialogoabrir(const Dialogo&) { return std::exchange(abrir, std::string()); }

std::string Consola::dialogoguardar(const Dialogo&) { return {}; }

}  // namespace picaro::cli
