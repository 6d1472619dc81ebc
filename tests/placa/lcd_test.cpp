// The LCD through its pins, against the controller's instruction table and
// timing: the chip side toggles E as a program does and the tests read what
// the module shows.
#include "comun.h"

namespace picaro {
namespace {

using pruebaplaca::Chip;
using pruebaplaca::placade;

constexpr double us = 1e-6, ms = 1e-3;

// Drives an LCD wired rs=A0 e=A1 [rw=A2], data on port B (d4..d7 = B4..B7).
struct Bus {
    explicit Bus(Placa& p, bool bits8 = false) : chip(p), ocho(bits8) {}
    Chip chip;
    bool ocho;

    void pulso(int rs, uint8_t datos) {
        chip.pon("A0", rs);
        if (chip.placa.esquema().piezas[0].rw) chip.pon("A2", 0);
        chip.puerto(1, datos);
        chip.espera(1 * us);
        chip.pon("A1", 1);
        chip.espera(1 * us);
        chip.pon("A1", 0);
        chip.espera(1 * us);
    }
    void byte(int rs, uint8_t b, double despues = 50 * us) {
        if (ocho) {
            pulso(rs, b);
        } else {
            pulso(rs, b & 0xF0);
            pulso(rs, uint8_t(b << 4));
        }
        chip.espera(despues);
    }
    void orden(uint8_t b) { byte(0, b, b < 4 ? 2 * ms : 50 * us); }
    void texto(std::string_view s) {
        for (char c : s) byte(1, static_cast<uint8_t>(c));
    }
    // The usual start in 4-bit mode: after power-on, three 0x3 nibbles, a
    // 0x2, then the whole function set and the rest.
    void inicia4(uint8_t funcion = 0x28) {
        chip.espera(20 * ms);
        pulso(0, 0x30);
        chip.espera(5 * ms);
        pulso(0, 0x30);
        chip.espera(200 * us);
        pulso(0, 0x30);
        chip.espera(200 * us);
        pulso(0, 0x20);
        chip.espera(100 * us);
        orden(funcion);
        orden(0x0C);
        orden(0x06);
        orden(0x01);
    }
    const Hd44780& lcd() const { return *chip.placa.lcd(0); }
    std::string fila(int f) const { return textofila(lcd(), f); }
};

TEST(Lcd, IniciaEnCuatroBitsYEscribe) {
    Placa p = placade("lcd LCD 16x2 rs=A0 e=A1 d4=B4 d5=B5 d6=B6 d7=B7\n");
    Bus b(p);
    b.inicia4();
    b.texto("HOLA MUNDO");
    b.orden(0xC0);
    b.texto("linea 2");
    EXPECT_TRUE(b.lcd().cuatrobits());
    EXPECT_TRUE(b.lcd().doslineas());
    EXPECT_EQ(b.fila(0), "HOLA MUNDO      ");
    EXPECT_EQ(b.fila(1), "linea 2         ");
    EXPECT_EQ(b.lcd().totalperdidas(), 0);
    EXPECT_EQ(textoplaca(p), "lcd LCD 1 \"HOLA MUNDO      \"\nlcd LCD 2 \"linea 2         \"\n");
}

// A chip reset halfway through a byte leaves the module waiting for a low
// nibble; the start by instruction pairs the nibbles again.
TEST(Lcd, ElArranqueRecuperaLaParejaDeNibbles) {
    Placa p = placade("lcd LCD 16x2 rs=A0 e=A1 d4=B4 d5=B5 d6=B6 d7=B7\n");
    Bus b(p);
    b.inicia4();
    b.pulso(1, 0x40);  // half of an 'A'
    b.inicia4(0x28);
    b.texto("OK");
    EXPECT_EQ(b.fila(0), "OK              ");
    EXPECT_TRUE(b.lcd().cuatrobits());
    // Power on again: the internal reset's state.
    p.enciende(b.chip.t);
    EXPECT_FALSE(p.lcd(0)->encendido());
    EXPECT_FALSE(p.lcd(0)->cuatrobits());
    EXPECT_TRUE(p.lcd(0)->ocupado(b.chip.t + 9e-3));
    EXPECT_EQ(p.lcd(0)->ddram()[0], 0x20);
}

TEST(Lcd, LoEscritoMientrasEstaOcupadoSePierdeYSeDice) {
    Placa p = placade("lcd LCD 16x2 rs=A0 e=A1 d0=B0 d1=B1 d2=B2 d3=B3 d4=B4 d5=B5 d6=B6 d7=B7\n");
    Bus b(p, true);
    // The internal reset keeps it busy for 10 ms after power-on.
    b.pulso(0, 0x38);
    EXPECT_EQ(b.lcd().perdidas(), std::vector<std::string>{"orden 38"});
    b.chip.espera(10 * ms);
    b.orden(0x38);
    b.orden(0x0C);
    b.byte(1, 'A', 0);
    b.byte(1, 'B', 0);  // 37 us not yet over: lost
    b.chip.espera(40 * us);
    b.byte(1, 'C', 40 * us);
    b.pulso(0, 0x01);  // clear: 1.52 ms
    b.chip.espera(1.4 * ms);
    b.byte(1, 'D', 0);
    b.chip.espera(200 * us);
    b.byte(1, 'E');
    EXPECT_EQ(b.fila(0), "E               ");
    EXPECT_EQ(b.lcd().perdidas(), (std::vector<std::string>{"orden 38", "dato 42", "dato 44"}));
    EXPECT_NE(textoplaca(p).find("lcd LCD perdidas 3 (orden 38, dato 42, dato 44)\n"), std::string::npos);
}

TEST(Lcd, CaracteresDelUsuario) {
    Placa p = placade("lcd LCD 16x2 rs=A0 e=A1 d4=B4 d5=B5 d6=B6 d7=B7\n");
    Bus b(p);
    b.inicia4();
    const std::array<uint8_t, 8> corazon{0x00, 0x0A, 0x1F, 0x1F, 0x0E, 0x04, 0x00, 0x00};
    b.orden(0x40 | 8);  // CGRAM, character 1
    for (uint8_t f : corazon) b.byte(1, f);
    b.orden(0x80);
    b.byte(1, 1);
    b.byte(1, 9);  // 0x08..0x0F are the same eight characters
    b.byte(1, 'A');
    EXPECT_EQ(glifo(b.lcd(), 1), corazon);
    EXPECT_EQ(glifo(b.lcd(), 9), corazon);
    EXPECT_EQ(b.fila(0).substr(0, 5), "\\1\\1A");
    bool exacto = false;
    EXPECT_EQ(glifo(b.lcd(), 'A'), (std::array<uint8_t, 8>{0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0}));
    glifoa00('~', &exacto);
    EXPECT_TRUE(exacto);
    EXPECT_EQ(textoa00(0x7E), "→");
    EXPECT_EQ(textoa00(0x5C), "¥");
    EXPECT_EQ(textoa00(0xB1), "ｱ");
    EXPECT_EQ(textoa00(0xDF), "ﾟ");
}

TEST(Lcd, DesplazamientosYModoDeEntrada) {
    Placa p = placade("lcd LCD 16x2 rs=A0 e=A1 d4=B4 d5=B5 d6=B6 d7=B7\n");
    Bus b(p);
    b.inicia4();
    b.texto("ABCD");
    b.orden(0x18);  // display left
    EXPECT_EQ(b.fila(0), "BCD             ");
    b.orden(0x1C);  // display right, twice
    b.orden(0x1C);
    EXPECT_EQ(b.fila(0), " ABCD           ");
    b.orden(0x02);  // home undoes the shift
    EXPECT_EQ(b.fila(0), "ABCD            ");
    EXPECT_EQ(b.lcd().contador(), 0);
    b.orden(0x14);  // cursor right
    b.orden(0x14);
    b.texto("x");
    EXPECT_EQ(b.fila(0), "ABxD            ");
    b.orden(0x10);  // cursor left
    b.orden(0x10);
    b.texto("y");
    EXPECT_EQ(b.fila(0), "AyxD            ");
    b.orden(0x80);
    b.orden(0x04);  // decrement, no shift
    b.texto("zw");  // before 0x00 comes the end of line 2
    EXPECT_EQ(b.fila(0), "zyxD            ");
    EXPECT_EQ(b.lcd().ddram()[40 + 39], 'w');
    EXPECT_EQ(b.lcd().contador(), 0x66);
    b.orden(0x07);  // increment and shift: the display moves along with the text
    b.orden(0x85);
    b.texto("12");
    EXPECT_EQ(b.fila(0).substr(0, 6), "xD 12 ");
    // Cursor and display off
    b.orden(0x0F);
    EXPECT_EQ(b.lcd().cursor(), (std::array<int, 2>{0, 5}));
    EXPECT_TRUE(b.lcd().parpadeo());
    EXPECT_NE(b.lcd().bloque(0.1), b.lcd().bloque(0.1 + lcdparpadeo));
    b.orden(0x08);
    EXPECT_EQ(b.fila(0), std::string(16, ' '));
    EXPECT_EQ(b.lcd().cursor(), (std::array<int, 2>{-1, -1}));
}

TEST(Lcd, LineasDeUnVeinteporCuatro) {
    Placa p = placade("lcd LCD 20x4 rs=A0 e=A1 d4=B4 d5=B5 d6=B6 d7=B7\n");
    Bus b(p);
    b.inicia4();
    for (const auto& [dir, t] : std::vector<std::pair<uint8_t, std::string_view>>{
             {0x00, "uno"}, {0x40, "dos"}, {0x14, "tres"}, {0x54, "cuatro"}}) {
        b.orden(0x80 | dir);
        b.texto(t);
    }
    b.orden(0x80 | 0x12);
    b.texto("ABC");  // runs on from the end of row 1 into row 3
    EXPECT_EQ(b.fila(0), "uno               AB");
    EXPECT_EQ(b.fila(1), "dos                 ");
    EXPECT_EQ(b.fila(2), "Cres                ");
    EXPECT_EQ(b.fila(3), "cuatro              ");
    // One line: only the rows of line 1 are driven.
    b.orden(0x20);
    EXPECT_EQ(b.fila(1), std::string(20, ' '));
    EXPECT_EQ(b.lcd().codigo(1, 0), -1);
}

// With R/W wired the program reads the busy flag and the address counter
// on D7..D0, which the module then drives.
TEST(Lcd, LeeOcupadoContadorYDatos) {
    Placa p = placade("lcd LCD 16x2 rs=A0 e=A1 rw=A2 d0=B0 d1=B1 d2=B2 d3=B3 d4=B4 d5=B5 d6=B6 d7=B7\n");
    Bus b(p, true);
    Chip& c = b.chip;
    c.espera(15 * ms);
    b.orden(0x38);
    b.orden(0x0C);
    auto lee = [&](int rs) {
        c.pines.salidas[1] = 0;  // port B as inputs
        c.pon("A0", rs);
        c.pon("A2", 1);
        c.espera(1 * us);
        c.pon("A1", 1);
        c.espera(1 * us);
        int v = 0;
        for (int k = 0; k < 8; ++k) v |= c.lee(std::string("B") + char('0' + k)) << k;
        EXPECT_TRUE(p.conflictos().empty());
        c.pon("A1", 0);
        c.espera(1 * us);
        EXPECT_FALSE(p.entradas().fija(pruebaplaca::pin("B7")));  // released once E falls
        return v;
    };
    b.byte(1, 'H', 0);
    b.byte(1, 'I', 0);  // lost: the first is still being written
    EXPECT_EQ(lee(0), 0x80 | 0x01);
    c.espera(40 * us);
    EXPECT_EQ(lee(0), 0x01);
    b.orden(0x80);
    EXPECT_EQ(lee(1), 'H');
    c.espera(40 * us);
    EXPECT_EQ(lee(0), 0x01);  // a read moves the counter too
    b.orden(0x10);            // cursor left, back onto the 'H'
    EXPECT_EQ(lee(1), 'H');
    // Reading while the chip drives the bus is a short.
    c.puerto(1, 0);
    c.pon("A2", 1);
    c.espera(1 * us);
    c.pon("A1", 1);
    c.espera(1 * us);
    EXPECT_FALSE(p.conflictos().empty());
}

TEST(Lcd, LeeEnCuatroBitsLaParteAltaPrimero) {
    Placa p = placade("lcd LCD 16x2 rs=A0 e=A1 rw=A2 d4=B4 d5=B5 d6=B6 d7=B7\n");
    Bus b(p);
    Chip& c = b.chip;
    b.inicia4();
    b.orden(0x80 | 0x45);
    auto nibble = [&] {
        c.pines.salidas[1] = 0;
        c.pon("A0", 0);
        c.pon("A2", 1);
        c.espera(1 * us);
        c.pon("A1", 1);
        c.espera(1 * us);
        int v = 0;
        for (int k = 4; k < 8; ++k) v |= c.lee(std::string("B") + char('0' + k)) << (k - 4);
        c.pon("A1", 0);
        c.espera(1 * us);
        return v;
    };
    const int alta = nibble(), baja = nibble();
    EXPECT_EQ(alta << 4 | baja, 0x45);
}

}  // namespace
}  // namespace picaro
