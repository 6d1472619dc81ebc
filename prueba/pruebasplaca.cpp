// The board's words of the test files: the board itself, its actions and
// what its parts show.
#include "asm/texto.h"
#include "prueba/pruebas.h"

namespace picaro {

namespace {

// The chip's own buttons; the comparison is exact, so the name must come in upper case.
bool esboton(const std::string& b) { return b == "T0CKI" || b == "MCLR" || b == "WDT" || b == "POR"; }

// An optional part name, then what the word needs: for LCD a line number.
bool nombrado(const std::vector<Palabra>& w, size_t i, size_t necesarios) {
    // Words from `i` on must outnumber the `necesarios` for the first to be a name. With i = 2,
    // `espera LCD 1 "HOLA"` (4 words, 2 needed) has none, while `espera LCD PANT 1 "HOLA"` (5
    // words) names PANT. A quoted word is text, not a name.
    return w.size() > i + necesarios && !w[i].citada;
}

}  // namespace

// nullopt means the line is not one of these words and may still be something else; an error comes
// back as the value of `mal`, so the two must not be mixed up.
std::optional<bool> LectorPruebas::placa(const std::string& palabra, const std::vector<Palabra>& w) {
    if (palabra == "SUELTA" || palabra == "TECLA" || palabra == "ESCRIBE") {
        if (!encaso_) return mal(w[0].texto + " va dentro de un caso (tras caso \"nombre\")");
        return lineacaso(palabra, w);
    }
    if (palabra != "PLACA") return std::nullopt;
    if (encaso_ && ejecutado_) return mal(w[0].texto + " va antes del primer ejecuta del caso");
    if (w.size() < 2 || w[1].texto.empty()) return mal("falta el fichero de la placa");
    if (w.size() > 2) return mal("sobra " + cita(w[2].texto));
    // The same word fills the case's board or the file's, depending on where it stands. The repeat
    // check below therefore works within one scope: a case may name a board although the file has
    // one.
    std::string& f = encaso_ ? p_.casos.back().placa : p_.placa;
    int64_t& l = encaso_ ? p_.casos.back().lineaplaca : p_.lineaplaca;
    if (!f.empty()) return mal("placa ya se dio en la línea " + std::to_string(l));
    f = w[1].texto;
    l = n_;
    return true;
}

// Each nullopt is returned before `paso` is touched, so a line that is not the board's leaves the
// step as it came.
std::optional<bool> LectorPruebas::lineaplaca(const std::string& palabra, const std::vector<Palabra>& w,
                                              PasoCaso& paso) {
    if (palabra == "PULSA" || palabra == "SUELTA" || palabra == "TECLA" || palabra == "ESCRIBE") {
        if (palabra == "PULSA") {
            if (w.size() < 2) return mal("pulsa va seguido de T0CKI, MCLR, WDT, POR o un botón de la placa");
            // Chip buttons are left to the other reader. Quotes opt out of this: `pulsa "MCLR"`
            // goes on as a board button of that name.
            if (!w[1].citada && esboton(mayusculas(w[1].texto))) return std::nullopt;
        }
        paso.tipo = PasoCaso::Tipo::placa;
        if (auto m = leeaccionplaca(w, 0, paso.accion)) return mal(std::move(*m));
        paso.accion.linea = n_;
        return true;
    }
    if (palabra != "ESPERA" || w.size() < 2 || w[1].citada) return std::nullopt;
    const std::string que = mayusculas(w[1].texto);
    EsperaPlaca& e = paso.esperaplaca;
    size_t i = 2;
    if (que == "LCD") {
        e.que = EsperaPlaca::Que::lcd;
        if (nombrado(w, i, 2)) e.pieza = w[i++].texto;
        // A missing word counts as a bad number, so `espera LCD` alone gets the same message as a
        // line number outside 1 to 4.
        const auto n = i < w.size() ? leecuenta(w[i].texto) : std::nullopt;
        if (!n || *n < 1 || *n > 4) return mal("espera LCD va seguido de la línea (1 a 4) y el texto entre comillas");
        e.fila = static_cast<int>(*n);
        ++i;
    } else if (que == "SERIE" || que == "DISPLAY") {
        e.que = que == "SERIE" ? EsperaPlaca::Que::serie : EsperaPlaca::Que::display;
        if (nombrado(w, i, 1)) e.pieza = w[i++].texto;
    } else if (que == "LED") {
        e.que = EsperaPlaca::Que::led;
        if (w.size() < 3) return mal("falta el LED (por ejemplo espera LED ROJO=1)");
        for (size_t k = 2; k < w.size(); ++k) {
            const std::string& t = w[k].texto;
            const size_t igual = t.find('=');
            const std::string nivel = igual == std::string::npos ? "" : t.substr(igual + 1);
            // The split is at the first "=", so `A=B=1` gives the level "B=1" and is refused, as
            // are `=1` (no name) and `ROJO` (no level).
            if (igual == 0 || igual == std::string::npos || (nivel != "0" && nivel != "1"))
                return mal("se espera LED=0 o LED=1, como ROJO=1: " + cita(t));
            e.leds.emplace_back(t.substr(0, igual), nivel == "1");
        }
        paso.tipo = PasoCaso::Tipo::esperaplaca;
        return true;
    } else {
        return std::nullopt;
    }
    // `i` now stands just past the optional name and, for an LCD, its line number; exactly one
    // quoted word must be left.
    if (i >= w.size() || !w[i].citada) return mal("falta el texto entre comillas tras " + w[1].texto);
    const auto t = desescapa(w[i].texto);
    if (!t) return mal("texto no válido: " + cita(w[i].texto) + " (\\r, \\n, \\t, \\\\ o \\xNN)");
    e.texto = *t;
    if (i + 1 < w.size()) return mal("sobra " + cita(w[i + 1].texto));
    paso.tipo = PasoCaso::Tipo::esperaplaca;
    return true;
}

}  // namespace picaro
