// Every word that names a register gives the same machine state whether the
// register is named in the word or reached through INDF with FSR pointing at
// it: the direct forms are specialised per register, INDF is resolved at run
// time, so this checks each specialisation against the general path.
#include "core/instrucciones.h"
#include "tests/core/comun.h"

namespace picaro::prueba {
namespace {

// A small deterministic generator: the states differ from word to word.
struct Azar {
    uint32_t s;
    int byte() {
        s = s * 1103515245u + 12345u;
        return static_cast<int>((s >> 16) & 0xFF);
    }
};

Pic estado(const char* modelo, int f, int w) {
    Pic p = chip(modelo);
    Azar a{static_cast<uint32_t>(w * 7919 + f)};
    for (auto& c : p.regfich) c = static_cast<int16_t>(a.byte());
    for (auto& b : p.regbanco)
        for (auto& c : b) c = static_cast<int16_t>(a.byte());
    p.w() = static_cast<int16_t>(a.byte());
    p.pinesa = static_cast<int16_t>(a.byte() & 0x0F);
    p.pinesb = static_cast<int16_t>(a.byte());
    p.pinesc = static_cast<int16_t>(a.byte());
    p.option() = static_cast<int16_t>(a.byte() & 0x08);  // internal clock, some ratio
    p.contpre = 0;
    p.valpd = 1;
    p.valto = 1;
    p.ponmascaras();
    // FSR points at f, in a bank the model has.
    const int banco = f >= 16 ? (a.byte() & 3) : 0;
    p.regfich[FSR] = static_cast<int16_t>(((banco << 5) | f) & p.modelo.mascfsr & 0x7F);
    if ((p.regfich[FSR] & 31) != f) p.regfich[FSR] = static_cast<int16_t>(f);
    return p;
}

void iguales(const Pic& a, const Pic& b) {
    EXPECT_EQ(a.regfich, b.regfich);
    EXPECT_EQ(a.regbanco, b.regbanco);
    EXPECT_EQ(a.regesp, b.regesp);
    EXPECT_EQ(a.pila, b.pila);
    EXPECT_EQ(a.contciclos, b.contciclos);
    EXPECT_EQ(a.contwdt, b.contwdt);
    EXPECT_EQ(a.contpre, b.contpre);
    EXPECT_EQ(a.pinesa, b.pinesa);
    EXPECT_EQ(a.pinesb, b.pinesb);
    EXPECT_EQ(a.pinesc, b.pinesc);
}

TEST(Indirecto, DirectoEIndfDanLoMismo) {
    for (const char* modelo : {"16C57", "16C54", "12C509"}) {
        for (int w = 0; w < 4096; ++w) {
            const Decodificada& x = decodifica(w);
            if (!nombraregistro(x.op) || x.f == 0) continue;
            SCOPED_TRACE(std::string(modelo) + " word " + std::to_string(w));
            Pic directo = estado(modelo, x.f, w);
            Pic indf = directo;
            ejecuta(directo, w, 0x0F0);
            ejecuta(indf, w & ~0x1F, 0x0F0);
            iguales(directo, indf);
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace picaro::prueba
