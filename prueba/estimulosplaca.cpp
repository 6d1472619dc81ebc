// The board's actions as the stimuli and the test files write them.
#include <algorithm>
#include <cmath>

#include "app/texto.h"
#include "asm/texto.h"
#include "placa/placa.h"
#include "prueba/estimulos.h"

namespace picaro {

namespace {

// The -1 for anything that is no hex digit also serves desescapa for positions past the end of the
// text, so one sign test covers both.
int cifrahex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A time "N ms" from w[i]: N decimal, at most an hour.
std::optional<std::string> leems(const std::vector<Palabra>& w, size_t i, double& ms) {
    const std::string& n = w[i].texto;
    // The unit is tested before the number, so "pulsa B 50" is told that the time in ms is
    // missing. The size test must come first, as it guards w[i + 1].
    if (i + 1 >= w.size() || mayusculas(w[i + 1].texto) != "MS")
        return "se espera el tiempo en ms tras el nombre (por ejemplo 50 ms): " + cita(n);
    // Zero is refused because an Evento with ms at 0 means a press with no time given.
    const auto v = leecuenta(n);
    if (!v || *v == 0 || *v > 3'600'000) return "tiempo no válido: " + cita(n) + " (de 1 a 3600000 ms)";
    ms = static_cast<double>(*v);
    if (i + 2 < w.size()) return "sobra " + cita(w[i + 2].texto);
    return std::nullopt;
}

}  // namespace

// Gives no partial result: a lone backslash at the end, an unknown letter after one or a bad \x
// makes the whole text nullopt.
std::optional<std::string> desescapa(std::string_view t) {
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\\') {
            r += t[i];
            continue;
        }
        if (++i == t.size()) return std::nullopt;
        switch (t[i]) {
            case 'r': r += '\r'; break;
            case 'n': r += '\n'; break;
            case 't': r += '\t'; break;
            case '\\': r += '\\'; break;
            case 'x': {
                // Here i is on the x and exactly two digits are taken: \x0D gives 0 * 16 + 13 =
                // 13, and \x414 gives "A" followed by a plain 4. Skipping two leaves i on the last
                // digit, which the loop's own increment then passes.
                const int a = i + 1 < t.size() ? cifrahex(t[i + 1]) : -1;
                const int b = i + 2 < t.size() ? cifrahex(t[i + 2]) : -1;
                if (a < 0 || b < 0) return std::nullopt;
                r += static_cast<char>(a * 16 + b);
                i += 2;
                break;
            }
            default: return std::nullopt;
        }
    }
    return r;
}

bool esaccionplaca(std::string_view palabra) {
    const std::string p = mayusculas(palabra);
    return p == "PULSA" || p == "SUELTA" || p == "TECLA" || p == "ESCRIBE";
}

// Expects w[i] to exist and to satisfy esaccionplaca, since any verb other than the first three
// falls into the escribe branch. Fields of `e` are filled as the words are read, so after an error
// it may be half written.
std::optional<std::string> leeaccionplaca(const std::vector<Palabra>& w, size_t i, Evento& e) {
    const std::string verbo = mayusculas(w[i].texto);
    if (i + 1 >= w.size() || w[i + 1].texto.empty()) return "falta el nombre de la pieza tras " + w[i].texto;
    e.pieza = w[i + 1].texto;
    const size_t resto = i + 2;
    if (verbo == "PULSA") {
        e.accion = Accion::pulsa;
        // Without a time, e.ms keeps the value it came with, 0 in a fresh Evento.
        if (resto < w.size()) return leems(w, resto, e.ms);
    } else if (verbo == "SUELTA") {
        e.accion = Accion::suelta;
        if (resto < w.size()) return "sobra " + cita(w[resto].texto);
    } else if (verbo == "TECLA") {
        e.accion = Accion::tecla;
        e.nivel = true;
        // The default is set first and leems overwrites it: "tecla K 5" holds for 100 ms, "tecla K
        // 5 250 ms" for 250.
        e.ms = msdetecla;
        if (resto >= w.size()) return "falta la tecla (por ejemplo tecla " + e.pieza + " 5)";
        const std::string k = mayusculas(w[resto].texto);
        // The length test keeps k[0] valid and stops "12" from passing as key 1. The key is
        // already in upper case, so a and A are the same key.
        const bool existe = k.size() == 1 && std::any_of(teclasteclado.begin(), teclasteclado.end(),
                                                         [&](std::string_view f) { return f.find(k[0]) != f.npos; });
        if (!existe) return "tecla no válida: " + cita(w[resto].texto) + " (0..9, A..D, * o #)";
        e.texto = k;
        if (resto + 1 < w.size()) return leems(w, resto + 1, e.ms);
    } else {
        e.accion = Accion::escribe;
        // Quotes are required even for a single word, and this is checked before any escape is
        // decoded.
        if (resto >= w.size() || !w[resto].citada)
            return "falta el texto entre comillas (por ejemplo escribe " + e.pieza + " \"HOLA\\r\")";
        const auto t = desescapa(w[resto].texto);
        if (!t) return "texto no válido: " + cita(w[resto].texto) + " (\\r, \\n, \\t, \\\\ o \\xNN)";
        e.texto = *t;
        if (resto + 1 < w.size()) return "sobra " + cita(w[resto + 1].texto);
    }
    return std::nullopt;
}

std::optional<ErrorLinea> compruebaplaca(const std::vector<Evento>& eventos, const Esquema* placa) {
    for (const Evento& ev : eventos) {
        if (!esdeplaca(ev.accion)) continue;
        if (!placa) return ErrorLinea{ev.linea, "no hay placa: " + cita(ev.pieza) + " no es ninguna pieza"};
        const Pieza* p = placa->busca(ev.pieza);
        // A null p makes this false, so an unknown name and a part of the wrong type end in the
        // same message.
        const auto es = [&](std::initializer_list<TipoPieza> t) {
            return p && std::find(t.begin(), t.end(), p->tipo) != t.end();
        };
        // The last branch serves both pulsa and suelta, which accept a button or a switch.
        const bool bien = ev.accion == Accion::tecla     ? es({TipoPieza::teclado})
                          : ev.accion == Accion::escribe ? es({TipoPieza::serie})
                                                         : es({TipoPieza::boton, TipoPieza::interruptor});
        if (bien) continue;
        const char* que = ev.accion == Accion::tecla     ? "ningún teclado"
                          : ev.accion == Accion::escribe ? "ningún terminal serie"
                                                         : "ningún botón ni interruptor";
        return ErrorLinea{ev.linea, cita(ev.pieza) + " no es " + que + " de la placa"};
    }
    return std::nullopt;
}

}  // namespace picaro
