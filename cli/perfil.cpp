/*
 * Counts executed instructions and cycles per program address and turns them into a table grouped
 * by label. Steps are tallied by address alone, and labels are applied only when the table is
 * built, so the labels may be loaded before or after the run but must be in place before the text
 * is asked for. Without them each address gets a row of its own.
 */
#include "cli/perfil.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "asm/sentencias.h"
#include "disasm/formato.h"

namespace picaro::cli {

void Perfil::etiquetas(std::string_view fuente, const std::vector<Simbolo>& simbolos, int ultdir) {
    // An EQU value is a number, not a place in the program: a constant equal to 5 would otherwise
    // name address 5.
    std::set<std::string> constantes;
    int n = 0;
    for (size_t i = 0; i <= fuente.size();) {
        size_t fin = fuente.find('\n', i);
        if (fin == std::string_view::npos) fin = fuente.size();
        std::string_view l = fuente.substr(i, fin - i);
        i = fin + 1;
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        const std::optional<Sentencia> s = partelinea(l, ++n);
        if (s && !s->etiqueta.empty() && s->mnemonico == "EQU") constantes.insert(s->etiqueta);
    }
    // The first label defined at an address names it.
    std::map<int, std::string> en;
    for (const Simbolo& s : simbolos)
        if (!constantes.contains(s.nombre) && s.valor >= 0 && s.valor <= ultdir) en.try_emplace(s.valor, s.nombre);
    etiqueta_.fill(-1);
    int fila = -1;
    // Each address inherits the last label seen: with labels at 0 and 5, addresses 0 to 4 get row
    // 0 and 5 to 2047 get row 1. Those before the first label keep -1.
    for (int a = 0; a < 2048; ++a) {
        if (const auto e = en.find(a); e != en.end()) {
            nombres_.push_back(e->second);
            fila = static_cast<int>(nombres_.size()) - 1;
        }
        etiqueta_[static_cast<size_t>(a)] = fila;
    }
    hayetiquetas_ = true;
}

void Perfil::paso(int dir, bool ejecutado, bool dormido, int64_t ciclos) {
    if (dormido) {
        dormido_ += ciclos;
        return;
    }
    // The mask keeps the index inside the 2048 entries: 2048 counts as address 0.
    const auto i = static_cast<size_t>(dir & 2047);
    instrucciones_[i] += ejecutado ? 1 : 0;
    if (!ejecutado) vacias_[i] = true;
    ciclos_[i] += ciclos;
}

std::string Perfil::texto() const {
    struct Fila {
        std::string nombre;
        int64_t instrucciones = 0, ciclos = 0;
    };
    std::map<std::string, Fila> filas;
    for (size_t a = 0; a < 2048; ++a) {
        if (instrucciones_[a] == 0 && ciclos_[a] == 0) continue;
        // Until labels are loaded etiqueta_ holds zeros, which would index an empty nombres_; the
        // flag prevents that.
        const int e = hayetiquetas_ && !vacias_[a] ? etiqueta_[a] : -1;
        const std::string nombre = e >= 0 ? nombres_[static_cast<size_t>(e)] : "@" + hexa(static_cast<int>(a), 3);
        Fila& f = filas[nombre];
        f.nombre = nombre;
        f.instrucciones += instrucciones_[a];
        f.ciclos += ciclos_[a];
    }
    if (dormido_ > 0) filas["(dormido)"] = {"(dormido)", 0, dormido_};
    std::vector<Fila> orden;
    for (auto& [nombre, f] : filas) orden.push_back(f);
    std::stable_sort(orden.begin(), orden.end(), [](const Fila& a, const Fila& b) {
        // Cycles are compared swapped, for descending order, and names straight, so equal cycles
        // sort alphabetically.
        return std::tie(b.ciclos, a.nombre) < std::tie(a.ciclos, b.nombre);
    });
    const std::string cabeza[3] = {"ETIQUETA", "INSTRUCCIONES", "CICLOS"};
    size_t ancho[3] = {cabeza[0].size(), cabeza[1].size(), cabeza[2].size()};
    for (const Fila& f : orden) {
        ancho[0] = std::max(ancho[0], f.nombre.size());
        ancho[1] = std::max(ancho[1], std::to_string(f.instrucciones).size());
        ancho[2] = std::max(ancho[2], std::to_string(f.ciclos).size());
    }
    auto linea = [&](const std::string& a, const std::string& b, const std::string& c) {
        // The widths must cover every cell, header included, or these unsigned subtractions would
        // wrap.
        return a + std::string(ancho[0] - a.size() + 1, ' ') + std::string(ancho[1] - b.size(), ' ') + b + ' ' +
               std::string(ancho[2] - c.size(), ' ') + c + '\n';
    };
    std::string t = linea(cabeza[0], cabeza[1], cabeza[2]);
    for (const Fila& f : orden) t += linea(f.nombre, std::to_string(f.instrucciones), std::to_string(f.ciclos));
    return t;
}

}  // namespace picaro::cli
