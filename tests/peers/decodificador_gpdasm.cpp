// The decoder against gpdasm on every 12-bit word.
#include <gtest/gtest.h>

#include "disasm/desensambla.h"
#include "files/carpeta_temporal.h"
#include "gputils.h"
#include "operandos.h"

namespace picaro {
namespace {

using prueba::normaliza;
using prueba::valores;

TEST(DecodificadorGpdasm, LasCuatroMilNoventaYSeisPalabras) {
    if (!prueba::hay("gpdasm")) GTEST_SKIP() << "gpdasm (gputils) is not installed";
    prueba::CarpetaTemporal dir;
    std::vector<int> todas(4096);
    for (int w = 0; w < 4096; ++w) todas[static_cast<size_t>(w)] = w;
    // At 0x1000 + word: clear of the 16C54's ID words (0x200..0x203) and its
    // configuration word (0xFFF), which gpdasm prints as data.
    const int base = 0x1000;
    prueba::escribe(dir / "todas.hex", prueba::hexcon(base, todas));
    const auto salida = prueba::ejecuta("gpdasm -p16c54 '" + dir / "todas.hex" + "'");
    ASSERT_TRUE(salida);
    const auto lineas = prueba::leegpdasm(*salida);
    ASSERT_EQ(lineas.size(), 4096u);

    for (int w = 0; w < 4096; ++w) {
        const prueba::Linea& l = lineas.at(base + w);
        ASSERT_EQ(l.palabra, w);
        const std::string nuestro = desensambla(static_cast<int16_t>(w));
        if (nuestro == "???") {
            // gpdasm takes 0x001 for "tris 1"; the 12-bit core has TRIS only
            // for ports 5, 6 and 7.
            EXPECT_EQ(l.mnemonico, w == 0x001 ? "tris" : "dw") << std::hex << w;
            continue;
        }
        const auto [mnemonico, ops] = normaliza(nuestro);
        EXPECT_EQ(mnemonico, l.mnemonico) << std::hex << w << " " << nuestro;
        EXPECT_EQ(ops, valores(l)) << std::hex << w << " " << nuestro;
    }
}

}  // namespace
}  // namespace picaro
