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
        if (i > 0 && quedan % 3 == 0) r.push_back('.');
        r.push_back(cifras[i]);
    }
    return cuenta < 0 ? junto("-", r) : r;
}

Pantalla pantalla(const Pic& p, const Controles& c) {
    Pantalla s;
    const bool puertoa4 = p.modelo.masc5 == 15;
    // Ports as the program reads them: an input bit is its pin's level.
    const auto visto = [&p](int f) { return f >= PUERTO5 && f <= PUERTO7 ? p.leido(f) : p.regfich[f]; };
    for (int i = 0; i < 16; ++i) {
        if (i == INDF) s.MDP[i] = "**";
        else if (i == PUERTO5 && puertoa4) s.MDP[i] = junto("-", hexa(visto(i), 1));
        else s.MDP[i] = hexa(visto(i), 2);
        for (int k = 0; k < 4; ++k) s.MD[k][i] = hexa(p.regbanco[k][i], 2);
    }
    const int banco = p.banco();
    const int e = p.regfich[FSR] & 31;
    s.INDF = e >= 16 ? hexa(p.regbanco[banco][e - 16], 2) : e == 0 ? "00" : hexa(visto(e), 2);
    s.STATUS = binario(p.regfich[STATUS] & 0xFF);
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
    const int ultimo = p.modelo.conportc ? RTRISC : RTRISB;
    for (int k = RW; k <= ultimo; ++k) {
        if (k == RTRISA) {
            if (p.modelo.serie5x) s.RE.push_back(junto(" -", hexa(p.regesp[k], 1)));
        } else {
            s.RE.push_back(junto(" ", hexa(p.regesp[k], 2)));
        }
    }
    s.PIL = {hexa(p.pila[0], 3), hexa(p.pila[1], 3)};
    s.bancoactivo = banco;
    s.dormido = p.dormido;

    s.ciclos = ponpuntos(p.contciclos);
    s.contawdt = c.WATCHDOG.marcado ? std::to_string(static_cast<int64_t>(p.periodowdt) - p.contwdt) : "";
    s.divtim = std::to_string(p.divisor(1));
    const int opt = p.option();
    s.SENTIM = (opt & 0x20) == 0 ? "F/4" : (opt & 0x10) != 0 ? "Ext. Des." : "Ext. Asc.";

    for (int i = 0; i < 8; ++i) {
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
    const bool s5 = p.modelo.serie5x;
    a.lstatus = s5 ? "210odZDC" : "G-0odZDC";
    a.lstatustip = s5 ? "PS2-PS1-PS0-/TO-/PD-Z-D-C" : "GPWUF-*-PS0-/TO-/PD-Z-D-C";
    a.loption = s5 ? "--CSA210" : "WPCSA210";
    a.loptiontip = s5 ? "*-*-TOCS-TOSE-PSA-PS2-PS1-PS0" : "/GPWU-/GPPU-TOCS-TOSE-PSA-PS2-PS1-PS0";
    a.ficheros = {"INDF", "TMR0", "PCL", "STATUS", "FSR", s5 ? "PA" : "OSCCAL", s5 ? "PB" : "GPIO", "PC"};
    a.nombres.assign(a.ficheros.begin(), a.ficheros.begin() + (p.modelo.conportc ? 8 : 7));
    a.nomre = {"PC", "W", "OPTION"};
    if (s5) {
        a.nomre.emplace_back("TRISA");
        a.nomre.emplace_back("TRISB");
    } else {
        a.nomre.emplace_back("TRIS");
    }
    if (p.modelo.conportc) a.nomre.emplace_back("TRISC");
    a.lpB = s5 ? "PB" : "GPIO";
    a.filaPA = s5;
    a.filaPC = p.modelo.conportc;
    a.PB67 = s5;
    a.trisbarriba = !s5;
    a.bancos = p.modelo.mascfsr >= 127 ? 4 : p.modelo.mascfsr >= 63 ? 2 : 1;
    a.PAGFSR = p.modelo.mascfsr >= 63;
    a.filasnombres = static_cast<int>(a.nombres.size());
    a.filasnomre = static_cast<int>(a.nomre.size());
    return a;
}

}  // namespace picaro
