// picaro-cli prueba: the test files are read and checked, all of them before
// any case runs; then each case runs and gets its line.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/consola.h"
#include "cli/estandar.h"
#include "cli/ordenes.h"
#include "cli/senales.h"
#include "files/escritura.h"
#include "prueba/casos.h"
#include "prueba/junit.h"

namespace picaro::cli {

namespace {

std::string textoproblema(const Problema& p) {
    if (p.lectura) return errorfichero(p.fichero, p.ruta, p.mensaje, false);
    if (p.completo) return consolatexto(p.mensaje);
    if (p.linea > 0) return p.fichero + ':' + std::to_string(p.linea) + ": " + p.mensaje;
    return p.fichero + ": " + p.mensaje;
}

}  // namespace

int ordenprueba(const Orden& o) {
    const bool junitfuera = esestandar(o.junit);
    int entradas = 0;
    for (const std::string& f : o.ficheros) {
        if (esestandar(f) && ++entradas > 1) {
            std::fprintf(stderr, "picaro-cli: solo un fichero de pruebas puede venir de la entrada estándar\n");
            return usomalo;
        }
        if (!o.junit.empty() && !junitfuera && mismofichero(f, true, o.junit)) {
            std::fprintf(stderr, "picaro-cli: el informe JUnit sustituiría al fichero de pruebas: %s\n", f.c_str());
            return usomalo;
        }
    }

    // Every file is read and checked before any case runs.
    Entrada entrada;
    std::vector<PruebasListas> listas;
    int estado = correcto;
    for (const std::string& f : o.ficheros) {
        std::string ruta = f, carpeta = std::filesystem::path(f).parent_path().string();
        if (esestandar(f)) {
            if (!entrada.copia()) {
                std::fprintf(stderr, "-: Error en lectura\n");
                return usomalo;
            }
            ruta = entrada.ruta();
            carpeta.clear();
        }
        Preparacion p = preparapruebas(f, ruta, carpeta);
        for (const Problema& q : p.problemas) std::fprintf(stderr, "%s\n", textoproblema(q).c_str());
        if (!p.listas) {
            // A file that cannot be used outweighs a program that cannot be loaded.
            estado = p.estado == usomalo || estado == usomalo ? usomalo : entradamala;
            continue;
        }
        for (const std::string& a : p.listas->avisos) std::fprintf(stderr, "%s\n", consolatexto(a).c_str());
        listas.push_back(std::move(*p.listas));
    }
    if (estado != correcto) return estado;

    // With the report on standard output, the results go to standard error.
    auto linea = [&](const std::string& t) {
        if (junitfuera) escribefd(STDERR_FILENO, t + '\n');
        else sale(t + '\n');
    };
    std::optional<Senales> senales(std::in_place);

    std::vector<InformePruebas> informes;
    int bien = 0, mal = 0;
    for (const PruebasListas& l : listas) {
        InformePruebas& informe = informes.emplace_back();
        informe.nombre = l.nombre;
        for (const CasoListo& k : l.casos) {
            if (Senales::parar) break;
            ResultadoCaso r = correcaso(l, k, &Senales::parar);
            if (r.bien) {
                ++bien;
                linea("ok " + r.nombre);
            } else {
                ++mal;
                linea("FALLA " + r.nombre + ": " + r.mensaje);
            }
            informe.casos.push_back(std::move(r));
        }
    }
    senales.reset();
    linea(std::to_string(bien) + " passed, " + std::to_string(mal) + " failed");

    if (!o.junit.empty()) {
        const std::string x = junit(informes);
        if (junitfuera) {
            sale(x);
        } else if (!escribeseguro(o.junit, x)) {
            std::fprintf(stderr, "%s\n", errorfichero(o.junit, "Error en escritura", true).c_str());
            return entradamala;
        }
    }
    if (Senales::senal() != 0) return 128 + Senales::senal();
    return mal > 0 ? entradamala : correcto;
}

}  // namespace picaro::cli
