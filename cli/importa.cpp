#include "cli/importa.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>

#include "cli/consola.h"
#include "cli/ordenes.h"
#include "core/modelos.h"
#include "files/escritura.h"
#include "files/lineas.h"
#include "importa/importa.h"

namespace picaro::cli {

namespace {

bool mismo(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec, ec2;
    if (a == b || fs::equivalent(a, b, ec)) return true;
    const fs::path ca = fs::weakly_canonical(a, ec), cb = fs::weakly_canonical(b, ec2);
    return !ec && !ec2 && ca == cb;
}

}  // namespace

int ordenimporta(const Orden& o) {
    std::string nombre;
    for (char c : o.modelo) nombre += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const int modelo = buscamodelo(nombre);
    if (modelo < 0) {
        std::fprintf(stderr, "picaro-cli: modelo desconocido: %s\n", o.modelo.c_str());
        return usomalo;
    }
    const bool estandar = o.fichero == "-";
    const bool aestandar = o.salida.empty() || o.salida == "-";
    if (!estandar && !aestandar && mismo(o.salida, o.fichero)) {
        std::fprintf(stderr,
                     "picaro-cli: la fuente convertida sustituiría a la original: %s (use otro nombre con -o)\n",
                     o.fichero.c_str());
        return usomalo;
    }
    std::optional<std::string> fuente;
    if (estandar) {
        fuente = std::string(std::istreambuf_iterator<char>(std::cin), {});
        if (std::cin.bad()) fuente.reset();
    } else {
        fuente = leetexto(o.fichero);
    }
    if (!fuente) {
        std::fprintf(stderr, "%s\n", errorfichero(o.fichero, "Error en lectura", false).c_str());
        return entradamala;
    }
    // Files included by standard input are found from the working folder.
    const Importacion r = importa(*fuente, estandar ? std::string("-") : o.fichero, modelo, leetexto);
    if (!r.correcto()) {
        for (const MensajeImportacion& m : r.errores)
            std::fprintf(stderr, "%s:%d: %s\n", m.fichero.c_str(), m.linea, m.texto.c_str());
        return entradamala;
    }
    if (aestandar) {
        // The console reads LF lines, as the other commands print them.
        std::string t;
        t.reserve(r.texto.size());
        for (char c : r.texto)
            if (c != '\r') t += c;
        std::fwrite(t.data(), 1, t.size(), stdout);
        return correcto;
    }
    if (!escribeseguro(o.salida, r.texto)) {
        std::fprintf(stderr, "%s\n", errorfichero(o.salida, "Error en escritura", true).c_str());
        return entradamala;
    }
    return correcto;
}

}  // namespace picaro::cli
