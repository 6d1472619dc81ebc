/*
 * Renders program memory as Intel HEX text and saves it. textohex splits memory into runs of
 * programmed words and has crealin, or crealinhxx for translated code, turn each run into one
 * record. salva and salvahxx build the complete text first and only then pass it to escribe, which
 * turns a write failure into a message.
 */
#include <algorithm>

#include "disasm/formato.h"
#include "files/escritura.h"
#include "files/hex.h"

namespace picaro {

std::string crealin(int dir, const Bufferhex& buffer) {
    std::string datos;
    int suma = 0;
    int n = 0;
    for (int16_t palabra : buffer) {
        if (palabra == vacia) break;
        const int bajo = palabra & 0xFF;
        const int alto = (palabra >> 8) & 0xFF;
        datos += hexa(bajo, 2);
        datos += hexa(alto, 2);
        suma += bajo + alto;
        ++n;
    }
    const int a = 2 * dir;
    const int ah = (a >> 8) & 0xFF;
    const int al = a & 0xFF;
    suma += 2 * n + ah + al;
    std::string linea(1, ':');
    linea.reserve(11 + datos.size());
    for (int byte : {2 * n, ah, al, 0}) linea += hexa(byte, 2);
    linea += datos;
    // The low byte of the negated sum makes all bytes of the record add up to 0 modulo 256. One
    // word 0x2805 at address 0 sums to 02+05+28 = 2F hex, so the record is ":020000000528D1".
    linea += hexa((256 - suma) & 255, 2);
    return linea;
}

std::string crealinhxx(int dir, Bufferhex& buffer) {
    for (int16_t& palabra : buffer) {
        if (palabra == vacia) break;
        palabra = conv84(palabra);
    }
    return crealin(dir, buffer);
}

std::string textohex(const Pic& pic, bool c84) {
    const int ultima = std::clamp<int>(pic.modelo.ultdir, 0, static_cast<int>(pic.memprog.size()) - 1);
    std::string texto;
    int dir = 0;
    for (;;) {
        while (dir <= ultima && pic.memprog[static_cast<size_t>(dir)] == vacia) ++dir;
        if (dir > ultima) break;
        Bufferhex buffer;
        // A run shorter than eight words needs this filling: crealin stops at the first empty
        // cell.
        buffer.fill(vacia);
        int n = 0;
        // The cell at dir is known to be programmed, so n ends at 1 or more and the outer loop
        // advances.
        while (n < 8 && dir + n <= ultima && pic.memprog[static_cast<size_t>(dir + n)] != vacia) {
            buffer[static_cast<size_t>(n)] = pic.memprog[static_cast<size_t>(dir + n)];
            ++n;
        }
        texto += c84 ? crealinhxx(dir, buffer) : crealin(dir, buffer);
        texto += "\r\n";
        dir += n;
    }
    texto += ":00000001FF\r\n";
    return texto;
}

namespace {

Informe escribe(const std::string& ruta, const std::string& texto) {
    std::string motivo;
    if (escribeseguro(ruta, texto, &motivo)) return {};
    return {false, {{conmotivo(errorescritura, motivo)}}};
}

}  // namespace

Informe salva(const std::string& ruta, const Pic& pic) { return escribe(ruta, textohex(pic, false)); }

Informe salvahxx(const std::string& ruta, const Pic& pic) { return escribe(ruta, textohex(pic, true)); }

}  // namespace picaro
