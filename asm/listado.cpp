/*
 * Formats source lines into listing rows and reads a finished listing back into addresses. Both
 * directions depend on one layout: a row with an address starts with its digits and two blanks,
 * any other source row with a tab.
 */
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
    // Without a colon `dos` is npos, which is never below `comentario`, so this one test rejects
    // both a missing label and a colon inside the comment.
    if (const size_t dos = l.find(':'); dos < comentario) {
        r += l.substr(0, dos + 1);
        l = recorta(l.substr(dos + 1));
    }
    r += '\t';
    // Searched again because cutting off the label moved the semicolon.
    if (const size_t pc = l.find(';'); pc != std::string_view::npos) {
        r += tabulains(recorta(l.substr(0, pc)));
        r += '\t';
        r += l.substr(pc);
    } else {
        r += tabulains(l);
    }
    return r;
}

// The code part is the one after the second rule, one line per source line;
// a line that placed a word starts with its address and two blanks.
std::vector<int> direccionesdelistado(std::string_view listado) {
    std::vector<int> r;
    int rayas = 0;
    for (size_t i = 0; i < listado.size() && rayas < 3;) {
        size_t fin = listado.find('\n', i);
        if (fin == std::string_view::npos) fin = listado.size();
        std::string_view l = listado.substr(i, fin - i);
        i = fin + 1;
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        // A source row starts with a tab or an address, so even a source line of hyphens cannot
        // pass for a rule.
        if (l == raya) {
            ++rayas;
            continue;
        }
        if (rayas != 2) continue;
        int dir = -1;
        if (l.size() >= 5 && l.substr(3, 2) == "  ") {
            dir = 0;
            for (char c : l.substr(0, 3)) {
                const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                // A comment row such as tab, `;a`, two blanks also passes the blank test; its tab
                // is no digit, so it yields -1.
                if (v < 0) {
                    dir = -1;
                    break;
                }
                dir = dir * 16 + v;
            }
        }
        r.push_back(dir);
    }
    return r;
}

}  // namespace picaro
