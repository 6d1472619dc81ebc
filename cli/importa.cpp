/*
 * Converts a gpasm source and delivers the result to the console, to standard output or to a file.
 * The order is model, output name, reading, conversion, included files, writing: each step returns
 * early on failure, so the output file is not written until every check has passed. Bad options
 * and outputs that would replace a source return usomalo; read, conversion and write failures
 * return entradamala.
 */
#include "cli/importa.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/consola.h"
#include "cli/estandar.h"
#include "cli/ordenes.h"
#include "core/modelos.h"
#include "files/escritura.h"
#include "files/lineas.h"
#include "importa/importa.h"

namespace picaro::cli {

namespace {

// Tells whether two paths lead to the same file. equivalent sees through links but needs existing
// files, so the normalized paths are compared next. Each has its own error code because a success
// clears the code: with a shared one, b's success would hide a's failure.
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
    // toupper is undefined for negative values, which a plain char may hold for accented letters,
    // hence the cast.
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
    // Declared outside the if because its destructor closes the copy, and ruta must still be
    // readable by leetexto below.
    Entrada entrada;
    std::string ruta = o.fichero;
    if (estandar) {
        if (!entrada.copia()) {
            std::fprintf(stderr, "%s\n", entrada.error().c_str());
            return entradamala;
        }
        ruta = entrada.ruta();
    }
    const std::optional<std::string> fuente = leetexto(ruta);
    if (!fuente) {
        std::fprintf(stderr, "%s\n", errorfichero(o.fichero, ruta, "Error en lectura", false).c_str());
        return entradamala;
    }
    // Files included by standard input are found from the working folder.
    std::vector<std::string> incluidos;
    // Notes every path asked for, even one that cannot be read, for the check against the output
    // name further down.
    const auto lee = [&incluidos](const std::string& r) {
        incluidos.push_back(r);
        return leetexto(r);
    };
    // The importer is given "-" and not the path of the temporary copy, which would mean nothing
    // to the user.
    const Importacion r = importa(*fuente, estandar ? std::string("-") : o.fichero, modelo, lee);
    if (!r.correcto()) {
        for (const MensajeImportacion& m : r.errores)
            std::fprintf(stderr, "%s:%d: %s\n", m.fichero.c_str(), m.linea, m.texto.c_str());
        return entradamala;
    }
    // This check has to wait for the conversion, since the included files are known only once it
    // has asked for them.
    if (!o.salida.empty() && !esestandar(o.salida))
        for (const std::string& i : incluidos)
            if (mismofichero(i, true, o.salida)) {
                std::fprintf(stderr,
                             "picaro-cli: la fuente convertida sustituiría a un fichero que incluye: %s (use otro "
                             "nombre con -o)\n",
                             o.salida.c_str());
                return usomalo;
            }
    if (o.salida.empty()) {
        // Shown on the console: LF lines, as the other commands print them.
        std::string t;
        t.reserve(r.texto.size());
        for (char c : r.texto)
            if (c != '\r') t += c;
        sale(t);
        return correcto;
    }
    // Named, even as "-", the output is the file's bytes.
    if (esestandar(o.salida)) {
        sale(r.texto);
        return correcto;
    }
    std::string m;
    // When a reason comes back it is put in parentheses, and errorfichero then adds none of its
    // own.
    if (!escribeseguro(o.salida, r.texto, &m)) {
        const std::string texto = m.empty() ? "Error en escritura" : "Error en escritura (" + m + ")";
        std::fprintf(stderr, "%s\n", errorfichero(o.salida, texto, true).c_str());
        return entradamala;
    }
    return correcto;
}

}  // namespace picaro::cli
