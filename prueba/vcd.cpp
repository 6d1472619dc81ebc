#include "prueba/vcd.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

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
    // Past the range of the file's times (centuries at any frequency) the
    // time stays at its largest.
    constexpr int64_t maximo = std::numeric_limits<int64_t>::max();
    int64_t t;
    if (porciclo > 0) return __builtin_mul_overflow(ciclo, porciclo, &t) ? maximo : t;
    const long double x = static_cast<long double>(ciclo) * periodo;
    return x >= static_cast<long double>(maximo) ? maximo : static_cast<int64_t>(std::llround(x));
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
        {"100 s", 1e11L}, {"10 s", 1e10L}, {"1 s", 1e9L},  {"100 ms", 1e8L}, {"10 ms", 1e7L}, {"1 ms", 1e6L},
        {"100 us", 1e5L}, {"10 us", 1e4L}, {"1 us", 1e3L}, {"100 ns", 1e2L}, {"10 ns", 1e1L}, {"1 ns", 1},
    };
    for (const Unidad& u : unidades) {
        const long double q = ns / u.ns;
        const long double r = std::round(q);
        if (r >= 1 && std::fabs(q - r) <= 1e-9L * q) return {u.nombre, static_cast<int64_t>(r), r};
    }
    return {"1 ns", 0, ns};
}

namespace {

// Room kept free at the end of the buffer: the longest time and every bit
// of every signal with its line end, and more.
constexpr size_t margen = 1024;

}  // namespace

void Vcd::anade(std::string_view t) {
    if (lleno_ + t.size() + margen > tambuf) vacia();
    if (t.size() + margen > tambuf) {
        // A header line longer than the buffer (none is): straight out.
        if (!fallo_ && !sumidero_(t)) fallo_ = true;
        return;
    }
    std::memcpy(buf_.get() + lleno_, t.data(), t.size());
    lleno_ += t.size();
}

Vcd::Vcd(const Pic& p, double freckhz, Sumidero sumidero, const std::vector<SenalPlaca>& placa)
    : escala_(picaro::escala(freckhz)),
      sumidero_(std::move(sumidero)),
      buf_(new char[tambuf]),
      vaciado_(std::chrono::steady_clock::now()) {
    // Identifiers are the printable characters from "!" on.
    char siguiente = '!';
    const std::string modelo(p.modelo.nombre);
    anade("$version Picaro $end\n");
    const double f = freckhz > 0 ? freckhz : 4000;
    char texto[160];
    std::snprintf(texto, sizeof texto, "$comment %s a %.10g kHz: un ciclo de instruccion dura %.10g ns $end\n",
                  modelo.c_str(), f, 4e6 / f);
    anade(texto);
    anade("$timescale " + escala_.unidad + " $end\n");
    anade("$scope module PIC" + modelo + " $end\n");
    // Pins, by port: their names as --pin writes them.
    for (int i = 0; i < 3; ++i) {
        Senal& s = senales_[static_cast<size_t>(i)];
        s.bits = std::bit_width(static_cast<unsigned>(p.modelo.puertos[static_cast<size_t>(i)].pines));
        s.mascara = static_cast<int16_t>((1 << s.bits) - 1);
        for (int b = 0; b < s.bits; ++b) {
            s.id[static_cast<size_t>(b)] = siguiente++;
            const std::string nombre = nombrepin(p, NombrePin{static_cast<char>('A' + i), b});
            anade("$var wire 1 " + std::string(1, s.id[static_cast<size_t>(b)]) + ' ' + nombre + " $end\n");
        }
    }
    struct Registro {
        size_t indice;
        const char* nombre;
        int bits;
    };
    const Registro registros[] = {
        {3, "W", 8},    {4, "PC", anchura(p.modelo.ultdir)},      {5, "STATUS", 8},
        {6, "TMR0", 8}, {7, "OPTION", anchura(p.modelo.mascopt)},
    };
    for (const Registro& r : registros) {
        Senal& s = senales_[r.indice];
        s.bits = r.bits;
        s.mascara = static_cast<int16_t>((1 << s.bits) - 1);
        for (int b = s.bits - 1; b >= 0; --b) {
            s.id[static_cast<size_t>(b)] = siguiente++;
            anade("$var wire 1 " + std::string(1, s.id[static_cast<size_t>(b)]) + ' ' + r.nombre + '[' +
                  std::to_string(b) + "] $end\n");
        }
    }
    Senal& sl = senales_[8];
    sl.bits = 1;
    sl.mascara = 1;
    sl.id[0] = siguiente++;
    anade("$var wire 1 " + std::string(1, sl.id[0]) + " SLEEP $end\n");
    iddesborde_ = siguiente++;
    anade("$var event 1 " + std::string(1, iddesborde_) + " WDT $end\n");
    anade("$upscope $end\n");
    if (!placa.empty()) {
        // Two-character identifiers, which no signal of the chip reaches.
        anade("$scope module placa $end\n");
        int k = 0;
        for (const SenalPlaca& x : placa) {
            Placa q;
            q.bits = std::clamp(x.bits, 0, 8);
            if (k + std::max(q.bits, 1) > 94) break;  // the identifiers would repeat
            const auto id = [&](int n) { return std::string{'}', static_cast<char>('!' + (k + n) % 94)}; };
            q.id = id(0);
            if (q.bits == 0) anade("$var event 1 " + q.id + ' ' + x.nombre + " $end\n");
            for (int b = q.bits - 1; b >= 0; --b)
                anade("$var wire 1 " + id(b) + ' ' + x.nombre + (q.bits > 1 ? '[' + std::to_string(b) + ']' : "") +
                      " $end\n");
            k += std::max(q.bits, 1);
            placa_.push_back(std::move(q));
        }
        anade("$upscope $end\n");
    }
    anade("$enddefinitions $end\n");
}

void Vcd::ponplaca(size_t i, int valor) {
    if (i >= placa_.size()) return;
    Placa& q = placa_[i];
    if (q.bits == 0) q.disparo = true;
    else q.actual = static_cast<int16_t>(valor & ((1 << q.bits) - 1));
    placacambia_ = placacambia_ || q.disparo || q.actual != q.escrito;
}

char* Vcd::escribeplaca(char* q, bool todos) {
    for (Placa& x : placa_) {
        for (int b = 0; b < x.bits; ++b) {
            if (!todos && ((x.actual ^ x.escrito) >> b & 1) == 0) continue;
            *q++ = static_cast<char>('0' + (x.actual >> b & 1));
            *q++ = x.id[0];
            *q++ = static_cast<char>('!' + (x.id[1] - '!' + b) % 94);
            *q++ = '\n';
        }
        if (x.disparo) {
            *q++ = '1';
            *q++ = x.id[0];
            *q++ = x.id[1];
            *q++ = '\n';
        }
        x.escrito = x.actual;
        x.disparo = false;
    }
    placacambia_ = false;
    return q;
}

void Vcd::avanza(int64_t ciclo) {
    if (primera_ || desborde_ || placacambia_ || std::memcmp(actual_.data(), escrito_.data(), sizeof actual_) != 0)
        escribecambios(primera_);
    cicloactual_ = ciclo;
    // Now and then, what is held goes out even when little changes.
    if ((++muestras_ & 4095) == 0 && lleno_ != 0) {
        const auto ahora = std::chrono::steady_clock::now();
        if (ahora - vaciado_ >= std::chrono::seconds(1)) vacia();
    }
}

void Vcd::escribecambios(bool todos) {
    if (todos) anade("");  // the header may have filled the buffer
    char* q = buf_.get() + lleno_;
    const int64_t t = escala_.tiempo(cicloactual_);
    if (t != tiempoescrito_) q = escribetiempo(q, t);
    if (todos) {
        std::memcpy(q, "$dumpvars\n", 10);
        q += 10;
    }
    for (size_t i = 0; i < nvalores; ++i) {
        const Senal& s = senales_[i];
        auto cambiados = static_cast<unsigned>(todos ? s.mascara : (actual_[i] ^ escrito_[i]) & s.mascara);
        const auto v = static_cast<unsigned>(actual_[i]);
        // The changed bits only, lowest first: the order within one time is free.
        while (cambiados != 0) {
            const int b = __builtin_ctz(cambiados);
            cambiados &= cambiados - 1;
            q[0] = static_cast<char>('0' + (v >> b & 1));
            q[1] = s.id[static_cast<size_t>(b)];
            q[2] = '\n';
            q += 3;
        }
    }
    if (!placa_.empty()) q = escribeplaca(q, todos);
    if (todos) {
        std::memcpy(q, "$end\n", 5);
        q += 5;
    }
    if (desborde_) {
        q[0] = '1';
        q[1] = iddesborde_;
        q[2] = '\n';
        q += 3;
    }
    lleno_ = static_cast<size_t>(q - buf_.get());
    escrito_ = actual_;
    primera_ = false;
    desborde_ = false;
    if (lleno_ + margen > tambuf) vacia();
}

char* Vcd::escribetiempo(char* q, int64_t t) {
    const int64_t d = t - tiempoescrito_;
    if (tiempoescrito_ >= 0 && d > 0 && d < 1000) {
        // Added digit by digit from the end, as on paper.
        int i = ncifras_ - 1;
        int64_t lleva = d;
        while (lleva != 0 && i >= 0) {
            const int64_t v = cifras_[static_cast<size_t>(i)] - '0' + lleva;
            cifras_[static_cast<size_t>(i)] = static_cast<char>('0' + v % 10);
            lleva = v / 10;
            --i;
        }
        if (lleva != 0) {
            char mas[8];
            const int n = static_cast<int>(std::to_chars(mas, mas + sizeof mas, lleva).ptr - mas);
            std::memmove(cifras_.data() + n, cifras_.data(), static_cast<size_t>(ncifras_));
            std::memcpy(cifras_.data(), mas, static_cast<size_t>(n));
            ncifras_ += n;
        }
    } else {
        ncifras_ =
            static_cast<int>(std::to_chars(cifras_.data(), cifras_.data() + cifras_.size(), t).ptr - cifras_.data());
    }
    tiempoescrito_ = t;
    *q++ = '#';
    // All of the array at once (a copy of fixed size, inlined); the margin
    // of the buffer takes what lies past the digits.
    std::memcpy(q, cifras_.data(), cifras_.size());
    q += ncifras_;
    *q++ = '\n';
    return q;
}

void Vcd::vacia() {
    vaciado_ = std::chrono::steady_clock::now();
    if (lleno_ == 0) return;
    if (!fallo_ && !sumidero_(std::string_view(buf_.get(), lleno_))) fallo_ = true;
    lleno_ = 0;
}

bool Vcd::termina(int64_t ciclo) {
    if (primera_ || desborde_ || placacambia_ || actual_ != escrito_) escribecambios(primera_);
    const int64_t t = escala_.tiempo(std::max(ciclo, cicloactual_));
    if (t > tiempoescrito_) lleno_ = static_cast<size_t>(escribetiempo(buf_.get() + lleno_, t) - buf_.get());
    vacia();
    return !fallo_;
}

}  // namespace picaro
