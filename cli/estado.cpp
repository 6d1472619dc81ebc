/*
 * Turns the chip's state after a run into text for the caller to print. Both public functions only
 * build and return a string: one lists registers, pins, stack and memory, the other names the data
 * stop that ended the run, if one did.
 */
#include "cli/estado.h"

#include "disasm/formato.h"

namespace picaro::cli {

namespace {

void campo(std::string& s, const char* nombre, int valor, int cifras) {
    s += nombre;
    s += '=';
    s += hexa(valor, cifras);
}

// Reads exactly 16 cells from the pointer, so the caller must pass at least that many.
void fila(std::string& s, const char* nombre, const int16_t* celdas) {
    s += nombre;
    s += ':';
    for (int i = 0; i < 16; ++i) {
        s += ' ';
        s += hexa(celdas[i], 2);
    }
    s += '\n';
}

}  // namespace

std::string lineasestado(const Pic& p) {
    std::string s;
    s.reserve(512);
    campo(s, "PC", p.regesp[RPC], 3);
    campo(s, " W", p.regesp[RW], 2);
    campo(s, " STATUS", p.regfich[STATUS], 2);
    campo(s, " FSR", p.leido(FSR), 2);
    campo(s, " OPTION", p.regesp[ROPTION], 2);
    campo(s, " TMR0", p.regfich[TMR0], 2);
    campo(s, " PCL", p.regfich[PCL], 2);
    campo(s, " TRISA", p.regesp[RTRISA], 2);
    campo(s, " TRISB", p.regesp[RTRISB], 2);
    campo(s, " TRISC", p.regesp[RTRISC], 2);
    s += '\n';
    campo(s, "PINESA", p.pinesa, 2);
    campo(s, " PINESB", p.pinesb, 2);
    campo(s, " PINESC", p.pinesc, 2);
    campo(s, " PILA", p.pila[0], 3);
    // The second stack level has no name of its own: it follows the first after a comma, as in
    // PILA=1A3,000.
    s += ',' + hexa(p.pila[1], 3);
    s += " CICLOS=" + std::to_string(p.contciclos);
    s += p.dormido ? " SLEEP=1\n" : " SLEEP=0\n";
    int16_t f[16];
    // As an instruction reads them.
    for (int i = 0; i < 16; ++i) f[i] = static_cast<int16_t>(p.leido(i));
    fila(s, "F", f);
    const char* bancos[] = {"B0", "B1", "B2", "B3"};
    for (int b = 0; b < 4; ++b) fila(s, bancos[b], p.regbanco[b].data());
    return s;
}

std::string lineaparada(const Simulador& s) {
    // A negative index means no data stop fired. Indexes count from 0, so index 0 prints as PARADA
    // 1.
    const int i = s.disparada();
    if (i < 0) return {};
    return "PARADA " + std::to_string(i + 1) + ": " + s.vigia().condiciones()[static_cast<size_t>(i)].texto + '\n';
}

}  // namespace picaro::cli
