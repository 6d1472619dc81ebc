// Any bytes as a stimulus file, read whole and line by line from a file:
// both readings agree, an error names a line of the text and leaves no
// event, the events come sorted, and every model's checks name one of them.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/modelos.h"
#include "prueba/estimulos.h"

namespace {

using namespace picaro;

void exige(bool condicion) {
    if (!condicion) __builtin_trap();
}

std::string ruta;

// Gives the path of the scratch file, made on the first call. The process id in the name keeps
// parallel fuzzing processes from writing over each other's file, and the exit handler is
// registered just once, as later calls find ruta set.
const std::string& fichero() {
    if (ruta.empty()) {
        ruta = (std::filesystem::temp_directory_path() / ("fuzz_estimulos." + std::to_string(::getpid()))).string();
        std::atexit([] { std::remove(ruta.c_str()); });
    }
    return ruta;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    const std::string texto(reinterpret_cast<const char*>(datos), n);
    const Estimulos e = leeestimulos(texto);
    const int64_t lineas = static_cast<int64_t>(partelineas(texto).size());
    if (e.error) {
        exige(e.eventos.empty());
        exige(e.error->linea >= 1 && e.error->linea <= lineas);
        exige(!e.error->mensaje.empty());
    }
    for (size_t i = 0; i < e.eventos.size(); ++i) {
        const Evento& v = e.eventos[i];
        exige(v.ciclo >= 0 && v.linea >= 1 && v.linea <= lineas);
        if (i > 0) {
            const Evento& a = e.eventos[i - 1];
            // The pair of cycle and line must strictly increase: events of one cycle keep the
            // order of their lines, and one line cannot give two events in the same cycle.
            exige(a.ciclo < v.ciclo || (a.ciclo == v.ciclo && a.linea < v.linea));
        }
    }

    {
        // Binary mode keeps the line breaks as they came, so both readings get the same bytes. A
        // file that cannot be opened ends the input without a verdict.
        FILE* f = std::fopen(fichero().c_str(), "wb");
        if (f == nullptr) return 0;
        std::fwrite(texto.data(), 1, texto.size(), f);
        std::fclose(f);
    }
    const CargaEstimulos c = cargaestimulos(fichero());
    exige(c.leido);
    exige(c.estimulos.error.has_value() == e.error.has_value());
    if (e.error) exige(c.estimulos.error->linea == e.error->linea && c.estimulos.error->mensaje == e.error->mensaje);
    exige(c.estimulos.eventos.size() == e.eventos.size());
    for (size_t i = 0; i < e.eventos.size(); ++i)
        exige(c.estimulos.eventos[i].ciclo == e.eventos[i].ciclo && c.estimulos.eventos[i].linea == e.eventos[i].linea);

    for (size_t m = 0; m < modelos.size(); ++m) {
        Pic p;
        p.ponmodelo(static_cast<int>(m));
        // The bits of b run through the 16 combinations of the four permissions: b = 5 sets the
        // first and the third.
        for (int b = 0; b < 16; ++b) {
            Permisos en{(b & 1) != 0, (b & 2) != 0, (b & 4) != 0, (b & 8) != 0};
            const auto r = compruebaeventos(e.eventos, p, en);
            // A complaint must carry the line of an event. With no events any_of is false, so a
            // complaint would trap.
            if (r)
                exige(std::any_of(e.eventos.begin(), e.eventos.end(),
                                  [&](const Evento& v) { return v.linea == r->linea; }));
        }
    }
    return 0;
}
