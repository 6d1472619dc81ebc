// The sound card's side of the buzzer, where no card can be had.
#include "ui/sonido.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace picaro {
namespace {

// A device that does not exist: the tone asked for is kept, nothing is
// heard or printed, and the calls neither block nor fail afterwards.
TEST(Sonido, UnDispositivoQueNoExisteCallaSinQuejarse) {
    testing::internal::CaptureStderr();
    {
        Sonido s("noexiste");
        EXPECT_EQ(s.estado(), Sonido::Estado::cerrado);
        s.tono(440);
        EXPECT_EQ(s.pedido(), 440);
        for (int i = 0; i < 500 && s.estado() == Sonido::Estado::cerrado; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(s.estado(), Sonido::Estado::fallido);
        s.tono(0);
        s.tono(880);
        EXPECT_EQ(s.pedido(), 880);
        EXPECT_EQ(s.estado(), Sonido::Estado::fallido);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Out of hearing is silence: nothing opens for it.
TEST(Sonido, FueraDelOidoNoAbreNada) {
    Sonido s("noexiste");
    for (double hz : {0.0, 5.0, 25'000.0, -3.0}) {
        s.tono(hz);
        EXPECT_EQ(s.pedido(), 0) << hz;
    }
    EXPECT_EQ(s.estado(), Sonido::Estado::cerrado);
}

}  // namespace
}  // namespace picaro
