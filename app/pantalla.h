#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/pic.h"

namespace picaro {

struct Controles;

// The texts of the state display, computed from the chip alone; the window
// only copies them into its controls.
struct Pantalla {
    std::array<std::string, 16> MDP;                // file registers 00..0F
    std::array<std::array<std::string, 16>, 4> MD;  // banked 10..1F of banks 0..3
    std::vector<std::string> RE;                    // PC, W, OPTION, TRIS...
    std::array<std::string, 2> PIL;
    std::string INDF, STATUS, OPT, DIRFSR, PAGFSR, BPA, BPB, BPC, TRISA, TRISB, TRISC;
    std::string ciclos, contawdt, divtim, SENTIM;
    // Filled by whoever holds the Simulador: the chip's time, the stopwatch.
    std::string tiempo, crono;
    int bancoactivo = 0;   // the white bank list
    bool dormido = false;  // `estsleep` ticked
    // Pin boxes: ticked = pin level, enabled = input pin (TRIS bit 1).
    std::array<bool, 4> PAmarcado{}, PAhabilitado{};
    std::array<bool, 8> PBmarcado{}, PBhabilitado{};
    std::array<bool, 8> PCmarcado{}, PChabilitado{};
};

Pantalla pantalla(const Pic& pic, const Controles& c);

// `ponpuntos`: decimal with "." between groups of three digits.
std::string ponpuntos(int64_t cuenta);

// The window's form for the current model: names and visibility. The names
// of the registers are the model's here only; the register editor reads them.
struct Adaptacion {
    // Files 0..7 as the model names them; file 7 is "PC" also where it is RAM.
    std::array<std::string, 8> ficheros;
    std::vector<std::string> nombres;  // names of files 00.. beside MDP
    std::vector<std::string> nomre;    // names beside RE, one per row
    std::vector<int> regre;            // the `regesp` cell of each row of RE
    std::string lstatus, lstatustip, loption, loptiontip;
    std::string lpB;                    // "PB" or "GPIO"
    bool filaPA = true, filaPC = true;  // port rows shown
    bool PB67 = true;                   // PB(6), PB(7) shown
    bool trisbarriba = false;           // TRISB moved up to the TRIS row
    int bancos = 4;                     // bank lists shown (1, 2 or 4)
    bool PAGFSR = true;
    int filasnombres = 8, filasnomre = 6;  // list sizing
};

Adaptacion adaptacion(const Pic& pic);

}  // namespace picaro
