#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pic.h"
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
};

struct Evento {
    int64_t ciclo = 0;  // applied at the first instruction boundary at or after it
    Accion accion = Accion::pin;
    NombrePin pin;
    bool nivel = false;
    int64_t linea = 0;  // in its file
};

// One stimulus line, "CICLO ACCION", or a comment or blank line (nullopt
// without error). The cycle is decimal; the action PIN=0, PIN=1 (MCLR=0
// and MCLR=1 hold /MCLR at that level), T0CKI, MCLR, WDT or POR, in any
// case.
struct LineaEstimulo {
    std::optional<Evento> evento;
    std::optional<std::string> error;
};
LineaEstimulo leelineaestimulo(std::string_view linea);

// A whole stimulus file: its events sorted by cycle, those of one cycle in
// the order of their lines; or the first bad line.
struct Estimulos {
    std::vector<Evento> eventos;
    std::optional<ErrorLinea> error;
};
Estimulos leeestimulos(std::string_view texto);

// What the run around the stimuli allows: the checks that need the model
// and the settings.
struct Entorno {
    bool watchdog = false;       // the watchdog is on (the WDT button is enabled)
    bool relojexterno = false;   // 12C50x with the external clock: GP4 and GP5 are its pins
    bool t0ckigenerada = false;  // a T0CKI frequency is set: the T0CKI button is disabled
    bool mclr = false;           // 12C50x with MCLR enabled: GP3 is /MCLR
    bool mclrpalabra = false;    // and the configuration word enabled it
};

// The first event the model or the settings refuse, with its line.
std::optional<ErrorLinea> compruebaeventos(const std::vector<Evento>& eventos, const Pic& p, const Entorno& e);

// Whether any event presses MCLR or sets its level (which, on the 12C50x,
// takes GP3 as /MCLR).
bool pulsamclr(const std::vector<Evento>& eventos);

// The message for one refused pin, or empty when the pin may be clicked.
std::string pinrechazado(const Pic& p, const Entorno& e, NombrePin pin, std::string_view escrito);
// The message for a refused button, or empty.
std::string botonrechazado(const Entorno& e, Accion a);

}  // namespace picaro

namespace picaro {

// The stimulus file at `ruta` (a regular file), read line by line. `leido`
// false when it could not be read at all.
struct CargaEstimulos {
    bool leido = false;
    Estimulos estimulos;
};
CargaEstimulos cargaestimulos(const std::string& ruta);

}  // namespace picaro
