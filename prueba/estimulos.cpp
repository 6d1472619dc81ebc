/*
 * Reads stimuli, one event per line made of a cycle and an action, and checks them against the
 * chip and the settings of the run. Each line is tried first as a plain pin change by a quick
 * reader; what that one refuses goes to the general reader, which decides whether it is an error.
 * Reading stops at the first bad line, and good events end up in cycle order. Whether the MCLR pin
 * acts as /MCLR must be settled before the events are checked, since that decides if its level may
 * be set.
 */
#include "prueba/estimulos.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/texto.h"
#include "asm/texto.h"
#include "core/modelos.h"
#include "files/lineas.h"

namespace picaro {

namespace {

// The most common line, "CICLO PIN=0" or "CICLO PIN=1" with a pin that
// exists, read without taking it into words: what the general reading
// makes of it, or nullopt for any other line.
bool lineapin(std::string_view l, Evento& e) {
    const auto blanco = [](char c) { return c == ' ' || c == '\t'; };
    size_t i = 0;
    while (i < l.size() && blanco(l[i])) ++i;
    const size_t cifras = i;
    while (i < l.size() && l[i] >= '0' && l[i] <= '9') ++i;
    // Up to 18 digits fit in an int64_t, so the count below is used without testing it. Longer
    // numbers are left to the general reading, which can report them.
    if (i == cifras || i - cifras > 18 || i == l.size() || !blanco(l[i])) return false;
    const int64_t ciclo = *leecuenta(l.substr(cifras, i - cifras));
    while (i < l.size() && blanco(l[i])) ++i;
    const size_t desde = i;
    while (i < l.size() && !blanco(l[i]) && l[i] != '#' && l[i] != '"') ++i;
    const std::string_view accion = l.substr(desde, i - desde);
    while (i < l.size() && blanco(l[i])) ++i;
    // Only a comment may follow the action; a second word or a quote sends the line to the general
    // reading.
    if (i < l.size() && l[i] != '#') return false;
    const size_t igual = accion.find('=');
    // The `=` must be the last character but one: in `GP0=1` it is at 3 and the size is 5, while
    // `GP0=10` has size 6 and is refused.
    if (igual == std::string_view::npos || igual == 0 || accion.size() != igual + 2) return false;
    const char nivel = accion[igual + 1];
    if (nivel != '0' && nivel != '1') return false;
    // The name in capitals, as the general reading takes it.
    char nombre[8];
    // A name that does not fit the buffer is not an error yet: the general reading gets the line
    // and judges it.
    if (igual > sizeof nombre) return false;
    for (size_t k = 0; k < igual; ++k) {
        const char c = accion[k];
        nombre[k] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const std::string_view n(nombre, igual);
    const auto pin = n == "MCLR" ? std::optional<NombrePin>(pinmclr) : leenombrepin(n);
    if (!pin) return false;
    // The event is filled in only once nothing can fail, so a refused line leaves `e` untouched.
    e.ciclo = ciclo;
    e.pin = *pin;
    e.nivel = nivel == '1';
    return true;
}

}  // namespace

LineaEstimulo leelineaestimulo(std::string_view linea) {
    LineaEstimulo r;
    if (Evento e; lineapin(linea, e)) {
        r.evento = std::move(e);
        return r;
    }
    const std::vector<Palabra> p = palabras(linea);
    // A line without words gives neither an event nor an error; callers have to accept both being
    // empty.
    if (p.empty()) return r;
    auto mal = [&](std::string m) {
        r.error = std::move(m);
        return r;
    };
    const std::string& ciclo = p[0].texto;
    Evento e;
    if (const auto c = leecuenta(ciclo)) {
        e.ciclo = *c;
    } else {
        // Tells the two failures apart: digits alone that leecuenta refused are reported as too
        // large, anything else as not a decimal number.
        const bool cifras =
            !ciclo.empty() && std::all_of(ciclo.begin(), ciclo.end(), [](char c) { return c >= '0' && c <= '9'; });
        return mal(cifras ? "el ciclo es demasiado grande: " + cita(ciclo)
                          : "el ciclo no es un número decimal: " + cita(ciclo));
    }
    if (p.size() < 2) return mal("falta la acción tras el ciclo");
    // Must come before the limit of one action per line, because a board action may take more
    // words after it. A quoted word is not taken as one.
    if (!p[1].citada && esaccionplaca(p[1].texto)) {
        if (auto m = leeaccionplaca(p, 1, e)) return mal(std::move(*m));
        r.evento = std::move(e);
        return r;
    }
    if (p.size() > 2) return mal("sobra " + cita(p[2].texto) + " (una acción por línea)");
    // Compared in capitals, but the messages quote the word as it was written.
    const std::string a = mayusculas(p[1].texto);
    if (a == "T0CKI") {
        e.accion = Accion::t0cki;
    } else if (a == "MCLR") {
        e.accion = Accion::mclr;
    } else if (a == "WDT") {
        e.accion = Accion::wdt;
    } else if (a == "POR") {
        e.accion = Accion::por;
    } else if (const size_t igual = a.find('='); igual != std::string::npos) {
        const auto pin = leepinaccion(std::string_view(a).substr(0, igual));
        // The position found in `a` also cuts the original text, which relies on mayusculas
        // keeping the length.
        if (!pin) return mal("pin desconocido: " + cita(p[1].texto.substr(0, igual)));
        const std::string_view nivel = std::string_view(a).substr(igual + 1);
        if (nivel != "0" && nivel != "1") return mal("nivel no válido: " + cita(p[1].texto) + " (el nivel es 0 o 1)");
        // Neither this branch nor lineapin sets `accion`: both count on a new Evento standing for
        // a pin change.
        e.pin = *pin;
        e.nivel = nivel == "1";
    } else {
        return mal("acción desconocida: " + cita(p[1].texto) +
                   " (PIN=0, PIN=1, T0CKI, MCLR, WDT, POR, pulsa, suelta, tecla o escribe)");
    }
    r.evento = e;
    return r;
}

namespace {

// Adds line `n`; false, with the error kept, when it is bad.
bool anade(Estimulos& r, std::string_view l, int64_t n) {
    // The common line straight into its place.
    Evento& nuevo = r.eventos.emplace_back();
    if (lineapin(l, nuevo)) {
        nuevo.linea = n;
        return true;
    }
    // The place taken above is given back first; otherwise a blank line would leave an empty event
    // in the list.
    r.eventos.pop_back();
    LineaEstimulo le = leelineaestimulo(l);
    if (le.error) {
        r.error = ErrorLinea{n, std::move(*le.error)};
        // No partial list goes with an error: the events read before the bad line are dropped.
        r.eventos.clear();
        return false;
    }
    if (le.evento) {
        le.evento->linea = n;
        r.eventos.push_back(std::move(*le.evento));
    }
    return true;
}

// Room for the events of a file of stimuli, from its size (a line of a
// long run takes some 15 bytes), so that a long file is not copied as it
// grows; a guess, capped.
void reserva(std::vector<Evento>& v, const std::string& ruta) {
    std::error_code e;
    const auto tamano = std::filesystem::file_size(ruta, e);
    // A file of 1200000 bytes reserves 100000 events, and the cap is 1048576; beyond that the
    // vector grows as usual. If the size can't be had, nothing is reserved and the read itself
    // tells of the failure.
    if (!e) v.reserve(static_cast<size_t>(std::min<uintmax_t>(tamano / 12, uintmax_t{1} << 20)));
}

// The sort has to be stable: events of the same cycle must keep the order of their lines, as with
// a pin set to 1 and then to 0.
void ordena(Estimulos& r) {
    const auto antes = [](const Evento& a, const Evento& b) { return a.ciclo < b.ciclo; };
    // Most files are written in order: no copy then.
    if (!std::is_sorted(r.eventos.begin(), r.eventos.end(), antes))
        std::stable_sort(r.eventos.begin(), r.eventos.end(), antes);
}

}  // namespace

Estimulos leeestimulos(std::string_view texto) {
    Estimulos r;
    int64_t n = 0;
    // Blank lines are counted too, so the numbers in errors match the lines of the text.
    for (std::string_view l : partelineas(texto))
        if (!anade(r, l, ++n)) return r;
    ordena(r);
    return r;
}

CargaEstimulos cargaestimulos(const std::string& ruta) {
    CargaEstimulos c;
    reserva(c.estimulos.eventos, ruta);
    LectorLineas lector(ruta);
    std::string linea;
    int64_t n = 0;
    for (;;) {
        const LectorLineas::Estado e = lector.siguiente(linea);
        // `leido` is still false here, which tells a failed read from a bad line, even if some
        // events were already taken.
        if (e == LectorLineas::Estado::error) return c;
        if (e == LectorLineas::Estado::fin) break;
        // A UTF-8 byte order mark would stand before the digits of the first cycle and make that
        // line bad.
        if (++n == 1 && linea.starts_with("\xEF\xBB\xBF")) linea.erase(0, 3);
        // Leaves the loop instead of returning: the file could be read, so `leido` becomes true
        // and the error travels in `estimulos`.
        if (!anade(c.estimulos, linea, n)) break;
    }
    c.leido = true;
    ordena(c.estimulos);
    return c;
}

EstimulosListos preparaestimulos(const std::string& ruta, const Pic& p, Permisos& e, bool pulsa) {
    EstimulosListos r;
    if (!ruta.empty()) {
        CargaEstimulos c = cargaestimulos(ruta);
        if (!c.leido) {
            r.leido = false;
            return r;
        }
        if (c.estimulos.error) {
            r.error = std::move(c.estimulos.error);
            return r;
        }
        r.eventos = std::move(c.estimulos.eventos);
    }
    // Changes the caller's permissions, and has to come before the check, which reads them.
    // Without a file the events are empty, but `pulsa` can still turn it on. A model without an
    // MCLR pin never gets it.
    e.mclr = p.modelo.pinmclr >= 0 && (pulsa || pulsamclr(r.eventos));
    r.error = compruebaeventos(r.eventos, p, e);
    return r;
}

Permisos permisos(const Pic& p, bool watchdog, bool frecuencia, const std::optional<std::string>& fr) {
    Permisos e;
    e.watchdog = watchdog;
    // A model with no oscillator pins has none to give up to an external clock, so the permission
    // stays off.
    e.relojexterno = frecuencia && p.modelo.pinesreloj != 0;
    // A frequency of 0 generates no signal, so the T0CKI button stays usable.
    e.t0ckigenerada = fr && valordecimal(*fr) > 0;
    return e;
}

// An empty string means the pin is accepted. Existence is tested first, because the later messages
// ask for the pin's name in this model.
std::string pinrechazado(const Pic& p, const Permisos& e, NombrePin pin, std::string_view escrito) {
    const std::string_view modelo(p.modelo.nombre);
    if (!pinexiste(p, pin)) return "el " + std::string(modelo) + " no tiene el pin " + std::string(escrito);
    if (pin.puerto == 'B') {
        // `pinesreloj` is a mask with one bit per pin of port B: with 0x30, bits 4 and 5 are
        // refused and bit 3 passes.
        if (e.relojexterno && (p.modelo.pinesreloj >> pin.bit & 1) != 0)
            return "con reloj externo, el pin " + nombrepin(p, pin) + " del " + std::string(modelo) +
                   " es del oscilador";
        // `mclrpalabra` only chooses the reason given; `mclr` alone decides the refusal.
        if (e.mclr && pin.bit == p.modelo.pinmclr)
            return e.mclrpalabra ? "el pin " + nombrepin(p, pin) + " es /MCLR: la palabra de configuración activa MCLR"
                                 : "el pin " + nombrepin(p, pin) + " es /MCLR cuando se pulsa MCLR";
    }
    return {};
}

std::string botonrechazado(const Permisos& e, Accion a) {
    if (a == Accion::wdt && !e.watchdog) return "WDT solo actúa con el watchdog activado";
    if (a == Accion::t0cki && e.t0ckigenerada) return "T0CKI no actúa mientras se genera una señal de T0CKI";
    return {};
}

std::optional<ErrorLinea> compruebaeventos(const std::vector<Evento>& eventos, const Pic& p, const Permisos& e) {
    // Reported in the order of the lines, not of the cycles.
    const Evento* primero = nullptr;
    std::string mensaje;
    // A pin found good once is good again: most files name one or two.
    std::optional<NombrePin> bueno;
    for (const Evento& ev : eventos) {
        if (primero && ev.linea >= primero->linea) continue;
        // Skipping works because neither the chip nor the permissions change during the loop. Only
        // the last good pin is remembered, and a refused one never is.
        if (ev.accion == Accion::pin && bueno && ev.pin == *bueno) continue;
        const std::string escrito{ev.pin.puerto, static_cast<char>('0' + ev.pin.bit)};
        std::string m = ev.accion == Accion::pin ? pinrechazado(p, e, ev.pin, escrito) : botonrechazado(e, ev.accion);
        if (m.empty()) {
            if (ev.accion == Accion::pin) bueno = ev.pin;
            continue;
        }
        primero = &ev;
        mensaje = std::move(m);
    }
    if (!primero) return std::nullopt;
    return ErrorLinea{primero->linea, mensaje};
}

// Counts both the button and a level set on the MCLR pin, since either needs the pin to act as
// /MCLR.
bool pulsamclr(const std::vector<Evento>& eventos) {
    return std::any_of(eventos.begin(), eventos.end(), [](const Evento& e) {
        return e.accion == Accion::mclr || (e.accion == Accion::pin && e.pin == pinmclr);
    });
}

}  // namespace picaro
