/*
 * Turns a board into text, one line for each part in the order the board holds them. A line starts
 * with the part's word and name, and the kind of part decides which fields follow. Several fields
 * are left out while they hold their default, so the reader must assume the same defaults as
 * Pieza.
 */
#include "placa/esquema.h"

namespace picaro {

namespace {

// Joins with commas and no blanks, so the list stays one word of the line; no pins give an empty
// text.
std::string lista(const Modelo& m, const auto& pines) {
    std::string s;
    for (const PinPlaca p : pines) s += (s.empty() ? "" : ",") + nombrepinplaca(m, p);
    return s;
}

std::string linea(const Pieza& p, const Modelo& m) {
    std::string s = std::string(palabrapieza(p.tipo)) + ' ' + p.nombre;
    auto clave = [&](std::string_view k, PinPlaca pin) { s += ' ' + std::string(k) + '=' + nombrepinplaca(m, pin); };
    switch (p.tipo) {
        case TipoPieza::led:
            s += ' ' + nombrepinplaca(m, p.pin);
            // Must match the default of Pieza::color, since a red led is written without its
            // colour.
            if (p.color != "rojo") s += ' ' + p.color;
            if (!p.activo) s += " activo 0";
            break;
        case TipoPieza::boton:
        case TipoPieza::interruptor:
            s += ' ' + nombrepinplaca(m, p.pin) + " cierra " + (p.cierra ? '1' : '0');
            if (p.rebote > 0) s += " rebote " + std::to_string(p.rebote);
            break;
        case TipoPieza::zumbador: s += ' ' + nombrepinplaca(m, p.pin); break;
        case TipoPieza::display: {
            s += p.catodo ? " catodo" : " anodo";
            static constexpr std::array<std::string_view, 8> nombres{"a", "b", "c", "d", "e", "f", "g", "dp"};
            for (size_t i = 0; i < 8; ++i)
                if (p.segmentos[i]) clave(nombres[i], *p.segmentos[i]);
            // The order is kept, leftmost digit first; without the key the display has one digit,
            // always selected.
            if (!p.digitos.empty()) s += " digitos=" + lista(m, p.digitos);
            break;
        }
        case TipoPieza::lcd:
            // Any width but 20 is written as 16x2, and filas is not consulted.
            s += p.columnas == 20 ? " 20x4" : " 16x2";
            clave("rs", p.rs);
            clave("e", p.e);
            if (p.rw) clave("rw", *p.rw);
            // Unset lines are skipped, so a 4-bit lcd gives only d4= to d7=.
            for (int i = 0; i < 8; ++i)
                if (p.datos[i]) clave(std::string(1, 'd') + static_cast<char>('0' + i), *p.datos[i]);
            break;
        case TipoPieza::teclado:
            s += " filas=" + lista(m, p.filaspin) + " columnas=" + lista(m, p.columnaspin);
            if (!p.reposo) s += " reposo=0";
            break;
        case TipoPieza::serie:
            if (p.tx) clave("tx", *p.tx);
            if (p.rx) clave("rx", *p.rx);
            s += ' ' + std::to_string(p.baudios);
            break;
    }
    return s;
}

}  // namespace

std::string escribeplaca(const Esquema& e, const Modelo& m) {
    std::string s;
    for (const Pieza& p : e.piezas) s += linea(p, m) + '\n';
    return s;
}

}  // namespace picaro
