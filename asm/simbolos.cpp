/*
 * Keeps symbols in definition order and finds them by name through a separate hash index, which is
 * rebuilt from the list whenever it grows. Operands are resolved to hexadecimal text through the
 * same lookup.
 */
#include "asm/simbolos.h"

#include <functional>

#include "asm/numeros.h"
#include "asm/texto.h"
#include "disasm/formato.h"

namespace picaro {

// Returns the slot holding the name, or the free slot where it belongs. The mask needs a
// power-of-two size, and the loop ends because at least half the slots stay free. Callers must
// rule out an empty index first.
size_t Simbolos::busca(std::string_view nombre, size_t hash) const {
    const size_t mascara = indice_.size() - 1;
    for (size_t k = hash & mascara;; k = (k + 1) & mascara)
        if (indice_[k] == 0 || lista_[indice_[k] - 1].nombre == nombre) return k;
}

void Simbolos::reindexa(size_t huecos) {
    // Releases the old slots before the new ones are allocated.
    std::vector<uint32_t>().swap(indice_);
    indice_.assign(huecos, 0);
    for (size_t i = 0; i < lista_.size(); ++i)
        indice_[busca(lista_[i].nombre, std::hash<std::string_view>{}(lista_[i].nombre))] =
            static_cast<uint32_t>(i + 1);
}

void Simbolos::reserva(size_t n) {
    lista_.reserve(n);
    size_t huecos = 16;
    while (huecos < 2 * n) huecos *= 2;
    if (huecos > indice_.size()) reindexa(huecos);
}

bool Simbolos::define(std::string nombre, int valor, bool equ) {
    if (indice_.empty()) reindexa(16);
    const size_t hash = std::hash<std::string_view>{}(nombre);
    if (indice_[busca(nombre, hash)] != 0) return false;
    // The entry joins the list first so that a rebuild indexes it too: the ninth symbol in 16
    // slots (18 > 16) moves the index to 32.
    lista_.push_back({std::move(nombre), valor, equ});
    // At most half full, so that a search ends soon.
    if (2 * lista_.size() > indice_.size()) reindexa(2 * indice_.size());
    else indice_[busca(lista_.back().nombre, hash)] = static_cast<uint32_t>(lista_.size());
    return true;
}

// The pointer leads into `lista_`, so a later `define` may invalidate it.
const Simbolo* Simbolos::busca(std::string_view nombre) const {
    if (indice_.empty()) return nullptr;
    const uint32_t i = indice_[busca(nombre, std::hash<std::string_view>{}(nombre))];
    return i == 0 ? nullptr : &lista_[i - 1];
}

std::vector<Simbolo> Simbolos::suelta() {
    std::vector<uint32_t>().swap(indice_);
    return std::move(lista_);
}

bool etiquetamala(std::string_view etiqueta) {
    return (!etiqueta.empty() && esdigito(etiqueta[0])) || etiqueta.find(',') != std::string_view::npos ||
           etiqueta == "W";
}

std::string hexsimbolo(int valor) {
    unsigned v = static_cast<unsigned>(valor);
    if (valor < 0 && valor >= -0x8000) v &= 0xFFFF;
    std::string s;
    // Testing at the end makes zero give "0"; 31 gives F, then 1 in front: "1F".
    do {
        s.insert(s.begin(), cifrashex[v & 15]);
        v >>= 4;
    } while (v != 0);
    return s;
}

std::string valorsimbolo(std::string_view operando, const Simbolos& simbolos) {
    if (!operando.empty() && esdigito(operando[0]) && eshex(operando)) return std::string(operando);
    if (const Simbolo* s = simbolos.busca(operando)) return hexsimbolo(s->valor);
    return {};
}

}  // namespace picaro
