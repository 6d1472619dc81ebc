// What the board notices: a caller that hands it the pins only when it would
// notice them (and at its own changes) finds it, at each of those looks, as
// one that hands it every change, whatever the other pins do in between.
#include <random>
#include <string>

#include "tests/placa/comun.h"

namespace picaro {
namespace {

using pruebaplaca::placade;

TEST(LoQueLaPlacaNota, LosPinesQueNoNotaNoLaCambian) {
    struct Caso {
        const char* tablero;
        void (*actua)(Placa&, int k);
    } casos[] = {
        {"led L A0\nboton P A1 cierra 0 rebote 2\ninterruptor S A2 cierra 1\nserie TERM tx=C3 rx=A3 9600\n"
         "teclado T filas=B0,B1,B2,B3 columnas=B4,B5,B6,B7\n"
         "lcd LCD 16x2 rs=C0 e=C1 rw=C2 d4=C4 d5=C5 d6=C6 d7=C7\n",
         [](Placa& p, int k) {
             switch (k % 6) {
                 case 0: p.conmuta("P"); break;
                 case 1: p.conmuta("S"); break;
                 case 2: p.tecla("T", "159D"[k / 6 % 4], true); break;
                 case 3: p.escribe("TERM", "x"); break;
                 case 4: p.tecla("T", "159D"[k / 6 % 4], false); break;
                 default: p.tecla("T", '5', k / 6 % 2 == 0); break;
             }
         }},
        {"display D catodo a=B0 b=B1 c=B2 d=B3 e=B4 f=B5 g=B6 dp=B7 digitos=C0,C1\nzumbador Z C2\n"
         "boton P C3 rebote 3\nled L A0 activo 0\nlcd LCD 16x2 rs=A1 e=A2 d4=C4 d5=C5 d6=C6 d7=C7\n",
         [](Placa& p, int) { p.conmuta("P"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tablero);
        Placa todo = placade(c.tablero), nota = placade(c.tablero);
        std::mt19937 azar(7);
        Pines pines;
        double t = 0;
        int miradas = 0, acciones = 0;
        for (int i = 0; i < 200000; ++i) {
            t += (1 + azar() % 8) * 0.5e-6;
            const int q = static_cast<int>(azar() % 3);
            const unsigned r = azar() % 100;
            const auto bit = static_cast<uint8_t>(1 << (azar() % 8));
            if (r < 10) pines.niveles[q] = static_cast<uint8_t>(azar());
            else if (r < 14) pines.salidas[q] = static_cast<uint8_t>(azar() | azar());  // mostly outputs
            else if (r < 18) pines.salidas[q] ^= bit;
            else if (r < 50) pines.niveles[q] ^= bit;
            todo.avanza(t, pines);
            const bool accion = azar() % 2000 == 0;
            if (accion || nota.notaria(pines) || t >= nota.proximo()) {
                nota.avanza(t, pines);
                ++miradas;
                ASSERT_TRUE(todo == nota) << "at step " << i;
            }
            // Between looks the chip reads the board's levels on its input pins.
            for (int k = 0; k < puertosplaca; ++k) {
                const auto entra = static_cast<uint8_t>(~pines.salidas[k]);
                ASSERT_EQ(todo.entradas().fijados[k] & entra, nota.entradas().fijados[k] & entra) << "at step " << i;
                ASSERT_EQ(todo.entradas().niveles[k] & entra, nota.entradas().niveles[k] & entra) << "at step " << i;
            }
            if (accion) {
                c.actua(todo, acciones);
                c.actua(nota, acciones++);
                ASSERT_TRUE(todo == nota) << "after action " << acciones;
            }
        }
        nota.avanza(t, pines);
        EXPECT_TRUE(todo == nota);
        EXPECT_EQ(textoplaca(todo), textoplaca(nota));
        // Most changes went unlooked at.
        EXPECT_LT(miradas, 150000);
        EXPECT_GT(acciones, 50);
    }
}

}  // namespace
}  // namespace picaro
