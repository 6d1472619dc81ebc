#include "asm/listado.h"

#include "asm/texto.h"

namespace picaro {

std::string tabulains(std::string_view texto) {
    const size_t blanco = texto.find(' ');
    if (blanco == std::string_view::npos) return std::string(texto) + '\t';
    std::string r(texto.substr(0, blanco));
    r += '\t';
    r += recorta(texto.substr(blanco));
    return r;
}

std::string lineadelistado(std::string_view linea, const Sentencia* fila) {
    std::string_view l = recorta(linea);
    std::string r;
    if (!fila) {
        r = '\t';
        r += l;
        return r;
    }
    if (!fila->direccion.empty()) {
        r += fila->direccion;
        r += "  ";
        r += fila->codigo;
    }
    r += '\t';
    const size_t comentario = l.find(';');
    if (const size_t dos = l.find(':'); dos < comentario) {
        r += l.substr(0, dos + 1);
        l = recorta(l.substr(dos + 1));
    }
    r += '\t';
    if (const size_t pc = l.find(';'); pc != std::string_view::npos) {
        r += tabulains(recorta(l.substr(0, pc)));
        r += '\t';
        r += l.substr(pc);
    } else {
        r += tabulains(l);
    }
    return r;
}

}  // namespace picaro
