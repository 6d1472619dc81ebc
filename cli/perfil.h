#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "asm/simbolos.h"

namespace picaro::cli {

// run --perfil: the instructions and cycles of each step, counted for the
// label of its word (the nearest label at or before its address); a word
// with no label before it, or a program without source, counts as its own
// address (@1FF), as does an empty cell, and the time asleep as "(dormido)".
class Perfil {
public:
    // The labels of an assembled source: its symbols less those of EQU.
    void etiquetas(std::string_view fuente, const std::vector<Simbolo>& simbolos, int ultdir);
    // One step at `dir`: whether a word ran (not an empty cell, not asleep),
    // and its cycles.
    void paso(int dir, bool ejecutado, bool dormido, int64_t ciclos);
    // A header line, then one line per row with steps or cycles: name,
    // instructions and cycles in aligned columns, by cycles from most, then
    // by name.
    std::string texto() const;

private:
    std::array<int, 2048> etiqueta_{};  // of each address: its row in nombres_, or -1
    std::vector<std::string> nombres_;
    std::array<int64_t, 2048> instrucciones_{}, ciclos_{};
    std::array<bool, 2048> vacias_{};  // empty cells stepped over: rows of their own
    int64_t dormido_ = 0;
    bool hayetiquetas_ = false;
};

}  // namespace picaro::cli
