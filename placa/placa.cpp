#include "placa/placa.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace picaro {

namespace {

// A pin outside the three ports (a board not read from a file) is no pin.
uint32_t bitde(PinPlaca p) { return p.puerto < puertosplaca && p.bit < 8 ? uint32_t{1} << p.indice() : 0; }

uint64_t mezcla(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

uint64_t huella(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)))) * 1099511628211ull;
    return h;
}

// A bit's index in a frame at time t of a frame that starts at `inicio`; the
// small margin keeps a time computed as a bit's edge inside that bit.
int64_t bitentrama(double t, double inicio, int baudios) {
    return static_cast<int64_t>(std::floor((t - inicio) * baudios + 1e-9));
}

}  // namespace

Placa::Placa(Esquema esquema, const Modelo& modelo)
    : esquema_(std::move(esquema)), modelo_(modelo), tiene_(pinesdelmodelo(modelo)) {
    for (Pieza& p : esquema_.piezas) {
        // The limits the reader keeps, for a board put together elsewhere.
        p.baudios = std::clamp(p.baudios, 50, 1000000);
        p.rebote = std::clamp(p.rebote, 0, 1000);
        if (p.digitos.size() > 4) p.digitos.resize(4);
        if (!(p.columnas == 16 && p.filas == 2) && !(p.columnas == 20 && p.filas == 4)) p.columnas = 16, p.filas = 2;
        for (const PinPlaca q : pinesdepieza(p)) usados_ |= bitde(q);
    }
    enciende(0);
}

void Placa::enciende(double t) {
    ahora_ = t > 0 ? std::min(t, tiempomax) : 0;
    estados_.assign(esquema_.piezas.size(), Estado{});
    for (size_t i = 0; i < estados_.size(); ++i) {
        const Pieza& p = esquema_.piezas[i];
        Estado& s = estados_[i];
        if (p.tipo == TipoPieza::lcd) {
            s.lcd.emplace(p.columnas, p.filas);
            s.lcd->enciende(ahora_);
        }
        if (p.tipo == TipoPieza::display || p.tipo == TipoPieza::led) {
            const size_t n = std::max<size_t>(1, p.digitos.size());
            s.acumulado.assign(n * 8, 0);
            s.ultimo.assign(n * 8, 0);
            s.ahora.assign(n, 0);
            s.ventana = s.desde = ahora_;
        }
        if (p.tipo == TipoPieza::serie) s.visto = true;  // the line rests at 1
    }
    conflictos_.clear();
    historial_.clear();
    resuelve();
    observa(ahora_);
    recalcula();
}

void Placa::recalcula() {
    proximo_ = calculaproximo();
    muestreando_ = false;
    for (const Estado& s : estados_) muestreando_ |= s.terminal.fase == Terminal::Fase::trama;
    calculaatentos();
}

// A pin the board neither reads, nor drives, nor joins to another changes
// nothing on it while the chip drives it: only its TRIS may, where a pull
// resistor would set the level of the input. The LCD reads RS, R/W and the
// data lines only while E is high (they are latched at its edges).
void Placa::calculaatentos() {
    uint32_t vistos = 0;
    for (size_t i = 0; i < estados_.size(); ++i) {
        const Pieza& p = esquema_.piezas[i];
        switch (p.tipo) {
            case TipoPieza::led:
            case TipoPieza::zumbador: vistos |= bitde(p.pin); break;
            case TipoPieza::display:
                for (const auto& g : p.segmentos)
                    if (g) vistos |= bitde(*g);
                for (const PinPlaca d : p.digitos) vistos |= bitde(d);
                break;
            case TipoPieza::lcd:
                vistos |= bitde(p.e);
                if (estados_[i].e) {
                    vistos |= bitde(p.rs);
                    if (p.rw) vistos |= bitde(*p.rw);
                    for (const auto& d : p.datos)
                        if (d) vistos |= bitde(*d);
                }
                break;
            case TipoPieza::serie:
                if (p.tx) vistos |= bitde(*p.tx);
                break;
            default: break;
        }
    }
    atentos_ = (vistos | fuertes_ | juntos_) & usados_;
    atentostris_ = (atentos_ | debiles_) & usados_;
}

bool Placa::notaria(const Pines& salidas) const {
    for (int q = 0; q < puertosplaca; ++q) {
        const auto s = static_cast<uint8_t>(salidas.salidas[q] & tiene_[q]);
        const auto n = static_cast<uint8_t>(salidas.niveles[q] & s);
        if (((s ^ salidas_.salidas[q]) & atentostris(q)) | ((n ^ salidas_.niveles[q]) & atentos(q))) return true;
    }
    return false;
}

int Placa::busca(std::string_view nombre, TipoPieza a, TipoPieza b) const {
    const Pieza* p = esquema_.busca(nombre);
    if (!p || (p->tipo != a && p->tipo != b)) return -1;
    return static_cast<int>(p - esquema_.piezas.data());
}

// ---- time

double Placa::calculaproximo() const {
    double t = nunca;
    for (size_t i = 0; i < estados_.size(); ++i) {
        const Estado& s = estados_[i];
        const Pieza& p = esquema_.piezas[i];
        if (s.siguiente < s.rebotes.size()) t = std::min(t, s.rebotes[s.siguiente]);
        if (p.tipo == TipoPieza::serie && !s.terminal.pendiente.empty()) {
            const Terminal& r = s.terminal;
            // Without bitentrama's margin: a time a hair before an edge
            // must still find that edge ahead of it.
            const double hecho = std::floor((ahora_ - r.envio) * p.baudios);
            int64_t k = std::max<int64_t>(0, static_cast<int64_t>(std::min(hecho, 1e15))) + 1;
            double e = r.envio + static_cast<double>(k) / p.baudios;
            while (e <= ahora_) e = r.envio + static_cast<double>(++k) / p.baudios;
            t = std::min(t, e);
        }
    }
    return t;
}

// The displays are brought up to date only when something changes or is
// asked for.
void Placa::cambia(double t, const Pines& salidas) {
    if (!(t >= ahora_)) t = ahora_;  // also NaN
    t = std::min(t, tiempomax);
    crudas_ = salidas;
    hasta(t);
    for (size_t i = 0; i < estados_.size(); ++i) muestrea(estados_[i], esquema_.piezas[i], t);
    ahora_ = t;
    Pines nuevas;
    uint32_t cambiados = 0;
    for (int q = 0; q < puertosplaca; ++q) {
        nuevas.salidas[q] = salidas.salidas[q] & tiene_[q];
        nuevas.niveles[q] = salidas.niveles[q] & nuevas.salidas[q];
        cambiados |= uint32_t((nuevas.salidas[q] ^ salidas_.salidas[q]) | (nuevas.niveles[q] ^ salidas_.niveles[q]))
                     << (8 * q);
    }
    // A pin no part is wired to changes nothing on the board.
    if (!(cambiados & usados_)) {
        salidas_ = nuevas;
    } else {
        salidas_ = nuevas;
        resuelve();
        observa(t);
    }
    recalcula();
}

// The board's own changes up to t, each at its time, with the chip's pins
// as they were.
void Placa::hasta(double t) {
    if (proximo_ > t) return;
    for (double e = calculaproximo(); e <= t && e > ahora_; e = calculaproximo()) {
        for (size_t i = 0; i < estados_.size(); ++i) muestrea(estados_[i], esquema_.piezas[i], e);
        ahora_ = e;
        for (size_t i = 0; i < estados_.size(); ++i) {
            Estado& s = estados_[i];
            const Pieza& p = esquema_.piezas[i];
            while (s.siguiente < s.rebotes.size() && s.rebotes[s.siguiente] <= e) {
                ++s.siguiente;
                // The last edge leaves the contact as the user holds it.
                s.cerrado = s.siguiente == s.rebotes.size() ? s.pulsado : !s.cerrado;
            }
            Terminal& r = s.terminal;
            const double trama = 10.0 / p.baudios;
            while (!r.pendiente.empty() && bitentrama(e, r.envio, p.baudios) >= 10) {
                r.pendiente.erase(0, 1);
                r.envio += trama;
            }
        }
        resuelve();
        observa(e);
    }
}

// ---- the wires

bool Placa::lee(const std::optional<PinPlaca>& p, bool flotante) const {
    if (!p || !definido(*p)) return flotante;
    return nivel(*p);
}

void Placa::resuelve() {
    uint32_t fuerte0 = 0, fuerte1 = 0, empuje0 = 0, empuje1 = 0, debil0 = 0, debil1 = 0;
    std::array<int, pinesplaca> raiz;
    for (int i = 0; i < pinesplaca; ++i) raiz[i] = i;
    auto busca = [&](int i) {
        while (raiz[i] != i) i = raiz[i] = raiz[raiz[i]];
        return i;
    };
    bool unidos = false;
    for (size_t i = 0; i < estados_.size(); ++i) {
        const Pieza& p = esquema_.piezas[i];
        const Estado& s = estados_[i];
        switch (p.tipo) {
            case TipoPieza::boton:
            case TipoPieza::interruptor:
                if (s.cerrado) (p.cierra ? fuerte1 : fuerte0) |= bitde(p.pin);
                else (p.cierra ? debil0 : debil1) |= bitde(p.pin);
                break;
            case TipoPieza::lcd:
                if (p.rw && s.lcd->leyendo()) {
                    const uint8_t d = s.lcd->salida();
                    for (int b = s.lcd->cuatrobits() ? 4 : 0; b < 8; ++b)
                        if (p.datos[b]) ((d >> b) & 1 ? empuje1 : empuje0) |= bitde(*p.datos[b]);
                }
                break;
            case TipoPieza::teclado:
                for (int c = 0; c < 4; ++c) (p.reposo ? debil1 : debil0) |= bitde(p.columnaspin[c]);
                for (int k = 0; k < 16; ++k)
                    if (((s.teclas >> k) & 1) && bitde(p.filaspin[k / 4]) && bitde(p.columnaspin[k % 4])) {
                        raiz[busca(p.filaspin[k / 4].indice())] = busca(p.columnaspin[k % 4].indice());
                        unidos = true;
                    }
                break;
            case TipoPieza::serie:
                if (p.rx) {
                    const Terminal& r = s.terminal;
                    bool uno = true;
                    if (!r.pendiente.empty() && ahora_ >= r.envio) {
                        const int64_t k = bitentrama(ahora_, r.envio, p.baudios);
                        if (k == 0) uno = false;
                        if (k >= 1 && k <= 8) uno = (static_cast<uint8_t>(r.pendiente[0]) >> (k - 1)) & 1;
                    }
                    (uno ? empuje1 : empuje0) |= bitde(*p.rx);
                }
                break;
            default: break;
        }
    }
    fuertes_ = fuerte0 | fuerte1 | empuje0 | empuje1;
    debiles_ = debil0 | debil1;
    // A pin no part is wired to is nobody's wire: what the chip drives there
    // is not looked at (cambia skips it), so it is not kept either.
    for (int q = 0; q < puertosplaca; ++q) {
        const uint8_t s = salidas_.salidas[q] & static_cast<uint8_t>(usados_ >> (8 * q));
        empuje1 |= uint32_t{static_cast<uint8_t>(s & salidas_.niveles[q])} << (8 * q);
        empuje0 |= uint32_t{static_cast<uint8_t>(s & ~salidas_.niveles[q])} << (8 * q);
    }
    auto calcula = [&](uint32_t m, uint32_t& nivel, uint32_t& definido, uint32_t& corto) {
        const uint32_t f = (fuerte0 | fuerte1) & m, e = (empuje0 | empuje1) & m, d = (debil0 | debil1) & m;
        nivel = (f & fuerte1 & ~fuerte0) | (~f & e & empuje1 & ~empuje0) | (~f & ~e & d & debil1 & ~debil0);
        definido = f | e | d;
        corto = (fuerte0 | empuje0) & (fuerte1 | empuje1) & m;
    };
    calcula(~uint32_t{0}, nivel_, definido_, corto_);
    std::vector<uint32_t> redes;
    juntos_ = 0;
    if (unidos) {
        std::array<uint32_t, pinesplaca> miembros{};
        for (int i = 0; i < pinesplaca; ++i) miembros[busca(i)] |= uint32_t{1} << i;
        for (int i = 0; i < pinesplaca; ++i) {
            const uint32_t m = miembros[i];
            if ((m & (m - 1)) == 0) continue;  // a wire of one pin
            redes.push_back(m);
            juntos_ |= m;
            // Everything on the wire, as if on one pin.
            const auto junta = [m](uint32_t x) { return (x & m) ? m : 0u; };
            const uint32_t f0 = junta(fuerte0), f1 = junta(fuerte1), e0 = junta(empuje0), e1 = junta(empuje1);
            const uint32_t d0 = junta(debil0), d1 = junta(debil1);
            const uint32_t f = f0 | f1, e = e0 | e1, d = d0 | d1;
            const uint32_t n = (f & f1 & ~f0) | (~f & e & e1 & ~e0) | (~f & ~e & d & d1 & ~d0);
            nivel_ = (nivel_ & ~m) | n;
            definido_ = (definido_ & ~m) | f | e | d;
            corto_ = (corto_ & ~m) | ((f0 | e0) & (f1 | e1));
        }
    }

    // What the chip reads: the board's level on a pin it does not drive, and
    // on a shorted pin it drives.
    for (int q = 0; q < puertosplaca; ++q) {
        const auto def = static_cast<uint8_t>(definido_ >> (8 * q));
        const auto cor = static_cast<uint8_t>(corto_ >> (8 * q));
        entradas_.fijados[q] = def & tiene_[q] & (~salidas_.salidas[q] | cor);
        entradas_.niveles[q] = static_cast<uint8_t>(nivel_ >> (8 * q)) & entradas_.fijados[q];
    }

    std::vector<std::string> ahora;
    if (corto_) {
        const uint32_t conductores = fuerte0 | fuerte1 | empuje0 | empuje1;
        uint32_t vistos = 0;
        for (int i = 0; i < pinesplaca; ++i) {
            const uint32_t b = uint32_t{1} << i;
            if (!(corto_ & b) || (vistos & b)) continue;
            uint32_t m = b;
            for (const uint32_t r : redes)
                if (r & b) m = r;
            vistos |= m;
            std::string t = "Cortocircuito en ";
            bool primero = true;
            for (int j = 0; j < pinesplaca; ++j)
                if ((m & conductores) >> j & 1) {
                    t += (primero ? "" : ", ") +
                         nombrepinplaca(modelo_, PinPlaca{static_cast<uint8_t>(j / 8), static_cast<uint8_t>(j % 8)});
                    primero = false;
                }
            ahora.push_back(std::move(t));
        }
    }
    for (const std::string& c : ahora)
        if (historial_.size() < 100 && std::find(historial_.begin(), historial_.end(), c) == historial_.end())
            historial_.push_back(c);
    conflictos_ = std::move(ahora);
}

// ---- the parts that read the wires

uint8_t Placa::segmentos(const Pieza& p, size_t digito) const {
    // Driven straight from the pins: a common cathode's segments light at 1
    // and its digit is selected at 0, a common anode's the other way.
    if (!p.digitos.empty()) {
        const PinPlaca d = p.digitos[digito];
        if (!definido(d) || nivel(d) != !p.catodo) return 0;
    }
    uint8_t m = 0;
    for (int s = 0; s < 8; ++s)
        if (p.segmentos[s] && definido(*p.segmentos[s]) && nivel(*p.segmentos[s]) == p.catodo) m |= uint8_t(1 << s);
    return m;
}

void Placa::observa(double t) { observa(t, 0); }

void Placa::observa(double t, int vueltas) {
    bool relee = false;
    for (size_t i = 0; i < estados_.size(); ++i) {
        const Pieza& p = esquema_.piezas[i];
        Estado& s = estados_[i];
        switch (p.tipo) {
            case TipoPieza::led:
                s.visto = definido(p.pin) && nivel(p.pin) == p.activo;
                if (s.ahora[0] != s.visto) integra(s, p, t);
                s.ahora[0] = s.visto;
                break;
            case TipoPieza::display: {
                bool integrado = false;
                for (size_t d = 0; d < s.ahora.size(); ++d)
                    if (const uint8_t g = segmentos(p, d); g != s.ahora[d]) {
                        // Up to now with the segments lit so far, all digits at once.
                        if (!integrado) integra(s, p, t);
                        integrado = true;
                        s.ahora[d] = g;
                    }
                break;
            }
            case TipoPieza::lcd: {
                // The controller's inputs have pull-ups; E floating is low.
                const bool e = lee(p.e, false), rs = lee(p.rs, true), rw = p.rw ? lee(p.rw, true) : false;
                uint8_t bus = 0;
                for (int b = 0; b < 8; ++b)
                    if (lee(p.datos[b], true)) bus |= uint8_t(1 << b);
                if (e && !s.e) {
                    s.lcd->sube(t, rs, rw);
                    s.e = true;
                    relee |= p.rw.has_value();
                } else if (!e && s.e) {
                    // The levels held while E was high are the ones latched.
                    s.lcd->baja(t, s.rs, s.rw, s.bus);
                    s.e = false;
                    relee |= p.rw.has_value();
                }
                s.rs = rs;
                s.rw = rw;
                s.bus = bus;
                break;
            }
            case TipoPieza::serie: {
                const bool uno = lee(p.tx, true);
                Terminal& r = s.terminal;
                if (r.fase == Terminal::Fase::reposo && s.visto && !uno) {
                    r.fase = Terminal::Fase::trama;
                    r.inicio = t;
                    r.bit = 0;
                    r.byte = 0;
                } else if (r.fase == Terminal::Fase::esperauno && uno) {
                    r.fase = Terminal::Fase::reposo;
                }
                s.visto = uno;
                break;
            }
            case TipoPieza::zumbador: {
                const bool uno = definido(p.pin) && nivel(p.pin);
                if (uno && !s.visto) {
                    s.flancos.push_back(t);
                    if (s.flancos.size() > 64) s.flancos.erase(s.flancos.begin());
                }
                s.visto = uno;
                break;
            }
            default: break;
        }
    }
    if (relee) {
        // The controller may have started or stopped driving the data lines.
        // Wired back to its own E (through a key held, say), that can flip E
        // again at once: a few rounds, then the levels as they stand.
        resuelve();
        if (vueltas < 8) observa(t, vueltas + 1);
    }
}

// A LED's or a display's on-time up to b with what it has lit since the last
// call. Called only when that changes (and on a copy to read it), so the
// record follows the part's own pins, not how often the board is looked at.
void Placa::integra(Estado& s, const Pieza& p, double b) {
    if (p.tipo != TipoPieza::display && p.tipo != TipoPieza::led) return;
    double a = s.desde;
    s.desde = std::max(a, b);
    while (a < b) {
        const double fin = s.ventana + persistencia;
        const double h = std::min(b, fin);
        for (size_t d = 0; d < s.ahora.size(); ++d)
            for (int g = 0; g < 8; ++g)
                if ((s.ahora[d] >> g) & 1) s.acumulado[d * 8 + g] += h - a;
        a = h;
        if (a < fin) break;
        for (size_t k = 0; k < s.acumulado.size(); ++k) s.ultimo[k] = std::min(1.0, s.acumulado[k] / persistencia);
        std::fill(s.acumulado.begin(), s.acumulado.end(), 0.0);
        s.ventana = fin;
        s.cerrada = true;
        if (b - fin > persistencia) {
            // Whole windows with nothing changing.
            const double n = std::floor((b - fin) / persistencia);
            s.ventana += n * persistencia;
            for (size_t d = 0; d < s.ahora.size(); ++d)
                for (int g = 0; g < 8; ++g) s.ultimo[d * 8 + g] = (s.ahora[d] >> g) & 1;
            a = s.ventana;
        }
    }
}

// The terminal samples TX in the middle of each bit, up to (not at) b.
void Placa::muestrea(Estado& s, const Pieza& p, double b) {
    if (p.tipo != TipoPieza::serie) return;
    Terminal& r = s.terminal;
    while (r.fase == Terminal::Fase::trama) {
        const double t = r.inicio + (r.bit + 0.5) / p.baudios;
        if (t >= b) break;
        const bool uno = s.visto;  // TX's level since the last change
        if (r.bit == 0) {
            if (uno) r.fase = Terminal::Fase::reposo;  // a glitch, not a start bit
        } else if (r.bit <= 8) {
            if (uno) r.byte |= uint8_t(1 << (r.bit - 1));
        } else {
            if (r.recibido.size() >= Terminal::recibidomax) {
                const size_t fuera = Terminal::recibidomax / 2;
                r.recibido.erase(0, fuera);
                r.descartados += fuera;
                std::erase_if(r.erroresdetrama, [&](size_t e) { return e < fuera; });
                for (size_t& e : r.erroresdetrama) e -= fuera;
            }
            r.recibido += static_cast<char>(r.byte);
            if (uno) {
                r.fase = Terminal::Fase::reposo;
            } else {
                r.erroresdetrama.push_back(r.recibido.size() - 1);
                ++r.errores;
                r.fase = Terminal::Fase::esperauno;
            }
            break;
        }
        ++r.bit;
    }
}

// ---- the user's actions

void Placa::cambiacontacto(size_t i, bool pulsado) {
    Estado& s = estados_[i];
    const Pieza& p = esquema_.piezas[i];
    s.pulsado = pulsado;
    s.cerrado = pulsado;
    s.rebotes.clear();
    s.siguiente = 0;
    if (p.rebote > 0) {
        // Edges at pseudo-random gaps for the bounce time, then the last one
        // at its end, from the seed, the part and how many changes came before.
        uint64_t x = mezcla(semilla_ ^ huella(p.nombre) ^ mezcla(++s.cambios));
        const double dura = p.rebote / 1000.0;
        double t = ahora_;
        while (true) {
            x = mezcla(x);
            t += dura * (0.02 + 0.2 * static_cast<double>(x >> 11) / 9007199254740992.0);
            if (t >= ahora_ + dura) break;
            s.rebotes.push_back(t);
        }
        s.rebotes.push_back(ahora_ + dura);
    }
    resuelve();
    observa(ahora_);
    recalcula();
}

bool Placa::pulsa(std::string_view nombre) {
    const int i = busca(nombre, TipoPieza::boton, TipoPieza::interruptor);
    if (i < 0) return false;
    if (!estados_[i].pulsado) cambiacontacto(i, true);
    return true;
}

bool Placa::suelta(std::string_view nombre) {
    const int i = busca(nombre, TipoPieza::boton, TipoPieza::interruptor);
    if (i < 0) return false;
    if (estados_[i].pulsado) cambiacontacto(i, false);
    return true;
}

bool Placa::conmuta(std::string_view nombre) {
    const int i = busca(nombre, TipoPieza::boton, TipoPieza::interruptor);
    if (i < 0) return false;
    cambiacontacto(i, !estados_[i].pulsado);
    return true;
}

bool Placa::tecla(std::string_view nombre, char tecla, bool pulsada) {
    const int i = busca(nombre, TipoPieza::teclado, TipoPieza::teclado);
    if (i < 0) return false;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(tecla)));
    for (int k = 0; k < 16; ++k)
        if (teclasteclado[k / 4][k % 4] == c) {
            uint16_t& t = estados_[i].teclas;
            t = pulsada ? t | uint16_t(1 << k) : t & uint16_t(~(1 << k));
            resuelve();
            observa(ahora_);
            recalcula();
            return true;
        }
    return false;
}

bool Placa::escribe(std::string_view nombre, std::string_view texto) {
    const int i = busca(nombre, TipoPieza::serie, TipoPieza::serie);
    if (i < 0 || !esquema_.piezas[i].rx) return false;
    Terminal& r = estados_[i].terminal;
    if (texto.empty()) return true;
    if (r.pendiente.empty()) r.envio = ahora_;
    r.pendiente += texto;
    resuelve();
    observa(ahora_);
    recalcula();
    return true;
}

// ---- what the parts show

bool Placa::encendido(size_t i) const { return i < estados_.size() && estados_[i].visto; }
bool Placa::cerrado(size_t i) const { return i < estados_.size() && estados_[i].cerrado; }
bool Placa::pulsado(size_t i) const { return i < estados_.size() && estados_[i].pulsado; }
uint16_t Placa::teclas(size_t i) const { return i < estados_.size() ? estados_[i].teclas : 0; }

const Hd44780* Placa::lcd(size_t i) const {
    return i < estados_.size() && estados_[i].lcd ? &*estados_[i].lcd : nullptr;
}

const Terminal* Placa::terminal(size_t i) const {
    return i < estados_.size() && esquema_.piezas[i].tipo == TipoPieza::serie ? &estados_[i].terminal : nullptr;
}

std::array<double, 8> Placa::brillo(size_t i, size_t digito) const {
    std::array<double, 8> b{};
    if (i >= estados_.size() || digito >= estados_[i].ahora.size()) return b;
    Estado s;
    s.acumulado = estados_[i].acumulado;
    s.ultimo = estados_[i].ultimo;
    s.ahora = estados_[i].ahora;
    s.ventana = estados_[i].ventana;
    s.desde = estados_[i].desde;
    s.cerrada = estados_[i].cerrada;
    integra(s, esquema_.piezas[i], ahora_);
    const double parcial = ahora_ - s.ventana;
    for (int g = 0; g < 8; ++g) {
        const size_t k = digito * 8 + g;
        b[g] = s.cerrada ? s.ultimo[k] : parcial > 0 ? s.acumulado[k] / parcial : (s.ahora[digito] >> g) & 1;
    }
    return b;
}

std::string Placa::digitos(size_t i) const {
    if (i >= estados_.size() || esquema_.piezas[i].tipo != TipoPieza::display) return {};
    // clang-format off
    static constexpr std::array<std::pair<uint8_t, char>, 30> formas{{
        {0x3F, '0'}, {0x06, '1'}, {0x5B, '2'}, {0x4F, '3'}, {0x66, '4'}, {0x6D, '5'}, {0x7D, '6'}, {0x7C, 'b'},
        {0x07, '7'}, {0x27, '7'}, {0x7F, '8'}, {0x6F, '9'}, {0x67, '9'}, {0x77, 'A'}, {0x39, 'C'}, {0x58, 'c'},
        {0x5E, 'd'}, {0x79, 'E'}, {0x71, 'F'}, {0x76, 'H'}, {0x38, 'L'}, {0x73, 'P'}, {0x3E, 'U'}, {0x5C, 'o'},
        {0x50, 'r'}, {0x54, 'n'}, {0x40, '-'}, {0x08, '_'}, {0x00, ' '}, {0x1C, 'u'},
    }};
    // clang-format on
    const size_t n = estados_[i].ahora.size();
    std::vector<std::array<double, 8>> b(n);
    double maximo = 0;
    for (size_t d = 0; d < n; ++d) {
        b[d] = brillo(i, d);
        for (double v : b[d]) maximo = std::max(maximo, v);
    }
    // A segment is seen lit when it is at least half as bright as the
    // brightest: the short glow while digits change over is not.
    std::string r;
    for (size_t d = 0; d < n; ++d) {
        uint8_t m = 0;
        for (int g = 0; g < 8; ++g)
            if (maximo > 0 && b[d][g] >= maximo / 2) m |= uint8_t(1 << g);
        char c = '?';
        for (const auto& [forma, letra] : formas)
            if (forma == (m & 0x7F)) c = letra;
        r += c;
        if (m & 0x80) r += '.';
    }
    return r;
}

double Placa::frecuencia(size_t i) const {
    if (i >= estados_.size()) return 0;
    const std::vector<double>& f = estados_[i].flancos;
    if (f.size() < 2) return 0;
    // Over the edges of the last tenth of a second.
    size_t desde = f.size() - 2;
    while (desde > 0 && f.back() - f[desde - 1] <= 0.1) --desde;
    const double periodo = (f.back() - f[desde]) / static_cast<double>(f.size() - 1 - desde);
    if (periodo <= 0 || ahora_ - f.back() > 2 * periodo) return 0;
    return 1 / periodo;
}

}  // namespace picaro
