#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace picaro {

struct Simbolo {
    std::string nombre;  // upper case
    // 16-bit in the language; wider only for values the source cannot hold
    // (a number of more than four significant digits, an address past 7FFF),
    // which then fail every range check where they are used.
    int valor = 0;
    bool equ = false;       // defined by EQU, not a label
    bool registro = false;  // named the register of an instruction
};

// The symbol table `simbolos` of one run: entries in order of definition,
// names unique, lookup by exact name.
class Simbolos {
public:
    // Appends the entry; false (and nothing added) when the name exists.
    bool define(std::string nombre, int valor, bool equ = false);
    const Simbolo* busca(std::string_view nombre) const;
    Simbolo* busca(std::string_view nombre) {
        return const_cast<Simbolo*>(static_cast<const Simbolos*>(this)->busca(nombre));
    }
    const std::vector<Simbolo>& lista() const { return lista_; }
    bool empty() const { return lista_.empty(); }
    // Room for `n` entries, so that the list grows without copies.
    void reserva(size_t n);
    // The list, leaving the table empty.
    std::vector<Simbolo> suelta();

private:
    // Open addressing over the list's positions (plus one; 0 is a free
    // slot): a few bytes an entry where a node map takes dozens.
    size_t busca(std::string_view nombre, size_t hash) const;
    void reindexa(size_t huecos);
    std::vector<Simbolo> lista_;
    std::vector<uint32_t> indice_;
};

// True when the text cannot name a label: it begins with a decimal digit,
// contains a comma, or is exactly "W".
bool etiquetamala(std::string_view etiqueta);

// The value of a symbol in upper-case hexadecimal without leading zeros; a
// negative value as its four-digit 16-bit pattern (-1 is "FFFF").
std::string hexsimbolo(int valor);

// An operand resolved against the table: a number (hexadecimal, beginning
// with a decimal digit) unchanged, a symbol's name its value (hexsimbolo),
// anything else the empty text.
std::string valorsimbolo(std::string_view operando, const Simbolos& simbolos);

}  // namespace picaro
