#include <string_view>

#include "app/pantalla.h"
#include "app/simulador.h"
#include "asm/numeros.h"
#include "disasm/formato.h"

namespace picaro {

namespace {

constexpr int codigoPC = 128, codigoOPTION = 130, codigoTRISA = 131, codigoTRISB = 132;

// The cell a register code designates, or nullptr for a code of no register.
int16_t* celda(Pic& p, int codigo) {
    if (codigo >= 1 && codigo <= 15) return &p.regfich[codigo];
    if (codigo >= 128 && codigo <= 133) return &p.regesp[codigo - 128];
    const int banco = (codigo - 16) / 32, fila = (codigo - 16) % 32;
    if (codigo >= 16 && banco < 4 && fila < 16) return &p.regbanco[banco][fila];
    return nullptr;
}

// The list a register code was chosen from.
std::string listade(int codigo) {
    if (codigo < 16) return "MDP";
    if (codigo < codigoPC) return "MD" + std::to_string((codigo - 16) / 32);
    return "RE";
}

}  // namespace

void Simulador::mdpclick(int fila) {
    if (fila < 1 || fila > 15) return;
    m_.c.codigo = fila;
    ponedirdat(fila < 8 ? adaptacion(m_.pic).ficheros[static_cast<size_t>(fila)] : hexa(fila, 2));
    datcambia(hexa(m_.pic.regfich[fila], fila == PUERTO5 && tienepuerto(m_.pic.modelo, 0) ? 1 : 2));
    habilita(m_.c.entrardat, true);
    v_.foco("dat");
    avisa();
}

void Simulador::mdclick(int banco, int fila) {
    if (banco < 0 || banco > 3 || fila < 0 || fila > 15) return;
    m_.c.codigo = banco * 32 + 16 + fila;
    ponedirdat(hexa(16 + fila, 2) + "." + hexa(banco, 1) + " (" + hexa(m_.c.codigo, 2) + ")");
    datcambia(hexa(m_.pic.regbanco[banco][fila], 2));
    v_.foco("dat");
    habilita(m_.c.entrardat, true);
    avisa();
}

void Simulador::reclick(int fila) {
    const Adaptacion a = adaptacion(m_.pic);
    if (fila < 0 || fila >= static_cast<int>(a.nomre.size())) return;
    // Without port A the rows skip TRISA: GPIO's TRIS is kept where TRISB is.
    m_.c.codigo = codigoPC + a.regre[static_cast<size_t>(fila)];
    ponedirdat(a.nomre[static_cast<size_t>(fila)]);
    const int n = fila == 0 ? 3 : m_.c.codigo == codigoTRISA ? 1 : 2;
    datcambia(hexa(m_.pic.regesp[m_.c.codigo - codigoPC], n));
    habilita(m_.c.entrardat, true);
    v_.foco("dat");
    avisa();
}

void Simulador::ponedirdat(const std::string& texto) {
    ponetexto(m_.c.dirdat, texto);
    habilita(m_.c.dat, !m_.c.dirdat.texto.empty());
    avisa();
}

void Simulador::ponedat(const std::string& texto) {
    datcambia(texto);
    avisa();
}

void Simulador::datcambia(std::string_view texto) {
    if (!ponetexto(m_.c.dat, texto)) return;
    if (texto.find('\n') != std::string_view::npos) {
        datcambia("");
        return;
    }
    habilita(m_.c.entrardat, !texto.empty() && eshex(texto) && datvalido(valorhex(texto)));
}

// The register's limit. Values that no cell can hold (negative, or above
// 0xFF where the register has no limit of its own) are never accepted.
bool Simulador::datvalido(int v) const {
    if (v < 0) return false;
    switch (m_.c.codigo) {
        case codigoPC: return v <= m_.pic.modelo.ultdir;
        case codigoOPTION: return v <= m_.pic.modelo.mascopt;
        case codigoTRISA: return v <= m_.pic.modelo.puertos[0].tris;
        case codigoTRISB: return v <= m_.pic.modelo.puertos[1].tris;
        case FSR: return v <= m_.pic.modelo.mascfsr;
        // Port A takes 0..F; OSCCAL only values without its missing bits.
        case PUERTO5: return (v & m_.pic.modelo.masc5) == v;
        default: return v <= 0xFF;
    }
}

void Simulador::datintro() {
    if (m_.c.entrardat.habilitado) entrardatclick();
    // The line break the key types empties the box.
    datcambia("");
    avisa();
}

void Simulador::entrardatclick() {
    if (!m_.c.entrardat.habilitado) return;
    const int v = valorhex(m_.c.dat.texto);
    int16_t* cell = celda(m_.pic, m_.c.codigo & 255);
    if (cell == nullptr || !eshex(m_.c.dat.texto) || !datvalido(v)) return;
    *cell = static_cast<int16_t>(v);
    // Back to the list before the editor is disabled: a disabled box hands
    // the focus to the next control, whose text the next keys would replace.
    v_.foco(listade(m_.c.codigo & 255));
    habilita(m_.c.entrardat, false);
    ponedirdat("");
    datcambia("");
    habilita(m_.c.dat, false);
    m_.pic.ponmascaras();
    regen();
    avisa();
}

}  // namespace picaro
