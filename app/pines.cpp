#include "app/simulador.h"

namespace picaro {

void Simulador::pinclick(char puerto, int bit, bool marcado) {
    int16_t* pines = nullptr;
    int tris = 0, bits = 8;
    switch (puerto) {
        case 'A':
            pines = &pic_.pinesa;
            tris = pic_.regesp[RTRISA];
            bits = 4;
            break;
        case 'B':
            pines = &pic_.pinesb;
            tris = pic_.regesp[RTRISB];
            break;
        case 'C':
            pines = &pic_.pinesc;
            tris = pic_.regesp[RTRISC];
            break;
        default: return;
    }
    // Only the boxes of input pins can be clicked.
    if (bit < 0 || bit >= bits || valbit(tris, bit) == 0) return;
    ponbit(*pines, bit, marcado ? 1 : 0);
    if (puerto == 'B') despiertaporpines(1 << bit);
    regen();
}

}  // namespace picaro
