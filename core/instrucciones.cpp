#include "core/instrucciones.h"

namespace picaro {

namespace {

bool encaja(const Instruccion& ins, int w) {
    if ((w & ins.mascara) != ins.base) return false;
    if (ins.operando == Operando::puerto) return (w & 7) >= 5;
    return true;
}

struct TablaDecodificacion {
    std::array<Decodificada, 4096> filas{};
    TablaDecodificacion() {
        for (int w = 0; w < 4096; ++w) {
            Decodificada& d = filas[w];
            d.f = w & 0x1F;
            d.d = (w >> 5) & 1;
            d.b = (w >> 5) & 7;
            d.k = w & 0xFF;
            for (const Instruccion& ins : instrucciones) {
                if (encaja(ins, w)) {
                    d.op = ins.op;
                    if (ins.operando == Operando::direccion) d.k = w & 0x1FF;
                    if (ins.operando == Operando::puerto) d.f = w & 7;
                    break;
                }
            }
        }
    }
};

const TablaDecodificacion& tabla() {
    static const TablaDecodificacion t;
    return t;
}

const Decodificada ninguna{};

}  // namespace

const Decodificada& decodifica(int palabra) {
    if (palabra < 0 || palabra > 0xFFF) return ninguna;
    return tabla().filas[palabra];
}

const Instruccion* instruccion(Op op) {
    for (const Instruccion& ins : instrucciones)
        if (ins.op == op) return &ins;
    return nullptr;
}

const Instruccion* buscamnemonico(std::string_view mnemonico) {
    for (const Instruccion& ins : instrucciones)
        if (ins.mnemonico == mnemonico) return &ins;
    return nullptr;
}

}  // namespace picaro
