// The board around a running chip, wired as a runner wires it: after each
// step the pins follow the latches, the board gets the time and the pins the
// chip drives, and the chip reads what the board puts on the others.
#include "comun.h"
#include "core/paso.h"
#include "core/pines.h"

namespace picaro {
namespace {

using pruebaplaca::placade;

struct Banco {
    Pic chip;
    Placa placa;
    double khz = 4000;

    Banco(std::string_view modelo, std::string_view texto) : placa(placade(texto, modelo)) {
        chip.ponmodelo(buscamodelo(modelo));
        chip.memprog.fill(vacia);
        chip.poweron();
    }
    Pines salidas() const {
        Pines s;
        const std::array<int, 3> tris{chip.regesp[RTRISA], chip.regesp[RTRISB], chip.regesp[RTRISC]};
        const std::array<int, 3> pines{chip.pinesa, chip.pinesb, chip.pinesc};
        for (int q = 0; q < 3; ++q) {
            s.salidas[q] = static_cast<uint8_t>(~tris[q]);
            s.niveles[q] = static_cast<uint8_t>(pines[q]);
        }
        return s;
    }
    void entra() {
        const Entradas& e = placa.entradas();
        std::array<int16_t*, 3> pines{&chip.pinesa, &chip.pinesb, &chip.pinesc};
        for (int q = 0; q < 3; ++q)
            *pines[q] = static_cast<int16_t>((*pines[q] & ~e.fijados[q]) | (e.niveles[q] & e.fijados[q]));
    }
    void pasos(int n) {
        for (int i = 0; i < n; ++i) {
            chip.paso(false);
            chip.siguelatches();
            placa.avanza(static_cast<double>(chip.contciclos) * 4 / (khz * 1000), salidas());
            entra();
        }
    }
};

// MOVLW FE; TRIS 6; loop: MOVF 5,W; MOVWF 6; GOTO loop: RB0 copies RA0.
constexpr std::array<int16_t, 5> copia{0xCFE, 0x006, 0x205, 0x026, 0xA02};

TEST(PlacaYChip, UnBotonEnciendeUnLedAtraviesDelPrograma) {
    Banco b("16C54", "boton P A0\nled L B0\n");
    std::copy(copia.begin(), copia.end(), b.chip.memprog.begin());
    b.pasos(20);
    EXPECT_TRUE(b.placa.encendido(1));  // the pull-up's 1, copied
    b.placa.pulsa("P");
    b.entra();
    b.pasos(10);
    EXPECT_FALSE(b.placa.encendido(1));
    EXPECT_DOUBLE_EQ(b.placa.ahora(), b.chip.contciclos * 1e-6);  // a microsecond a cycle at 4 MHz
    b.placa.suelta("P");
    b.entra();
    b.pasos(10);
    EXPECT_TRUE(b.placa.encendido(1));
    EXPECT_EQ(textoplaca(b.placa), "boton P 0\nled L 1\n");
}

TEST(PlacaYChip, UnCortoLoLeeElPrograma) {
    // RB0 drives 1 into a closed contact to 0: the program reads 0 on RB0.
    // MOVLW 00; TRIS 6; MOVLW 01; MOVWF 6; loop: MOVF 6,W; MOVWF 10; GOTO loop
    Banco b("16C54", "interruptor S B0 cierra 0\n");
    const std::array<int16_t, 7> programa{0xC00, 0x006, 0xC01, 0x026, 0x206, 0x030, 0xA04};
    std::copy(programa.begin(), programa.end(), b.chip.memprog.begin());
    b.placa.pulsa("S");
    b.pasos(12);
    EXPECT_EQ(b.placa.historialconflictos(), std::vector<std::string>{"Cortocircuito en B0"});
    EXPECT_EQ(b.chip.regbanco[0][0] & 1, 0);
    // Reading the port put the pins' levels into its cell, latch included:
    // the chip drives 0 from then on and the short is over.
    EXPECT_TRUE(b.placa.conflictos().empty());
}

}  // namespace
}  // namespace picaro
