/*
 * Checks the texts shown for a given chip state: registers and ports are set directly, without
 * running a program, and texto() then returns the strings for the whole screen. The cases centre
 * on what depends on the model or on the port directions, such as banked addresses, bits that do
 * not exist and pins against latches. ponpuntos(), which groups digits by threes, is tested on its
 * own.
 */
#include "tests/app/comun.h"

namespace picaro {
namespace {

using Textos = ConSimulador;

TEST(Ponpuntos, GruposDeTresCifras) {
    // The negative cases make sure the sign is not counted as a digit: -123 takes no point.
    // INT64_MIN has no positive counterpart in 64 bits, so it cannot simply be negated.
    const std::pair<int64_t, const char*> casos[] = {
        {0, "0"},
        {100, "100"},
        {999, "999"},
        {1000, "1.000"},
        {1234567, "1.234.567"},
        {999999999, "999.999.999"},
        {1'616'928'868, "1.616.928.868"},
        {INT64_MAX, "9.223.372.036.854.775.807"},
        {INT64_MIN, "-9.223.372.036.854.775.808"},
        {100000, "100.000"},
        {-1234, "-1.234"},
        {-123, "-123"},
    };
    for (const auto& [n, t] : casos) EXPECT_EQ(ponpuntos(n), t) << n;
}

TEST_F(Textos, FSREnElBancoUnoDeUn16C57) {
    // 35 is 0011 0101 in binary: bits 5 and 6 select bank 1 and the low five bits give address 15,
    // which is cell 5 of that bank.
    p.regfich[FSR] = 0x35;
    p.regbanco[1][5] = 0xAB;
    p.regbanco[3][15] = 0x0C;
    const Pantalla t = texto();
    EXPECT_EQ(t.DIRFSR, "15");
    EXPECT_EQ(t.PAGFSR, "1");
    EXPECT_EQ(t.bancoactivo, 1);
    EXPECT_EQ(t.INDF, "AB");
    EXPECT_EQ(t.MD[1][5], "AB");
    EXPECT_EQ(t.MD[3][15], "0C");
    EXPECT_EQ(t.MDP[4], "35");
}

TEST_F(Textos, FSRQueApuntaAlPuertoA) {
    p.regfich[FSR] = 0x05;
    p.regfich[PUERTO5] = 0x0A;
    p.regesp[RTRISA] = 0x00;  // outputs: the latch
    Pantalla t = texto();
    EXPECT_EQ(t.INDF, "0A");
    EXPECT_EQ(t.MDP[5], "-A");
    EXPECT_EQ(t.BPA, "----1010");
    // On this model file 5 is OSCCAL instead of a four-bit port, so the dash gives way to a full
    // two-digit value.
    modelo("12C509");
    p.regfich[FSR] = 0x05;
    t = texto();
    EXPECT_EQ(t.MDP[5], "70") << "OSCCAL, two digits";
    EXPECT_EQ(t.INDF, "70");
}

TEST_F(Textos, PuertosPilaYValoresAnchos) {
    // Output bits show the latch, input bits their pins.
    p.regfich[PUERTO6] = 0xA5;
    p.regesp[RTRISB] = 0x0F;
    p.pinesb = 0x03;
    p.regfich[PUERTO7] = 0x3C;
    p.regesp[RTRISC] = 0x00;
    p.regesp[RTRISA] = 0x05;
    p.pila = {0x123, 0x7FF};
    p.w() = 0x1AB;  // wider than a register: the last two digits
    Pantalla t = texto();
    // The latch A5 is 10100101 and TRISB 0F makes the low four bits inputs: 1010 comes from the
    // latch and 0011 from the pins, which reads A3.
    EXPECT_EQ(t.BPB, "10100011");
    EXPECT_EQ(t.MDP[6], "A3");
    EXPECT_EQ(t.BPC, "00111100");
    EXPECT_EQ(t.TRISA, "----0101");
    EXPECT_EQ(t.PIL, (std::array<std::string, 2>{"123", "7FF"}));
    EXPECT_EQ(t.RE[1], " AB");
    EXPECT_EQ(t.RE[3], " -5");
    modelo("12C508");
    p.regfich[PUERTO6] = 0x2A;
    p.regesp[RTRISB] = 0x3F;
    p.pinesb = 0x03;
    t = texto();
    // This port has six bits, all inputs here, so the pins' 03 shows and the latch's 2A does not.
    EXPECT_EQ(t.BPB, "--000011");
}

TEST_F(Textos, CiclosConPuntos) {
    p.contciclos = 1234567;
    EXPECT_EQ(texto().ciclos, "1.234.567");
}

}  // namespace
}  // namespace picaro
