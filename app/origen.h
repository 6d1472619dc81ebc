#pragma once
// What ties the program in memory to the source it was assembled from: the
// source line of each word, and the names the source gave to registers and
// addresses.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "asm/ensamblador.h"
#include "core/pic.h"

namespace picaro {

class Origen {
public:
    // Data addresses with a name: bank * 32 + file, as FSR reaches them.
    static constexpr int datos = 128;

    // The program just assembled from the source in the box.
    void pon(const Ensamblado& e);
    // The source changed: its lines no longer say where the words came from.
    void fuentecambiada() { vigente_ = false; }
    // Program memory was replaced by something else: nothing holds.
    void olvida();
    bool vigente() const { return vigente_; }

    // The source line (from 1) of the word at `dir`, while the source is
    // unchanged and memory still holds the word assembled there; 0 otherwise.
    int linea(const Pic& pic, int dir) const;
    // The address of the word of `linea`, or of the first line after it
    // with a word that memory still holds (labels, comments, EQU have
    // none); -1 when no line from `linea` on has one. `exacta`: only a word
    // of that very line.
    int direccion(const Pic& pic, int linea, bool exacta = false) const;

    // The user's register names of a data address (bank * 32 + file),
    // joined with "/"; empty without one.
    const std::string& nombredato(int dir) const;
    // The labels at a program address, joined with "/".
    const std::string& etiqueta(int dir) const;
    // Every register name with its address ("CUENTA 10"), in address order.
    const std::vector<std::pair<int, std::string>>& registros() const { return registros_; }

private:
    bool vigente_ = false;
    std::array<int32_t, celdas> lineas_{};
    std::array<int16_t, celdas> palabras_{};
    std::vector<std::pair<int32_t, int16_t>> porlinea_;  // (line, address), by line
    std::array<std::string, datos> nombres_;
    std::vector<std::pair<int, std::string>> registros_;
    std::vector<std::pair<int16_t, std::string>> etiquetas_;  // by address
};

// The time `ciclos` instruction cycles take at `frec` kHz (4 clock periods
// each), with its unit: "12,000 µs", "1,500 ms", "2,000 s".
std::string textotiempo(int64_t ciclos, double frec);

}  // namespace picaro
