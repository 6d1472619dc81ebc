// Any bytes as a board file: the first byte picks the model, the rest is the
// text. A bad line names a line of the text and leaves no part; a good board
// is written and read back to the same board, then run with pin levels and
// user actions taken from the same bytes, and its state printed.
#include <cstdint>
#include <string>

#include "core/modelos.h"
#include "placa/placa.h"

namespace {

using namespace picaro;

void exige(bool condicion) {
    if (!condicion) __builtin_trap();
}

int64_t lineas(std::string_view t) {
    if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
    int64_t n = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        if (t[i] == '\r' || t[i] == '\n') ++n;
    }
    return n + (!t.empty() && t.back() != '\n' && t.back() != '\r');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    if (n == 0) return 0;
    const Modelo& m = modelos[datos[0] % modelos.size()];
    const std::string texto(reinterpret_cast<const char*>(datos + 1), n - 1);
    const LecturaPlaca l = leeplaca(texto, m);
    if (l.error) {
        exige(l.esquema.piezas.empty());
        exige(l.error->linea >= 1 && l.error->linea <= lineas(texto));
        exige(!l.error->mensaje.empty());
        return 0;
    }
    const std::string escrito = escribeplaca(l.esquema, m);
    const LecturaPlaca otra = leeplaca(escrito, m);
    exige(!otra.error && otra.esquema == l.esquema);
    exige(escribeplaca(otra.esquema, m) == escrito);

    if (l.esquema.piezas.empty()) return 0;
    Placa p(l.esquema, m);
    p.semilla(n);
    Pines pines;
    double t = 0;
    const auto tiene = pinesdelmodelo(m);
    for (size_t i = 0; i < texto.size() && i < 512; ++i) {
        const auto b = static_cast<uint8_t>(texto[i]);
        const auto& piezas = l.esquema.piezas;
        const Pieza& pieza = piezas[b % piezas.size()];
        switch (b >> 5) {
            case 0: p.conmuta(pieza.nombre); break;
            case 1: p.tecla(pieza.nombre, teclasteclado[b & 3][(b >> 2) & 3], (b & 0x10) != 0); break;
            case 2: p.escribe(pieza.nombre, texto.substr(i, 3)); break;
            default: {
                const int q = b % 3;
                pines.salidas[q] ^= uint8_t(1 << (b & 7));
                pines.niveles[q] = static_cast<uint8_t>(b * 37);
            }
        }
        t += (b & 0x0F) * 1e-5 + (b == 0xFF ? 0.05 : 0);
        const double antes = p.ahora();
        p.avanza(t, pines);
        exige(p.ahora() >= antes);
        exige(p.proximo() > p.ahora());
        for (int q = 0; q < puertosplaca; ++q) exige((p.entradas().fijados[q] & ~tiene[q]) == 0);
    }
    p.avanza(t + 1, pines);
    exige(!textoplaca(p).empty());
    return 0;
}
