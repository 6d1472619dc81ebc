/*
 * Puts a clicked level on an input pin of port A, B or C, then refreshes through regen.
 */
#include "app/simulador.h"

namespace picaro {

void Simulador::pinclick(char puerto, int bit, bool marcado) {
    int16_t* pines = nullptr;
    int tris = 0, bits = 8;
    switch (puerto) {
        case 'A':
            pines = &m_.pic.pinesa;
            tris = m_.pic.regesp[RTRISA];
            // Port A has four pins, so bits 4 and up are refused below.
            bits = 4;
            break;
        case 'B':
            pines = &m_.pic.pinesb;
            tris = m_.pic.regesp[RTRISB];
            break;
        case 'C':
            pines = &m_.pic.pinesc;
            tris = m_.pic.regesp[RTRISC];
            break;
        default: return;
    }
    // Only the boxes of input pins can be clicked.
    if (bit < 0 || bit >= bits || valbit(tris, bit) == 0) return;
    ponbit(*pines, bit, marcado ? 1 : 0);
    // The wake-up takes a mask of pins: bit 3 passes 8.
    if (puerto == 'B') despiertaporpines(1 << bit);
    regen();
}

}  // namespace picaro
