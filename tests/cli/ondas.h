// Reading waveforms back in the tests: through the real readers (vcd2fst and
// fst2vcd of GTKWave, sigrok-cli), and the few lines of VCD they print.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/proceso.h"

namespace picaro::prueba {

// The full path of a program on PATH, or empty.
inline std::string herramienta(const std::string& nombre) {
    const char* camino = std::getenv("PATH");
    std::stringstream s(camino ? camino : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(s, dir, ':')) {
        const std::string p = dir + "/" + nombre;
        if (::access(p.c_str(), X_OK) == 0) return p;
    }
    return {};
}

// A waveform as signals over time: each signal's changes, in order.
struct Ondas {
    std::string escala;
    std::vector<std::string> nombres;  // in order of declaration
    std::map<std::string, std::vector<std::pair<int64_t, int>>> cambios;
    std::map<std::string, std::vector<int64_t>> sucesos;  // event signals
    int64_t final = 0;                                    // the last time

    // The value of a one-bit signal at time t.
    int en(const std::string& n, int64_t t) const {
        int v = -1;
        const auto i = cambios.find(n);
        if (i == cambios.end()) return -1;
        for (const auto& [tc, x] : i->second) {
            if (tc > t) break;
            v = x;
        }
        return v;
    }
    // A register written bit by bit (N[k] .. N[0]).
    int registro(const std::string& n, int64_t t, int bits) const {
        int v = 0;
        for (int b = 0; b < bits; ++b) {
            const int x = en(n + "[" + std::to_string(b) + "]", t);
            if (x < 0) return -1;
            v |= x << b;
        }
        return v;
    }
    // The times a one-bit signal changed, after its first value.
    std::vector<int64_t> flancos(const std::string& n) const {
        std::vector<int64_t> r;
        const auto i = cambios.find(n);
        if (i == cambios.end()) return r;
        for (size_t k = 1; k < i->second.size(); ++k)
            if (i->second[k].second != i->second[k - 1].second) r.push_back(i->second[k].first);
        return r;
    }
};

// The VCD text that fst2vcd prints.
inline Ondas leeondas(const std::string& texto) {
    Ondas o;
    std::map<std::string, std::string> ids;
    std::map<std::string, bool> evento;
    std::istringstream in(texto);
    std::string linea;
    int64_t t = 0;
    bool entimescale = false;
    while (std::getline(in, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        std::istringstream w(linea);
        std::string a;
        w >> a;
        if (a.empty()) continue;
        if (entimescale) {
            if (a != "$end") o.escala = linea.substr(linea.find_first_not_of(" \t"));
            entimescale = a != "$end";
            continue;
        }
        if (a == "$timescale") {
            std::string resto;
            std::getline(w, resto);
            if (resto.find("$end") != std::string::npos) o.escala = resto.substr(1, resto.find("$end") - 2);
            else entimescale = true;
        } else if (a == "$var") {
            std::string tipo, ancho, id, nombre;
            w >> tipo >> ancho >> id >> nombre;
            ids[id] = nombre;
            evento[id] = tipo == "event";
            o.nombres.push_back(nombre);
        } else if (a[0] == '#') {
            t = std::stoll(a.substr(1));
            o.final = t;
        } else if ((a[0] == '0' || a[0] == '1') && ids.count(a.substr(1))) {
            const std::string id = a.substr(1);
            if (evento[id]) o.sucesos[ids[id]].push_back(t);
            else o.cambios[ids[id]].emplace_back(t, a[0] - '0');
        }
    }
    return o;
}

// The waveform in `vcd` through vcd2fst and back through fst2vcd.
inline Ondas porgtkwave(const std::string& vcd) {
    const std::string fst = vcd + ".fst";
    const Proceso a = ejecuta(herramienta("vcd2fst"), {vcd, fst});
    EXPECT_EQ(a.estado, 0) << a.err;
    const Proceso b = ejecuta(herramienta("fst2vcd"), {fst});
    EXPECT_EQ(b.estado, 0) << b.err;
    return leeondas(b.out);
}

// One channel through sigrok-cli, as one sample per unit of time: the
// samples at which it changed, and its samples.
inline std::vector<int64_t> porsigrok(const std::string& vcd, const std::string& canal, size_t* muestras = nullptr) {
    const Proceso r = ejecuta(herramienta("sigrok-cli"), {"-I", "vcd", "-i", vcd, "-O", "csv", "-C", canal});
    EXPECT_EQ(r.estado, 0) << r.err;
    std::istringstream in(r.out);
    std::string linea;
    std::vector<int64_t> flancos;
    int64_t n = 0;
    char antes = 0;
    bool datos = false;
    while (std::getline(in, linea)) {
        if (!datos) {
            datos = linea.starts_with("logic");
            continue;
        }
        if (linea.empty()) continue;
        if (antes != 0 && linea[0] != antes) flancos.push_back(n);
        antes = linea[0];
        ++n;
    }
    if (muestras) *muestras = static_cast<size_t>(n);
    return flancos;
}

}  // namespace picaro::prueba
