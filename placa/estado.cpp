// The board's state as picaro-cli prints it: one fixed line per thing shown.
#include <cmath>
#include <cstdio>

#include "placa/placa.h"

namespace picaro {

// Turns raw received bytes into printable ASCII, so a line break in the data cannot split an
// output line and a quote cannot end the quoted text early. The bytes 41 0D FF come out as
// A\r\xFF.
std::string escapa(std::string_view bytes) {
    std::string s;
    for (char ch : bytes) {
        // Without the unsigned step a negative char would reach snprintf sign-extended and print
        // more than two hex digits.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\r': s += "\\r"; break;
            case '\n': s += "\\n"; break;
            case '\t': s += "\\t"; break;
            case '\\': s += "\\\\"; break;
            case '"': s += "\\\""; break;
            default:
                if (c >= 0x20 && c < 0x7F) {
                    s += static_cast<char>(c);
                } else {
                    char h[8];
                    std::snprintf(h, sizeof h, "\\x%02X", c);
                    s += h;
                }
        }
    }
    return s;
}

std::string textoplaca(const Placa& placa) {
    std::string s;
    const auto& piezas = placa.esquema().piezas;
    // The index i is the key for both lists: piece i of the scheme is the one that placa answers
    // for under the same i.
    for (size_t i = 0; i < piezas.size(); ++i) {
        const Pieza& p = piezas[i];
        const std::string cabeza = std::string(palabrapieza(p.tipo)) + ' ' + p.nombre + ' ';
        switch (p.tipo) {
            case TipoPieza::led: s += cabeza + (placa.encendido(i) ? "1" : "0") + '\n'; break;
            case TipoPieza::boton:
            case TipoPieza::interruptor: s += cabeza + (placa.cerrado(i) ? "1" : "0") + '\n'; break;
            case TipoPieza::display: s += cabeza + '"' + placa.digitos(i) + "\"\n"; break;
            case TipoPieza::lcd: {
                const Hd44780& l = *placa.lcd(i);
                for (int f = 0; f < l.filas(); ++f)
                    s += cabeza + std::to_string(f + 1) + " \"" + textofila(l, f) + "\"\n";
                // The total can exceed the stored descriptions, which stop at 100, so the number
                // comes from the counter and the list from the vector. With 12 losses the line
                // gives 12, the first eight descriptions and an ellipsis.
                if (l.totalperdidas() > 0) {
                    s += cabeza + "perdidas " + std::to_string(l.totalperdidas()) + " (";
                    for (size_t k = 0; k < l.perdidas().size() && k < 8; ++k) s += (k ? ", " : "") + l.perdidas()[k];
                    s += l.perdidas().size() > 8 ? ", ...)\n" : ")\n";
                }
                break;
            }
            case TipoPieza::teclado: {
                std::string t;
                // Bit k stands for row k / 4 and column k % 4, so bit 6 is row 1, column 2, both
                // counted from 0.
                for (int k = 0; k < 16; ++k)
                    if ((placa.teclas(i) >> k) & 1) t += teclasteclado[k / 4][k % 4];
                s += cabeza + '"' + t + "\"\n";
                break;
            }
            case TipoPieza::serie: {
                const Terminal& r = *placa.terminal(i);
                s += cabeza + '"' + escapa(r.recibido) + "\"\n";
                if (r.errores > 0) s += cabeza + "errores de trama " + std::to_string(r.errores) + '\n';
                break;
            }
            case TipoPieza::zumbador: s += cabeza + std::to_string(std::lround(placa.frecuencia(i))) + " Hz\n"; break;
        }
    }
    // Conflicts belong to the board and not to one piece, so they follow all the pieces.
    for (const std::string& c : placa.historialconflictos()) s += c + '\n';
    return s;
}

}  // namespace picaro
