#pragma once
// Register file access with every rule, inline for execution.
// Pic::leereg, Pic::escreg and Pic::ponmascaras are these same functions.
#include "core/pic.h"

namespace picaro::nucleo {

inline int banco(const Pic& p) { return (p.regfich[FSR] & p.mascfsr) >> 5; }

inline int pagina(const Pic& p) {
    return (((p.ultdir >> 4) & p.regfich[STATUS] & 0x60) >> 5) * 512;
}

// INDF resolves through FSR; 0 means INDF reached itself.
inline int efectiva(const Pic& p, int f) { return f == INDF ? (p.regfich[FSR] & 31) : f; }

inline int leereg(Pic& p, int f) {
    f = efectiva(p, f & 31);
    if (f >= 16) return p.regbanco[banco(p)][f - 16];
    switch (f) {
        case INDF: return 0;
        case FSR: return p.regfich[FSR] | (~p.mascfsr & 255);
        case PUERTO5:  // pins, also into the latch; OSCCAL on the 12C50x
            if (p.serie5x) p.regfich[PUERTO5] = p.pinesa;
            p.tocado = true;
            break;
        case PUERTO6:
            p.regfich[PUERTO6] = p.pinesb;
            p.tocado = true;
            break;
        case PUERTO7:
            if (p.conportc) p.regfich[PUERTO7] = p.pinesc;
            p.tocado = true;
            break;
        default: break;
    }
    return p.regfich[f];
}

inline void escreg(Pic& p, int f, int d, int valor) {
    const auto v = static_cast<int16_t>(valor);
    if (d == 0) {
        p.regesp[RW] = v;
        return;
    }
    f = efectiva(p, f & 31);
    if (f >= 16) {
        p.regbanco[banco(p)][f - 16] = v;
        return;
    }
    switch (f) {
        case INDF: return;
        case PCL:
            p.regfich[PCL] = v;
            // The page base keeps PC bit 8 clear; the low byte alone is taken
            // so that PC stays within the model whatever the value.
            p.regesp[RPC] = static_cast<int16_t>(pagina(p) + (valor & 0xFF));
            ++p.contciclos;  // second cycle, which Timer 0 does not see
            ++p.contwdt;
            return;
        case TMR0:
            p.regfich[TMR0] = v;
            p.contpre = 0;
            return;
        case FSR:
            p.regfich[FSR] = static_cast<int16_t>(valor & 0x7F);
            p.tocado = true;
            return;
        default:
            p.regfich[f] = v;
            p.tocado = true;
            return;
    }
}

// The normalisation of the refresh: unimplemented bits cleared, /PD and /TO
// shown in STATUS, and on the 12C50x STATUS bit 6 read as 0 and TRIS bit 3
// as 1 (GP3, also /MCLR, is an input whatever TRIS was given). Written with
// plain masks: the step runs it after every instruction.
inline void ponmascaras(Pic& p) {
    p.regfich[FSR] = static_cast<int16_t>(p.regfich[FSR] & p.mascfsr);
    p.regfich[PUERTO5] = static_cast<int16_t>(p.regfich[PUERTO5] & p.masc5);
    p.regfich[PUERTO6] = static_cast<int16_t>(p.regfich[PUERTO6] & p.masc6);
    p.regesp[ROPTION] = static_cast<int16_t>(p.regesp[ROPTION] & p.mascopt);
    p.regesp[RTRISA] = static_cast<int16_t>(p.regesp[RTRISA] & p.masc5);
    p.regesp[RTRISB] = static_cast<int16_t>((p.regesp[RTRISB] & p.masc6) | (p.serie5x ? 0 : soloentrada));
    // A bit that is cleared takes with it anything above bit 7, as ponbit does.
    const int puestos = (p.valpd != 0 ? 0x08 : 0) | (p.valto != 0 ? 0x10 : 0);
    const int quedan = (p.valpd != 0 ? -1 : 0xF7) & (p.valto != 0 ? -1 : 0xEF) & (p.serie5x ? -1 : 0xBF);
    p.regfich[STATUS] = static_cast<int16_t>((p.regfich[STATUS] | puestos) & quedan);
}

}  // namespace picaro::nucleo
