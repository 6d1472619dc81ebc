/*
 * Ties a test case to its board: reads the .placa file for a model, checks before the run that
 * each board step can act, and compares what the parts show with what a step expects. The check
 * and the comparison find a part through the same lookup, so a step that passed the check gets the
 * same index later. That order matters: the comparison uses the index without testing it for -1.
 */
#include "prueba/casosplaca.h"

#include "asm/texto.h"
#include "files/lineas.h"

namespace picaro {

namespace {

const char* nombretipo(EsperaPlaca::Que q) {
    switch (q) {
        case EsperaPlaca::Que::lcd: return "LCD";
        case EsperaPlaca::Que::serie: return "SERIE";
        case EsperaPlaca::Que::display: return "DISPLAY";
        default: return "LED";
    }
}

// Has to agree with nombretipo: both take any kind they don't list as an LED, so a kind added to
// Que needs its case in each of them, or it would be looked up and named as an LED.
TipoPieza tipode(EsperaPlaca::Que q) {
    switch (q) {
        case EsperaPlaca::Que::lcd: return TipoPieza::lcd;
        case EsperaPlaca::Que::serie: return TipoPieza::serie;
        case EsperaPlaca::Que::display: return TipoPieza::display;
        default: return TipoPieza::led;
    }
}

// The part an expectation reads: by its name, or the board's only one of
// that kind. -1 with the reason in `por` otherwise.
int pieza(const Esquema& e, TipoPieza t, const std::string& nombre, const char* palabra, std::string& por) {
    if (!nombre.empty()) {
        const Pieza* p = e.busca(nombre);
        // The index is the distance from the first element, so busca has to return a pointer into
        // `piezas` itself. A part of another kind with that name gives the same message as an
        // unknown name.
        if (p && p->tipo == t) return static_cast<int>(p - e.piezas.data());
        por = "la placa no tiene ningún " + std::string(palabra) + " que se llame " + cita(nombre);
        return -1;
    }
    int r = -1;
    for (size_t i = 0; i < e.piezas.size(); ++i) {
        if (e.piezas[i].tipo != t) continue;
        // A second match makes an unnamed reference ambiguous. With LEDs at 0 and 3, r is 0 when i
        // reaches 3, and the search fails instead of taking the first.
        if (r >= 0) {
            por = "la placa tiene más de un " + std::string(palabra) + ": diga cuál tras " + palabra;
            return -1;
        }
        r = static_cast<int>(i);
    }
    if (r < 0) por = "la placa no tiene ningún " + std::string(palabra);
    return r;
}

std::string quitafinal(std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

}  // namespace

ErrorPlacaPrueba leeplacaprueba(const std::string& ruta, const Modelo& m, std::optional<Esquema>& esquema) {
    ErrorPlacaPrueba r;
    const std::optional<std::string> texto = leetexto(ruta);
    if (!texto) {
        // `error` stays empty here, so a caller has to look at `lectura` as well.
        r.lectura = true;
        return r;
    }
    LecturaPlaca l = leeplaca(*texto, m);
    if (l.error) {
        r.enfichero = true;
        r.error = ErrorLinea{l.error->linea, l.error->mensaje};
        return r;
    }
    for (const Pieza& p : l.esquema.piezas) {
        // Compared in capitals, so a part called `mclr` is refused too.
        const std::string n = mayusculas(p.nombre);
        if (n == "T0CKI" || n == "MCLR" || n == "WDT" || n == "POR") {
            r.error =
                ErrorLinea{0, "la pieza " + cita(p.nombre) + " de la placa se llama como un botón del PIC (pulsa " + n +
                                  " es el botón): cámbiele el nombre"};
            return r;
        }
    }
    // Written only on success; after any return above, the caller's `esquema` is as it was.
    esquema = std::move(l.esquema);
    return r;
}

std::optional<std::string> compruebapasoplaca(const PasoCaso& p, const Esquema* esquema) {
    if (p.tipo != PasoCaso::Tipo::placa && p.tipo != PasoCaso::Tipo::esperaplaca) return std::nullopt;
    if (!esquema) return "el caso no tiene placa (placa FICHERO)";
    if (p.tipo == PasoCaso::Tipo::placa) {
        if (const auto e = compruebaplaca({p.accion}, esquema)) return e->mensaje;
        return std::nullopt;
    }
    const EsperaPlaca& e = p.esperaplaca;
    std::string por;
    if (e.que == EsperaPlaca::Que::led) {
        // Only the presence of each LED matters here; its level is compared by faltaplaca.
        for (const auto& [nombre, nivel] : e.leds)
            if (pieza(*esquema, TipoPieza::led, nombre, "LED", por) < 0) return por;
        return std::nullopt;
    }
    const int i = pieza(*esquema, tipode(e.que), e.pieza, nombretipo(e.que), por);
    if (i < 0) return por;
    const Pieza& x = esquema->piezas[static_cast<size_t>(i)];
    // Rows count from 1: with two rows, 2 passes and 3 is refused. faltaplaca takes one off to get
    // the row's index.
    if (e.que == EsperaPlaca::Que::lcd && e.fila > x.filas)
        return "el LCD " + x.nombre + " tiene " + std::to_string(x.filas) + " líneas";
    return std::nullopt;
}

std::optional<std::string> faltaplaca(const Placa* p, const EsperaPlaca& e) {
    // A board without parts is no board: the check before the run said so.
    if (!p) return "la placa no tiene piezas";
    const Placa& placa = *p;
    const Esquema& q = placa.esquema();
    std::string por;
    if (e.que == EsperaPlaca::Que::led) {
        for (const auto& [nombre, nivel] : e.leds) {
            const int i = pieza(q, TipoPieza::led, nombre, "LED", por);
            // Relies on compruebapasoplaca having accepted this step against the same scheme; a -1
            // would turn into a huge index.
            const bool es = placa.encendido(static_cast<size_t>(i));
            if (es != nivel) return "se esperaba " + nombre + '=' + (nivel ? "1" : "0") + " y es " + (es ? "1" : "0");
        }
        return std::nullopt;
    }
    const size_t i = static_cast<size_t>(pieza(q, tipode(e.que), e.pieza, nombretipo(e.que), por));
    // Names the part only if the step did, and the row only for an LCD: row 2 of an LCD called P1
    // gives `LCD P1 2 `, with the expected text after it in quotes.
    const std::string cabeza = std::string(nombretipo(e.que)) + (e.pieza.empty() ? "" : " " + e.pieza) +
                               (e.que == EsperaPlaca::Que::lcd ? " " + std::to_string(e.fila) : std::string()) + " ";
    std::string es;
    bool bien = false;
    switch (e.que) {
        case EsperaPlaca::Que::lcd:
            // Blanks at the end of the line are not told from an empty place.
            es = textofila(*placa.lcd(i), e.fila - 1);
            bien = quitafinal(es) == quitafinal(e.texto);
            break;
        case EsperaPlaca::Que::serie:
            es = placa.terminal(i)->recibido;
            // The whole of `recibido` has to match, not just its end, and trailing blanks count,
            // unlike on the LCD.
            bien = es == e.texto;
            break;
        default:
            es = placa.digitos(i);
            bien = es == e.texto;
            break;
    }
    if (bien) return std::nullopt;
    return "se esperaba " + cabeza + '"' + escapa(e.texto) + "\" y es \"" + escapa(es) + '"';
}

}  // namespace picaro
