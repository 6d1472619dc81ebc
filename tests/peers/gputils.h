#pragma once
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace picaro::prueba {

// True when the program is on the PATH; the cross-checks skip without it.
inline bool hay(const std::string& programa) {
    return std::system(("command -v " + programa + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command and returns its standard output, or nothing when it
// failed.
inline std::optional<std::string> ejecuta(const std::string& orden) {
    FILE* p = ::popen(orden.c_str(), "r");
    if (p == nullptr) return std::nullopt;
    std::string salida;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) salida.append(buf, n);
    if (::pclose(p) != 0) return std::nullopt;
    return salida;
}

// One data record written here, independently of the writer under test.
inline std::string registro(int dirpalabra, const std::vector<int>& palabras) {
    std::vector<int> bytes{static_cast<int>(2 * palabras.size()), (2 * dirpalabra >> 8) & 255, (2 * dirpalabra) & 255,
                           0};
    for (int w : palabras) {
        bytes.push_back(w & 255);
        bytes.push_back((w >> 8) & 255);
    }
    int suma = 0;
    std::string s = ":";
    char dos[3];
    for (int b : bytes) {
        std::snprintf(dos, sizeof dos, "%02X", b);
        s += dos;
        suma += b;
    }
    std::snprintf(dos, sizeof dos, "%02X", (256 - suma % 256) % 256);
    return s + dos + "\r\n";
}

// A HEX file holding palabras[i] at word address base + i.
inline std::string hexcon(int base, const std::vector<int>& palabras) {
    std::string s;
    for (size_t i = 0; i < palabras.size(); i += 8) {
        std::vector<int> trozo(palabras.begin() + static_cast<long>(i),
                               palabras.begin() + static_cast<long>(std::min(i + 8, palabras.size())));
        s += registro(base + static_cast<int>(i), trozo);
    }
    return s + ":00000001FF\r\n";
}

// One line of the disassembler's output: "1a3:  0c05  movlw   0x05".
struct Linea {
    int dir = 0;
    int palabra = 0;
    std::string mnemonico;               // lower case, as printed
    std::vector<std::string> operandos;  // as printed, blanks removed
};

inline std::map<int, Linea> leegpdasm(const std::string& salida) {
    std::map<int, Linea> lineas;
    std::istringstream in(salida);
    std::string texto;
    while (std::getline(in, texto)) {
        std::istringstream campos(texto);
        std::string dir, palabra, resto;
        if (!(campos >> dir >> palabra) || dir.empty() || dir.back() != ':') continue;
        Linea l;
        l.dir = std::stoi(dir, nullptr, 16);
        l.palabra = std::stoi(palabra, nullptr, 16);
        campos >> l.mnemonico;
        std::getline(campos, resto);
        std::string op;
        for (char c : resto + ",") {
            if (c == ',') {
                if (!op.empty()) l.operandos.push_back(op);
                op.clear();
            } else if (c != ' ' && c != '\t') {
                op += c;
            }
        }
        lineas[l.dir] = l;
    }
    return lineas;
}

// A number as printed: "0x1f", "1Fh" or bare hexadecimal; -1 for a name.
inline int numero(std::string s) {
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = s.substr(2);
    if (!s.empty() && (s.back() == 'h' || s.back() == 'H')) s.pop_back();
    if (s.empty() || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return -1;
    return std::stoi(s, nullptr, 16);
}

}  // namespace picaro::prueba
