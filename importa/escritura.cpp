#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "importa/proceso.h"

namespace picaro::imp {

namespace {

std::string mayusculas(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A name Picaro's assembler refuses for a label, or reads as a destination.
bool nombremalo(const std::string& n) {
    return n.empty() || (n[0] >= '0' && n[0] <= '9') || n.find_first_of(",:; ") != std::string::npos ||
           mayusculas(n) == "W";
}

// Picaro's names are case-insensitive and gpasm's are not: a name whose
// upper case is taken already gets a suffix. The program's own symbols keep
// their names first, in the order they are defined; the device names come
// after.
std::vector<std::string> nombres(const std::vector<SimboloSalida>& s) {
    std::vector<size_t> orden;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].definido) orden.push_back(i);
    std::sort(orden.begin(), orden.end(), [&](size_t a, size_t b) { return s[a].orden < s[b].orden; });
    for (size_t i = 0; i < s.size(); ++i)
        if (!s[i].definido && s[i].dispositivo && s[i].usado) orden.push_back(i);
    std::vector<std::string> r(s.size());
    std::unordered_set<std::string> tomados;
    for (size_t i : orden) {
        // Separators never occur in gpasm's names, but a name Picaro could
        // not take even with a suffix would never end the search below. '?'
        // and letters above 127 become '_' (one for each UTF-8 letter), so
        // that a name is plain ASCII wherever Picaro shows or reads it.
        std::string base;
        bool alto = false;
        for (const char x : s[i].nombre) {
            const unsigned char c = static_cast<unsigned char>(x);
            if (c >= 0x80 && (c & 0xC0) == 0x80 && alto) continue;
            alto = c >= 0x80;
            base += c == ',' || c == ':' || c == ';' || c == '?' || c <= ' ' || alto ? '_' : x;
        }
        if (base.empty() || (base[0] >= '0' && base[0] <= '9')) base.insert(base.begin(), '_');
        std::string n = base;
        for (int k = 2; nombremalo(n) || tomados.count(mayusculas(n)); ++k) n = base + "_" + std::to_string(k);
        tomados.insert(mayusculas(n));
        r[i] = n;
    }
    return r;
}

void columna(std::string& l, int col) {
    if (l.empty()) {
        l.assign(static_cast<size_t>(std::max(col, 0)), ' ');
    } else if (static_cast<int>(l.size()) < col) {
        l.append(static_cast<size_t>(col) - l.size(), ' ');
    } else {
        l += ' ';
    }
}

}  // namespace

std::string hexpicaro(int valor) {
    char b[16];
    std::snprintf(b, sizeof b, "%X", static_cast<unsigned>(valor));
    return (b[0] >= 'A' ? "0" : "") + std::string(b);
}

std::string escribe(const Proceso& p) {
    const std::vector<std::string> n = nombres(p.simbolos);
    auto campo = [&](const Campo& c) {
        if (c.simbolo >= 0 && !n[static_cast<size_t>(c.simbolo)].empty()) return n[static_cast<size_t>(c.simbolo)];
        if (!c.texto.empty()) return c.texto;
        return hexpicaro(c.valor);
    };
    std::string r;
    // About the size of the output ahead, so that it is not copied as it grows.
    size_t previsto = 0;
    for (const Salida& s : p.lineas) previsto += s.texto.size() + s.comentario.size() + 48;
    r.reserve(previsto);
    for (const Salida& s : p.lineas) {
        switch (s.tipo) {
            case Salida::Tipo::texto: r += s.texto; break;
            case Salida::Tipo::dispositivo: {
                bool primera = true;
                for (int i : s.simbolos) {
                    const SimboloSalida& x = p.simbolos[static_cast<size_t>(i)];
                    if (x.definido || !x.usado) continue;
                    if (!primera) r += "\r\n";
                    primera = false;
                    std::string l = n[static_cast<size_t>(i)] + ":";
                    columna(l, 8);
                    l += "EQU";
                    columna(l, 16);
                    r += l + hexpicaro(x.valor);
                }
                if (primera) continue;  // no line at all
                break;
            }
            case Salida::Tipo::sentencia: {
                std::string l;
                if (s.etiqueta >= 0 && !n[static_cast<size_t>(s.etiqueta)].empty()) {
                    l.assign(static_cast<size_t>(std::max(s.coletiqueta, 0)), ' ');
                    l += n[static_cast<size_t>(s.etiqueta)] + ":";
                }
                if (!s.palabra.empty()) {
                    columna(l, s.colpalabra);
                    l += s.palabra;
                    if (!s.campos.empty()) {
                        columna(l, s.colcampos);
                        for (size_t k = 0; k < s.campos.size(); ++k) {
                            if (k > 0) l += ',';
                            l += campo(s.campos[k]);
                        }
                    }
                }
                if (!s.comentario.empty()) {
                    columna(l, s.colcomentario);
                    l += s.comentario;
                }
                r += l;
                break;
            }
        }
        r += "\r\n";
    }
    return r;
}

}  // namespace picaro::imp
