/*
 * Brings the chip to its start state and keeps its counts through sleep. Power-on and watchdog
 * wake-up both finish through resetpic, which zeroes the counts.
 */
#include "core/pic.h"

#include <algorithm>

namespace picaro {

void Pic::resetpic(int pd, int to, int gpwuf) {
    trasbreak = false;
    tocado = true;
    contciclos = 0;
    primerciclo = true;
    contwdt = 0;
    valpd = pd != 0 ? 1 : 0;
    valto = to != 0 ? 1 : 0;
    dormido = false;
    regesp[RPC] = modelo.vector;
    regesp[RTRISA] = modelo.puertos[0].tris;
    regesp[RTRISB] = modelo.puertos[1].tris;
    regesp[RTRISC] = modelo.puertos[2].tris;
    regesp[ROPTION] = modelo.mascopt;
    pila = {0, 0};
    regfich[PCL] = 255;
    // The page bits are cleared only by a reset that sets both /PD and /TO.
    if (valpd == 1 && valto == 1) regfich[STATUS] = static_cast<int16_t>(regfich[STATUS] & 0x1F);
    ponbit(regfich[STATUS], 3, valpd);
    ponbit(regfich[STATUS], 4, valto);
    if (modelo.congpwuf) {
        valgpwuf = gpwuf != 0 ? 1 : 0;
        ponbit(regfich[STATUS], 7, valgpwuf);
    }
    if (modelo.inicio5 >= 0) regfich[PUERTO5] = modelo.inicio5;
}

void Pic::duerme(int64_t n) {
    contciclos += n;
    // Added in 64 bits and capped before narrowing, so a long sleep cannot overflow contwdt.
    contwdt = static_cast<int32_t>(std::min<int64_t>(techociclos, contwdt + n));
}

void Pic::despiertawdt() {
    // Taken before resetpic zeroes both counts: contciclos 1000, contwdt 300 and periodowdt 18000
    // give 18700.
    const int64_t ciclos = contciclos + faltawdt();
    resetpic(valpd, 0, valgpwuf);
    contciclos = ciclos;
}

void Pic::poweron() {
    // The clearing comes first because resetpic writes PC, PCL, TRIS, OPTION and STATUS bits over
    // these zeros.
    regfich.fill(0);
    for (auto& b : regbanco) b.fill(0);
    regesp.fill(0);
    ejecutadas.fill(0);
    dormido = false;
    resetpic(1, 1, 0);
}

}  // namespace picaro
