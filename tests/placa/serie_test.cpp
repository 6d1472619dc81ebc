// The serial terminal, 8N1, both ways, as a bit-banging program sees it:
// every edge of the chip's TX falls on an instruction cycle, and the chip
// samples RX on instruction cycles too. Bit times off by a few percent
// still pass; far off they do not.
#include <cmath>

#include "comun.h"

namespace picaro {
namespace {

using pruebaplaca::pin;
using pruebaplaca::placade;

struct Caso {
    int baudios;
    double khz;
};

// Every speed at every clock where a bit lasts at least 8 instruction cycles.
std::vector<Caso> casos() {
    std::vector<Caso> r;
    for (int b : {300, 1200, 2400, 9600, 19200, 57600, 115200})
        for (double f : {32.0, 455.0, 4000.0, 20000.0})
            if (f * 250 / b >= 8) r.push_back({b, f});
    return r;
}

// The chip sends `texto` on B1 with bits `escala` times the right length,
// each edge on the cycle nearest its time.
std::string envia(const Caso& c, std::string_view texto, double escala, std::vector<size_t>* errores = nullptr) {
    Placa p = placade("serie TERM tx=B1 rx=B0 " + std::to_string(c.baudios) + "\n");
    const double ciclo = 4 / (c.khz * 1000), bit = escala / c.baudios;
    Pines pines;
    pines.salidas[1] = 0x02;
    pines.niveles[1] = 0x02;
    double t = 0.001;
    p.avanza(t, pines);
    auto pon = [&](double cuando, int nivel) {
        pines.niveles[1] = nivel ? 0x02 : 0;
        p.avanza(std::round(cuando / ciclo) * ciclo, pines);
    };
    for (char ch : texto) {
        const auto b = static_cast<uint8_t>(ch);
        for (int k = 0; k < 10; ++k) pon(t + k * bit, k == 0 ? 0 : k == 9 ? 1 : (b >> (k - 1)) & 1);
        t += 10 * bit + 3 * ciclo;  // a few cycles between bytes
    }
    p.avanza(t + 2 * bit, pines);
    if (errores) *errores = p.terminal(0)->erroresdetrama;
    return p.terminal(0)->recibido;
}

// The board sends `texto` on B0; the chip polls the pin for the start bit
// (a sixteenth of a bit apart at most), then samples each bit in its middle with bits `escala` times
// the right length, jumping from one cycle it needs to the next.
std::string recibe(const Caso& c, std::string_view texto, double escala) {
    Placa p = placade("serie TERM tx=B1 rx=B0 " + std::to_string(c.baudios) + "\n");
    const double ciclo = 4 / (c.khz * 1000);
    const double porbit = escala * c.khz * 250 / c.baudios;
    const Pines nada;
    int64_t n = 1000;
    p.avanza(n * ciclo, nada);
    EXPECT_TRUE(p.escribe("TERM", texto));
    const PinPlaca rx = pin("B0");
    auto lee = [&](int64_t ciclo_) {
        p.avanza(ciclo_ * ciclo, nada);
        EXPECT_TRUE(p.entradas().fija(rx));
        return p.entradas().nivel(rx);
    };
    const int64_t sondeo = std::max<int64_t>(1, std::llround(porbit / 16));
    std::string r;
    const int64_t fin = n + std::llround((texto.size() * 10 + 5) * c.khz * 250 / c.baudios);
    while (n < fin) {
        if (lee(n)) {
            n += sondeo;
            continue;
        }
        const int64_t inicio = n;
        uint8_t b = 0;
        auto medio = [&](int k) { return inicio + std::llround(porbit * (k + 0.5)); };
        for (int k = 1; k <= 8; ++k) b |= uint8_t(lee(medio(k)) << (k - 1));
        if (!lee(medio(9))) r += "<trama>";
        r += static_cast<char>(b);
        n = medio(9);
    }
    return r;
}

TEST(Serie, DescifraTxATodaVelocidadYReloj) {
    const std::string texto = "OK\r\n\x00\xFFU";
    for (const Caso& c : casos())
        for (double escala : {0.96, 1.0, 1.04}) {
            std::vector<size_t> errores;
            EXPECT_EQ(envia(c, texto, escala, &errores), texto)
                << c.baudios << " baudios a " << c.khz << " kHz x" << escala;
            EXPECT_TRUE(errores.empty());
        }
}

TEST(Serie, UnBitDemasiadoLargoEsErrorDeTrama) {
    std::vector<size_t> errores;
    EXPECT_NE(envia({9600, 4000}, "U", 1.12, &errores), "U");
    EXPECT_EQ(errores, std::vector<size_t>{0});
    EXPECT_NE(envia({9600, 4000}, "U", 0.88), "U");
    // A line held at 0 (a break) is one byte 00 with a bad stop bit, then
    // nothing until the line goes back to 1.
    Placa p = placade("serie TERM tx=B1 9600\n");
    Pines pines;
    pines.salidas[1] = 0x02;
    pines.niveles[1] = 0x02;
    p.avanza(0.001, pines);
    pines.niveles[1] = 0;
    p.avanza(0.002, pines);
    p.avanza(0.010, pines);
    EXPECT_EQ(p.terminal(0)->recibido, std::string(1, '\0'));
    EXPECT_EQ(textoplaca(p), "serie TERM \"\\x00\"\nserie TERM errores de trama 1\n");
}

TEST(Serie, EnviaEnRxConSuTiempoDeBit) {
    const std::string texto = "hola\x80\x01";
    for (const Caso& c : casos())
        for (double escala : {0.97, 1.0, 1.03})
            EXPECT_EQ(recibe(c, texto, escala), texto) << c.baudios << " baudios a " << c.khz << " kHz x" << escala;
}

TEST(Serie, LosBordesDeRxCaenEnSuTiempoYElRestoEsReposo) {
    Placa p = placade("serie TERM tx=B1 rx=B0 1200\n");
    const Pines nada;
    const PinPlaca rx = pin("B0");
    p.avanza(0.5, nada);
    EXPECT_TRUE(p.entradas().nivel(rx));
    EXPECT_EQ(p.proximo(), nunca);
    p.escribe("TERM", "\x55");  // 0 1 0 1 0 1 0 1 0 1: an edge at every bit
    EXPECT_FALSE(p.entradas().nivel(rx));
    for (int k = 1; k <= 10; ++k) {
        const double borde = 0.5 + k / 1200.0;
        EXPECT_NEAR(p.proximo(), borde, 1e-12) << k;
        p.avanza(p.proximo(), nada);
        EXPECT_EQ(p.entradas().nivel(rx), k % 2 == 1 || k >= 9) << k;
    }
    EXPECT_EQ(p.proximo(), nunca);
    EXPECT_EQ(p.terminal(0)->pendiente, "");
    EXPECT_FALSE(p.escribe("OTRO", "x"));
}

}  // namespace
}  // namespace picaro
