#pragma once
// A character LCD controller compatible with the HD44780, seen from its bus:
// the board gives it E's edges with RS, R/W and the data lines, it keeps the
// display data, the user characters and the timing of its instructions.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace picaro {

// Execution times at the nominal 270 kHz oscillator.
inline constexpr double lcdcorto = 37e-6;                  // every instruction and data access
inline constexpr double lcdlargo = 1.52e-3;                // clear display, return home
inline constexpr double lcdarranque = 10e-3;               // busy after power-on while the internal reset runs
inline constexpr double lcdparpadeo = 0.4096 * 250 / 270;  // each half of the blink

class Hd44780 {
public:
    Hd44780(int columnas, int filas);

    // Power on: the internal reset leaves the display clear, 8-bit bus, one
    // line, display off, increment, and keeps the controller busy a while.
    void enciende(double t);

    // E rises at t: on a read (R/W = 1) the controller starts driving the
    // data lines with what salida() gives until E falls.
    void sube(double t, bool rs, bool rw);
    // E falls at t: a write latches the data lines (8 bits, or D7..D4 as the
    // nibble on a 4-bit bus); a read ends.
    void baja(double t, bool rs, bool rw, uint8_t bus);

    // The byte on the data lines during a read (on a 4-bit bus the nibble in
    // D7..D4), valid from sube to baja.
    uint8_t salida() const { return salida_; }
    bool leyendo() const { return leyendo_; }

    bool ocupado(double t) const { return t < ocupadohasta_; }
    double ocupadohasta() const { return ocupadohasta_; }

    // Display data RAM address of the visible cell (fila, columna).
    int direccion(int fila, int columna) const;
    // The character code shown at a cell, or -1 when it shows nothing
    // (display off, or a row the one-line mode does not drive).
    int codigo(int fila, int columna) const;
    // The cell the cursor is on (row, column), or {-1, -1} when none is shown.
    std::array<int, 2> cursor() const;
    bool parpadeo() const { return parpadeo_; }
    bool subrayado() const { return cursor_; }  // the underline cursor is on
    // Whether the blinking cursor's cell shows all its dots at time t.
    bool bloque(double t) const {
        return parpadeo_ && cursor()[0] >= 0 && static_cast<int64_t>(t / lcdparpadeo) % 2 == 0;
    }
    bool encendido() const { return display_; }
    bool cuatrobits() const { return !ocho_; }
    bool doslineas() const { return doslineas_; }
    int contador() const { return ac_; }
    bool encgram() const { return cgram_; }
    int desplazamiento() const { return desp_; }
    const std::array<uint8_t, 80>& ddram() const { return ddram_; }
    const std::array<uint8_t, 64>& cgram() const { return cgramdatos_; }

    int columnas() const { return columnas_; }
    int filas() const { return filas_; }

    bool operator==(const Hd44780&) const = default;

    // Writes lost because they came while the controller was busy, each
    // described ("orden 01" or "dato 41").
    const std::vector<std::string>& perdidas() const { return perdidas_; }
    int totalperdidas() const { return totalperdidas_; }

private:
    int columnas_, filas_;
    std::array<uint8_t, 80> ddram_{};
    std::array<uint8_t, 64> cgramdatos_{};
    int ac_ = 0;
    bool cgram_ = false;
    bool incremento_ = true, desplaza_ = false;
    bool display_ = false, cursor_ = false, parpadeo_ = false;
    bool ocho_ = true, doslineas_ = false;
    int desp_ = 0;
    uint8_t dr_ = 0x20;  // the data register a read gives
    double ocupadohasta_ = 0;
    bool segundamitad_ = false;  // 4-bit bus: the next nibble is the low one
    uint8_t alta_ = 0;
    uint8_t lectura_ = 0;  // the byte being read on a 4-bit bus
    uint8_t salida_ = 0;
    bool leyendo_ = false;
    std::vector<std::string> perdidas_;
    int totalperdidas_ = 0;

    void escribe(double t, bool rs, uint8_t byte);
    void lee(double t, bool rs);
    void instruccion(uint8_t i, double t);
    void dato(uint8_t d);
    void mueve(bool mas);
    void carga();
    int indice(int direccion) const;
    void pierde(bool rs, uint8_t byte, bool lectura);
};

// The 5x8 glyph (rows from the top, 5 bits each, bit 4 the left column) of
// a character code of the A00 character ROM. `exacto` false for the codes
// whose glyph is not drawn from the ROM (some of the upper half): the
// glyph is then an outlined box.
std::array<uint8_t, 8> glifoa00(uint8_t codigo, bool* exacto = nullptr);

// The glyph a controller shows for a code: the user characters for 0x00..0x0F.
std::array<uint8_t, 8> glifo(const Hd44780& l, uint8_t codigo);

// A row as the eye reads it: each cell's character as textoa00 writes it,
// a blank where nothing is shown.
std::string textofila(const Hd44780& l, int fila);

// The character code as text: ASCII as itself, the A00 symbols as their
// Unicode characters (UTF-8), a user character as "\0".."\7", and "\\", "\"".
std::string textoa00(uint8_t codigo);

}  // namespace picaro
