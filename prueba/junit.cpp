/*
 * Turns the results of test files into one JUnit XML string. A first pass over the reports adds up
 * the totals, because the root element states them before any suite is written; a second pass
 * writes each suite with its own counts. Names, messages and details go through xml(), which
 * relies on secuencia to tell valid UTF-8 from stray bytes, while times, dates and class names
 * come from small helpers. Nothing is written to disk here: the caller gets the text.
 */
#include "prueba/junit.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace picaro {

namespace {

// Length of the valid UTF-8 sequence at `i`, or 0.
size_t secuencia(std::string_view t, size_t i) {
    // The lead byte fixes the length and the smallest value allowed for it, and each following
    // byte adds six bits. C3 A9 starts with v = 3 and becomes 3 * 64 + 41 = 233, which is at least
    // 0x80, so the result is 2.
    const auto c = static_cast<unsigned char>(t[i]);
    size_t n;
    unsigned minimo;
    unsigned v;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, minimo = 0x80, v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, minimo = 0x800, v = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, minimo = 0x10000, v = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > t.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(t[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        v = v << 6 | (d & 0x3F);
    }
    // The minimum refuses overlong forms: E0 80 80 decodes to 0, below 0x800. Surrogates and
    // values past the end of Unicode are refused too.
    if (v < minimo || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    // U+FFFE and U+FFFF are no XML characters either.
    if (v == 0xFFFE || v == 0xFFFF) return 0;
    return n;
}

std::string segundos(double s) {
    char t[32];
    std::snprintf(t, sizeof t, "%.6f", s < 0 ? 0 : s);
    return t;
}

// With /w as the working folder, /w/t/a.x becomes t/a. When no usable name comes out, the file is
// returned as it was given.
std::string clase(const std::string& fichero) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(fichero);
    if (p.is_absolute()) {
        // If the working folder cannot be read, the path stays absolute. The relative path is
        // worked out on the text alone, so symbolic links are not followed.
        const fs::path aqui = fs::current_path(ec);
        if (!ec) p = p.lexically_relative(aqui);
    }
    p = p.lexically_normal();
    // A path that ends in a slash has an empty filename and so no stem to use.
    if (p.empty() || p.filename().empty()) return fichero;
    const std::string s =
        p.parent_path().empty() ? p.stem().generic_string() : (p.parent_path() / p.stem()).generic_string();
    return s.empty() ? fichero : s;
}

// As JUnit's schema has it: UTC, no zone.
std::string fecha(int64_t segundos) {
    const auto t = static_cast<std::time_t>(segundos);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char f[32];
    std::strftime(f, sizeof f, "%Y-%m-%dT%H:%M:%S", &tm);
    return f;
}

std::string maquina() {
    char h[256] = {};
    // The array starts zeroed and its last byte is kept out of the call, so the name is terminated
    // even if it was cut short.
    if (gethostname(h, sizeof h - 1) != 0 || h[0] == 0) return "localhost";
    return h;
}

}  // namespace

std::string xml(std::string_view t) {
    std::string r;
    r.reserve(t.size());
    for (size_t i = 0; i < t.size();) {
        const char c = t[i];
        const size_t n = secuencia(t, i);
        // Only one byte is dropped per U+FFFD, so reading resumes at the very next byte and a
        // valid character after a bad one is kept.
        if (n == 0) {
            r += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        // Longer sequences are copied whole, since every character that needs escaping is a single
        // byte.
        if (n > 1) {
            r.append(t.substr(i, n));
            i += n;
            continue;
        }
        ++i;
        switch (c) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            case '"': r += "&quot;"; break;
            case '\'': r += "&apos;"; break;
            // Tab, newline and return are written as references because an XML parser turns the
            // raw ones into spaces inside attributes, where messages also go.
            case '\t': r += "&#9;"; break;
            case '\n': r += "&#10;"; break;
            case '\r': r += "&#13;"; break;
            default:
                // Other control characters cannot appear in XML 1.0 at all.
                if (static_cast<unsigned char>(c) < 0x20) r += "\xEF\xBF\xBD";
                else r += c;
        }
    }
    return r;
}

std::string junit(const std::vector<InformePruebas>& informes) {
    size_t total = 0, fallos = 0, errores = 0;
    double tiempo = 0;
    for (const InformePruebas& f : informes) {
        // A file with an error counts as one test and one error, matching the single testcase
        // written for it below. The totals agree with the suites as long as such a file carries no
        // cases.
        if (f.error) ++total, ++errores;
        for (const ResultadoCaso& c : f.casos) {
            ++total;
            fallos += c.bien ? 0 : 1;
            tiempo += c.segundos;
        }
    }
    const std::string host = xml(maquina());
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<testsuites name=\"picaro-cli prueba\" tests=\"" + std::to_string(total) + "\" failures=\"" +
         std::to_string(fallos) + "\" errors=\"" + std::to_string(errores) + "\" time=\"" + segundos(tiempo) + "\">\n";
    for (const InformePruebas& f : informes) {
        size_t n = 0, malos = 0;
        double t = 0;
        for (const ResultadoCaso& c : f.casos) {
            ++n;
            malos += c.bien ? 0 : 1;
            t += c.segundos;
        }
        const std::string nombre = xml(f.nombre);
        // The class is derived from the raw name and escaped afterwards, so that entities never
        // get into the path handling.
        const std::string cl = xml(clase(f.nombre));
        if (f.error) {
            const std::string m = xml(*f.error);
            s += "  <testsuite name=\"" + nombre + "\" tests=\"1\" failures=\"0\" errors=\"1\" skipped=\"0\" time=\"" +
                 segundos(0) + "\" timestamp=\"" + fecha(f.inicio) + "\" hostname=\"" + host + "\" file=\"" + nombre +
                 "\">\n";
            s += "    <testcase name=\"" + nombre + "\" classname=\"" + cl + "\" file=\"" + nombre + "\" time=\"" +
                 segundos(0) + "\">\n      <error message=\"" + m + "\" type=\"lectura\">" + m + "</error>\n";
            s += "    </testcase>\n  </testsuite>\n";
            continue;
        }
        s += "  <testsuite name=\"" + nombre + "\" tests=\"" + std::to_string(n) + "\" failures=\"" +
             std::to_string(malos) + "\" errors=\"0\" skipped=\"0\" time=\"" + segundos(t) + "\" timestamp=\"" +
             fecha(f.inicio) + "\" hostname=\"" + host + "\" file=\"" + nombre + "\">\n";
        for (const ResultadoCaso& c : f.casos) {
            s += "    <testcase name=\"" + xml(c.nombre) + "\" classname=\"" + cl + "\" file=\"" + nombre +
                 "\" line=\"" + std::to_string(c.linea) + "\" time=\"" + segundos(c.segundos) + "\"";
            if (c.bien) {
                s += "/>\n";
                continue;
            }
            const std::string m = xml(c.mensaje);
            // The message appears both as attribute and as text; the detail, when there is one,
            // follows on a new line in the text only.
            s += ">\n      <failure message=\"" + m + "\" type=\"" + xml(c.tipo) + "\">" + m +
                 (c.detalle.empty() ? "" : "\n" + xml(c.detalle)) + "</failure>\n";
            s += "    </testcase>\n";
        }
        s += "  </testsuite>\n";
    }
    s += "</testsuites>\n";
    return s;
}

}  // namespace picaro
