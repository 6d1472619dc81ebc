#pragma once
#include <array>
#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "asm/simbolos.h"
#include "placa/esquema.h"
#include "prueba/estimulos.h"
#include "prueba/pruebas.h"

namespace picaro {

// Something that keeps a test file from running: a line of it or of a file
// it names, or a file that cannot be read (`lectura`: "Error en lectura").
struct Problema {
    std::string fichero;  // as the messages name it
    std::string ruta;     // where it was read
    int64_t linea = 0;
    std::string mensaje;
    bool lectura = false;
    bool completo = false;  // `mensaje` is a whole message of the HEX reader ("\r" breaks)
};

struct CasoListo {
    size_t indice = 0;  // in `casos` of the file
    Ajustes ajustes;    // the file's, with the case's over them
    bool relojexterno = false;
    bool mclr = false;  // a 12C50x case that presses MCLR or whose word enables it: GP3 is /MCLR
    std::vector<Evento> eventos;
    std::string estimulo;          // the stimulus file read, or empty
    std::string vcd;               // where its waveform goes, or empty
    std::optional<Esquema> placa;  // the board around the chip, if any
};

// A test file read and checked, with its program loaded: ready to run.
struct PruebasListas {
    std::string nombre;  // the file as named
    std::string ruta;    // where it was read
    Pruebas pruebas;
    int modelo = 0;        // row of `modelos`
    std::string programa;  // its file as messages name it
    std::array<int16_t, 2048> memoria{};
    bool fuente = false;      // assembled: `simbolos` holds its labels
    bool convertido = false;  // a gpasm source, assembled once converted
    // Of a source in Picaro's language: the address of each of its lines
    // (-1 for none), for the coverage of its lines.
    std::vector<int> direcciones;
    std::vector<Simbolo> simbolos;
    std::vector<std::string> incluidos;  // the files a converted program includes
    std::optional<int> configuracion;    // a converted gpasm source's __CONFIG, or a HEX file's word
    std::vector<std::string> avisos;     // the HEX reader's warnings ("\r" breaks)
    std::vector<CasoListo> casos;
};

struct Preparacion {
    std::optional<PruebasListas> listas;
    // Otherwise why not: the test file or a stimulus cannot be used (2), or
    // the program cannot be loaded (1).
    std::vector<Problema> problemas;
    int estado = 0;
};

// Reads the test file `ruta` (messages name it `nombre`); the files it names
// are relative to `carpeta`, and must stay inside its tree unless
// `rutaslibres`.
Preparacion preparapruebas(const std::string& nombre, const std::string& ruta, const std::string& carpeta,
                           bool rutaslibres = false);

struct ResultadoCaso {
    std::string nombre;
    int64_t linea = 0;
    bool bien = true;
    std::string mensaje;  // of a failure: "fichero:línea: ..."
    std::string tipo;     // of a failure: "espera", "ejecuta", "vcd", ...
    // Of a failure: PC and CICLOS there, then the last steps up to it as
    // the trace shows them; lines end with "\n".
    std::string detalle;
    int64_t pasos = 0;  // of a failure: the steps made up to it
    // What its `mide` lines measured, in order: "mide INICIO FIN: N ciclos".
    std::vector<std::string> medidas;
    double segundos = 0;
    bool interrumpido = false;
    std::array<uint64_t, 32> ejecutadas{};  // the words its run executed
};

// The steps a failure's detail shows.
inline constexpr size_t pasosdetalle = 8;

// Runs one case from a power-on reset with its settings; `interrupcion`
// raised stops it at the next instruction boundary. A failure is run again
// with the trace on to tell the last steps before it.
ResultadoCaso correcaso(const PruebasListas& l, const CasoListo& k,
                        const volatile std::sig_atomic_t* interrupcion = nullptr);

}  // namespace picaro
