#pragma once
// Register file access with every rule, inline: execution runs it at every
// instruction. Part of core/pic.h.
#include "core/pic.h"

namespace picaro {

inline int Pic::banco() const { return (regfich[FSR] & modelo.mascfsr) >> 5; }

inline int Pic::pagina() const { return ((regfich[STATUS] & modelo.mascpagina) >> 5) * 512; }

inline int Pic::leido(int f) const {
    f &= 31;
    if (f >= 16) return regbanco[banco()][f - 16];
    const auto puerto = [&](int latch, int pines, int tris) { return (latch & ~tris & 0xFF) | (pines & tris & 0xFF); };
    switch (f) {
        case INDF: return 0;
        case FSR: return regfich[FSR] | (~modelo.mascfsr & 255);
        case PUERTO5:
            return tienepuerto(modelo, 0) ? puerto(regfich[PUERTO5], pinesa, regesp[RTRISA]) : regfich[PUERTO5];
        case PUERTO6: return puerto(regfich[PUERTO6], pinesb, regesp[RTRISB] | modelo.soloentrada);
        case PUERTO7:
            return tienepuerto(modelo, 2) ? puerto(regfich[PUERTO7], pinesc, regesp[RTRISC]) : regfich[PUERTO7];
        default: return regfich[f];
    }
}

inline int Pic::leereg(int f) {
    // INDF resolves through FSR; 0 means INDF reached itself.
    f &= 31;
    if (f == INDF) f = regfich[FSR] & 31;
    if (f >= 16) return regbanco[banco()][f - 16];
    switch (f) {
        case INDF: return 0;
        case FSR: return regfich[FSR] | (~modelo.mascfsr & 255);
        case PUERTO5:  // pins, also into the latch; OSCCAL where there is no port A
            if (tienepuerto(modelo, 0)) regfich[PUERTO5] = pinesa;
            tocado = true;
            break;
        case PUERTO6:
            regfich[PUERTO6] = pinesb;
            tocado = true;
            break;
        case PUERTO7:
            if (tienepuerto(modelo, 2)) regfich[PUERTO7] = pinesc;
            tocado = true;
            break;
        default: break;
    }
    return regfich[f];
}

inline void Pic::escreg(int f, int d, int valor) {
    const auto v = static_cast<int16_t>(valor);
    if (d == 0) {
        regesp[RW] = v;
        return;
    }
    f &= 31;
    if (f == INDF) f = regfich[FSR] & 31;
    if (f >= 16) {
        regbanco[banco()][f - 16] = v;
        return;
    }
    switch (f) {
        case INDF: return;
        case PCL:
            regfich[PCL] = v;
            // The page base keeps PC bit 8 clear; the low byte alone is taken
            // so that PC stays within the model whatever the value.
            regesp[RPC] = static_cast<int16_t>(pagina() + (valor & 0xFF));
            ++contciclos;  // second cycle, which Timer 0 does not see
            ++contwdt;
            return;
        case TMR0: tmr0escrito(valor); return;
        case FSR:
            regfich[FSR] = static_cast<int16_t>(valor & 0x7F);
            tocado = true;
            return;
        default:
            regfich[f] = v;
            tocado = true;
            return;
    }
}

// The normalisation of the refresh: unimplemented bits cleared, /PD and /TO
// shown in STATUS, the STATUS bits the model lacks read as 0 and the TRIS
// bits of input-only pins as 1 (GP3, also /MCLR, is an input whatever TRIS
// was given). Written with plain masks: the step runs it after every
// instruction.
inline void Pic::ponmascaras() {
    const Modelo& m = modelo;
    regfich[FSR] = static_cast<int16_t>(regfich[FSR] & m.mascfsr);
    regfich[PUERTO5] = static_cast<int16_t>(regfich[PUERTO5] & m.masc5);
    regfich[PUERTO6] = static_cast<int16_t>(regfich[PUERTO6] & m.masc6);
    regesp[ROPTION] = static_cast<int16_t>(regesp[ROPTION] & m.mascopt);
    regesp[RTRISA] = static_cast<int16_t>(regesp[RTRISA] & m.puertos[0].tris);
    regesp[RTRISB] = static_cast<int16_t>((regesp[RTRISB] & m.puertos[1].tris) | m.soloentrada);
    // A bit that is cleared takes with it anything above bit 7, as ponbit does.
    const int puestos = (valpd != 0 ? 0x08 : 0) | (valto != 0 ? 0x10 : 0);
    const int quedan = (valpd != 0 ? -1 : 0xF7) & (valto != 0 ? -1 : 0xEF) & ~m.statusnulos;
    regfich[STATUS] = static_cast<int16_t>((regfich[STATUS] | puestos) & quedan);
}

}  // namespace picaro
