#include "importa/dispositivos.h"

#include <array>

#include "core/modelos.h"
#include "importa/expresion.h"

namespace picaro::imp {

namespace {

// The seven models and the revisions of each, which have the same core.
constexpr std::array<Procesador, 17> procesadores{{
    {"16C54", buscamodelo("16C54")},
    {"16C54A", buscamodelo("16C54")},
    {"16C54B", buscamodelo("16C54")},
    {"16C54C", buscamodelo("16C54")},
    {"16C55", buscamodelo("16C55")},
    {"16C55A", buscamodelo("16C55")},
    {"16C56", buscamodelo("16C56")},
    {"16C56A", buscamodelo("16C56")},
    {"16C57", buscamodelo("16C57")},
    {"16C57C", buscamodelo("16C57")},
    {"16C58", buscamodelo("16C58")},
    {"16C58A", buscamodelo("16C58")},
    {"16C58B", buscamodelo("16C58")},
    {"12C508", buscamodelo("12C508")},
    {"12C508A", buscamodelo("12C508")},
    {"12C509", buscamodelo("12C509")},
    {"12C509A", buscamodelo("12C509")},
}};

// A configuration word with one field set and every other bit 1, as the
// configuration names are ANDed together.
int campo(int bit, int ancho, int valor) {
    const int mascara = ((1 << ancho) - 1) << bit;
    return (0xFFF & ~mascara) | (valor << bit);
}

void anade(std::vector<Nombre>& v, std::initializer_list<Nombre> n) { v.insert(v.end(), n); }

// Bits named as a prefix and their number: RB0 ... RB7.
void bits(std::vector<Nombre>& v, const std::string& prefijo, int desde, int hasta, int primero = 0) {
    for (int b = desde; b <= hasta; ++b) v.push_back({prefijo + std::to_string(b - desde + primero), b});
}

// The names of every device file: the special registers of the 12-bit core,
// the STATUS and OPTION bits, the destinations W and F, watchdog and code
// protection. `cpbits` is how many bits from bit 3 up the code protection
// covers (1, or 9 on the revisions that protect with every unused bit).
std::vector<Nombre> nucleo(int cpbits) {
    std::vector<Nombre> v;
    anade(v, {{"W", 0}, {"F", 1}, {"INDF", 0}, {"TMR0", 1}, {"PCL", 2}, {"STATUS", 3}, {"FSR", 4}});
    anade(v, {{"NOT_TO", 4}, {"NOT_PD", 3}, {"Z", 2}, {"DC", 1}, {"C", 0}});
    anade(v, {{"T0CS", 5}, {"T0SE", 4}, {"PSA", 3}});
    anade(v, {{"_CP_ON", campo(3, cpbits, 0)}, {"_CP_OFF", 0xFFF}, {"_WDT_ON", 0xFFF}, {"_WDT_OFF", campo(2, 1, 0)}});
    anade(v, {{"_LP_OSC", campo(0, 2, 0)}, {"_XT_OSC", campo(0, 2, 1)}});
    return v;
}

// The names of the file of one chip: the generic names and the addresses of
// the configuration word and the ID locations.
void unchip(std::vector<Nombre>& v, int ultdir) {
    anade(v, {{"_OSC_LP", campo(0, 2, 0)}, {"_OSC_XT", campo(0, 2, 1)}, {"_CONFIG", 0xFFF}});
    for (int i = 0; i < 4; ++i) v.push_back({"_IDLOC" + std::to_string(i), ultdir + 1 + i});
}

// 16C5x: ports A, B (and C), the HS and RC oscillators, and the page bits
// (none on the first 16C54, 16C55 and 16C56 files; PA0 and PA1 on their
// revisions; PA2 as well on the 2K chips).
FicheroDispositivo c5x(std::string_view fichero, int ultdir, bool portc, int pabits, int cpbits) {
    FicheroDispositivo f{fichero, nucleo(cpbits)};
    auto& v = f.nombres;
    anade(v, {{"PORTA", 5}, {"PORTB", 6}});
    if (portc) v.push_back({"PORTC", 7});
    bits(v, "PA", 5, 4 + pabits);
    bits(v, "RA", 0, 3);
    bits(v, "RB", 0, 7);
    if (portc) bits(v, "RC", 0, 7);
    anade(v, {{"_HS_OSC", campo(0, 2, 2)}, {"_RC_OSC", campo(0, 2, 3)}});
    unchip(v, ultdir);
    anade(v, {{"_OSC_HS", campo(0, 2, 2)}, {"_OSC_RC", campo(0, 2, 3)}});
    return f;
}

// 12C50x: OSCCAL and GPIO, the wake-up and pull-up bits of OPTION, the
// internal and external RC oscillators and the MCLR enable. The calibration
// bits are the top four of OSCCAL, six on the A revisions.
FicheroDispositivo c50x(std::string_view fichero, int ultdir, int calbits) {
    FicheroDispositivo f{fichero, nucleo(1)};
    auto& v = f.nombres;
    anade(v, {{"OSCCAL", 5}, {"GPIO", 6}, {"PA0", 5}, {"GPWUF", 7}});
    anade(v, {{"NOT_GPWU", 7}, {"NOT_GPPU", 6}, {"PS2", 2}, {"PS1", 1}, {"PS0", 0}});
    bits(v, "GP", 0, 5);
    bits(v, "CAL", 8 - calbits, 7);
    anade(v, {{"_IntRC_OSC", campo(0, 2, 2)}, {"_ExtRC_OSC", campo(0, 2, 3)}});
    anade(v, {{"_MCLRE_ON", 0xFFF}, {"_MCLRE_OFF", campo(4, 1, 0)}});
    unchip(v, ultdir);
    anade(v, {{"_OSC_IntRC", campo(0, 2, 2)}, {"_OSC_ExtRC", campo(0, 2, 3)}});
    return f;
}

// The file for the whole 16C5x family: every port and page bit, the
// prescaler bits, no chip-specific addresses.
FicheroDispositivo generico() {
    FicheroDispositivo f{"p16c5x.inc", nucleo(1)};
    anade(f.nombres, {{"PORTA", 5}, {"PORTB", 6}, {"PORTC", 7}, {"PA0", 5}, {"PA1", 6}, {"PA2", 7}});
    anade(f.nombres, {{"PS0", 0}, {"PS1", 1}, {"PS2", 2}});
    anade(f.nombres, {{"_HS_OSC", campo(0, 2, 2)}, {"_RC_OSC", campo(0, 2, 3)}});
    return f;
}

}  // namespace

const std::vector<FicheroDispositivo>& dispositivos() {
    static const std::vector<FicheroDispositivo> f = {
        c5x("p16c54.inc", 0x1FF, false, 0, 1),
        c5x("p16c54a.inc", 0x1FF, false, 2, 1),
        c5x("p16c54c.inc", 0x1FF, false, 2, 9),
        c5x("p16c55.inc", 0x1FF, true, 0, 1),
        c5x("p16c55a.inc", 0x1FF, true, 2, 9),
        c5x("p16c56.inc", 0x3FF, false, 0, 1),
        c5x("p16c56a.inc", 0x3FF, false, 2, 9),
        c5x("p16c57.inc", 0x7FF, true, 3, 1),
        c5x("p16c57c.inc", 0x7FF, true, 3, 9),
        c5x("p16c58.inc", 0x7FF, false, 3, 1),
        c5x("p16c58a.inc", 0x7FF, false, 3, 1),
        c5x("p16c58b.inc", 0x7FF, false, 3, 9),
        c50x("p12c508.inc", 0x1FF, 4),
        c50x("p12c508a.inc", 0x1FF, 6),
        c50x("p12c509.inc", 0x3FF, 4),
        c50x("p12c509a.inc", 0x3FF, 6),
        generico(),
    };
    return f;
}

const Procesador* buscaprocesador(std::string_view nombre) {
    if (nombre.size() > 3 && igual(nombre.substr(0, 3), "PIC")) nombre.remove_prefix(3);
    else if (nombre.size() > 1 && (nombre[0] == 'p' || nombre[0] == 'P')) nombre.remove_prefix(1);
    for (const Procesador& p : procesadores)
        if (igual(p.nombre, nombre)) return &p;
    return nullptr;
}

const FicheroDispositivo* buscadispositivo(std::string_view nombre) {
    const size_t barra = nombre.find_last_of("/\\");
    if (barra != std::string_view::npos) nombre.remove_prefix(barra + 1);
    for (const FicheroDispositivo& f : dispositivos())
        if (igual(f.fichero, nombre)) return &f;
    return nullptr;
}

}  // namespace picaro::imp
