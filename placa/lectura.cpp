// The .placa reader: one part a line, the words of each kind in a table of
// readers, every message naming what is wrong.
#include <algorithm>
#include <cctype>

#include "placa/esquema.h"

namespace picaro {

namespace {

// Positions are cast to and from TipoPieza, so the order here must match the values of that enum.
constexpr std::array<std::string_view, 8> palabras{"led", "boton",   "interruptor", "display",
                                                   "lcd", "teclado", "serie",       "zumbador"};

// toupper needs a value in the unsigned char range, hence the inner cast. Used to compare names
// without regard to case and to write pins in messages.
std::string mayusculas(std::string_view t) {
    std::string s;
    for (char c : t) s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A word as a message quotes it: short, and bytes that are no printable
// ASCII shown as "?", so that a binary file gives a readable message.
std::string cita(std::string_view t) {
    std::string s = "\"";
    for (size_t i = 0; i < t.size() && i < 40; ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        s += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    if (t.size() > 40) s += "...";
    return s + "\"";
}

// Splits at LF, CR or CR LF and keeps blank lines as empty entries, because leeplaca derives the
// line number from the position in this list. A line end at the very end of the text adds no extra
// entry. The views point into texto, which must outlive them.
std::vector<std::string_view> partelineas(std::string_view texto) {
    // A UTF-8 byte order mark would otherwise stick to the first word and make its kind unknown.
    if (texto.starts_with("\xEF\xBB\xBF")) texto.remove_prefix(3);
    std::vector<std::string_view> r;
    size_t desde = 0;
    while (desde < texto.size()) {
        const size_t fin = texto.find_first_of("\r\n", desde);
        if (fin == std::string_view::npos) {
            r.push_back(texto.substr(desde));
            break;
        }
        r.push_back(texto.substr(desde, fin - desde));
        desde = fin + 1;
        // The LF of a CR LF pair is skipped here; counted as a second line end, it would double
        // the line numbers in messages.
        if (texto[fin] == '\r' && desde < texto.size() && texto[desde] == '\n') ++desde;
    }
    return r;
}

std::vector<std::string_view> partepalabras(std::string_view linea) {
    // A # cuts the line wherever it stands, even inside a word. With no #, find gives npos and
    // substr keeps the whole line.
    linea = linea.substr(0, linea.find('#'));
    std::vector<std::string_view> r;
    size_t i = 0;
    while (i < linea.size()) {
        if (linea[i] == ' ' || linea[i] == '\t') {
            ++i;
            continue;
        }
        const size_t desde = i;
        while (i < linea.size() && linea[i] != ' ' && linea[i] != '\t') ++i;
        r.push_back(linea.substr(desde, i - desde));
    }
    return r;
}

// Accepts plain digits only, so a sign or a space fails. The limit of seven characters keeps v at
// 9999999 or less, which fits an int, and still admits the largest maximum used, 1000000. Leading
// zeros count towards the length.
std::optional<int> leeentero(std::string_view t, int minimo, int maximo) {
    if (t.empty() || t.size() > 7) return std::nullopt;
    int v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < minimo || v > maximo) return std::nullopt;
    return v;
}

// Reads one part's words after its kind and name; an empty result is success.
class Lector {
public:
    // Holds references only, so the model, the piece and the words must outlive the reader. The
    // piece is filled in place and may be left half set after an error; leeplaca then discards it.
    Lector(const Modelo& m, Pieza& p, const std::vector<std::string_view>& w) : m_(m), p_(p), w_(w) {}

    std::string lee() {
        switch (p_.tipo) {
            case TipoPieza::led: return led();
            case TipoPieza::boton:
            case TipoPieza::interruptor: return contacto();
            case TipoPieza::display: return display();
            case TipoPieza::lcd: return lcd();
            case TipoPieza::teclado: return teclado();
            case TipoPieza::serie: return serie();
            case TipoPieza::zumbador: return pinsolo();
        }
        return {};
    }

private:
    const Modelo& m_;
    Pieza& p_;
    const std::vector<std::string_view>& w_;
    // Words 0 and 1 are the kind and the name, which leeplaca has checked before it creates a
    // Lector.
    size_t i_ = 2;
    // Helpers that return an empty optional leave their message here, and the calling reader
    // returns it. It means something only right after such a failure.
    std::string error_;

    bool quedan() const { return i_ < w_.size(); }

    // Tells two failures apart: text that names no pin at all, and a real pin that this model
    // lacks. pinesdelmodelo is indexed by port and gives a mask with one bit for each pin present.
    std::optional<PinPlaca> pin(std::string_view t) {
        const auto p = leepinplaca(t);
        if (!p) {
            error_ = "pin desconocido: " + cita(t);
            return std::nullopt;
        }
        if (!((pinesdelmodelo(m_)[p->puerto] >> p->bit) & 1)) {
            error_ = "el " + std::string(m_.nombre) + " no tiene el pin " + mayusculas(t);
            return std::nullopt;
        }
        return p;
    }

    // Splits at commas and passes each item to pin, including an empty one left by a doubled or
    // trailing comma. The count is checked after the loop, so a bad pin is reported before a wrong
    // number of pins. The text in que becomes the message for a wrong count.
    std::optional<std::vector<PinPlaca>> lista(std::string_view t, size_t minimo, size_t maximo, std::string_view que) {
        std::vector<PinPlaca> r;
        size_t desde = 0;
        while (true) {
            const size_t coma = t.find(',', desde);
            const auto p = pin(t.substr(desde, coma == std::string_view::npos ? t.npos : coma - desde));
            if (!p) return std::nullopt;
            r.push_back(*p);
            if (coma == std::string_view::npos) break;
            desde = coma + 1;
        }
        if (r.size() < minimo || r.size() > maximo) {
            error_ = std::string(que);
            return std::nullopt;
        }
        return r;
    }

    std::optional<bool> nivel(std::string_view t) {
        if (t == "0" || t == "1") return t == "1";
        error_ = "nivel no válido: " + cita(t) + " (el nivel es 0 o 1)";
        return std::nullopt;
    }

    // The value after a keyword such as "cierra" or "rebote".
    std::optional<std::string_view> valor(std::string_view clave) {
        // Expects i_ on the keyword and moves it past both words. With i_ at 3 and five words, it
        // returns word 4 and leaves i_ at 5; with four words it reports the missing value and
        // leaves i_ alone.
        if (i_ + 1 >= w_.size()) {
            error_ = "falta el valor tras " + std::string(clave);
            return std::nullopt;
        }
        i_ += 2;
        return w_[i_ - 1];
    }

    // Call only while quedan() holds, since it reads the current word.
    std::string sobra() { return "sobra " + cita(w_[i_]); }

    std::string pinsolo() {
        if (!quedan()) return "falta el pin de " + p_.nombre;
        const auto p = pin(w_[i_++]);
        if (!p) return error_;
        p_.pin = *p;
        return quedan() ? sobra() : std::string();
    }

    // After the pin come an optional colour and then an optional "activo" with its level, in that
    // order. What is not given keeps the default of the piece.
    std::string led() {
        if (!quedan()) return "falta el pin de " + p_.nombre;
        const auto p = pin(w_[i_++]);
        if (!p) return error_;
        p_.pin = *p;
        bool color = false, activo = false;
        while (quedan()) {
            const std::string_view t = w_[i_];
            // The flag lets the keyword through once; a second "activo" matches no other branch
            // and ends as a leftover word.
            if (t == "activo" && !activo) {
                const auto v = valor(t);
                if (!v) return error_;
                const auto n = nivel(*v);
                if (!n) return error_;
                p_.activo = *n;
                activo = true;
            } else if (!color && !activo && std::find(coloresled.begin(), coloresled.end(), t) != coloresled.end()) {
                p_.color = std::string(t);
                color = true;
                ++i_;
            } else if (!color && !activo && t != "activo") {
                // An unknown word is taken for a misspelt colour only while a colour could still
                // come. After "rojo", a further "verde" is reported as a leftover word instead.
                return "color desconocido: " + cita(t) + " (rojo, verde, amarillo, azul, blanco o naranja)";
            } else {
                return sobra();
            }
        }
        return {};
    }

    // Unlike the words of a led, "cierra" and "rebote" may come in either order, each at most
    // once.
    std::string contacto() {
        if (!quedan()) return "falta el pin de " + p_.nombre;
        const auto p = pin(w_[i_++]);
        if (!p) return error_;
        p_.pin = *p;
        bool cierra = false, rebote = false;
        while (quedan()) {
            const std::string_view t = w_[i_];
            if (t == "cierra" && !cierra) {
                const auto v = valor(t);
                if (!v) return error_;
                const auto n = nivel(*v);
                if (!n) return error_;
                p_.cierra = *n;
                cierra = true;
            } else if (t == "rebote" && !rebote) {
                const auto v = valor(t);
                if (!v) return error_;
                // Zero is a valid bounce time, so failure is told by the empty optional and not by
                // the value.
                const auto ms = leeentero(*v, 0, 1000);
                if (!ms) return "rebote no válido: " + cita(*v) + " (milisegundos, de 0 a 1000)";
                p_.rebote = *ms;
                rebote = true;
            } else {
                return sobra();
            }
        }
        return {};
    }

    // The words "clave=valor" that follow, each key once.
    template <typename F>
    std::string claves(F&& toma) {
        // Handles the splitting and the repeated keys, while toma gives each key its meaning and
        // returns an empty string to accept it. Since repeats are stopped before toma runs, the
        // callbacks can assign without checking for an earlier value.
        std::vector<std::string_view> vistas;
        for (; quedan(); ++i_) {
            const std::string_view t = w_[i_];
            const size_t igual = t.find('=');
            if (igual == std::string_view::npos) return sobra();
            const std::string_view clave = t.substr(0, igual);
            if (std::find(vistas.begin(), vistas.end(), clave) != vistas.end())
                return std::string(clave) + " está dos veces";
            vistas.push_back(clave);
            // Only the first equals sign splits the word; a later one stays in the value. An empty
            // value is passed on, and toma has to judge it.
            std::string e = toma(clave, t.substr(igual + 1));
            if (!e.empty()) return e;
        }
        return {};
    }

    std::string display() {
        // The common terminal must come first, before the keys, because claves would reject a word
        // without an equals sign.
        if (!quedan() || (w_[i_] != "catodo" && w_[i_] != "anodo"))
            return quedan() ? "común no válido: " + cita(w_[i_]) + " (catodo o anodo)" : "falta catodo o anodo";
        p_.catodo = w_[i_++] == "catodo";
        const std::string e = claves([&](std::string_view clave, std::string_view v) -> std::string {
            static constexpr std::array<std::string_view, 8> nombres{"a", "b", "c", "d", "e", "f", "g", "dp"};
            const auto s = std::find(nombres.begin(), nombres.end(), clave);
            if (s != nombres.end()) {
                const auto p = pin(v);
                if (!p) return error_;
                // The position in nombres is the segment's index: "a" is 0, "g" is 6 and "dp" is
                // 7.
                p_.segmentos[s - nombres.begin()] = *p;
                return {};
            }
            if (clave == "digitos") {
                const auto l = lista(v, 1, 4, "digitos son de 1 a 4 pines");
                if (!l) return error_;
                p_.digitos = *l;
                return {};
            }
            return "segmento desconocido: " + cita(clave) + " (a..g, dp o digitos)";
        });
        if (!e.empty()) return e;
        // Only a to g are required. The decimal point at index 7 and the digit pins may be left
        // out.
        for (int s = 0; s < 7; ++s)
            if (!p_.segmentos[s]) return "falta el segmento " + std::string(1, static_cast<char>('a' + s));
        return {};
    }

    std::string lcd() {
        if (!quedan()) return "falta el tamaño del LCD (16x2 o 20x4)";
        const std::string_view t = w_[i_++];
        if (t == "16x2" || t == "20x4") {
            p_.columnas = t == "16x2" ? 16 : 20;
            p_.filas = t == "16x2" ? 2 : 4;
        } else {
            return "tamaño no válido: " + cita(t) + " (16x2 o 20x4)";
        }
        // rs and e are plain pins in the piece and cannot show that they were never given, so
        // these flags do. The optional pins need none.
        bool rs = false, e = false;
        const std::string err = claves([&](std::string_view clave, std::string_view v) -> std::string {
            // Stays null for a key that names no optional connection, which is how an unknown key
            // is found. For "d5" it points to datos[5].
            std::optional<PinPlaca>* destino = nullptr;
            if (clave == "rs" || clave == "e") {
                const auto p = pin(v);
                if (!p) return error_;
                (clave == "rs" ? p_.rs : p_.e) = *p;
                (clave == "rs" ? rs : e) = true;
                return {};
            }
            if (clave == "rw") destino = &p_.rw;
            if (clave.size() == 2 && clave[0] == 'd' && clave[1] >= '0' && clave[1] <= '7')
                destino = &p_.datos[clave[1] - '0'];
            if (!destino) return "conexión desconocida: " + cita(clave) + " (rs, e, rw o d0..d7)";
            const auto p = pin(v);
            if (!p) return error_;
            *destino = *p;
            return {};
        });
        if (!err.empty()) return err;
        if (!rs) return "falta rs";
        if (!e) return "falta e";
        const bool bajos = p_.datos[0] || p_.datos[1] || p_.datos[2] || p_.datos[3];
        const bool todos = std::all_of(p_.datos.begin(), p_.datos.end(), [](auto& d) { return d.has_value(); });
        const bool altos = p_.datos[4] && p_.datos[5] && p_.datos[6] && p_.datos[7];
        // The high four are needed in both widths, and the low four must be all there or all
        // absent. So d4..d7 pass and d0..d7 pass, but d0 with d4..d7 fails.
        if (!altos || (bajos && !todos)) return "los datos son d4..d7 (4 bits) o d0..d7 (8 bits)";
        return {};
    }

    std::string teclado() {
        // The row and column arrays always hold pins, so only these flags tell whether the user
        // gave them.
        bool filas = false, columnas = false;
        const std::string e = claves([&](std::string_view clave, std::string_view v) -> std::string {
            if (clave == "filas" || clave == "columnas") {
                const auto l = lista(v, 4, 4, std::string(clave) + " son 4 pines");
                if (!l) return error_;
                // The bounds 4 and 4 passed to lista make sure that exactly four pins are copied.
                std::copy(l->begin(), l->end(), (clave == "filas" ? p_.filaspin : p_.columnaspin).begin());
                (clave == "filas" ? filas : columnas) = true;
                return {};
            }
            if (clave == "reposo") {
                const auto n = nivel(v);
                if (!n) return error_;
                // Optional: without this key the piece keeps its default idle level.
                p_.reposo = *n;
                return {};
            }
            return "conexión desconocida: " + cita(clave) + " (filas, columnas o reposo)";
        });
        if (!e.empty()) return e;
        if (!filas) return "faltan las filas";
        if (!columnas) return "faltan las columnas";
        return {};
    }

    std::string serie() {
        bool baudios = false;
        // The words may come in any order: one with tx= or rx= is a pin, one without an equals
        // sign is the speed. A repeated pin or second speed fits no branch and is reported as a
        // leftover.
        for (; quedan(); ++i_) {
            const std::string_view t = w_[i_];
            const bool estx = t.starts_with("tx="), esrx = t.starts_with("rx=");
            if ((estx && !p_.tx) || (esrx && !p_.rx)) {
                const auto p = pin(t.substr(3));
                if (!p) return error_;
                (estx ? p_.tx : p_.rx) = *p;
            } else if (!estx && !esrx && !baudios && t.find('=') == std::string_view::npos) {
                const auto b = leeentero(t, 50, 1000000);
                if (!b) return "velocidad no válida: " + cita(t) + " (baudios, de 50 a 1000000)";
                p_.baudios = *b;
                baudios = true;
            } else {
                return sobra();
            }
        }
        // One direction is enough, so a terminal that only sends or only receives is accepted.
        if (!p_.tx && !p_.rx) return "falta tx o rx";
        if (!baudios) return "falta la velocidad en baudios";
        return {};
    }
};

// From 1 to 32 characters. A name may start with a digit, as the position of a character is not
// considered.
bool nombrevalido(std::string_view n) {
    return !n.empty() && n.size() <= 32 && std::all_of(n.begin(), n.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// First looks for a pin used twice within the piece, comparing each pair once, then for a pin
// whose level both this piece and an earlier one set. Sharing a pin is fine as long as at most one
// piece sets it, so a led may sit on the pin of a button. The scheme must not yet contain p, or p
// would clash with itself.
std::string compruebapines(const Esquema& e, const Pieza& p, const Modelo& m) {
    const auto todos = pinesdepieza(p);
    for (size_t i = 0; i < todos.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (todos[i] == todos[j]) return "el pin " + nombrepinplaca(m, todos[i]) + " está dos veces en " + p.nombre;
    for (const PinPlaca pin : pinesfijados(p))
        for (const Pieza& otra : e.piezas)
            for (const PinPlaca suyo : pinesfijados(otra))
                if (suyo == pin)
                    return "el pin " + nombrepinplaca(m, pin) + " ya recibe su nivel de " + otra.nombre +
                           " (dos piezas no pueden fijar un pin)";
    return {};
}

}  // namespace

// The inverse of the cast in leeplaca. The value is used as an index with no bounds check, so t
// must be one of the eight kinds.
std::string_view palabrapieza(TipoPieza t) { return palabras[static_cast<size_t>(t)]; }

// Ignores case, so "Led1" finds "LED1". The pointer leads into piezas and stops being valid when
// the list grows and reallocates. Returns null if there is no match.
const Pieza* Esquema::busca(std::string_view nombre) const {
    const std::string n = mayusculas(nombre);
    for (const Pieza& p : piezas)
        if (mayusculas(p.nombre) == n) return &p;
    return nullptr;
}

// Gives every pin the piece is wired to, whether it reads or sets it, leaving out optional ones
// not given. Repeats are kept on purpose: compruebapines finds a doubled pin by comparing these
// entries.
std::vector<PinPlaca> pinesdepieza(const Pieza& p) {
    std::vector<PinPlaca> r;
    auto pon = [&](const std::optional<PinPlaca>& q) {
        if (q) r.push_back(*q);
    };
    switch (p.tipo) {
        case TipoPieza::led:
        case TipoPieza::boton:
        case TipoPieza::interruptor:
        case TipoPieza::zumbador: r.push_back(p.pin); break;
        case TipoPieza::display:
            for (const auto& s : p.segmentos) pon(s);
            r.insert(r.end(), p.digitos.begin(), p.digitos.end());
            break;
        case TipoPieza::lcd:
            r.push_back(p.rs);
            r.push_back(p.e);
            pon(p.rw);
            for (const auto& d : p.datos) pon(d);
            break;
        case TipoPieza::teclado:
            r.insert(r.end(), p.filaspin.begin(), p.filaspin.end());
            r.insert(r.end(), p.columnaspin.begin(), p.columnaspin.end());
            break;
        case TipoPieza::serie:
            pon(p.tx);
            pon(p.rx);
            break;
    }
    return r;
}

// Gives the subset of pins whose level the piece sets. Leds, displays and buzzers fall to the
// default and give none, so they never cause a clash between pieces.
std::vector<PinPlaca> pinesfijados(const Pieza& p) {
    std::vector<PinPlaca> r;
    switch (p.tipo) {
        case TipoPieza::boton:
        case TipoPieza::interruptor: r.push_back(p.pin); break;
        case TipoPieza::lcd:
            // Without R/W the module only listens.
            if (p.rw)
                for (const auto& d : p.datos)
                    if (d) r.push_back(*d);
            break;
        // Only the columns count as set by the keypad; the rows may share a pin with a piece that
        // sets its level.
        case TipoPieza::teclado: r.assign(p.columnaspin.begin(), p.columnaspin.end()); break;
        case TipoPieza::serie:
            // The tx pin is not listed, so two terminals may share one tx but not one rx.
            if (p.rx) r.push_back(*p.rx);
            break;
        default: break;
    }
    return r;
}

// Reads line by line and stops at the first error. Text with only blank lines and comments gives
// an empty scheme and no error.
LecturaPlaca leeplaca(std::string_view texto, const Modelo& m) {
    LecturaPlaca r;
    const auto lineas = partelineas(texto);
    for (size_t n = 0; n < lineas.size(); ++n) {
        const auto w = partepalabras(lineas[n]);
        if (w.empty()) continue;
        auto falla = [&](std::string mensaje) {
            // Pieces already read are dropped, so a result with an error never carries half a
            // board.
            r.esquema = {};
            r.error = ErrorPlaca{static_cast<int64_t>(n + 1), std::move(mensaje)};
            return r;
        };
        // Kinds must match exactly in lower case, unlike names, so "LED" is an unknown kind.
        const auto tipo = std::find(palabras.begin(), palabras.end(), w[0]);
        if (tipo == palabras.end())
            return falla("pieza desconocida: " + cita(w[0]) +
                         " (led, boton, interruptor, display, lcd, teclado, serie o zumbador)");
        if (w.size() < 2) return falla("falta el nombre de la pieza");
        if (!nombrevalido(w[1])) return falla("nombre no válido: " + cita(w[1]) + " (letras, cifras y _)");
        // busca ignores case, so two names that differ only in case count as the same.
        if (r.esquema.busca(w[1])) return falla("ya hay una pieza llamada " + std::string(w[1]));
        Pieza p;
        // The position in palabras becomes the kind: "display" is at 3 and gives the enum value 3.
        p.tipo = static_cast<TipoPieza>(tipo - palabras.begin());
        p.nombre = std::string(w[1]);
        std::string e = Lector(m, p, w).lee();
        // Pins are compared only once the piece has been read in full, since a failed read may
        // leave some unset.
        if (e.empty()) e = compruebapines(r.esquema, p, m);
        if (!e.empty()) return falla(std::move(e));
        // Added last, after its name and pins have been checked against the earlier pieces alone.
        r.esquema.piezas.push_back(std::move(p));
    }
    return r;
}

// Joins file, line and message with colons, as in "a.placa:3: falta rs".
std::string textoerrorplaca(std::string_view fichero, const ErrorPlaca& e) {
    return std::string(fichero) + ':' + std::to_string(e.linea) + ": " + e.mensaje;
}

}  // namespace picaro
