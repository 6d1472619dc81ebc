/*
 * Turns the signals of a chip and its board into VCD text, gathered in a buffer and passed in
 * pieces to a sink. The constructor writes the header and fixes the identifier of each bit; from
 * then on chip values live in two packed words, compared with the last ones written. The state of
 * a cycle is written when time moves on from it, so several changes within one cycle come out as
 * one. `avanza` is the general path, `cinta` a faster one over recorded samples that shares its
 * state, and `termina` writes what is pending and the closing time.
 */
#include "prueba/vcd.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numeric>

#include "core/modelos.h"
#include "prueba/pines.h"

namespace picaro {

namespace {

constexpr size_t tambuf = 1 << 16;

// The position of the highest set bit plus one: 0x7FF gives 11 and 0 gives 0. The mask must not be
// negative, as the shift would never reach zero.
int anchura(int mascara) {
    int n = 0;
    while (mascara >> n) ++n;
    return n;
}

}  // namespace

// With a whole number of units per cycle this is one multiplication; otherwise `porciclo` is 0 and
// the fraction `numerador` / `divisor` is used. `ciclo` is expected not to be negative.
int64_t Escala::tiempo(int64_t ciclo) const {
    // Past the range of the file's times (hours in femtoseconds) the time
    // stays at its largest.
    constexpr int64_t maximo = std::numeric_limits<int64_t>::max();
    int64_t t;
    if (porciclo > 0) return __builtin_mul_overflow(ciclo, porciclo, &t) ? maximo : t;
    // Each time from the cycle count itself, rounded to the nearest unit:
    // the error never exceeds half a unit and never adds up.
    const __int128 x = (static_cast<__int128>(ciclo) * numerador + divisor / 2) / divisor;
    return x >= maximo ? maximo : static_cast<int64_t>(x);
}

Escala escala(double freckhz) {
    // Written as a negation so that NaN also takes the default.
    if (!(freckhz > 0)) freckhz = 4000;
    // One cycle is four oscillator periods: 4e15 / FREC femtoseconds, with
    // FREC in Hz. The frequency is a whole number of Hz (of kHz as typed).
    const auto hz = static_cast<int64_t>(std::llround(static_cast<long double>(freckhz) * 1000));
    const __int128 fs = 4'000'000'000'000'000;  // 4 s in fs: over FREC in Hz, one cycle
    struct Unidad {
        const char* nombre;
        int64_t fs;
    };
    static constexpr Unidad unidades[] = {
        {"100 s", 100'000'000'000'000'000},
        {"10 s", 10'000'000'000'000'000},
        {"1 s", 1'000'000'000'000'000},
        {"100 ms", 100'000'000'000'000},
        {"10 ms", 10'000'000'000'000},
        {"1 ms", 1'000'000'000'000},
        {"100 us", 100'000'000'000},
        {"10 us", 10'000'000'000},
        {"1 us", 1'000'000'000},
        {"100 ns", 100'000'000},
        {"10 ns", 10'000'000},
        {"1 ns", 1'000'000},
        {"100 ps", 100'000},
        {"10 ps", 10'000},
        {"1 ps", 1'000},
        {"100 fs", 100},
        {"10 fs", 10},
        {"1 fs", 1},
    };
    // The coarsest unit in which one cycle is a whole number of units.
    for (const Unidad& u : unidades) {
        // At 4000 kHz one cycle is 1e9 fs: 10 us does not divide it and 1 us does, giving 1 x 1
        // us. At 10000 kHz it is 4 x 100 ns. The product with the larger units exceeds 64 bits,
        // hence __int128.
        const __int128 d = static_cast<__int128>(hz) * u.fs;
        if (fs % d == 0) return {u.nombre, static_cast<int64_t>(fs / d), 0, 1};
    }
    // None (3579 kHz): femtoseconds, each time rounded.
    const int64_t m = std::gcd(static_cast<int64_t>(fs), hz);
    return {"1 fs", 0, static_cast<int64_t>(fs) / m, hz / m};
}

namespace {

// Room kept free at the end of the buffer: the longest time and every bit
// of every signal with its line end, and more.
constexpr size_t margen = 1024;

}  // namespace

// On return at least `margen` bytes are free, which is what lets the writers of changes store
// without checking. Calling it with an empty text just restores that room.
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

namespace {

struct Registro {
    size_t indice;
    const char* nombre;
    int bits;
};

std::array<Registro, 5> registrosvcd(const Pic& p) {
    return {{
        {3, "W", 8},
        {4, "PC", anchura(p.modelo.ultdir)},
        {5, "STATUS", 8},
        {6, "TMR0", 8},
        {7, "OPTION", anchura(p.modelo.mascopt)},
    }};
}

// Where each value lies in Vcd's two words: the word, and its lowest bit.
struct Lugar {
    size_t palabra;
    int desde;
};
// Indexed by value: ports 0 to 2, then W, PC, STATUS, TMR0, OPTION and SLEEP. Bit 3 of STATUS
// (value 5) is thus bit 51 of the first word. `cinta` copies Instante::valores as that first word,
// so both layouts must change together.
constexpr Lugar lugares[] = {{0, 0}, {0, 8}, {0, 16}, {0, 24}, {0, 32}, {0, 48}, {0, 56}, {1, 0}, {1, 8}};

// Counts up to the highest pin, gaps included: pins 0b101 give 3. A port without pins gives 0 and
// drops out of the loops.
int bitspuerto(const Pic& p, int i) {
    return std::bit_width(static_cast<unsigned>(p.modelo.puertos[static_cast<size_t>(i)].pines));
}

}  // namespace

// Must list the same names as the constructor declares, since `senalrechazada` accepts a selection
// by this list.
std::vector<std::string> Vcd::nombres(const Pic& p) {
    std::vector<std::string> n;
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < bitspuerto(p, i); ++b) n.push_back(nombrepin(p, NombrePin{static_cast<char>('A' + i), b}));
    for (const Registro& r : registrosvcd(p)) n.emplace_back(r.nombre);
    n.emplace_back("SLEEP");
    n.emplace_back("WDT");
    return n;
}

std::optional<std::vector<std::string>> listasenales(std::string_view lista) {
    std::vector<std::string> l;
    size_t desde = 0;
    for (;;) {
        const size_t coma = lista.find(',', desde);
        l.emplace_back(lista.substr(desde, coma == std::string_view::npos ? std::string_view::npos : coma - desde));
        // An empty piece refuses the whole list, so "", "B0,,W" and "B0," all give nullopt; blanks
        // are not trimmed.
        if (l.back().empty()) return std::nullopt;
        if (coma == std::string_view::npos) return l;
        desde = coma + 1;
    }
}

std::optional<std::string> senalrechazada(const Pic& p, const std::vector<std::string>& senales) {
    const std::vector<std::string> hay = Vcd::nombres(p);
    for (const std::string& n : senales) {
        if (std::find(hay.begin(), hay.end(), n) != hay.end()) continue;
        std::string lista;
        for (const std::string& h : hay) lista += (lista.empty() ? "" : ", ") + h;
        return "el " + std::string(p.modelo.nombre) + " no tiene la señal " + n + " (hay " + lista + ")";
    }
    return std::nullopt;
}

// The header goes out as it is built, so the order here is the order of the file. Identifiers are
// handed out to chosen signals only, and a null `senales` chooses all.
Vcd::Vcd(const Pic& p, double freckhz, Sumidero sumidero, const std::vector<std::string>* senales,
         const std::vector<SenalPlaca>& placa)
    : escala_(picaro::escala(freckhz)),
      sumidero_(std::move(sumidero)),
      buf_(new char[tambuf]),
      vaciado_(std::chrono::steady_clock::now()) {
    auto elegida = [&](const std::string& n) {
        return senales == nullptr || std::find(senales->begin(), senales->end(), n) != senales->end();
    };
    // Identifiers are the printable characters from "!" on.
    char siguiente = '!';
    const std::string modelo(p.modelo.nombre);
    anade("$version Picaro $end\n");
    const double f = freckhz > 0 ? freckhz : 4000;
    char texto[200];
    if (escala_.porciclo > 0)
        std::snprintf(texto, sizeof texto, "$comment %s a %.10g kHz: un ciclo de instruccion dura %lld x %s $end\n",
                      modelo.c_str(), f, static_cast<long long>(escala_.porciclo), escala_.unidad.c_str());
    else
        std::snprintf(texto, sizeof texto,
                      "$comment %s a %.10g kHz: un ciclo de instruccion dura %lld/%lld fs; cada tiempo, redondeado "
                      "al fs $end\n",
                      modelo.c_str(), f, static_cast<long long>(escala_.numerador),
                      static_cast<long long>(escala_.divisor));
    anade(texto);
    anade("$timescale " + escala_.unidad + " $end\n");
    anade("$scope module PIC" + modelo + " $end\n");
    // Bit b of value i: its identifier, and kept.
    const auto pon = [&](size_t i, int b) {
        const Lugar l = lugares[i];
        const int k = l.desde + b;
        mascara_[l.palabra] |= uint64_t{1} << k;
        ids_[l.palabra][static_cast<size_t>(k)] = siguiente;
        // The finished line for this bit at 0, lowest byte first: for "!" it is 0x0A2130, that is
        // "0!" and a line end. Setting bit 0 turns "0" into "1", so writing a change needs no
        // formatting.
        lineas_[l.palabra][static_cast<size_t>(k)] =
            '0' | static_cast<uint32_t>(static_cast<unsigned char>(siguiente)) << 8 | uint32_t{'\n'} << 16;
        return std::string(1, siguiente++);
    };
    // Pins, by port: their names as --pin writes them.
    for (int i = 0; i < 3; ++i) {
        for (int b = 0; b < bitspuerto(p, i); ++b) {
            const std::string nombre = nombrepin(p, NombrePin{static_cast<char>('A' + i), b});
            if (!elegida(nombre)) continue;
            anade("$var wire 1 " + pon(static_cast<size_t>(i), b) + ' ' + nombre + " $end\n");
        }
    }
    // Ends true when W, PC, STATUS or TMR0 is among the chosen signals.
    porpaso_ = false;
    for (const Registro& r : registrosvcd(p)) {
        if (!elegida(r.nombre)) continue;
        porpaso_ = porpaso_ || r.indice != 7;  // OPTION changes only where the run leaves it to the step
        for (int b = r.bits - 1; b >= 0; --b)
            anade("$var wire 1 " + pon(r.indice, b) + ' ' + r.nombre + '[' + std::to_string(b) + "] $end\n");
    }
    if (elegida("SLEEP")) anade("$var wire 1 " + pon(8, 0) + " SLEEP $end\n");
    if (elegida("WDT")) {
        iddesborde_ = siguiente++;
        anade("$var event 1 " + std::string(1, iddesborde_) + " WDT $end\n");
    }
    anade("$upscope $end\n");
    if (!placa.empty()) {
        // Two-character identifiers, which no signal of the chip reaches.
        anade("$scope module placa $end\n");
        int k = 0;
        for (const SenalPlaca& x : placa) {
            Placa q;
            q.bits = std::clamp(x.bits, 0, 8);
            // There are 94 printable characters from "!" to "~", one per bit or event. Stopping
            // here rather than skipping one signal keeps the indices of `placa_` equal to those of
            // `placa`; `ponplaca` ignores the indices beyond.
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

// Only records the value; the text goes out with the next `avanza` or `termina`. A signal of 0
// bits is an event, for which `valor` is not used; otherwise the value is cut to its width, so
// with 3 bits 9 becomes 1.
void Vcd::ponplaca(size_t i, int valor) {
    if (i >= placa_.size()) return;
    Placa& q = placa_[i];
    if (q.bits == 0) q.disparo = true;
    else q.actual = static_cast<int16_t>(valor & ((1 << q.bits) - 1));
    placacambia_ = placacambia_ || q.disparo || q.actual != q.escrito;
}

// Rebuilds each bit's identifier from that of bit 0, by the same sum as the constructor. Events
// are written whenever they are pending and then cleared, as they have no value to compare.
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
    // What is pending belongs to the cycle still in `cicloactual_`, so it must be written before
    // that changes. Callers therefore set the new values after this call, as `cinta` does.
    if (primera_ || desborde_ || placacambia_ || cambia()) escribecambios(primera_);
    cicloactual_ = ciclo;
    // Now and then, what is held goes out even when little changes.
    if ((++muestras_ & 4095) == 0 && lleno_ != 0) {
        const auto ahora = std::chrono::steady_clock::now();
        if (ahora - vaciado_ >= std::chrono::seconds(1)) vacia();
    }
}

void Vcd::escribecambios(bool todos) {
    if (todos) anade("");  // the header may have filled the buffer
    // No bounds are checked from here on. At worst there are 21 bytes of time, 15 of dump marks,
    // 128 x 3 of chip bits, 94 x 4 of board and 3 of WDT: 799, within `margen`.
    char* q = buf_.get() + lleno_;
    const int64_t t = escala_.tiempo(cicloactual_);
    // Two cycles can share a time once `tiempo` has reached its maximum; the changes then go under
    // the mark already written.
    if (t != tiempoescrito_) q = escribetiempo(q, t);
    if (todos) {
        std::memcpy(q, "$dumpvars\n", 10);
        q += 10;
    }
    q = escribebits(q, todos);
    if (!placa_.empty()) q = escribeplaca(q, todos);
    if (todos) {
        std::memcpy(q, "$end\n", 5);
        q += 5;
    }
    if (desborde_ && iddesborde_ != 0) {
        q[0] = '1';
        q[1] = iddesborde_;
        q[2] = '\n';
        q += 3;
    }
    lleno_ = static_cast<size_t>(q - buf_.get());
    escrito_ = actual_;
    primera_ = false;
    desborde_ = false;
    // Restores the free room that the next write counts on.
    if (lleno_ + margen > tambuf) vacia();
}

namespace {

// "00" to "99".
constexpr std::array<char, 200> dosdigitos = [] {
    std::array<char, 200> r{};
    for (int i = 0; i < 100; ++i) {
        r[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        r[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return r;
}();

// "0000" to "9999".
constexpr std::array<std::array<char, 4>, 10000> cuatrodigitos = [] {
    std::array<std::array<char, 4>, 10000> r{};
    for (int i = 0; i < 10000; ++i)
        for (int k = 0, v = i; k < 4; ++k, v /= 10)
            r[static_cast<size_t>(i)][static_cast<size_t>(3 - k)] = static_cast<char>('0' + v % 10);
    return r;
}();

}  // namespace

// The time is kept as alto_ * 10000 + bajo_, and the text of the high part is remade only when it
// changes. After 123456789, a step of 4000 takes 6789 to 10789, so the parts become 12346 and 789
// and the text "#123460789". A step below 10000 carries at most once; a negative `tiempoescrito_`
// means no time has been written.
char* Vcd::escribetiempo(char* q, int64_t t) {
    constexpr int64_t base = 10000;
    const int64_t d = t - tiempoescrito_;
    const int64_t alto = alto_;
    if (tiempoescrito_ >= 0 && d > 0 && d < base) {
        bajo_ += d;
        if (bajo_ >= base) {
            bajo_ -= base;
            ++alto_;
        }
    } else {
        alto_ = t / base;
        bajo_ = t % base;
    }
    if (alto_ != alto || tiempoescrito_ < 0)
        nalto_ = alto_ == 0 ? 0
                            : static_cast<size_t>(std::to_chars(textoalto_.data(), textoalto_.data() + 20, alto_).ptr -
                                                  textoalto_.data());
    tiempoescrito_ = t;
    *q++ = '#';
    // Without a high part the low one goes unpadded: 250 is "#250", not "#0250".
    if (nalto_ == 0) {
        q = std::to_chars(q, q + 8, bajo_).ptr;
    } else {
        // A copy of fixed size, whatever the number of digits; the surplus is overwritten by what
        // follows.
        std::memcpy(q, textoalto_.data(), 20);
        q += nalto_;
        const auto b = static_cast<size_t>(bajo_);
        std::memcpy(q, &dosdigitos[2 * (b / 100)], 2);
        std::memcpy(q + 2, &dosdigitos[2 * (b % 100)], 2);
        q += 4;
    }
    *q++ = '\n';
    return q;
}

char* Vcd::escribebits(char* q, bool todos) {
    for (size_t i = 0; i < 2; ++i) {
        // The values must hold no bit outside `mascara_`: such a bit has no identifier, and its
        // line would be garbage.
        uint64_t cambiados = todos ? mascara_[i] : actual_[i] ^ escrito_[i];
        const uint64_t v = actual_[i];
        const uint32_t* l = lineas_[i].data();
        // The changed bits only, lowest first: the order within one time is
        // free. Four bytes stored, three kept.
        while (cambiados != 0) {
            const int b = __builtin_ctzll(cambiados);
            cambiados &= cambiados - 1;
            const uint32_t x = l[b] | static_cast<uint32_t>(v >> b & 1);
            std::memcpy(q, &x, 4);
            q += 3;
        }
    }
    return q;
}

// Plays the records from `a` up to `b`, with `desplaza` added to their cycles. Each record's
// values hold from its cycle on, and of several at one cycle the last counts. The last state stays
// pending for a later call or `termina`.
void Vcd::cinta(const Instante* a, const Instante* b, int64_t desplaza) {
    const uint64_t mascara = mascara_[0];
    const int64_t porciclo = escala_.porciclo;
    // Below this cycle the multiplication by `porciclo` cannot overflow. With rounded times it is
    // 0 and the fast loop is not entered.
    const int64_t maximo = porciclo > 0 ? std::numeric_limits<int64_t>::max() / porciclo : 0;
    while (a != b) {
        // Mostly a time a few units after the last one, with a few changes
        // of the first word: written here with the state in locals, the rest
        // by avanza.
        if (porciclo > 0 && !primera_ && !desborde_ && !placacambia_ && tiempoescrito_ >= 0 && alto_ > 0 &&
            actual_[1] == escrito_[1] && nalto_ <= 15) {
            int64_t ciclo = cicloactual_, tiempo = tiempoescrito_, bajo = bajo_;
            uint64_t actual = actual_[0];
            uint64_t escrito = escrito_[0];
            char* q = buf_.get() + lleno_;
            // A write begun below `fin` takes at most 21 bytes of time and 64 x 3 of bits, so it
            // ends inside `margen`.
            char* const fin = buf_.get() + tambuf - margen;
            const uint32_t* lineas = lineas_[0].data();
            // "#" and the digits of alto_, in two words.
            uint64_t cabeza[2];
            // Good for the whole loop, because the loop stops before the high part of the time
            // would change.
            char texto[16] = {'#'};
            std::memcpy(texto + 1, textoalto_.data(), 15);
            std::memcpy(cabeza, texto, 16);
            const size_t nalto = nalto_;
            unsigned muestras = muestras_;
            for (; a != b; ++a) {
                const int64_t c = a->ciclo + desplaza;
                if (c != ciclo) {
                    if (actual != escrito) {
                        const int64_t t = ciclo * porciclo;
                        // The unsigned comparison below tests both ends at once: d <= 0 wraps to a
                        // huge number, and d > 9999 - bajo fails directly. With bajo = 9990, steps
                        // 1 to 9 pass and 10 leaves the loop.
                        const int64_t d = t - tiempo;
                        // Within this lot of 10000 units, room in the buffer,
                        // and now and then the clock (avanza).
                        if (ciclo >= maximo || static_cast<uint64_t>(d - 1) >= static_cast<uint64_t>(9999 - bajo) ||
                            q >= fin || (++muestras & 1023) == 0) [[unlikely]]
                            break;
                        bajo += d;
                        tiempo = t;
                        std::memcpy(q, &cabeza[0], 8);
                        std::memcpy(q + 8, &cabeza[1], 8);
                        q += 1 + nalto;
                        std::memcpy(q, cuatrodigitos[static_cast<size_t>(bajo)].data(), 4);
                        q[4] = '\n';
                        q += 5;
                        uint64_t cambiados = actual ^ escrito;
                        do {
                            const int k = __builtin_ctzll(cambiados);
                            cambiados &= cambiados - 1;
                            const uint32_t x = lineas[k] | static_cast<uint32_t>(actual >> k & 1);
                            std::memcpy(q, &x, 4);
                            q += 3;
                        } while (cambiados != 0);
                        escrito = actual;
                    }
                    ciclo = c;
                }
                actual = a->valores & mascara;
            }
            // The locals go back before anything else runs, as `avanza` works on the members. On a
            // break, the pending change and the record at `a` are both still untreated.
            cicloactual_ = ciclo;
            tiempoescrito_ = tiempo;
            bajo_ = bajo;
            actual_[0] = actual;
            escrito_[0] = escrito;
            lleno_ = static_cast<size_t>(q - buf_.get());
            muestras_ = muestras;
            if (a == b) break;
        }
        // The record that stopped the loop above, the general way.
        const int64_t c = a->ciclo + desplaza;
        // Writes the pending state if there is one, carrying into the high part of the time or
        // emptying the buffer as needed; the fast loop can then resume with the next record.
        if (c != cicloactual_) avanza(c);
        actual_[0] = a->valores & mascara;
        ++a;
    }
}

void Vcd::vacia() {
    vaciado_ = std::chrono::steady_clock::now();
    if (lleno_ == 0) return;
    // After a failure the sink is not called again and the text is dropped, so the run can go on
    // and `termina` reports it.
    if (!fallo_ && !sumidero_(std::string_view(buf_.get(), lleno_))) fallo_ = true;
    lleno_ = 0;
}

bool Vcd::termina(int64_t ciclo) {
    if (primera_ || desborde_ || placacambia_ || cambia()) escribecambios(primera_);
    // The closing time never goes back before the last sample. A bare time mark gives the last
    // state its length: with one unit per cycle, a change at 10 and an end at 25 close with "#25".
    const int64_t t = escala_.tiempo(std::max(ciclo, cicloactual_));
    if (t > tiempoescrito_) lleno_ = static_cast<size_t>(escribetiempo(buf_.get() + lleno_, t) - buf_.get());
    vacia();
    return !fallo_;
}

}  // namespace picaro
