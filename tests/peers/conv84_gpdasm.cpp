// The 16C84 translation against gpdasm -p16f84.
#include <gtest/gtest.h>

#include "disasm/desensambla.h"
#include "files/carpeta_temporal.h"
#include "files/hex.h"
#include "gputils.h"
#include "operandos.h"

namespace picaro {
namespace {

using prueba::normaliza;
using prueba::valores;

// The 16C84 translation of every instruction is the same instruction with
// the same operands for gpdasm -p16f84. Words that are no instruction are
// left out: there is nothing to keep, and the table maps them by range.
TEST(Conv84Gpdasm, MismaInstruccionEnElCodigoDe14Bits) {
    if (!prueba::hay("gpdasm")) GTEST_SKIP() << "gpdasm (gputils) is not installed";
    prueba::CarpetaTemporal dir;
    std::vector<int> traducidas(4096);
    for (int w = 0; w < 4096; ++w) traducidas[static_cast<size_t>(w)] = conv84(static_cast<int16_t>(w));
    const int base = 0x1000;  // clear of the 16F84's ID and configuration words
    prueba::escribe(dir / "c84.hex", prueba::hexcon(base, traducidas));
    const auto salida = prueba::ejecuta("gpdasm -p16f84 '" + dir / "c84.hex" + "'");
    ASSERT_TRUE(salida);
    const auto lineas = prueba::leegpdasm(*salida);

    int comparadas = 0;
    for (int w = 0; w < 4096; ++w) {
        const std::string nuestro = desensambla(static_cast<int16_t>(w));
        if (nuestro == "???") continue;
        const prueba::Linea& l = lineas.at(base + w);
        ASSERT_EQ(l.palabra, conv84(static_cast<int16_t>(w)));
        const auto [mnemonico, ops] = normaliza(nuestro);
        std::vector<int> suyos = valores(l);
        if (mnemonico == "clrw") {
            // 0x0100: the 16C84 ignores CLRW's low seven bits; gpdasm names
            // only the form 0x0103 and prints this one as data.
            EXPECT_EQ(l.palabra, 0x0100);
            EXPECT_EQ(l.mnemonico, "dw");
            continue;
        }
        // gpdasm prints TRIS with its whole register field, 0x60 + port.
        if (mnemonico == "tris" && suyos.size() == 1) suyos[0] -= 0x60;
        EXPECT_EQ(mnemonico, l.mnemonico) << std::hex << w << " " << nuestro;
        EXPECT_EQ(ops, suyos) << std::hex << w << " " << nuestro;
        ++comparadas;
    }
    EXPECT_EQ(comparadas, 4096 - 56 - 1) << "every instruction but CLRW";
}

}  // namespace
}  // namespace picaro
