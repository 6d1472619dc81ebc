#include <algorithm>
#include <array>
#include <new>
#include <string_view>

#include "files/hex.h"
#include "files/lineas.h"

namespace picaro {

namespace {

int cifra(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A field's value: its hexadecimal digits up to the first other character;
// no digit reads as 0. Fields are at most 4 characters wide.
int leehex(std::string_view campo) {
    int valor = 0;
    for (char c : campo) {
        const int d = cifra(c);
        if (d < 0) break;
        valor = valor * 16 + d;
    }
    return valor;
}

// Characters desde..desde+n-1, or what exists of them.
std::string_view trozo(std::string_view s, size_t desde, size_t n) {
    if (desde >= s.size()) return {};
    return s.substr(desde, n);
}

// n / 2 rounded to the nearest integer, halves to the even one.
int mitadpar(int n) {
    int q = n / 2;
    if ((n & 1) != 0 && (q & 1) != 0) ++q;
    return q;
}

constexpr std::array<std::string_view, 6> motivos{
    "", "Formato incorrecto.", "", "Código de operación no valido.", "Dirección no valida.", "",
};
constexpr std::string_view sinfin = "No hay código de fin.";
constexpr std::string_view malchecksum = "Error de checksum.";
constexpr std::string_view bom = "\xEF\xBB\xBF";

// Start code, the eight characters of count, address and type, checksum.
constexpr size_t minimo = 11;

}  // namespace

std::string fueradememoria(bool masalla, int64_t linea) {
    if (!masalla) return {};
    return std::string(errorlectura) + " (registro más allá de la memoria de programa, línea " + std::to_string(linea) +
           ")";
}

int16_t extlinfic(std::string& linea, Pic& pic, std::optional<int>* configuracion) {
    if (linea.empty() || linea[0] != ':') return veredicto::formato;
    linea.erase(0, 1);

    const std::string_view s = linea;
    const int cuenta = leehex(trozo(s, 0, 2));
    const int direc = leehex(trozo(s, 2, 4));
    const int tipo = leehex(trozo(s, 6, 2));
    const int check = leehex(s.size() >= 2 ? s.substr(s.size() - 2) : s);

    const int ultima = std::clamp<int>(pic.modelo.ultdir, 0, static_cast<int>(pic.memprog.size()) - 1);
    const bool esconfig = tipo == 0 && cuenta == 2 && direc == direccionconfiguracion;
    // The four ID locations follow the last word of program memory; each
    // holds one nibble.
    const bool esid = tipo == 0 && cuenta == 8 && direc == 2 * (ultima + 1);
    if (direc > 2 * ultima && !esconfig && !esid) return veredicto::direccion;

    int suma = cuenta + (direc >> 8) + (direc & 255) + tipo;
    linea.erase(0, std::min<size_t>(8, linea.size()));
    if (tipo == 1) return ((check + suma) & 255) == 0 ? veredicto::fin : veredicto::checksum;
    if (tipo != 0 && tipo != 4) return veredicto::formato;

    if (linea.size() < 2) return veredicto::lectura;
    linea.erase(linea.size() - 2);
    const std::string_view datos = linea;
    if (tipo == 4) {
        // Only the first 64 K bytes exist on these chips: any other upper
        // half of the address would name memory that is not there.
        if (cuenta != 2 || direc != 0 || datos.size() != 4 || leehex(datos) != 0 ||
            !std::all_of(datos.begin(), datos.end(), [](char c) { return cifra(c) >= 0; }))
            return veredicto::formato;
        return ((check + suma) & 255) == 0 ? veredicto::aceptado : veredicto::checksum;
    }
    // Data shorter than its count would read missing bytes as zeros: a
    // record ":FF00000000" is no 128 NOPs.
    if (datos.size() < 2 * static_cast<size_t>(cuenta)) return veredicto::formato;
    const int dir = mitadpar(direc);
    const int n = mitadpar(cuenta);

    auto bajo = [&](int j) { return leehex(trozo(datos, 4 * static_cast<size_t>(j), 2)); };
    auto alto = [&](int j) { return leehex(trozo(datos, 4 * static_cast<size_t>(j) + 2, 2)); };
    for (int j = 0; j < n; ++j) suma += bajo(j) + alto(j);
    const int16_t resultado = ((check + suma) & 255) != 0 ? veredicto::checksum : veredicto::aceptado;

    if (esid) {
        for (int j = 0; j < n; ++j)
            if (alto(j) != 0 || bajo(j) > 0x0F) return veredicto::direccion;
        return resultado;
    }
    if (esconfig) {
        if (alto(0) > 0x0F) return veredicto::codigo;
        if (configuracion != nullptr) *configuracion = alto(0) * 256 + bajo(0);
        return resultado;
    }
    for (int j = 0; j < n; ++j) {
        if (alto(j) > 0x0F) return veredicto::codigo;
        if (dir + j >= static_cast<int>(pic.memprog.size())) return veredicto::lectura;
        pic.memprog[static_cast<size_t>(dir + j)] = static_cast<int16_t>(alto(j) * 256 + bajo(j));
    }
    return resultado;
}

namespace {

InformeCarga lee(const std::string& ruta, const std::string& fichhex, Pic& pic) {
    InformeCarga r;
    auto motivo = [&](std::string_view texto) {
        std::string m = "Error en fichero ";
        m += fichhex;
        m += ".\r";
        m += texto;
        r.mensajes.push_back({std::move(m), true});
    };
    LectorLineas lector(ruta);
    std::string linea;
    bool primera = true;
    int64_t numero = 0;
    for (;;) {
        const LectorLineas::Estado e = lector.siguiente(linea);
        // An empty file fails like an unreadable one: its first line is missing.
        if (e == LectorLineas::Estado::error || (e == LectorLineas::Estado::fin && primera)) {
            r.fin = FinCarga::error;
            r.completo = false;
            r.lectura = true;
            r.mensajes = {{conmotivo(errorlectura, e == LectorLineas::Estado::fin ? motivovacio : lector.motivo())}};
            return r;
        }
        if (e == LectorLineas::Estado::fin) {
            r.fin = FinCarga::sincodigofin;
            motivo(sinfin);
            break;
        }
        if (primera && linea.starts_with(bom)) linea.erase(0, bom.size());
        primera = false;
        ++numero;
        const size_t largo = linea.size();
        const int direc = largo > 0 && linea[0] == ':' ? leehex(trozo(linea, 3, 4)) : -1;
        const int cuenta = largo > 0 && linea[0] == ':' ? leehex(trozo(linea, 1, 2)) : -1;
        const int16_t v = extlinfic(linea, pic, &r.configuracion);
        if (v == veredicto::aceptado) continue;
        if (v == veredicto::checksum) {
            r.errorchecksum = true;
            continue;
        }
        if (v == veredicto::fin) {
            r.fin = FinCarga::codigofin;
            break;
        }
        r.fin = FinCarga::error;
        r.completo = false;
        r.lineaparada = numero;
        r.direccionparada = direc;
        // The ID locations just past memory are refused for their contents,
        // not for where they are.
        const int ultima = pic.modelo.ultdir;
        r.masalla = v == veredicto::direccion && direc / 2 > ultima && !(cuenta == 8 && direc == 2 * (ultima + 1));
        if (v == veredicto::lectura) {
            // Two records end here; the message says which and where.
            r.lectura = true;
            std::string m(errorlectura);
            m += largo < minimo ? " (registro sin checksum" : " (registro más allá de la memoria de programa";
            m += ", línea " + std::to_string(numero) + ")";
            r.mensajes = {{std::move(m)}};
        } else {
            motivo(motivos[static_cast<size_t>(v)]);
        }
        return r;
    }
    if (r.errorchecksum) motivo(malchecksum);
    r.completo = r.mensajes.empty();
    return r;
}

}  // namespace

InformeCarga carga(const std::string& ruta, const std::string& fichhex, Pic& pic) {
    // A line of tens of MB may find no memory to be held in: the reading
    // stops there as at any read failure, and what was stored stays.
    try {
        return lee(ruta, fichhex, pic);
    } catch (const std::bad_alloc&) {
        InformeCarga r;
        r.completo = false;
        r.lectura = true;
        r.mensajes = {{std::string(errorlectura) + " (no hay memoria suficiente)"}};
        return r;
    }
}

}  // namespace picaro
