#include "app/simulador.h"

namespace picaro {

void Simulador::pinclick(char puerto, int bit, bool marcado) {
    int16_t* pines = nullptr;
    int tris = 0, bits = 8;
    switch (puerto) {
        case 'A': pines = &pic_.pinesa; tris = pic_.regesp[RTRISA]; bits = 4; break;
        case 'B': pines = &pic_.pinesb; tris = pic_.regesp[RTRISB]; break;
        case 'C': pines = &pic_.pinesc; tris = pic_.regesp[RTRISC]; break;
        default: return;
    }
    // Only the boxes of input pins can be clicked.
    if (bit < 0 || bit >= bits || valbit(tris, bit) == 0) return;
    ponbit(*pines, bit, marcado ? 1 : 0);
    const bool despierta = puerto == 'B' && pic_.despiertaporpin(bit);
    regen();
    // The wake-up is a reset: the list goes to the reset vector, as after
    // the reset buttons, so that the editor no longer points where SLEEP was.
    if (despierta) {
        seleccionamp(pic_.pc());
        avisa();
    }
}

}  // namespace picaro
