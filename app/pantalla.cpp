/*
 * Turns the chip into what the window shows, keeping nothing between calls. pantalla gives the
 * texts and flags of one moment, while adaptacion gives the names, rows and visibility that depend
 * on the model alone. The two meet by position: the rows of RE must follow the same order, with
 * the same ports left out, as nomre and regre, or values would stand beside the wrong names.
 */
#include "app/pantalla.h"

#include <cmath>
#include <string_view>

#include "app/controles.h"
#include "disasm/formato.h"

namespace picaro {

namespace {

// Bits shown of a register whose mask is `m`: log2 of the mask, rounded.
int bits(int m) { return m <= 1 ? 0 : static_cast<int>(std::lround(std::log2(m))); }

// Prefix and text joined (written out: GCC 12 warns falsely on "x" + string).
std::string junto(std::string_view prefijo, const std::string& texto) {
    std::string r(prefijo);
    r += texto;
    return r;
}

std::string ultimos(const std::string& s, size_t n) { return n >= s.size() ? s : s.substr(s.size() - n); }

// "-" pads the bits a register does not have, to eight characters.
std::string recortado(int valor, int n) {
    // With n = 4 the dashes and four digits make eight characters; with n = 6 they make ten, and
    // the cut leaves two dashes; with n = 8 none is left.
    return ultimos(junto("----", ultimos(binario(valor & 0xFF), static_cast<size_t>(n))), 8);
}

}  // namespace

std::string ponpuntos(int64_t cuenta) {
    // The magnitude as unsigned: the lowest count has no positive twin.
    const uint64_t m = cuenta < 0 ? 0 - static_cast<uint64_t>(cuenta) : static_cast<uint64_t>(cuenta);
    const std::string cifras = std::to_string(m);
    std::string r;
    r.reserve(cifras.size() + cifras.size() / 3 + 1);
    for (size_t i = 0; i < cifras.size(); ++i) {
        const size_t quedan = cifras.size() - i;  // digits from here to the right end
        // 1234567 gets its dots with 6 and 3 digits to go, giving 1.234.567; testing i keeps
        // 123456 from starting with one.
        if (i > 0 && quedan % 3 == 0) r.push_back('.');
        r.push_back(cifras[i]);
    }
    return cuenta < 0 ? junto("-", r) : r;
}

Pantalla pantalla(const Pic& p, const Controles& c) {
    Pantalla s;
    const bool puertoa4 = tienepuerto(p.modelo, 0);  // file 5 is port A, 4 bits
    // Ports as the program reads them: an input bit is its pin's level.
    const auto visto = [&p](int f) { return f >= PUERTO5 && f <= PUERTO7 ? p.leido(f) : p.regfich[f]; };
    for (int i = 0; i < 16; ++i) {
        if (i == INDF) s.MDP[i] = "**";
        else if (i == PUERTO5 && puertoa4) s.MDP[i] = junto("-", hexa(visto(i), 1));
        else s.MDP[i] = hexa(visto(i), 2);
        // All four banks are filled whatever the model; adaptacion's bancos says how many are
        // shown.
        for (int k = 0; k < 4; ++k) s.MD[k][i] = hexa(p.regbanco[k][i], 2);
    }
    const int banco = p.banco();
    const int e = p.regfich[FSR] & 31;
    // The cell FSR points at: from 10 up it lies in the active bank, so 13 is cell 3 of that bank.
    // Below that it is a common file, and INDF pointing at itself shows 00.
    s.INDF = e >= 16 ? hexa(p.regbanco[banco][e - 16], 2) : e == 0 ? "00" : hexa(visto(e), 2);
    s.STATUS = binario(p.regfich[STATUS] & 0xFF);
    // A mask of 3F gives 6 bits, so two dashes stay in front; a mask of FF gives 8 and the cut
    // drops them.
    s.OPT = ultimos(junto("--", ultimos(binario(p.option() & 0xFF), static_cast<size_t>(bits(p.modelo.mascopt)))), 8);
    s.DIRFSR = hexa(e, 2);
    s.PAGFSR = hexa(banco, 1);
    const int anchob = bits(p.modelo.masc6);
    s.BPA = recortado(visto(PUERTO5), 4);
    s.BPB = recortado(visto(PUERTO6), anchob);
    s.BPC = binario(visto(PUERTO7) & 0xFF);
    s.TRISA = recortado(p.regesp[RTRISA], 4);
    s.TRISB = recortado(p.regesp[RTRISB], anchob);
    s.TRISC = binario(p.regesp[RTRISC] & 0xFF);

    s.RE.push_back(hexa(p.pc(), 3));
    const int ultimo = tienepuerto(p.modelo, 2) ? RTRISC : RTRISB;
    for (int k = RW; k <= ultimo; ++k) {
        // Without port A its TRIS adds no row at all, just as adaptacion skips the name.
        if (k == RTRISA) {
            if (tienepuerto(p.modelo, 0)) s.RE.push_back(junto(" -", hexa(p.regesp[k], 1)));
        } else {
            s.RE.push_back(junto(" ", hexa(p.regesp[k], 2)));
        }
    }
    s.PIL = {hexa(p.pila[0], 3), hexa(p.pila[1], 3)};
    s.bancoactivo = banco;
    s.dormido = p.dormido;

    s.ciclos = ponpuntos(p.contciclos);
    // Cycles left of the watchdog's period; blank while its box is unticked.
    s.contawdt = c.WATCHDOG.marcado ? std::to_string(static_cast<int64_t>(p.periodowdt) - p.contwdt) : "";
    s.divtim = std::to_string(p.divisor(1));
    const int opt = p.option();
    // The edge bit 10 counts only when bit 20 selects the external input, so bit 20 is tested
    // first.
    s.SENTIM = (opt & 0x20) == 0 ? "F/4" : (opt & 0x10) != 0 ? "Ext. Des." : "Ext. Asc.";

    for (int i = 0; i < 8; ++i) {
        // The port A arrays hold four boxes, so higher bits must not reach them.
        if (i < 4) {
            s.PAmarcado[i] = valbit(p.pinesa, i) != 0;
            s.PAhabilitado[i] = valbit(p.regesp[RTRISA], i) != 0;
        }
        s.PBmarcado[i] = valbit(p.pinesb, i) != 0;
        s.PBhabilitado[i] = valbit(p.regesp[RTRISB], i) != 0;
        s.PCmarcado[i] = valbit(p.pinesc, i) != 0;
        s.PChabilitado[i] = valbit(p.regesp[RTRISC], i) != 0;
    }
    return s;
}

Adaptacion adaptacion(const Pic& p) {
    Adaptacion a;
    const Modelo& m = p.modelo;
    const bool gpwuf = m.congpwuf, pa1 = (m.statusnulos & 0x40) == 0;
    const bool gpwu = (m.mascopt & 0x80) != 0, gppu = (m.mascopt & 0x40) != 0;
    // One character for each STATUS bit, from bit 7 down; the tip below lists the same bits in the
    // same order, so change both together.
    a.lstatus = std::string(gpwuf ? "G" : "2") + (pa1 ? "1" : "-") + "0odZDC";
    a.lstatustip = std::string(gpwuf ? "GPWUF-" : "PS2-") + (pa1 ? "PS1-" : "*-") + "PS0-/TO-/PD-Z-D-C";
    a.loption = std::string(gpwu ? "W" : "-") + (gppu ? "P" : "-") + "CSA210";
    a.loptiontip = std::string(gpwu ? "/GPWU-" : "*-") + (gppu ? "/GPPU-" : "*-") + "TOCS-TOSE-PSA-PS2-PS1-PS0";
    // This assignment empties the last three names, so the loop that fills them has to come after.
    a.ficheros = {"INDF", "TMR0", "PCL", "STATUS", "FSR"};
    for (int i = 0; i < 3; ++i) a.ficheros[static_cast<size_t>(5 + i)] = m.ficheros[static_cast<size_t>(i)];
    // File 7 keeps its name in ficheros even when, without port C, it gets no row here.
    a.nombres.assign(a.ficheros.begin(), a.ficheros.begin() + (tienepuerto(m, 2) ? 8 : 7));
    a.nomre = {"PC", "W", "OPTION"};
    a.regre = {RPC, RW, ROPTION};
    for (int i = 0; i < 3; ++i) {
        // Skipping before both lists grow keeps nomre and regre paired; RTRISA + i relies on the
        // TRIS cells being consecutive.
        if (!tienepuerto(m, i)) continue;
        a.nomre.emplace_back(m.puertos[static_cast<size_t>(i)].nomtris);
        a.regre.push_back(RTRISA + i);
    }
    a.lpB = m.ficheros[1];
    a.filaPA = tienepuerto(m, 0);
    a.filaPC = tienepuerto(m, 2);
    a.PB67 = tienepin(m, 1, 6) && tienepin(m, 1, 7);
    a.trisbarriba = !a.filaPA;
    a.bancos = m.bancos;
    a.PAGFSR = m.bancos > 1;
    // Counted once both lists are complete, so the sizes include the model's TRIS rows.
    a.filasnombres = static_cast<int>(a.nombres.size());
    a.filasnomre = static_cast<int>(a.nomre.size());
    return a;
}

}  // namespace picaro
