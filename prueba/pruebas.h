#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "prueba/estimulos.h"
#include "prueba/pines.h"
#include "prueba/texto.h"

namespace picaro {

// The language of the test files (.prueba): one statement a line, "#" starts
// a comment, words in any case. The settings come before the first case:
//
//   programa FICHERO        .asm (assembled) or .hex, relative to the file
//   modelo 12C508           16C54 .. 12C509 (16C57 when not given)
//   frecuencia 4000         kHz; on the 12C50x the external clock
//   fr 1000                 the T0CKI signal, in Hz
//   watchdog si             or no
//   limite 10000000         cycles an "ejecuta hasta" may take
//
// and each case is `caso "nombre"` followed by its lines:
//
//   pin GP3=0 [GP1=1 ...]   clicks on the pin boxes
//   pulsa MCLR              the button T0CKI, MCLR, WDT or POR
//   ejecuta 2000 ciclos     also: N pasos, hasta 01A, hasta ETIQUETA, hasta dormido,
//                           hasta CONDICIÓN (F10=5, CUENTA>80, escrito F10: app/condicion.h)
//   espera GP2=1 [W=3C ...] each value must be as given
//   estimulo FICHERO        timed actions, counted from the start of the case
//   vcd FICHERO             the case's waveform
//   senales B0,B1,W         the only signals it keeps (as --senales)
//   pon F10=5 W=3 CUENTA=0  registers and RAM set there, as the register editor sets them
//   espera ciclos<1200      also ciclos>N: the cycle count compared
//   mide INICIO FIN         runs to INICIO, then to FIN, and tells the cycles between
//
// With a board (placa FICHERO, in the settings or in a case before its
// first ejecuta) a case also has:
//
//   pulsa BOTON [N ms]      a button or switch closed (for N ms); suelta BOTON
//   tecla TEC 5 [N ms]      a key held (100 ms unless told)
//   escribe TERM "texto"    typed into the terminal (\r \n \t \\ \xNN)
//   espera LCD 1 "HOLA"     line 1 of the LCD, blanks at the end aside
//   espera SERIE "OK\r\n"   all the terminal received in the case
//   espera DISPLAY "12"     the digits shown
//   espera LED ROJO=1       each LED lit (1) or dark (0)
//
// LCD, SERIE and DISPLAY may name the part after the word, and must when the
// board has two of its kind.
//
// A case may also change frecuencia, fr, watchdog and limite, and name its
// estimulo and vcd, before its first ejecuta.

struct Ajustes {
    std::optional<std::string> frecuencia;  // kHz, as typed
    std::optional<std::string> fr;          // Hz, as typed
    std::optional<bool> watchdog;
    std::optional<int64_t> limite;
};

// What an expectation reads.
enum class Dato : unsigned char {
    pin,
    w,
    pc,
    status,
    fsr,
    option,
    tmr0,
    pcl,
    trisa,
    trisb,
    trisc,
    tris,
    pinesa,
    pinesb,
    pinesc,
    gpio,
    fichero,  // Fxx: a file 00..1F as the program sees it now
    banco,    // Bn:xx: file 10..1F of bank n
    ciclos,
    dormido,
};

struct Espera {
    Dato dato = Dato::w;
    NombrePin pin;           // Dato::pin
    int direccion = 0;       // Dato::fichero, Dato::banco
    int banco = 0;           // Dato::banco
    std::string nombre;      // as written, for messages
    int64_t valor = 0;       // expected; for PC, unless a label
    std::string etiqueta;    // PC=ETIQUETA (upper case); for pon, a symbol naming a file
    char comparacion = '=';  // or '<', '>' (ciclos only)
};

enum class Hasta : unsigned char { ciclos, pasos, direccion, etiqueta, dormido, condicion };

// What a board expectation reads: a line of an LCD, all a terminal received,
// the digits of a display, or LEDs.
struct EsperaPlaca {
    enum class Que : unsigned char { lcd, serie, display, led } que = Que::lcd;
    std::string pieza;  // as written; empty: the board's only one of its kind
    int fila = 1;       // lcd, from 1
    std::string texto;  // lcd, serie, display
    std::vector<std::pair<std::string, bool>> leds;
};

struct PasoCaso {
    enum class Tipo : unsigned char { pin, pulsa, ejecuta, espera, placa, esperaplaca, pon, mide } tipo = Tipo::pin;
    int64_t linea = 0;
    // pin: the clicks, with the names as written; pulsa: the button.
    std::vector<std::pair<NombrePin, bool>> pines;
    std::vector<std::string> escritos;
    Accion boton = Accion::mclr;
    // ejecuta
    Hasta hasta = Hasta::ciclos;
    int64_t cuanto = 0;  // cycles, steps or the address
    std::string etiqueta;
    std::string condicion;  // Hasta::condicion, as written
    // espera; pon: the registers and their values
    std::vector<Espera> esperas;
    // placa: the board action (pulsa, suelta, tecla, escribe); esperaplaca
    Evento accion;
    EsperaPlaca esperaplaca;
    // mide: from `cuanto`/`etiqueta` to these, each an address or a label
    int64_t cuantofin = 0;
    std::string etiquetafin;
    std::string escrito;  // "INICIO FIN", as written
};

struct Caso {
    std::string nombre;
    int64_t linea = 0;
    Ajustes ajustes;
    std::string estimulo, vcd;
    int64_t lineaestimulo = 0, lineavcd = 0;
    std::optional<std::vector<std::string>> senales;  // the only signals its waveform keeps
    int64_t lineasenales = 0;
    std::string placa;  // the case's board, over the file's
    int64_t lineaplaca = 0;
    std::vector<PasoCaso> pasos;
};

struct Pruebas {
    std::string programa;
    int64_t lineaprograma = 0;
    std::string modelo = "16C57";
    int64_t lineamodelo = 0;
    Ajustes ajustes;
    std::string placa;
    int64_t lineaplaca = 0;
    std::vector<Caso> casos;
};

// Reads a test file line by line: `linea` for each, `termina` at the end.
// The first error stops it and stays in `error`.
class LectorPruebas {
public:
    bool linea(std::string_view texto);  // false once there is an error
    // The checks of the whole file; the result.
    const std::optional<ErrorLinea>& termina();
    const std::optional<ErrorLinea>& error() const { return error_; }
    Pruebas& pruebas() { return p_; }

private:
    bool mal(std::string mensaje);
    bool ajuste(Ajustes& a, const std::string& palabra, const std::vector<Palabra>& w);
    bool lineacaso(const std::string& palabra, const std::vector<Palabra>& w);
    // The board's words (prueba/pruebasplaca.cpp): nullopt when the line is
    // none of them.
    std::optional<bool> placa(const std::string& palabra, const std::vector<Palabra>& w);
    std::optional<bool> lineaplaca(const std::string& palabra, const std::vector<Palabra>& w, PasoCaso& paso);
    // `senales LISTA`, of a case's waveform: nullopt when the line is not it.
    std::optional<bool> senales(const std::string& palabra, const std::vector<Palabra>& w);
    bool compruebasenales();

    Pruebas p_;
    int64_t n_ = 0;
    bool encaso_ = false;
    bool ejecutado_ = false;  // the case has had an ejecuta
    std::optional<ErrorLinea> error_;
};

struct LecturaPruebas {
    Pruebas pruebas;
    std::optional<ErrorLinea> error;
};
LecturaPruebas leepruebas(std::string_view texto);

// Limits and defaults.
inline constexpr int64_t limitehasta = 10'000'000;
// The most cycles (or steps) a count of a test file may name: hours of run,
// far from where sums of counts could overflow.
inline constexpr int64_t maxcuenta = 1'000'000'000'000;

// The name of a value in messages, and its value written as `espera` takes it.
std::string textovalor(Dato d, int64_t v);

}  // namespace picaro
