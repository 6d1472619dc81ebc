#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pic.h"
#include "placa/esquema.h"
#include "prueba/pines.h"
#include "prueba/texto.h"

namespace picaro {

// What a stimulus does: the window's control of the same name.
enum class Accion : unsigned char {
    pin,    // a click on the pin's box, to the level given
    t0cki,  // the T0CKI button: one edge
    mclr,   // the MCLR button
    wdt,    // the WDT button: a forced watchdog overflow
    por,    // the POR button
    // The board's parts, by name: a button held (for `ms` when not 0) or
    // let go, a key of the keypad, text typed into the terminal.
    pulsa,
    suelta,
    tecla,
    escribe,
};

struct Evento {
    int64_t ciclo = 0;  // applied at the first instruction boundary at or after it
    Accion accion = Accion::pin;
    NombrePin pin;
    bool nivel = false;
    int64_t linea = 0;  // in its file
    // The board's actions: the part, the key or the text, how long a press lasts.
    std::string pieza;
    std::string texto;
    double ms = 0;
};

inline bool esdeplaca(Accion a) { return a >= Accion::pulsa; }

// One stimulus line, "CICLO ACCION", or a comment or blank line (nullopt
// without error). The cycle is decimal; the action PIN=0, PIN=1 (MCLR=0
// and MCLR=1 hold /MCLR at that level), T0CKI, MCLR, WDT or POR, in any
// case. The board's actions: pulsa NOMBRE [N ms], suelta NOMBRE, tecla
// NOMBRE 5, escribe NOMBRE "texto".
struct LineaEstimulo {
    std::optional<Evento> evento;
    std::optional<std::string> error;
};
LineaEstimulo leelineaestimulo(std::string_view linea);

// Whether the word (any case) starts a board action.
bool esaccionplaca(std::string_view palabra);
// The board action of words w[i..] into `e` (its cycle and line aside); the
// reason when they are bad. A text is written as the board's state writes it:
// \r \n \t \\ and \xNN stand for those bytes.
std::optional<std::string> leeaccionplaca(const std::vector<Palabra>& w, size_t i, Evento& e);
std::optional<std::string> desescapa(std::string_view texto);
// How long `tecla` holds a key when no time is given.
inline constexpr double msdetecla = 100;

// A whole stimulus file: its events sorted by cycle, those of one cycle in
// the order of their lines; or the first bad line.
struct Estimulos {
    std::vector<Evento> eventos;
    std::optional<ErrorLinea> error;
};
Estimulos leeestimulos(std::string_view texto);

// What the run around the stimuli allows: the checks that need the model
// and the settings.
struct Permisos {
    bool watchdog = false;       // the watchdog is on (the WDT button is enabled)
    bool relojexterno = false;   // 12C50x with the external clock: GP4 and GP5 are its pins
    bool t0ckigenerada = false;  // a T0CKI frequency is set: the T0CKI button is disabled
    bool mclr = false;           // 12C50x with MCLR enabled: GP3 is /MCLR
    bool mclrpalabra = false;    // and the configuration word enabled it
};

// What a run with these settings allows on the model: the watchdog on, a
// system frequency given, a T0CKI frequency given (as typed).
Permisos permisos(const Pic& p, bool watchdog, bool frecuencia, const std::optional<std::string>& fr);

// The first event the model or the settings refuse, with its line.
std::optional<ErrorLinea> compruebaeventos(const std::vector<Evento>& eventos, const Pic& p, const Permisos& e);

// The first board action whose part is not on the board `placa` (none:
// every board action is refused).
std::optional<ErrorLinea> compruebaplaca(const std::vector<Evento>& eventos, const Esquema* placa);

// Whether any event presses MCLR or sets its level (which, on the 12C50x,
// takes GP3 as /MCLR).
bool pulsamclr(const std::vector<Evento>& eventos);

// The message for one refused pin, or empty when the pin may be clicked.
std::string pinrechazado(const Pic& p, const Permisos& e, NombrePin pin, std::string_view escrito);
// The message for a refused button, or empty.
std::string botonrechazado(const Permisos& e, Accion a);

}  // namespace picaro

namespace picaro {

// The stimulus file at `ruta` (a regular file), read line by line. `leido`
// false when it could not be read at all.
struct CargaEstimulos {
    bool leido = false;
    Estimulos estimulos;
};
CargaEstimulos cargaestimulos(const std::string& ruta);

// The stimuli of a run, as `run` and a test case prepare them: the file at
// `ruta` (none when empty) read and checked against the model and `e`, whose
// `mclr` is set first (a 12C50x whose stimuli, or `pulsa`, press MCLR).
// `leido` false when the file could not be read; `error` the first bad or
// refused line.
struct EstimulosListos {
    bool leido = true;
    std::vector<Evento> eventos;
    std::optional<ErrorLinea> error;
};
EstimulosListos preparaestimulos(const std::string& ruta, const Pic& p, Permisos& e, bool pulsa = false);

}  // namespace picaro
