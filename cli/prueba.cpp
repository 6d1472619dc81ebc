// picaro-cli prueba: the test files are read and checked, all of them before
// any case runs; then each case runs and gets its line.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli/consola.h"
#include "cli/estandar.h"
#include "cli/ordenes.h"
#include "cli/senales.h"
#include "files/escritura.h"
#include "prueba/casos.h"
#include "prueba/cobertura.h"
#include "prueba/junit.h"
#include "prueba/registro.h"

namespace picaro::cli {

namespace {

std::string textoproblema(const Problema& p) {
    if (p.lectura) return errorfichero(p.fichero, p.ruta, p.mensaje, false);
    if (p.completo) return consolatexto(p.mensaje);
    if (p.linea > 0) return p.fichero + ':' + std::to_string(p.linea) + ": " + p.mensaje;
    return p.fichero + ": " + p.mensaje;
}

// A name as the terminal gets it: control characters (ESC, NUL...) written
// as \xHH, so that a case name cannot drive the terminal.
std::string visible(const std::string& t) {
    std::string r;
    r.reserve(t.size());
    for (const char c : t) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F && b != '\\') {
            r += c;
            continue;
        }
        char h[5];
        std::snprintf(h, sizeof h, "\\x%02X", b);
        r += h;
    }
    return r;
}

// No output of the command (a case's waveform, the report) replaces a file
// that any of the test files reads or another output, however named; the
// checks inside one file were made as it was read. False, with the message.
// The reports the command writes: the file and what a message calls it.
struct Informe {
    std::string ruta;
    std::string que;
};

bool salidasvalidas(const std::vector<PruebasListas>& listas, const std::vector<Informe>& informes) {
    Registro entradas, salidas;
    for (const PruebasListas& l : listas) {
        entradas.anota(l.ruta, {l.nombre, 0, "al fichero de pruebas " + l.nombre});
        entradas.anota(l.programa, {l.nombre, l.pruebas.lineaprograma, "al programa de " + l.nombre});
        for (const std::string& i : l.incluidos)
            entradas.anota(i,
                           {l.nombre, l.pruebas.lineaprograma, "a un fichero que incluye el programa de " + l.nombre});
        for (const CasoListo& k : l.casos)
            if (!k.estimulo.empty()) {
                const int64_t n = l.pruebas.casos[k.indice].lineaestimulo;
                entradas.anota(k.estimulo, {l.nombre, n, "al estímulo de " + l.nombre + ':' + std::to_string(n)});
            }
    }
    for (const PruebasListas& l : listas)
        for (const CasoListo& k : l.casos) {
            if (k.vcd.empty()) continue;
            const int64_t n = l.pruebas.casos[k.indice].lineavcd;
            std::optional<Registro::Uso> otro = entradas.busca(k.vcd);
            if (otro) {
                std::fprintf(stderr, "%s:%lld: el fichero VCD sustituiría %s\n", l.nombre.c_str(),
                             static_cast<long long>(n), otro->que.c_str());
                return false;
            }
            otro = salidas.anota(k.vcd, {l.nombre, n, "al fichero VCD de " + l.nombre + ':' + std::to_string(n)});
            if (otro) {
                std::fprintf(stderr, "%s:%lld: otro caso ya escribe ese fichero VCD (%s:%lld)\n", l.nombre.c_str(),
                             static_cast<long long>(n), otro->fichero.c_str(), static_cast<long long>(otro->linea));
                return false;
            }
        }
    for (const Informe& i : informes) {
        if (i.ruta.empty() || esestandar(i.ruta)) continue;
        std::optional<Registro::Uso> otro = entradas.busca(i.ruta);
        // "el informe ..." is noted as "al informe ...".
        if (!otro) otro = salidas.anota(i.ruta, {"", 0, "al" + i.que.substr(2)});
        if (otro) {
            std::fprintf(stderr, "picaro-cli: %s sustituiría %s: %s\n", i.que.c_str(), otro->que.c_str(),
                         i.ruta.c_str());
            return false;
        }
    }
    return true;
}

// The cases chosen, in the order of the files and their lines: each result
// is handed to `cada` in that order, whatever order they ran in on
// `trabajos` threads. Once `parar` is raised no case starts; the results
// handed over stop at the first case that did not run.
struct Tarea {
    size_t lista;
    const CasoListo* caso;
};
void correcasos(const std::vector<PruebasListas>& listas, const std::vector<Tarea>& tareas, int64_t trabajos,
                const std::function<void(size_t, ResultadoCaso&&)>& cada) {
    if (trabajos <= 1 || tareas.size() <= 1) {
        for (size_t i = 0; i < tareas.size() && !Senales::parar; ++i)
            cada(i, correcaso(listas[tareas[i].lista], *tareas[i].caso, &Senales::parar));
        return;
    }
    std::vector<std::optional<ResultadoCaso>> hechos(tareas.size());
    std::atomic<size_t> siguiente{0};
    std::mutex m;
    std::condition_variable listo;
    size_t vivos = static_cast<size_t>(std::min<int64_t>(trabajos, static_cast<int64_t>(tareas.size())));
    std::vector<std::thread> hilos;
    for (size_t h = 0, n = vivos; h < n; ++h)
        hilos.emplace_back([&] {
            for (;;) {
                const size_t i = siguiente++;
                if (i >= tareas.size() || Senales::parar) break;
                ResultadoCaso r = correcaso(listas[tareas[i].lista], *tareas[i].caso, &Senales::parar);
                const std::lock_guard<std::mutex> g(m);
                hechos[i] = std::move(r);
                listo.notify_all();
            }
            const std::lock_guard<std::mutex> g(m);
            --vivos;
            listo.notify_all();
        });
    for (size_t i = 0; i < tareas.size(); ++i) {
        std::unique_lock<std::mutex> g(m);
        listo.wait(g, [&] { return hechos[i].has_value() || vivos == 0; });
        if (!hechos[i]) break;
        ResultadoCaso r = std::move(*hechos[i]);
        hechos[i].reset();
        g.unlock();
        cada(i, std::move(r));
    }
    for (std::thread& t : hilos) t.join();
}

// The coverage of the programs in Picaro's language, each once however many
// test files run it: the hits of a line are the cases that executed its word.
std::vector<Cubierto> cubiertos(const std::vector<PruebasListas>& listas,
                                const std::vector<std::vector<const ResultadoCaso*>>& resultados) {
    std::vector<Cubierto> r;
    std::vector<std::array<int64_t, 2048>> veces;
    std::vector<const PruebasListas*> de;
    for (size_t i = 0; i < listas.size(); ++i) {
        const PruebasListas& l = listas[i];
        if (l.direcciones.empty()) {
            if (l.convertido)
                std::fprintf(stderr, "picaro-cli: la cobertura no incluye %s: es una fuente para gpasm convertida\n",
                             l.programa.c_str());
            else if (!l.fuente)
                std::fprintf(stderr, "picaro-cli: la cobertura no incluye %s: es un fichero HEX, sin fuente\n",
                             l.programa.c_str());
            continue;
        }
        size_t k = 0;
        while (k < de.size() && !mismofichero(de[k]->programa, true, l.programa)) ++k;
        if (k == de.size()) {
            de.push_back(&l);
            veces.emplace_back();
            veces.back().fill(0);
        }
        for (const ResultadoCaso* c : resultados[i])
            for (int a = 0; a < 2048; ++a)
                veces[k][static_cast<size_t>(a)] += (c->ejecutadas[static_cast<size_t>(a / 64)] >> (a % 64)) & 1;
    }
    for (size_t k = 0; k < de.size(); ++k) {
        Cubierto c;
        std::error_code ec;
        std::filesystem::path p(de[k]->programa);
        if (p.is_absolute()) {
            const std::filesystem::path aqui = std::filesystem::current_path(ec);
            if (!ec) p = p.lexically_relative(aqui);
        }
        c.fichero = p.lexically_normal().generic_string();
        if (c.fichero.empty()) c.fichero = de[k]->programa;
        c.lineas = lineascubiertas(de[k]->direcciones, veces[k]);
        r.push_back(std::move(c));
    }
    return r;
}

int64_t ahora() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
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
        for (const auto& [ruta, que] : {std::pair{&o.cobertura, "de cobertura"}, std::pair{&o.lcov, "lcov"}})
            if (!ruta->empty() && mismofichero(f, true, *ruta)) {
                std::fprintf(stderr, "picaro-cli: el informe %s sustituiría al fichero de pruebas: %s\n", que,
                             f.c_str());
                return usomalo;
            }
    }

    // Every file is read and checked before any case runs. A file that
    // cannot be read, or whose program cannot be loaded, is reported as an
    // error of that file and the others still run; a file that cannot be
    // used as written stops them all.
    Entrada entrada;
    std::vector<PruebasListas> listas;
    std::vector<InformePruebas> informes;  // in the order of the files; the cases come later
    std::vector<size_t> delinforme;        // the report of each of `listas`
    int estado = correcto;
    size_t errores = 0;
    for (const std::string& f : o.ficheros) {
        std::string ruta = f, carpeta = std::filesystem::path(f).parent_path().string();
        if (esestandar(f)) {
            if (!entrada.copia()) {
                std::fprintf(stderr, "%s\n", entrada.error().c_str());
                return usomalo;
            }
            ruta = entrada.ruta();
            carpeta.clear();
        }
        Preparacion p = preparapruebas(f, ruta, carpeta, o.rutaslibres);
        std::string mensaje;
        for (const Problema& q : p.problemas) {
            const std::string t = textoproblema(q);
            std::fprintf(stderr, "%s\n", t.c_str());
            mensaje += (mensaje.empty() ? "" : "\n") + t;
        }
        if (!p.listas) {
            const bool leible =
                std::all_of(p.problemas.begin(), p.problemas.end(), [](const Problema& q) { return q.lectura; });
            if (p.estado == usomalo && !leible) {
                estado = usomalo;
                continue;
            }
            ++errores;
            InformePruebas& i = informes.emplace_back();
            i.nombre = f;
            i.error = mensaje;
            i.inicio = ahora();
            continue;
        }
        for (const std::string& a : p.listas->avisos) std::fprintf(stderr, "%s\n", consolatexto(a).c_str());
        delinforme.push_back(informes.size());
        informes.emplace_back().nombre = p.listas->nombre;
        listas.push_back(std::move(*p.listas));
    }
    if (estado != correcto) return estado;
    if (!salidasvalidas(
            listas,
            {{o.junit, "el informe JUnit"}, {o.cobertura, "el informe de cobertura"}, {o.lcov, "el informe lcov"}}))
        return usomalo;
    // Leftovers of interrupted waveforms, once per folder they are written in.
    {
        std::set<std::string> carpetas;
        for (const PruebasListas& l : listas)
            for (const CasoListo& k : l.casos)
                if (!k.vcd.empty()) carpetas.insert(std::filesystem::path(k.vcd).parent_path().string());
        for (const std::string& c : carpetas) limpiarestos(c);
    }

    // With the report on standard output, the results go to standard error.
    auto linea = [&](const std::string& t) {
        if (junitfuera) escribefd(STDERR_FILENO, t + '\n');
        else sale(t + '\n');
    };
    std::optional<Senales> senales(std::in_place);

    int bien = 0, mal = 0;
    // The cases the filter takes are dealt round to the parts in the order of
    // the files and their lines, so that N jobs given the same files run each
    // case once.
    int64_t elegidos = 0;
    std::vector<Tarea> tareas;
    for (size_t i = 0; i < listas.size(); ++i) {
        const PruebasListas& l = listas[i];
        informes[delinforme[i]].inicio = ahora();
        for (const CasoListo& k : l.casos) {
            if (o.filtro && l.pruebas.casos[k.indice].nombre.find(*o.filtro) == std::string::npos) continue;
            if (elegidos++ % o.partes != o.parte - 1) continue;
            tareas.push_back({i, &k});
        }
    }
    correcasos(listas, tareas, o.trabajos, [&](size_t t, ResultadoCaso&& r) {
        InformePruebas& informe = informes[delinforme[tareas[t].lista]];
        {
            if (r.bien) {
                ++bien;
                linea("ok " + visible(r.nombre));
                for (const std::string& m : r.medidas) linea("    " + visible(m));
            } else {
                ++mal;
                linea("FALLA " + visible(r.nombre) + ": " + r.mensaje);
                for (const std::string& m : r.medidas) linea("    " + visible(m));
                // Under it, where the chip was and how it got there.
                for (size_t i = 0, fin; (fin = r.detalle.find('\n', i)) != std::string::npos; i = fin + 1)
                    linea("    " + r.detalle.substr(i, fin - i));
            }
            informe.casos.push_back(std::move(r));
        }
    });
    senales.reset();
    linea(std::to_string(bien) + " passed, " + std::to_string(mal) + " failed" +
          (errores > 0 ? ", " + std::to_string(errores) + (errores == 1 ? " error" : " errors") : ""));

    if (!o.cobertura.empty() || !o.lcov.empty()) {
        std::vector<std::vector<const ResultadoCaso*>> resultados(listas.size());
        for (size_t i = 0; i < listas.size(); ++i)
            for (const ResultadoCaso& r : informes[delinforme[i]].casos) resultados[i].push_back(&r);
        const std::vector<Cubierto> c = cubiertos(listas, resultados);
        const int64_t ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        for (const auto& [ruta, texto] : {std::pair{&o.cobertura, cobertura(c, ms)}, std::pair{&o.lcov, lcov(c)}}) {
            if (ruta->empty()) continue;
            if (!escribeseguro(*ruta, texto)) {
                std::fprintf(stderr, "%s\n", errorfichero(*ruta, "Error en escritura", true).c_str());
                return entradamala;
            }
        }
    }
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
    return mal > 0 || errores > 0 ? entradamala : correcto;
}

}  // namespace picaro::cli
