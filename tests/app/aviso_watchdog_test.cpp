// What the window shows while the watchdog's message is up during a run:
// the state and the selected row of one moment, the same as when a single
// step overflows.
#include <string>

#include "tests/app/comun.h"

namespace picaro {
namespace {

struct VentanaAviso : VentanaPrueba {
    int tanda = 1;
    std::string pcmostrado, pcalaviso;
    int filaalaviso = -2;
    int pasosentreeventos() override { return tanda; }
    void regen() override {
        VentanaPrueba::regen();
        pcmostrado = pantalla(s->pic(), s->controles()).RE[0];
    }
    Respuesta mensaje(const std::string& t, Botones b, bool d) override {
        if (filaalaviso == -2) {
            pcalaviso = pcmostrado;
            filaalaviso = s->filamp();
        }
        return VentanaPrueba::mensaje(t, b, d);
    }
};

TEST(AvisoWatchdog, ElEstadoMostradoYLaFilaSonLosDeAntesDelPaso) {
    std::string esperado;
    for (int tanda : {1, 1000}) {
        SCOPED_TRACE(tanda);
        VentanaAviso v;
        v.tanda = tanda;
        Simulador s{v};
        v.s = &s;
        s.arranque();
        Pic& p = s.pic();
        // The prescaler to Timer 0: the watchdog overflows every 18000 cycles.
        const char* lineas[] = {"MOVLW 08", "OPTION", "NOP", "GOTO 2"};
        for (int i = 0; i < 4; ++i) p.memprog[static_cast<size_t>(i)] = ensamblarins(lineas[i]);
        p.memprog[0x7FF] = ensamblarins("GOTO 0");
        s.por();
        s.watchdog(true);
        v.alprocesar = [&] {
            if (v.filaalaviso != -2) s.ejecutar();
        };
        s.ejecutar();
        ASSERT_NE(v.filaalaviso, -2) << "no overflow";
        EXPECT_EQ(v.pcalaviso, hexa(v.filaalaviso, 3)) << "RE shows one PC, MP selects another";
        if (esperado.empty()) esperado = v.pcalaviso;
        EXPECT_EQ(v.pcalaviso, esperado) << "a run in batches shows what single steps show";
    }
}

}  // namespace
}  // namespace picaro
