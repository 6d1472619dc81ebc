#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/pic.h"
#include "files/informe.h"

namespace picaro {

// The words of one record, first to last; unused cells hold -1, which also
// ends the words.
using Bufferhex = std::array<int16_t, 8>;

// One data record (8-bit merged layout: low byte first, byte address twice
// the word address) for the words of `buffer` starting at word `dir`.
std::string crealin(int dir, const Bufferhex& buffer);
// The same after translating each word of `buffer`, in place, by conv84.
std::string crealinhxx(int dir, Bufferhex& buffer);

// The 14-bit PIC16C84 word of the same instruction and operands.
int16_t conv84(int16_t palabra);

// The whole file for program memory 0..ultdir: records of at most 8 words
// that never span an empty cell, then the end record; CR LF after each line.
std::string textohex(const Pic& pic, bool c84 = false);

// Write the HEX file, translated to the 16C84 code in `salvahxx`. On failure
// the message is "Error en escritura" and the previous file is untouched.
Informe salva(const std::string& ruta, const Pic& pic);
Informe salvahxx(const std::string& ruta, const Pic& pic);

// Verdicts of extlinfic.
namespace veredicto {
inline constexpr int16_t aceptado = 0;
inline constexpr int16_t formato = 1;    // no ":", a record type other than 00, 01 and 04, or a 04 not of 0000
inline constexpr int16_t checksum = 2;   // words stored all the same
inline constexpr int16_t codigo = 3;     // a high byte above 0x0F
inline constexpr int16_t direccion = 4;  // start address beyond the model's memory
inline constexpr int16_t fin = 5;        // end record with a correct checksum
inline constexpr int16_t lectura = -1;   // no room for the checksum, or a word at 2048 or beyond
}  // namespace veredicto

// Byte address of the configuration word (word FFF), where assemblers for
// these chips write `__CONFIG`; it is no program memory.
inline constexpr int direccionconfiguracion = 0x1FFE;

// Checks one record and stores the words of a data record into memprog.
// The line is consumed: the start code, the first eight characters and the
// checksum of a data record are taken off it. An extended linear address
// record of 0000 (INHX32) changes nothing and is accepted; a one-word record
// at byte address 1FFE is the configuration word: it goes to `configuracion`,
// when given, never to memprog. The four ID locations after the model's
// memory (one nibble each, as __IDLOCS writes them) are accepted and left
// aside.
int16_t extlinfic(std::string& linea, Pic& pic, std::optional<int>* configuracion = nullptr);

enum class FinCarga {
    codigofin,     // the end record was read
    sincodigofin,  // the file ended without it
    error,         // stopped on a bad record or a read failure
};

struct InformeCarga : Informe {
    FinCarga fin = FinCarga::error;
    bool errorchecksum = false;
    // The file itself could not be read (or a record ends the reading where
    // no data can be): the message is "Error en lectura" with its reason.
    bool lectura = false;
    // The record that stopped the reading: its line (from 1) and the byte
    // address it names; 0 and -1 when no record stopped it.
    int64_t lineaparada = 0;
    int direccionparada = -1;
    bool masalla = false;  // that record lies past the model's program memory
    // The configuration word the file holds at byte address 1FFE, if any.
    std::optional<int> configuracion;
};

// Reads the HEX file `ruta` into memprog over what is there. `fichhex` is the
// name the messages show ("Error en fichero <fichhex>.\r<reason>",
// right-aligned). A UTF-8 byte-order mark before the first record is skipped.
InformeCarga carga(const std::string& ruta, const std::string& fichhex, Pic& pic);

// A load stopped by a data record past the model's program memory
// (`masalla`), as the console says it: "Error en lectura (registro más allá
// de la memoria de programa, línea N)"; empty for any other outcome. The
// window keeps the reader's own box.
std::string fueradememoria(bool masalla, int64_t linea);

}  // namespace picaro
