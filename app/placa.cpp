// The lab board beside the chip: it sees the pins after every step, at the
// chip's time, and its levels go onto the pins as the pin boxes' do.
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/simulador.h"
#include "core/pines.h"

namespace picaro {

// A board without parts is no board: the run keeps its fast path.
void Simulador::montaplaca() {
    if (esquema_.piezas.empty()) {
        m_.placa.reset();
    } else {
        m_.placa.emplace(esquema_, m_.pic.modelo);
        m_.placa->enciende(m_.tplaca);
    }
    m_.cicloplaca = m_.pic.contciclos;
    nuevahistoria();
    if (m_.placa) {
        pasaplaca();
        regen();
    }
}

void Simulador::ponesquema(Esquema e, std::vector<Sitio> sitios) {
    const bool cambia = e != esquema_;
    esquema_ = std::move(e);
    if (sitios != sitios_) {
        sitios_ = std::move(sitios);
        placa_.modificado = true;
    }
    if (!cambia) return;
    placa_.modificado = true;
    montaplaca();
    avisa();
}

void Simulador::ponsitio(const std::string& nombre, int x, int y) {
    for (Sitio& s : sitios_) {
        if (s.nombre != nombre) continue;
        if (s.x == x && s.y == y) return;
        s.x = x;
        s.y = y;
        placa_.modificado = true;
        return;
    }
    sitios_.push_back({nombre, x, y});
    placa_.modificado = true;
}

// The one join of the board and the chip, for the window, picaro-cli and
// the test runner alike: the board looks after every step and every fast
// run, and after each command that may change a pin (regen). Between two
// looks nothing it would notice changes: a fast run with a board watches
// the writes of the ports and TRIS whose pins it minds, ends at one that
// changes them, and ends before the board's next change of its own (a
// bounce edge, a bit on RX).
void Simulador::limitaplaca(Limites& l) const {
    const Placa& b = *m_.placa;
    for (int q = 0; q < puertosplaca; ++q) {
        if (b.atentos(q) != 0) l.escrituras.set(static_cast<size_t>(PUERTO5 + q));
        if (b.atentostris(q) != 0) l.escrituras.set(static_cast<size_t>(dirtrisa + q));
    }
    l.ciclos = std::min(l.ciclos, placaproximo());
}

// A write the board watches ends the fast run when the caller watches it
// too (Simulador::vigila), or when the board would notice it.
bool Simulador::cortaplaca(const Pic& p, int escrita) const {
    if (!conplaca() || (vigilando_ && vigiladas_[static_cast<size_t>(escrita)])) return true;
    return m_.placa->notaria(salidasdelchip(p));
}

// The first cycle whose time, as tiempoplaca will count it, reaches the
// board's next change: the look there finds it done, never one cycle late.
int64_t Simulador::placaproximo() const {
    if (!conplaca()) return sintope;
    const double proximo = m_.placa->proximo();
    if (!(proximo < tiempomax)) return sintope;
    const double frec = m_.frec >= 1 ? m_.frec : 4000;
    const bool misma = frec == m_.frecbase;
    const double t0 = misma ? m_.tbase : m_.tplaca;
    double c0 = misma ? static_cast<double>(m_.ciclosbase) : 0;
    if (m_.pic.contciclos > m_.cicloplaca) c0 += static_cast<double>(m_.pic.contciclos - m_.cicloplaca);
    const auto tiempo = [&](double n) { return t0 + (c0 + n) * 4 / (frec * 1000); };
    const double e = std::ceil((proximo - t0) * frec * 1000 / 4 - c0);
    if (!(e < 1e15)) return sintope;
    double n = std::max(0.0, e);
    for (int k = 0; k < 2 && n > 0 && tiempo(n - 1) >= proximo; ++k) --n;
    for (int k = 0; k < 2 && tiempo(n) < proximo; ++k) ++n;
    return static_cast<int64_t>(n);
}

void Simulador::placamira() {
    if (conplaca()) pasaplaca();
}

void Simulador::placaespera(int64_t ciclos) {
    if (conplaca() && ciclos > 0) tiempoplaca(ciclos);
}

// The chip drives the pins whose TRIS bit is 0 at their latch's level; the
// pins' own levels may already be the board's.
Pines Simulador::salidasdelchip(const Pic& p) {
    Pines s;
    s.salidas = {static_cast<uint8_t>(~p.regesp[RTRISA] & 0x0F),
                 static_cast<uint8_t>(~p.regesp[RTRISB] & salidasb(p.modelo)),
                 static_cast<uint8_t>(~p.regesp[RTRISC] & 0xFF)};
    s.niveles = {static_cast<uint8_t>(p.regfich[PUERTO5] & s.salidas[0]),
                 static_cast<uint8_t>(p.regfich[PUERTO6] & s.salidas[1]),
                 static_cast<uint8_t>(p.regfich[PUERTO7] & s.salidas[2])};
    return s;
}

// The time from a whole count of cycles, so that the same cycle gives the
// same time however many looks it took to get there; `fuera` cycles passed
// that the chip did not count (asleep, held in reset).
void Simulador::tiempoplaca(int64_t fuera) {
    const Pic& p = m_.pic;
    const double frec = m_.frec >= 1 ? m_.frec : 4000;
    if (frec != m_.frecbase) {
        m_.tbase = m_.tplaca;
        m_.ciclosbase = 0;
        m_.frecbase = frec;
    }
    const auto suma = [](int64_t& a, int64_t b) { a = b > sintope - a ? sintope : a + b; };
    if (p.contciclos > m_.cicloplaca) suma(m_.ciclosbase, p.contciclos - m_.cicloplaca);
    suma(m_.ciclosbase, fuera);
    m_.cicloplaca = p.contciclos;
    m_.tplaca = m_.tbase + static_cast<double>(m_.ciclosbase) * 4 / (frec * 1000);
}

void Simulador::pasaplaca() {
    tiempoplaca();
    m_.placa->avanza(m_.tplaca, salidasdelchip(m_.pic));
    aplicaplaca();
}

// The levels the board sets, on the input pins it sets: a pin the chip
// drives reads its latch, as in picaro-cli and the tests. A change on a
// wake-up pin wakes a sleeping chip as a click on its box does.
void Simulador::aplicaplaca() {
    const Entradas& e = m_.placa->entradas();
    Pic& p = m_.pic;
    const auto pon = [&e](int16_t& pines, int q, int tris) {
        const int f = e.fijados[static_cast<size_t>(q)] & tris, n = e.niveles[static_cast<size_t>(q)];
        pines = static_cast<int16_t>((pines & ~f) | (n & f));
    };
    pon(p.pinesa, 0, p.regesp[RTRISA]);
    const int16_t antes = p.pinesb;
    pon(p.pinesb, 1, p.regesp[RTRISB]);
    pon(p.pinesc, 2, p.regesp[RTRISC]);
    const int cambiados = (antes ^ p.pinesb) & 0xFF & p.regesp[RTRISB];
    if (cambiados != 0 && p.dormido && p.modelo.despertadores != 0) despiertaporpines(cambiados);
}

template <class Accion>
void Simulador::actuaplaca(Accion a) {
    if (!m_.placa) return;
    pasaplaca();
    if (!a(*m_.placa)) return;
    aplicaplaca();
    regen();
}

void Simulador::placapulsa(const std::string& nombre) {
    actuaplaca([&](Placa& p) { return p.pulsa(nombre); });
}

void Simulador::placasuelta(const std::string& nombre) {
    actuaplaca([&](Placa& p) { return p.suelta(nombre); });
}

void Simulador::placaconmuta(const std::string& nombre) {
    actuaplaca([&](Placa& p) { return p.conmuta(nombre); });
}

void Simulador::placatecla(const std::string& nombre, char tecla, bool pulsada) {
    actuaplaca([&](Placa& p) { return p.tecla(nombre, tecla, pulsada); });
}

void Simulador::placaescribe(const std::string& nombre, const std::string& texto) {
    actuaplaca([&](Placa& p) { return p.escribe(nombre, texto); });
}

std::vector<double> Simulador::tonos() const {
    std::vector<double> r;
    if (!m_.pic.ejecutando || !adelante_ || velocidad_ != Velocidad::tiemporeal || !m_.placa) return r;
    const std::vector<Pieza>& piezas = m_.placa->esquema().piezas;
    for (size_t i = 0; i < piezas.size(); ++i)
        if (piezas[i].tipo == TipoPieza::zumbador)
            if (const double hz = m_.placa->frecuencia(i); hz > 0) r.push_back(hz);
    return r;
}

}  // namespace picaro
