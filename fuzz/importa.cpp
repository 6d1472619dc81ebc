// Any text through the importer, on a model the first byte picks, with
// include files of a few lines: no crash, no hang, no bad access. A source it
// converts assembles, in Picaro, to exactly the words it computed as gpasm's;
// one it cannot convert gives messages and no text. The lines it reports are
// then made comments and the rest tried again, so that most inputs reach a
// conversion.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "asm/ensamblador.h"
#include "core/modelos.h"
#include "importa/importa.h"

namespace {

// The text with the given lines (1-based, LF-separated) turned into comments.
std::string comenta(const std::string& t, const std::set<int>& lineas) {
    std::string r;
    int n = 1;
    bool inicio = true;
    for (char c : t) {
        if (inicio && lineas.count(n)) r += ';';
        inicio = c == '\n';
        if (inicio) ++n;
        r += c;
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    std::string fuente(reinterpret_cast<const char*>(datos), n);
    const picaro::LectorInclusion lee = [](const std::string& ruta) -> std::optional<std::string> {
        if (ruta.find('x') != std::string::npos) return std::nullopt;
        return "INCLUIDO\tequ\t1\nM\tmacro a\n\tmovlw a\n\tendm\n";
    };
    const int modelo = n > 0 ? datos[0] % static_cast<int>(picaro::modelos.size()) : 0;
    for (int intento = 0; intento < 4; ++intento) {
        const picaro::Importacion r = picaro::importa(fuente, "f.asm", modelo, lee);
        if (!r.correcto()) {
            if (!r.texto.empty()) __builtin_trap();
            std::set<int> malas;
            for (const picaro::MensajeImportacion& m : r.errores)
                if (m.fichero == "f.asm") malas.insert(m.linea);
            if (malas.empty()) break;
            fuente = comenta(fuente, malas);
            continue;
        }
        if (r.modelo < 0 || r.modelo >= static_cast<int>(picaro::modelos.size())) __builtin_trap();
        const picaro::Ensamblado e = picaro::ensambla(r.texto, picaro::modelos[static_cast<size_t>(r.modelo)].ultdir);
        if (!e.correcto() || e.memoria != r.memoria) __builtin_trap();
        break;
    }
    return 0;
}
