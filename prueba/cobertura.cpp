/*
 * Turns the hits of program addresses into line coverage and writes it as Cobertura XML or as an
 * lcov tracefile. lineascubiertas gives each source line the hits of its address, in the form both
 * writers take as the `lineas` of a file. Totals are counted again from those lines for each file,
 * folder and the whole, so the rates agree with the lines listed. The results are returned as text
 * and saving them is left to the caller.
 */
#include "prueba/cobertura.h"

#include <filesystem>
#include <map>

#include "prueba/junit.h"

namespace picaro {

namespace {

// A rate between 0 and 1 with four decimals at most, in the form every
// reader takes (no locale).
std::string razon(int64_t cubiertas, int64_t validas) {
    // Also keeps a file or folder without countable lines from dividing by zero; its rate is 0.
    if (validas <= 0 || cubiertas <= 0) return "0";
    if (cubiertas >= validas) return "1";
    // Half the divisor is added to round to the nearest: 2 of 3 gives 20001 / 3 = 6667, shown as
    // 0.6667.
    int64_t diezmil = (cubiertas * 10000 + validas / 2) / validas;
    if (diezmil >= 10000) diezmil = 9999;  // not all covered is never shown as 1
    // In the same way, something covered is never shown as 0: 1 of 30000 rounds down to 0 here and
    // comes out as 0.0001.
    if (diezmil == 0) diezmil = 1;
    std::string d = std::to_string(diezmil);
    // The zeros in front must go in before those at the end are dropped: 1 of 20 gives 500, then
    // `0500`, then 0.05; without them it would read 0.5. The trimming stops because diezmil is at
    // least 1, so some digit is not zero.
    d.insert(0, 4 - d.size(), '0');
    while (d.back() == '0') d.pop_back();
    return "0." + d;
}

std::pair<int64_t, int64_t> cuenta(const Cubierto& f) {
    int64_t cubiertas = 0;
    // Adds one for each line that was hit, however many times: hits of 0, 3 and 1 give {2, 3}.
    for (const auto& [linea, veces] : f.lineas) cubiertas += veces > 0;
    return {cubiertas, static_cast<int64_t>(f.lineas.size())};
}

std::string carpeta(const std::string& fichero) {
    const std::string c = std::filesystem::path(fichero).parent_path().generic_string();
    // A file named without a folder goes into the package `.`, so no package has an empty name.
    return c.empty() ? "." : c;
}

}  // namespace

std::vector<std::pair<int, int64_t>> lineascubiertas(const std::vector<int>& direcciones,
                                                     const std::array<int64_t, 2048>& veces) {
    std::vector<std::pair<int, int64_t>> r;
    for (size_t i = 0; i < direcciones.size(); ++i) {
        const int d = direcciones[i];
        // A line that places no word is left out, not listed with 0 hits, so comments and blank
        // lines don't lower the rate. The upper bound keeps the index inside `veces`.
        if (d < 0 || d >= 2048) continue;
        r.emplace_back(static_cast<int>(i + 1), veces[static_cast<size_t>(d)]);
    }
    return r;
}

std::string cobertura(const std::vector<Cubierto>& ficheros, int64_t milisegundos) {
    // The map brings together files of one folder even if they are apart in the list, and puts
    // packages in name order. It keeps pointers into `ficheros`, which must not change meanwhile.
    std::map<std::string, std::vector<const Cubierto*>> paquetes;
    int64_t cubiertas = 0, validas = 0;
    for (const Cubierto& f : ficheros) {
        paquetes[carpeta(f.fichero)].push_back(&f);
        const auto [c, v] = cuenta(f);
        cubiertas += c;
        validas += v;
    }
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    x += "<!DOCTYPE coverage SYSTEM \"http://cobertura.sourceforge.net/xml/coverage-04.dtd\">\n";
    // PICARO_VERSION is joined to the literals around it, so it has to be a string literal itself.
    x += "<coverage line-rate=\"" + razon(cubiertas, validas) + "\" branch-rate=\"0\" lines-covered=\"" +
         std::to_string(cubiertas) + "\" lines-valid=\"" + std::to_string(validas) +
         "\" branches-covered=\"0\" branches-valid=\"0\" complexity=\"0\" version=\"picaro " PICARO_VERSION
         "\" timestamp=\"" +
         std::to_string(milisegundos) + "\">\n";
    x += "  <sources>\n    <source>.</source>\n  </sources>\n  <packages>\n";
    for (const auto& [nombre, lista] : paquetes) {
        int64_t pc = 0, pv = 0;
        for (const Cubierto* f : lista) {
            const auto [c, v] = cuenta(*f);
            pc += c;
            pv += v;
        }
        x += "    <package name=\"" + xml(nombre) + "\" line-rate=\"" + razon(pc, pv) +
             "\" branch-rate=\"0\" complexity=\"0\">\n      <classes>\n";
        for (const Cubierto* f : lista) {
            const auto [c, v] = cuenta(*f);
            // The class name is just the last part of the path; `filename` keeps the whole of it,
            // which tells apart files of the same name.
            x += "        <class name=\"" + xml(std::filesystem::path(f->fichero).filename().generic_string()) +
                 "\" filename=\"" + xml(f->fichero) + "\" line-rate=\"" + razon(c, v) +
                 "\" branch-rate=\"0\" complexity=\"0\">\n          <methods/>\n          <lines>\n";
            for (const auto& [linea, veces] : f->lineas)
                x += "            <line number=\"" + std::to_string(linea) + "\" hits=\"" + std::to_string(veces) +
                     "\" branch=\"false\"/>\n";
            x += "          </lines>\n        </class>\n";
        }
        x += "      </classes>\n    </package>\n";
    }
    x += "  </packages>\n</coverage>\n";
    return x;
}

std::string lcov(const std::vector<Cubierto>& ficheros) {
    std::string t;
    for (const Cubierto& f : ficheros) {
        // A name holds no line break in the tracefile.
        std::string nombre = f.fichero;
        for (char& c : nombre)
            if (c == '\n' || c == '\r') c = '?';
        t += "TN:\nSF:" + nombre + '\n';
        for (const auto& [linea, veces] : f.lineas)
            t += "DA:" + std::to_string(linea) + ',' + std::to_string(veces) + '\n';
        // The hit lines come first in the pair and the total second: LH takes c and LF takes v.
        const auto [c, v] = cuenta(f);
        t += "LH:" + std::to_string(c) + "\nLF:" + std::to_string(v) + "\nend_of_record\n";
    }
    return t;
}

}  // namespace picaro
