// Register file addressing: models, banks, pages, INDF, FSR, ports, the side
// effects of writing PCL, TMR0 and FSR, and the normalisation.
#include "tests/core/comun.h"

namespace picaro::prueba {
namespace {

TEST(Modelos, PonmodeloCopiaLaFilaYNadaMas) {
    Pic p = chip("16C57");
    p.regfich[9] = 0x42;
    p.memprog[1000] = 0x123;
    for (int i = 0; i < static_cast<int>(modelos.size()); ++i) {
        const Modelo& m = modelos[i];
        SCOPED_TRACE(m.nombre);
        p.ponmodelo(i);
        EXPECT_EQ(buscamodelo(p.modelo.nombre), i);
        EXPECT_EQ(p.modelo, m);
    }
    EXPECT_EQ(p.regfich[9], 0x42);
    EXPECT_EQ(p.memprog[1000], 0x123);
}

TEST(Modelos, PosicionFueraDeLaTablaNoCambiaNada) {
    Pic p = chip("12C509");
    p.ponmodelo(static_cast<int>(modelos.size()));
    p.ponmodelo(-1);
    EXPECT_EQ(p.modelo.nombre, "12C509");
    EXPECT_EQ(p.modelo.ultdir, 1023);
    EXPECT_EQ(p.modelo, modelos[buscamodelo("12C509")]);
}

// Each capability of a row acts by itself: a 16C57 given OSCCAL instead of
// port A, an input-only pin, wake-up pins and GPWUF keeps its port C and its
// pages, and the chip reads each field, not the family it looks like.
TEST(Modelos, CadaCapacidadDeLaFilaActuaSola) {
    Pic p = chip("16C57");
    Modelo& m = p.modelo;
    m.masc5 = 252;
    m.inicio5 = 0x70;
    m.puertos[0] = sinpuertoa;
    m.soloentrada = 0x08;
    m.despertadores = 0x02;
    m.congpwuf = true;
    m.mascopt = 255;
    m.vector = 0x100;
    ASSERT_TRUE(coherente(m));
    p.poweron();
    EXPECT_EQ(p.pc(), 0x100);
    EXPECT_EQ(p.regfich[PUERTO5], 0x70);
    p.pinesa = 0x0F;
    p.pinesc = 0x5A;
    EXPECT_EQ(p.leereg(PUERTO5), 0x70) << "OSCCAL, not pins";
    EXPECT_EQ(p.leereg(PUERTO7), 0x5A) << "port C still read from its pins";
    p.regesp[RTRISB] = 0;
    p.ponmascaras();
    EXPECT_EQ(p.regesp[RTRISB], 0x08);
    p.regfich[STATUS] = 0x60;
    EXPECT_EQ(p.pagina(), 0x600);
    // Only the row's wake-up pin wakes it, and the reset sets GPWUF.
    p.dormido = true;
    p.option() = 0x7F;
    EXPECT_FALSE(p.despiertaporpin(0));
    EXPECT_TRUE(p.despiertaporpin(1));
    EXPECT_EQ(p.valgpwuf, 1);
    EXPECT_EQ(p.regfich[STATUS] & 0x80, 0x80);
}

TEST(Direccionamiento, BancoPorModelo) {
    struct {
        const char* modelo;
        int fsr, banco;
    } casos[] = {
        {"16C57", 0x00, 0}, {"16C57", 0x3F, 1},  {"16C57", 0x50, 2},  {"16C57", 0x70, 3},
        {"16C58", 0x60, 3}, {"12C509", 0x20, 1}, {"12C509", 0x60, 1}, {"12C508", 0x70, 0},
        {"16C54", 0x70, 0}, {"16C55", 0xFF, 0},  {"16C56", 0x60, 0},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.modelo) + " FSR " + std::to_string(k.fsr));
        Pic p = chip(k.modelo);
        p.regfich[FSR] = static_cast<int16_t>(k.fsr);
        EXPECT_EQ(p.banco(), k.banco);
    }
}

TEST(Direccionamiento, PaginaPorModelo) {
    struct {
        const char* modelo;
        int status, pagina;
    } casos[] = {
        {"16C57", 0x00, 0},    {"16C57", 0x20, 512},  {"16C57", 0x40, 1024},
        {"16C57", 0x60, 1536}, {"16C57", 0xE0, 1536}, {"16C57", 0x80, 0},  // PA2 takes no part
        {"16C56", 0x20, 512},  {"16C56", 0x60, 512},  {"16C56", 0x40, 0},  // PA0 only
        {"12C509", 0x20, 512}, {"12C509", 0x40, 0},   {"16C54", 0x60, 0},
        {"16C55", 0x60, 0},    {"12C508", 0x20, 0},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.modelo) + " STATUS " + std::to_string(k.status));
        Pic p = chip(k.modelo);
        p.regfich[STATUS] = static_cast<int16_t>(k.status);
        EXPECT_EQ(p.pagina(), k.pagina);
    }
}

TEST(Direccionamiento, IndfConFsrACeroLeeCeroYNoEscribe) {
    Pic p = chip();
    p.regfich[FSR] = 0x20;  // FSR AND 31 = 0: INDF through itself, bank 1
    p.regbanco[1][0] = 0x55;
    EXPECT_EQ(p.leereg(INDF), 0);
    const Pic antes = p;
    p.escreg(INDF, 1, 0x99);
    EXPECT_EQ(p.regfich, antes.regfich);
    EXPECT_EQ(p.regbanco, antes.regbanco);
    p.escreg(INDF, 0, 0x99);  // d = 0 still goes to W
    EXPECT_EQ(p.w(), 0x99);
}

TEST(Direccionamiento, IndfAlcanzaElBancoQueFsrSelecciona) {
    Pic p57 = chip("16C57");
    p57.regfich[FSR] = 0x70;
    p57.regbanco[3][0] = 0x33;
    EXPECT_EQ(p57.leereg(INDF), 0x33);
    p57.escreg(INDF, 1, 0x44);
    EXPECT_EQ(p57.regbanco[3][0], 0x44);

    // On a 16C54 the same FSR is cut to 0x10 and reaches bank 0.
    Pic p54 = chip("16C54");
    p54.regfich[FSR] = 0x70;
    p54.ponmascaras();
    EXPECT_EQ(p54.regfich[FSR], 0x10);
    p54.regbanco[0][0] = 0x21;
    EXPECT_EQ(p54.leereg(INDF), 0x21);
}

TEST(Direccionamiento, BitsDeFsrNoImplementadosLeenUno) {
    struct {
        const char* modelo;
        int leido;
    } casos[] = {{"16C54", 0xE4},  {"16C55", 0xE4}, {"16C56", 0xE4}, {"12C508", 0xE4},
                 {"12C509", 0xC4}, {"16C57", 0x84}, {"16C58", 0x84}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.modelo);
        Pic p = chip(k.modelo);
        p.regfich[FSR] = 0x04;
        EXPECT_EQ(p.leereg(FSR), k.leido);
        EXPECT_EQ(p.leereg(INDF), k.leido) << "FSR through itself";
        p.w() = 0;
        ejecuta(p, 0x200 | FSR);  // MOVF FSR,W
        EXPECT_EQ(p.w(), k.leido);
    }
}

TEST(Direccionamiento, EscribirFsrBorraElBit7) {
    Pic p = chip("16C56");
    p.w() = 0xFF;
    ejecuta(p, 0x020 | FSR);  // MOVWF FSR
    EXPECT_EQ(p.regfich[FSR], 0x7F);
    p.ponmascaras();
    EXPECT_EQ(p.regfich[FSR], 0x1F);
    EXPECT_EQ(p.leereg(FSR), 0xFF);
}

TEST(Direccionamiento, LosPuertosLeenLosPinesYPisanElLatch) {
    Pic p = chip("16C57");
    p.pinesa = 0x05;
    p.pinesb = 0x81;
    p.pinesc = 0x3C;
    p.regfich[5] = 0x0A;
    p.regfich[6] = 0x7E;
    p.regfich[7] = 0xC3;
    EXPECT_EQ(p.leereg(5), 0x05);
    EXPECT_EQ(p.leereg(6), 0x81);
    EXPECT_EQ(p.leereg(7), 0x3C);
    EXPECT_EQ(p.regfich[5], 0x05);
    EXPECT_EQ(p.regfich[6], 0x81);
    EXPECT_EQ(p.regfich[7], 0x3C);
    // A write stores the latch only.
    p.escreg(6, 1, 0x00);
    EXPECT_EQ(p.regfich[6], 0x00);
    EXPECT_EQ(p.pinesb, 0x81);
}

TEST(Direccionamiento, PuertoLeidoPorIndf) {
    Pic p = chip("16C57");
    p.regfich[FSR] = 6;
    p.pinesb = 0x11;
    EXPECT_EQ(p.leereg(INDF), 0x11);
    EXPECT_EQ(p.regfich[6], 0x11);
}

TEST(Direccionamiento, SinPuertoCElFichero7EsRam) {
    Pic p = chip("16C54");
    p.pinesc = 0xFF;
    p.regfich[7] = 0x12;
    EXPECT_EQ(p.leereg(7), 0x12);
    EXPECT_EQ(p.regfich[7], 0x12);
}

TEST(Direccionamiento, En12C50xElFichero5EsOsccal) {
    Pic p = chip("12C508");
    EXPECT_EQ(p.regfich[5], 0x70);
    p.pinesa = 0x0F;
    EXPECT_EQ(p.leereg(5), 0x70);
    EXPECT_EQ(p.regfich[5], 0x70);
    p.pinesb = 0x2A;  // GPIO
    EXPECT_EQ(p.leereg(6), 0x2A);
}

// Input RB0 held high by the user: the read-modify-write and a later TRIS
// making it an output drive it high.
TEST(Direccionamiento, LecturaDePuertoPasaAlLatch) {
    Pic p = chip("16C57");
    p.pinesb = 0x01;
    p.w() = 0;
    ejecuta(p, 0x200 | 6);  // MOVF PORTB,W
    EXPECT_EQ(p.w(), 1);
    EXPECT_EQ(p.regfich[6], 1);

    p.pinesb = 0x80;  // RB7 input held high
    p.regfich[6] = 0x00;
    ejecuta(p, 0x500 | 6);  // BSF PORTB,0
    EXPECT_EQ(p.regfich[6], 0x81);
}

TEST(Direccionamiento, EscribirPclSaltaYCuestaUnCicloSinTimer0) {
    struct {
        const char* modelo;
        int status, pc;
    } casos[] = {{"16C57", 0x40, 0x410},
                 {"16C57", 0x60, 0x610},
                 {"16C56", 0x20, 0x210},
                 {"16C54", 0x60, 0x010},
                 {"12C509", 0x20, 0x210}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.modelo);
        Pic p = chip(k.modelo);
        p.option() = 0x08;  // internal clock, ratio 1: any tick would show
        p.regfich[STATUS] = static_cast<int16_t>(k.status | 0x18);
        p.w() = 0x10;
        const int32_t ciclos = p.contciclos, wdt = p.contwdt;
        ejecuta(p, 0x020 | PCL, 0x0A0);  // MOVWF PCL
        EXPECT_EQ(p.pc(), k.pc);
        EXPECT_EQ(p.regfich[PCL], 0x10);
        EXPECT_EQ(p.contciclos - ciclos, 2);
        EXPECT_EQ(p.contwdt - wdt, 2);
        EXPECT_EQ(p.regfich[TMR0], 0) << "the PCL cycle does not tick Timer 0";
    }
}

TEST(Direccionamiento, CadaEscrituraDePclCuesta) {
    struct {
        const char* nombre;
        int palabra, fsr, w, pc;
    } casos[] = {
        {"ADDWF PCL,F", 0x1E2, 0, 0x03, 0x0A4},  // PCL holds 0xA1 during the instruction
        {"CLRF PCL", 0x062, 0, 0, 0x000},       {"BSF PCL,7", 0x5E2, 0, 0, 0x0A1},
        {"BCF PCL,0", 0x402, 0, 0, 0x0A0},      {"MOVWF INDF -> PCL", 0x020, PCL, 0x33, 0x033},
        {"INCF PCL,F", 0x2A2, 0, 0, 0x0A2},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        Pic p = chip();
        p.regfich[FSR] = static_cast<int16_t>(k.fsr);
        p.w() = static_cast<int16_t>(k.w);
        const int32_t ciclos = p.contciclos;
        ejecuta(p, k.palabra, 0x0A0);
        EXPECT_EQ(p.pc(), k.pc);
        EXPECT_EQ(p.contciclos - ciclos, 2);
    }
    // Read only, or sent to W: no jump, one cycle.
    Pic p = chip();
    const int32_t ciclos = p.contciclos;
    ejecuta(p, 0x202, 0x0A0);  // MOVF PCL,W
    EXPECT_EQ(p.w(), 0xA1);
    EXPECT_EQ(p.pc(), 0x0A1);
    EXPECT_EQ(p.contciclos - ciclos, 1);
}

TEST(Direccionamiento, EscribirTmr0ReiniciaElPreescalador) {
    Pic p = chip();
    p.contpre = 5;
    p.escreg(TMR0, 1, 0x80);
    EXPECT_EQ(p.regfich[TMR0], 0x80);
    EXPECT_EQ(p.contpre, 0);
    p.contpre = 3;
    p.escreg(TMR0, 0, 0x11);  // to W: the prescaler keeps counting
    EXPECT_EQ(p.contpre, 3);
}

TEST(Normalizacion, MascarasYBitsRetenidos) {
    struct {
        const char* modelo;
        int fsr, f5, f6, opt, trisa, trisb, status;
    } casos[] = {
        {"16C57", 0x7F, 0x0F, 0xFF, 0x3F, 0x0F, 0xFF, 0xE7},
        {"16C54", 0x1F, 0x0F, 0xFF, 0x3F, 0x0F, 0xFF, 0xE7},
        {"12C509", 0x3F, 0xFC, 0x3F, 0xFF, 0xFC, 0x3F, 0xA7},  // bit 6 cleared
        {"12C508", 0x1F, 0xFC, 0x3F, 0xFF, 0xFC, 0x3F, 0xA7},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.modelo);
        Pic p = chip(k.modelo);
        p.regfich[FSR] = 0xFF;
        p.regfich[5] = 0xFF;
        p.regfich[6] = 0xFF;
        p.regfich[7] = 0xFF;
        p.regfich[TMR0] = 0xFF;
        p.option() = 0xFF;
        p.regesp[RTRISA] = 0xFF;
        p.regesp[RTRISB] = 0xFF;
        p.regesp[RTRISC] = 0xFF;
        p.regfich[STATUS] = 0xFF;
        p.valpd = 0;
        p.valto = 0;
        p.ponmascaras();
        EXPECT_EQ(p.regfich[FSR], k.fsr);
        EXPECT_EQ(p.regfich[5], k.f5);
        EXPECT_EQ(p.regfich[6], k.f6);
        EXPECT_EQ(p.option(), k.opt);
        EXPECT_EQ(p.regesp[RTRISA], k.trisa);
        EXPECT_EQ(p.regesp[RTRISB], k.trisb);
        EXPECT_EQ(p.regfich[STATUS], k.status);
        EXPECT_EQ(p.regfich[7], 0xFF);
        EXPECT_EQ(p.regfich[TMR0], 0xFF);
        EXPECT_EQ(p.regesp[RTRISC], 0xFF);
    }
}

// GP3 of the 12C50x is an input only pin: TRIS bit 3 reads 1 whatever was
// given; on the 16C5x RB3 is a pin like the others.
TEST(Normalizacion, TrisDeGP3SiempreEntrada) {
    const std::pair<const char*, int> casos[] = {{"16C54", 0x00}, {"16C57", 0x00}, {"12C508", 0x08}, {"12C509", 0x08}};
    for (const auto& [modelo, tris] : casos) {
        SCOPED_TRACE(modelo);
        Pic p = chip(modelo);
        p.regesp[RTRISB] = 0;
        p.ponmascaras();
        EXPECT_EQ(p.regesp[RTRISB], tris);
    }
}

TEST(Normalizacion, EscribirStatusNoTocaToNiPd) {
    Pic p = chip();
    p.valpd = 1;
    p.valto = 0;
    p.w() = 0;
    ejecuta(p, 0x020 | STATUS);  // MOVWF STATUS
    EXPECT_EQ(p.regfich[STATUS], 0);
    p.ponmascaras();
    EXPECT_EQ(p.regfich[STATUS], 0x08);
}

TEST(Bits, PonbitYValbit) {
    int16_t v = 0x100;
    ponbit(v, 0, 1);
    EXPECT_EQ(v, 0x101);  // setting keeps the rest
    ponbit(v, 3, 0);
    EXPECT_EQ(v, 0x01);  // clearing also drops bits above 7
    EXPECT_EQ(valbit(0x80, 7), 1);
    EXPECT_EQ(valbit(0x80, 6), 0);
}

}  // namespace
}  // namespace picaro::prueba
