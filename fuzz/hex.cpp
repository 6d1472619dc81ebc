// The HEX reader on arbitrary bytes: as a whole file through carga and line by
// line through extlinfic, on every model. Besides not crashing, every stored
// cell must be a 12-bit word, and what was loaded must survive a write and a
// second read unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/modelos.h"
#include "core/pic.h"
#include "files/hex.h"

namespace {

using namespace picaro;

std::string ruta;

const std::string& fichero() {
    if (ruta.empty()) {
        ruta = (std::filesystem::temp_directory_path() / ("fuzz_hex." + std::to_string(::getpid()) + ".hex")).string();
        std::atexit([] { std::remove(ruta.c_str()); });
    }
    return ruta;
}

void exige(bool condicion) {
    if (!condicion) __builtin_trap();
}

void celdasvalidas(const Pic& p) {
    for (int16_t c : p.memprog) exige(c == vacia || (c >= 0 && c <= 0xFFF));
}

Pic vacio(const Modelo& m) {
    Pic p;
    p.modelo = m;
    p.memprog.fill(vacia);
    return p;
}

// Write 0..ultdir and read it back line by line.
void idayvuelta(const Pic& p) {
    const std::string texto = textohex(p);
    Pic q;
    q.modelo = p.modelo;
    q.memprog.fill(vacia);
    size_t desde = 0;
    while (desde < texto.size()) {
        const size_t fin = texto.find("\r\n", desde);
        std::string linea = texto.substr(desde, fin - desde);
        desde = fin + 2;
        const int16_t v = extlinfic(linea, q);
        exige(v == veredicto::aceptado || (v == veredicto::fin && desde == texto.size()));
    }
    for (int i = 0; i <= p.modelo.ultdir; ++i)
        exige(q.memprog[static_cast<size_t>(i)] == p.memprog[static_cast<size_t>(i)]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    const std::string contenido(reinterpret_cast<const char*>(datos), n);
    {
        FILE* f = std::fopen(fichero().c_str(), "wb");
        if (f == nullptr) return 0;
        std::fwrite(contenido.data(), 1, contenido.size(), f);
        std::fclose(f);
    }
    for (const Modelo& m : modelos) {
        Pic p = vacio(m);
        const InformeCarga r = carga(fichero(), "fuzz.hex", p);
        exige(r.completo == r.mensajes.empty());
        exige(r.fin != FinCarga::error || r.mensajes.size() == 1);
        exige(!r.configuracion || (*r.configuracion >= 0 && *r.configuracion <= 0xFFF));
        celdasvalidas(p);
        idayvuelta(p);

        Pic l = vacio(m);
        size_t desde = 0;
        while (desde <= contenido.size()) {
            size_t fin = contenido.find_first_of("\r\n", desde);
            if (fin == std::string::npos) fin = contenido.size();
            std::string linea = contenido.substr(desde, fin - desde);
            const int16_t v = extlinfic(linea, l);
            exige(v >= veredicto::lectura && v <= veredicto::fin);
            desde = fin + 1;
        }
        celdasvalidas(l);
    }
    return 0;
}
