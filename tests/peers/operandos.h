#pragma once
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "core/instrucciones.h"
#include "gputils.h"

namespace picaro::prueba {

// Our instruction texts in the terms gpdasm prints them.

// Mnemonic and operand values of one of our texts: "SUBWF 03,W" gives subwf
// {3, 0}, "SUBWF 03" subwf {3, 1} (the destination gpdasm always prints).
inline std::pair<std::string, std::vector<int>> normaliza(const std::string& texto) {
    const size_t blanco = texto.find(' ');
    std::string mnemonico = texto.substr(0, blanco);
    std::vector<int> ops;
    if (blanco != std::string::npos) {
        std::string op;
        for (char c : texto.substr(blanco + 1) + ",") {
            if (c != ',') {
                op += c;
                continue;
            }
            ops.push_back(op == "W" ? 0 : std::stoi(op, nullptr, 16));
            op.clear();
        }
    }
    const Instruccion* ins = buscamnemonico(mnemonico);
    if (ins != nullptr && ins->operando == Operando::ficherod && ops.size() == 1) ops.push_back(1);
    for (char& c : mnemonico) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return {mnemonico, ops};
}

inline std::vector<int> valores(const Linea& l) {
    std::vector<int> v;
    for (const std::string& op : l.operandos) v.push_back(numero(op));
    return v;
}

}  // namespace picaro::prueba
