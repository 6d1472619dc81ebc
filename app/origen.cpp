/*
 * Answers which source line a program word came from, which address a line led to, and what the
 * source called a register or label. pon copies the assembler's tables and builds sorted lists for
 * the queries to search. Both line queries compare live memory with the copied words, so a cell
 * overwritten later drops out by itself. Names outlive an edit of the source, until olvida or the
 * next pon.
 */
#include "app/origen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace picaro {

namespace {

// Handed out by reference when there is no name, so it has to outlive the call.
const std::string nada;

void junta(std::string& a, const std::string& b) {
    if (!a.empty()) a += '/';
    a += b;
}

}  // namespace

void Origen::pon(const Ensamblado& e) {
    // Has to come first: what follows appends to the lists and joins names, so the last program's
    // would mix in.
    olvida();
    vigente_ = true;
    lineas_ = e.lineas;
    palabras_ = e.memoria;
    for (size_t a = 0; a < celdas; ++a)
        if (lineas_[a] > 0) porlinea_.emplace_back(lineas_[a], static_cast<int16_t>(a));
    // Words of one line end up in address order, so direccion meets the lowest first.
    std::sort(porlinea_.begin(), porlinea_.end());
    for (const Simbolo& s : e.simbolos) {
        if (!s.equ) {
            if (s.valor >= 0 && s.valor < celdas) etiquetas_.emplace_back(static_cast<int16_t>(s.valor), s.nombre);
            continue;
        }
        // Only a name an instruction used as its register is a register's:
        // an EQU of a bit or a constant stays out of the data memory.
        if (!s.registro || s.valor < 0) continue;
        // For example, 2C has file bits 0C and goes to 0C, while 35 has 15 and stays at 35.
        const int d = s.valor & (datos - 1);
        // Files 0..0F are the same in every bank.
        junta(nombres_[static_cast<size_t>((d & 0x1F) < 0x10 ? d & 0x0F : d)], s.nombre);
    }
    // Labels at one address keep their order in e.simbolos, and the merge below needs them side by
    // side.
    std::stable_sort(etiquetas_.begin(), etiquetas_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    // Labels at one address become one entry.
    std::vector<std::pair<int16_t, std::string>> juntas;
    for (auto& x : etiquetas_) {
        if (!juntas.empty() && juntas.back().first == x.first) junta(juntas.back().second, x.second);
        else juntas.push_back(std::move(x));
    }
    etiquetas_ = std::move(juntas);
    for (int d = 0; d < datos; ++d)
        if (!nombres_[static_cast<size_t>(d)].empty()) registros_.emplace_back(d, nombres_[static_cast<size_t>(d)]);
}

void Origen::olvida() {
    vigente_ = false;
    lineas_.fill(0);
    porlinea_.clear();
    for (std::string& n : nombres_) n.clear();
    registros_.clear();
    etiquetas_.clear();
}

int Origen::linea(const Pic& pic, int dir) const {
    if (!vigente_ || dir < 0 || dir >= celdas) return 0;
    const auto a = static_cast<size_t>(dir);
    if (lineas_[a] == 0 || pic.memprog[a] != palabras_[a]) return 0;
    return lineas_[a];
}

int Origen::direccion(const Pic& pic, int linea, bool exacta) const {
    // No address is below -1, so this lands on the line's first entry. Entries whose word changed
    // give 0 from linea and are passed over; after an edit of the source all are.
    auto it = std::lower_bound(porlinea_.begin(), porlinea_.end(), std::pair<int32_t, int16_t>(linea, -1));
    while (it != porlinea_.end() && this->linea(pic, it->second) != it->first) ++it;
    if (it == porlinea_.end() || (exacta && it->first != linea)) return -1;
    return it->second;
}

const std::string& Origen::nombredato(int dir) const {
    return dir >= 0 && dir < datos ? nombres_[static_cast<size_t>(dir)] : nada;
}

const std::string& Origen::etiqueta(int dir) const {
    const auto it =
        std::lower_bound(etiquetas_.begin(), etiquetas_.end(), dir, [](const auto& x, int d) { return x.first < d; });
    return it != etiquetas_.end() && it->first == dir ? it->second : nada;
}

std::string textotiempo(int64_t ciclos, double frec) {
    // Put this way round, the test also turns away NaN.
    if (!(frec > 0)) return {};
    // Seconds = cycles * 4 / (kHz * 1000); long double keeps every digit
    // of a 64-bit count that matters here.
    const long double us = static_cast<long double>(ciclos) * 4.0L * 1000.0L / static_cast<long double>(frec);
    long double v = us;
    const char* unidad = "µs";
    // 3000 cycles at 4000 kHz are 3000 µs, shown as "3,000 ms".
    if (us >= 1e6L) {
        v = us / 1e6L;
        unidad = "s";
    } else if (us >= 1e3L) {
        v = us / 1e3L;
        unidad = "ms";
    }
    char b[64];
    std::snprintf(b, sizeof b, "%.3Lf", v);
    std::string t(b);
    if (const size_t p = t.find('.'); p != std::string::npos) t[p] = ',';
    return t + ' ' + unidad;
}

}  // namespace picaro
