#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace picaro {

// The source lines of one program that place a word, each with its hits:
// the number of cases whose run executed that word.
struct Cubierto {
    std::string fichero;                          // as the test file names it, relative to the working folder
    std::vector<std::pair<int, int64_t>> lineas;  // line (1-based), hits; in line order
};

// The hits of each source line of a program, from the address of each line
// (direccionesdelistado) and the hits of each address.
std::vector<std::pair<int, int64_t>> lineascubiertas(const std::vector<int>& direcciones,
                                                     const std::array<int64_t, 2048>& veces);

// Cobertura XML (coverage-04): one package per folder, one class per source
// file; no branches. `milisegundos` since 1970 for its timestamp.
std::string cobertura(const std::vector<Cubierto>& ficheros, int64_t milisegundos);

// The lcov tracefile: TN, then SF, DA, LH, LF and end_of_record per file.
std::string lcov(const std::vector<Cubierto>& ficheros);

}  // namespace picaro
