#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace picaro::cli {

enum class Sub { ayuda, asm_, dis, hex84, run, prueba, importa };

// A pin level given with --pin: port 'A', 'B' or 'C', bit, level.
struct Pin {
    char puerto = 'A';
    int bit = 0;
    bool nivel = false;
    std::string texto;  // as written, for messages
};

// The command line, checked for shape only: names of files and models are
// checked by the commands that use them.
struct Orden {
    Sub sub = Sub::ayuda;
    std::string fichero;
    std::string modelo = "16C57";
    std::string salida;            // -o
    std::string listado;           // -l
    bool fuente = false;           // dis --fuente
    int64_t pasos = 1000;          // -n
    std::optional<int64_t> atras;  // --atras: steps undone after the run
    std::optional<int64_t> ciclos;
    std::optional<std::string> frec, fr;
    bool wdt = false;
    std::vector<Pin> pines;
    std::vector<std::string> pararsi;  // run --parar-si, as given
    bool traza = false;
    std::string estimulo;                             // run --estimulo
    std::string vcd;                                  // run --vcd
    std::optional<std::vector<std::string>> senales;  // run --senales: the only signals of the VCD
    bool vcdpaso = false;                             // run --vcd-paso: the VCD from single steps
    std::string placa;                                // run --placa: the board around the chip
    bool terminal = false;                            // run --terminal: the board's terminal on standard input and output
    std::vector<std::string> ficheros;                // prueba: every file, the first is `fichero`
    std::string junit;                                // prueba --junit
    bool rutaslibres = false;                         // prueba --rutas-libres: files named anywhere
    std::optional<std::string> filtro;                // prueba --filtro: the cases whose names contain it
    int64_t parte = 1, partes = 1;                    // prueba --parte K/N
    int64_t trabajos = 1;                             // prueba -j N: cases run at once
    std::string cobertura;                            // prueba --cobertura: Cobertura XML
    std::string lcov;                                 // prueba --lcov: lcov tracefile
    bool perfil = false;                              // run --perfil
};

// The parsed line, or the reason it is bad usage.
struct Lectura {
    std::optional<Orden> orden;
    std::string error;
    std::optional<Sub> sub;  // the command named, when it is one
};

Lectura leeorden(const std::vector<std::string>& args);

// The usage text, in Spanish, ended by a line break: the whole of it, or
// one command's.
std::string uso();
std::string uso(Sub s);
// After a usage error: the command's usage line (or the commands) and how to
// get help.
std::string usobreve(std::optional<Sub> s);

}  // namespace picaro::cli
