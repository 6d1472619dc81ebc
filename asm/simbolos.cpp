#include "asm/simbolos.h"

#include "asm/numeros.h"
#include "asm/texto.h"
#include "disasm/formato.h"

namespace picaro {

bool Simbolos::define(std::string nombre, int valor) {
    const auto [it, nuevo] = indice_.try_emplace(nombre, lista_.size());
    if (!nuevo) return false;
    lista_.push_back({std::move(nombre), valor});
    return true;
}

const Simbolo* Simbolos::busca(std::string_view nombre) const {
    const auto it = indice_.find(std::string(nombre));
    return it == indice_.end() ? nullptr : &lista_[it->second];
}

bool etiquetamala(std::string_view etiqueta) {
    return (!etiqueta.empty() && esdigito(etiqueta[0])) || etiqueta.find(',') != std::string_view::npos ||
           etiqueta == "W";
}

std::string hexsimbolo(int valor) {
    unsigned v = static_cast<unsigned>(valor);
    if (valor < 0 && valor >= -0x8000) v &= 0xFFFF;
    std::string s;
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
