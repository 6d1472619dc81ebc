// LEDs, contacts with their bounce, the keypad, the multiplexed display, the
// buzzer and the shorts, each through pin sequences.
#include <cmath>

#include "comun.h"

namespace picaro {
namespace {

using pruebaplaca::Chip;
using pruebaplaca::pin;
using pruebaplaca::placade;

constexpr double ms = 1e-3, us = 1e-6;

TEST(Piezas, LedSegunSuNivelActivo) {
    Placa p = placade("led R B0\nled V B1 verde activo 0\nboton P B2\nled E B2 amarillo\n");
    Chip c(p);
    c.aplica();
    EXPECT_FALSE(p.encendido(0));  // nothing drives the pin
    EXPECT_FALSE(p.encendido(1));
    EXPECT_TRUE(p.encendido(3));  // the button's pull-up lights it
    c.pon("B0", 1);
    c.pon("B1", 0);
    c.espera(1 * us);
    EXPECT_TRUE(p.encendido(0));
    EXPECT_TRUE(p.encendido(1));
    p.pulsa("P");
    EXPECT_FALSE(p.encendido(3));
    EXPECT_EQ(textoplaca(p), "led R 1\nled V 1\nboton P 1\nled E 0\n");
    // Driven at 1 kHz a quarter of the time, R glows at a quarter.
    for (int k = 0; k < 100; ++k) {
        c.pon("B0", 1);
        c.espera(0.25 * ms);
        c.pon("B0", 0);
        c.espera(0.75 * ms);
    }
    EXPECT_NEAR(p.brillo(0, 0)[0], 0.25, 0.01);
    EXPECT_NEAR(p.brillo(1, 0)[0], 1, 0.01);
}

TEST(Piezas, ContactosConSuResistencia) {
    Placa p = placade("boton P A0\ninterruptor S A1 cierra 1\n");
    Chip c(p);
    c.aplica();
    struct Paso {
        const char* accion;
        int a0, a1;
    };
    for (const Paso& s : std::vector<Paso>{{"", 1, 0},
                                           {"pulsa P", 0, 0},
                                           {"pulsa S", 0, 1},
                                           {"suelta P", 1, 1},
                                           {"conmuta S", 1, 0},
                                           {"conmuta P", 0, 0}}) {
        const std::string a = s.accion;
        bool hecho = true;
        if (a.starts_with("pulsa")) hecho = p.pulsa(a.substr(6));
        if (a.starts_with("suelta")) hecho = p.suelta(a.substr(7));
        if (a.starts_with("conmuta")) hecho = p.conmuta(a.substr(8));
        EXPECT_TRUE(hecho) << a;
        c.espera(1 * ms);
        EXPECT_EQ(c.lee("A0", -1), s.a0) << a;
        EXPECT_EQ(c.lee("A1", -1), s.a1) << a;
    }
    EXPECT_FALSE(p.pulsa("X"));
    EXPECT_TRUE(p.pulsa("p"));  // names without case
}

// The level the chip reads on the pin, every 10 us for 8 ms after a change.
std::vector<int> rebota(uint64_t semilla, bool pulsa) {
    Placa p = placade("boton P A0 rebote 5\n");
    p.semilla(semilla);
    Chip c(p);
    c.espera(1 * ms);
    if (!pulsa) {
        p.pulsa("P");
        c.espera(10 * ms);
    }
    pulsa ? p.pulsa("P") : p.suelta("P");
    std::vector<int> r;
    for (int k = 0; k < 800; ++k) {
        r.push_back(c.lee("A0"));
        c.espera(10 * us);
    }
    EXPECT_EQ(p.proximo(), nunca);
    return r;
}

TEST(Piezas, RebotesDeterministasDuranteSusMilisegundos) {
    for (bool pulsa : {true, false}) {
        const auto a = rebota(7, pulsa), b = rebota(7, pulsa), otra = rebota(8, pulsa);
        EXPECT_EQ(a, b);
        EXPECT_NE(a, otra);
        int bordes = 0, ultimo = 0;
        for (size_t k = 1; k < a.size(); ++k)
            if (a[k] != a[k - 1]) {
                ++bordes;
                ultimo = static_cast<int>(k);
            }
        EXPECT_GE(bordes, 4) << pulsa;
        EXPECT_LE(ultimo, 500) << pulsa;      // settled after 5 ms
        EXPECT_EQ(a.front(), pulsa ? 0 : 1);  // the first touch is at once
        EXPECT_EQ(a.back(), pulsa ? 0 : 1);
    }
    // Without bounce the level changes once.
    Placa p = placade("boton P A0\n");
    Chip c(p);
    p.pulsa("P");
    EXPECT_EQ(p.proximo(), nunca);
    EXPECT_EQ(c.lee("A0"), 0);
}

TEST(Piezas, TecladoBarridoPorFilas) {
    Placa p = placade("teclado T filas=B0,B1,B2,B3 columnas=B4,B5,B6,B7\n");
    Chip c(p);
    // The program drives one row low at a time and reads the columns.
    auto barre = [&] {
        std::string vistas;
        for (int f = 0; f < 4; ++f) {
            for (int g = 0; g < 4; ++g) c.pon(std::string("B") + char('0' + g), g != f);
            c.espera(10 * us);
            for (int k = 0; k < 4; ++k)
                if (!c.lee(std::string("B") + char('4' + k), -1)) vistas += teclasteclado[f][k];
        }
        return vistas;
    };
    EXPECT_EQ(barre(), "");
    for (char k : std::string_view("123A456B789C*0#D")) {
        ASSERT_TRUE(p.tecla("T", k, true));
        EXPECT_EQ(barre(), std::string(1, k));
        EXPECT_TRUE(p.conflictos().empty());
        p.tecla("T", k, false);
    }
    p.tecla("T", '5', true);
    p.tecla("T", 'd', true);
    EXPECT_EQ(barre(), "5D");
    EXPECT_EQ(textoplaca(p), "teclado T \"5D\"\n");
    EXPECT_FALSE(p.tecla("T", 'x', true));
}

TEST(Piezas, Cortocircuitos) {
    Placa p = placade("boton P B0\nteclado T filas=C0,C1,C2,C3 columnas=C4,C5,C6,C7\n");
    Chip c(p);
    c.pon("B0", 1);
    c.aplica();
    EXPECT_TRUE(p.conflictos().empty());
    p.pulsa("P");  // closes B0 to 0 against the chip's 1: the contact wins
    EXPECT_EQ(p.conflictos(), std::vector<std::string>{"Cortocircuito en B0"});
    EXPECT_EQ(c.lee("B0"), 0);
    c.pon("B0", 0);  // the same level: no short
    c.espera(1 * us);
    EXPECT_TRUE(p.conflictos().empty());
    // A key joining two outputs at opposite levels: both read 0.
    c.pon("C1", 1);
    c.pon("C6", 0);
    c.espera(1 * us);
    p.tecla("T", 'C', true);  // row 2, column 3: nothing drives them
    EXPECT_TRUE(p.conflictos().empty());
    p.tecla("T", 'C', false);
    p.tecla("T", '6', true);  // row 1, column 2
    EXPECT_EQ(p.conflictos(), std::vector<std::string>{"Cortocircuito en C1, C6"});
    EXPECT_EQ(c.lee("C1"), 0);
    EXPECT_EQ(c.lee("C6"), 0);
    p.tecla("T", '6', false);
    EXPECT_TRUE(p.conflictos().empty());
    EXPECT_EQ(c.lee("C1"), 1);
    // The state keeps every short seen.
    EXPECT_EQ(textoplaca(p), "boton P 1\nteclado T \"\"\nCortocircuito en B0\nCortocircuito en C1, C6\n");
}

// Two digits multiplexed every 5 ms, the next digit's segments showing for
// 20 us before the select pins change over.
TEST(Piezas, DisplayMultiplexadoComoLoVeElOjo) {
    Placa p = placade("display D catodo a=B0 b=B1 c=B2 d=B3 e=B4 f=B5 g=B6 dp=B7 digitos=A0,A1\n");
    Chip c(p);
    const std::array<uint8_t, 2> formas{0x06, 0x5B | 0x80};  // "1", "2."
    for (int k = 0; k < 40; ++k) {
        const int d = k % 2;
        c.puerto(1, formas[d]);
        c.espera(20 * us);
        c.pon("A0", d != 0);  // a digit is on at 0
        c.pon("A1", d != 1);
        c.espera(5 * ms - 20 * us);
    }
    EXPECT_EQ(p.digitos(0), "12.");
    const auto b = p.brillo(0, 0);
    EXPECT_NEAR(b[1], 0.5, 0.01);     // segment b of "1": half the time
    EXPECT_NEAR(b[0], 0.002, 0.001);  // segment a: only the glow of "2"
    EXPECT_EQ(textoplaca(p), "display D \"12.\"\n");
    // All off: blanks.
    c.pon("A0", 1);
    c.pon("A1", 1);
    c.espera(100 * ms);
    EXPECT_EQ(p.digitos(0), "  ");
}

TEST(Piezas, DisplayDeCuatroDigitosYAnodoComun) {
    Placa p = placade("display D anodo a=B0 b=B1 c=B2 d=B3 e=B4 f=B5 g=B6 digitos=A0,A1,A2,A3\n");
    Chip c(p);
    const std::array<uint8_t, 4> formas{0x3F, 0x77, 0x7C, 0x40};  // 0 A b -
    for (int k = 0; k < 40; ++k) {
        const int d = k % 4;
        c.puerto(1, uint8_t(~formas[d]));  // a common anode's segments light at 0
        for (int q = 0; q < 4; ++q) c.pon(std::string("A") + char('0' + q), q == d);
        c.espera(2 * ms);
    }
    EXPECT_EQ(p.digitos(0), "0Ab-");
    EXPECT_NEAR(p.brillo(0, 2)[6], 0.25, 0.01);
    Placa una = placade("display U anodo a=B0 b=B1 c=B2 d=B3 e=B4 f=B5 g=B6 dp=B7\n");
    Chip u(una);
    u.puerto(1, 0x00);
    u.espera(50 * ms);
    EXPECT_EQ(una.digitos(0), "8.");
    u.puerto(1, 0x7E);  // only a and dp: not a character
    u.espera(50 * ms);
    EXPECT_EQ(una.digitos(0), "?.");
}

TEST(Piezas, ZumbadorMideSuTono) {
    for (double hz : {50.0, 440.0, 2000.0, 15000.0}) {
        Placa p = placade("zumbador Z A3\n");
        Chip c(p);
        const double ciclo = 1 / 1e6;  // 4 MHz
        for (int k = 0; k < 2 * hz * 0.3; ++k) {
            c.t = std::round(k / (2 * hz) / ciclo) * ciclo;
            c.pon("A3", k % 2 == 0);
            c.aplica();
        }
        EXPECT_NEAR(p.frecuencia(0), hz, hz * 0.01) << hz;
        c.espera(3 / hz);
        EXPECT_EQ(p.frecuencia(0), 0) << hz;
    }
    Placa p = placade("zumbador Z A3\n");
    EXPECT_EQ(textoplaca(p), "zumbador Z 0 Hz\n");
}

TEST(Piezas, ElTiempoNoVuelveAtras) {
    Placa p = placade("serie S tx=B1 rx=B0 9600\nboton P A0 rebote 3\n");
    Chip c(p);
    c.espera(1 * ms);
    p.escribe("S", "x");
    p.pulsa("P");
    c.t = 0;
    c.aplica();
    EXPECT_EQ(p.ahora(), 1 * ms);
    c.t = std::nan("");
    c.aplica();
    c.t = nunca;  // everything the board had to do, done
    c.aplica();
    EXPECT_EQ(p.proximo(), nunca);
    EXPECT_EQ(p.terminal(0)->pendiente, "");
    EXPECT_EQ(c.lee("A0"), 0);
    p.escribe("S", "y");  // and still sends at the end of time
    c.aplica();
    EXPECT_EQ(p.terminal(0)->pendiente, "y");
    EXPECT_LT(p.proximo(), nunca);
}

}  // namespace
}  // namespace picaro

namespace picaro {
namespace {

TEST(Piezas, ElEstadoDeLaPlacaEnteraEnSuOrden) {
    Placa p = pruebaplaca::placade(R"(led ROJO B0
boton PULSA A0 cierra 0 rebote 5
interruptor SW1 A1 cierra 1
display DIG catodo a=B0 b=B1 c=B2 d=B3 e=B4 f=B5 g=B6 dp=B7 digitos=A2,A3
lcd LCD 16x2 rs=C0 e=C1 d4=B4 d5=B5 d6=B6 d7=B7
teclado TEC filas=C2,C3,C4,C5 columnas=B0,B1,B2,B3
serie TERM tx=C6 rx=C7 9600
zumbador ZUM A3
)");
    p.pulsa("SW1");
    p.tecla("TEC", '#', true);
    EXPECT_EQ(textoplaca(p), R"(led ROJO 1
boton PULSA 0
interruptor SW1 1
display DIG "  "
lcd LCD 1 "                "
lcd LCD 2 "                "
teclado TEC "#"
serie TERM ""
zumbador ZUM 0 Hz
)");
}

}  // namespace
}  // namespace picaro

namespace picaro {
namespace {

// A board put together by hand (as the window does) with values no file
// gives: clamped or ignored, never a hang or a crash.
TEST(Piezas, UnaPlacaHechaAManoFueraDeLimites) {
    Esquema e;
    Pieza s;
    s.tipo = TipoPieza::serie;
    s.nombre = "S";
    s.rx = PinPlaca{1, 0};
    s.baudios = -5;
    Pieza t;
    t.tipo = TipoPieza::teclado;
    t.nombre = "T";
    t.filaspin.fill(PinPlaca{9, 9});
    Pieza l;
    l.tipo = TipoPieza::lcd;
    l.nombre = "L";
    l.columnas = 0;
    l.filas = 99;
    e.piezas = {s, t, l};
    Placa p(e, modelos[modelo16C57]);
    EXPECT_TRUE(p.escribe("S", "abc"));
    EXPECT_TRUE(p.tecla("T", '1', true));
    p.avanza(10, Pines{});
    EXPECT_EQ(p.terminal(0)->pendiente, "");
    EXPECT_EQ(p.lcd(2)->filas(), 2);
}

}  // namespace
}  // namespace picaro
