#include "prueba/vcd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/modelos.h"
#include "prueba/pines.h"

namespace picaro {

namespace {

constexpr size_t tambuf = 1 << 16;

int anchura(int mascara) {
    int n = 0;
    while (mascara >> n) ++n;
    return n;
}

}  // namespace

int64_t Escala::tiempo(int64_t ciclo) const {
    if (porciclo > 0) return ciclo * porciclo;
    return static_cast<int64_t>(std::llround(static_cast<long double>(ciclo) * periodo));
}

Escala escala(double freckhz) {
    if (!(freckhz > 0)) freckhz = 4000;
    // One cycle is four oscillator periods: 4e6 / FREC nanoseconds.
    const long double ns = 4e6L / static_cast<long double>(freckhz);
    struct Unidad {
        const char* nombre;
        long double ns;
    };
    static constexpr Unidad unidades[] = {
        {"100 s", 1e11L}, {"10 s", 1e10L}, {"1 s", 1e9L},    {"100 ms", 1e8L}, {"10 ms", 1e7L},
        {"1 ms", 1e6L},   {"100 us", 1e5L}, {"10 us", 1e4L}, {"1 us", 1e3L},    {"100 ns", 1e2L},
        {"10 ns", 1e1L},  {"1 ns", 1},
    };
    for (const Unidad& u : unidades) {
        const long double q = ns / u.ns;
        const long double r = std::round(q);
        if (r >= 1 && std::fabs(q - r) <= 1e-9L * q) return {u.nombre, static_cast<int64_t>(r), r};
    }
    return {"1 ns", 0, ns};
}

Vcd::Vcd(const Pic& p, double freckhz, Sumidero sumidero)
    : escala_(picaro::escala(freckhz)), sumidero_(std::move(sumidero)), vaciado_(std::chrono::steady_clock::now()) {
    buf_.reserve(tambuf + 4096);
    // Identifiers are the printable characters from "!" on, then pairs.
    int siguiente = 0;
    auto nuevoid = [&] {
        std::string id;
        int n = siguiente++;
        do {
            id += static_cast<char>('!' + n % 94);
            n /= 94;
        } while (n > 0);
        return id;
    };
    const std::string modelo(modelos[static_cast<size_t>(p.modelo)].nombre);
    buf_ += "$version Picaro $end\n";
    const double f = freckhz > 0 ? freckhz : 4000;
    char texto[160];
    std::snprintf(texto, sizeof texto, "$comment %s a %.10g kHz: un ciclo de instruccion dura %.10g ns $end\n",
                  modelo.c_str(), f, 4e6 / f);
    buf_ += texto;
    buf_ += "$timescale " + escala_.unidad + " $end\n";
    buf_ += "$scope module PIC" + modelo + " $end\n";
    // Pins, by port: their names as --pin writes them.
    const int bitspuerto[3] = {p.serie5x ? 4 : 0, p.serie5x ? 8 : 6, p.conportc ? 8 : 0};
    for (int i = 0; i < 3; ++i) {
        Senal& s = senales_[static_cast<size_t>(i)];
        s.bits = bitspuerto[i];
        s.mascara = static_cast<int16_t>((1 << s.bits) - 1);
        for (int b = 0; b < s.bits; ++b) {
            s.id[static_cast<size_t>(b)] = nuevoid();
            const std::string nombre = nombrepin(p, NombrePin{static_cast<char>('A' + i), b});
            buf_ += "$var wire 1 " + s.id[static_cast<size_t>(b)] + ' ' + nombre + " $end\n";
        }
    }
    struct Registro {
        size_t indice;
        const char* nombre;
        int bits;
    };
    const Registro registros[] = {
        {3, "W", 8}, {4, "PC", anchura(p.ultdir)}, {5, "STATUS", 8}, {6, "TMR0", 8}, {7, "OPTION", anchura(p.mascopt)},
    };
    for (const Registro& r : registros) {
        Senal& s = senales_[r.indice];
        s.bits = r.bits;
        s.mascara = static_cast<int16_t>((1 << s.bits) - 1);
        for (int b = s.bits - 1; b >= 0; --b) {
            s.id[static_cast<size_t>(b)] = nuevoid();
            buf_ += "$var wire 1 " + s.id[static_cast<size_t>(b)] + ' ' + r.nombre + '[' + std::to_string(b) +
                    "] $end\n";
        }
    }
    Senal& sl = senales_[8];
    sl.bits = 1;
    sl.mascara = 1;
    sl.id[0] = nuevoid();
    buf_ += "$var wire 1 " + sl.id[0] + " SLEEP $end\n";
    iddesborde_ = nuevoid();
    buf_ += "$var event 1 " + iddesborde_ + " WDT $end\n";
    buf_ += "$upscope $end\n$enddefinitions $end\n";
}

void Vcd::avanza(int64_t ciclo) {
    if (primera_ || desborde_ || std::memcmp(actual_.data(), escrito_.data(), sizeof actual_) != 0)
        escribecambios(primera_);
    cicloactual_ = ciclo;
    // Now and then, what is held goes out even when little changes.
    if ((++muestras_ & 4095) == 0 && !buf_.empty()) {
        const auto ahora = std::chrono::steady_clock::now();
        if (ahora - vaciado_ >= std::chrono::seconds(1)) vacia();
    }
}

void Vcd::escribecambios(bool todos) {
    const int64_t t = escala_.tiempo(cicloactual_);
    if (t != tiempoescrito_) {
        buf_ += '#';
        buf_ += std::to_string(t);
        buf_ += '\n';
        tiempoescrito_ = t;
    }
    if (todos) buf_ += "$dumpvars\n";
    for (size_t i = 0; i < nvalores; ++i) {
        const Senal& s = senales_[i];
        const int cambiados = todos ? s.mascara : (actual_[i] ^ escrito_[i]) & s.mascara;
        if (cambiados == 0) continue;
        for (int b = s.bits - 1; b >= 0; --b) {
            if ((cambiados >> b & 1) == 0) continue;
            buf_ += (actual_[i] >> b & 1) != 0 ? '1' : '0';
            buf_ += s.id[static_cast<size_t>(b)];
            buf_ += '\n';
        }
    }
    if (todos) buf_ += "$end\n";
    if (desborde_) {
        buf_ += '1';
        buf_ += iddesborde_;
        buf_ += '\n';
    }
    escrito_ = actual_;
    primera_ = false;
    desborde_ = false;
    if (buf_.size() >= tambuf) vacia();
}

void Vcd::vacia() {
    vaciado_ = std::chrono::steady_clock::now();
    if (buf_.empty()) return;
    if (!fallo_ && !sumidero_(buf_)) fallo_ = true;
    buf_.clear();
}

bool Vcd::termina(int64_t ciclo) {
    if (primera_ || desborde_ || actual_ != escrito_) escribecambios(primera_);
    const int64_t t = escala_.tiempo(std::max(ciclo, cicloactual_));
    if (t > tiempoescrito_) {
        buf_ += '#';
        buf_ += std::to_string(t);
        buf_ += '\n';
        tiempoescrito_ = t;
    }
    vacia();
    return !fallo_;
}

}  // namespace picaro
