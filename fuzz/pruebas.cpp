// Any bytes as a test file: the reading never fails but with a message on a
// line of the text; a file it accepts has a program and named cases. Beside
// it in a folder of its own lie a program (p.asm and p.hex) and a stimulus
// (e.txt): a file that names them is checked and, when its runs are short
// and its waveforms stay in that folder, run.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "prueba/casos.h"
#include "prueba/pruebas.h"

namespace {

using namespace picaro;
namespace fs = std::filesystem;

void exige(bool condicion) {
    if (!condicion) __builtin_trap();
}

void escribe(const fs::path& p, const std::string& t) { std::ofstream(p, std::ios::binary | std::ios::trunc) << t; }

fs::path carpeta;

const fs::path& prepara() {
    if (carpeta.empty()) {
        carpeta = fs::temp_directory_path() / ("fuzz_pruebas." + std::to_string(::getpid()));
        fs::create_directories(carpeta);
        escribe(carpeta / "p.asm",
                "INICIO: MOVLW 08\r\nOPTION\r\nMOVLW 0B\r\nTRIS 6\r\nLAZO: BTFSC 6,0\r\nBSF 6,2\r\nBTFSC 6,1\r\n"
                "SLEEP\r\nINCF 10,1\r\nGOTO LAZO\r\n");
        escribe(carpeta / "p.hex", ":08000000010C06000602020AD1\r\n:00000001FF\r\n");
        escribe(carpeta / "e.txt", "10 B0=1\n20 T0CKI\n30 B1=1\n500 B1=0\n600 B0=0\n700 MCLR\n800 POR\n");
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(carpeta, ec);
        });
    }
    return carpeta;
}

// A waveform written here and not elsewhere: a plain name.
bool nombresencillo(const std::string& n) {
    if (n.empty() || n.size() > 20 || n[0] == '.') return false;
    for (char c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') return false;
    return n != "p.asm" && n != "p.hex" && n != "e.txt" && n != "t.prueba";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    const std::string texto(reinterpret_cast<const char*>(datos), n);
    const LecturaPruebas l = leepruebas(texto);
    const int64_t lineas = static_cast<int64_t>(partelineas(texto).size());
    if (l.error) {
        exige(l.error->linea >= 0 && l.error->linea <= lineas);
        exige(!l.error->mensaje.empty());
        return 0;
    }
    exige(!l.pruebas.programa.empty() && !l.pruebas.casos.empty());
    std::set<std::string> nombres;
    int64_t trabajo = l.pruebas.ajustes.limite.value_or(limitehasta);
    bool seguro = true;
    for (const Caso& c : l.pruebas.casos) {
        exige(nombres.insert(c.nombre).second);
        const int64_t limite = c.ajustes.limite.value_or(l.pruebas.ajustes.limite.value_or(limitehasta));
        for (const PasoCaso& p : c.pasos) {
            exige(p.linea > c.linea && p.linea <= lineas);
            if (p.tipo == PasoCaso::Tipo::ejecuta)
                trabajo += p.hasta == Hasta::ciclos || p.hasta == Hasta::pasos ? p.cuanto : limite;
        }
        if (!c.vcd.empty() && !nombresencillo(c.vcd)) seguro = false;
    }

    // Checked against the files beside it, and run when that is quick.
    const fs::path& dir = prepara();
    escribe(dir / "t.prueba", texto);
    const Preparacion pr = preparapruebas("t.prueba", (dir / "t.prueba").string(), dir.string());
    if (!pr.listas) {
        exige(!pr.problemas.empty() && (pr.estado == 1 || pr.estado == 2));
        return 0;
    }
    if (!seguro || trabajo > 2'000'000) return 0;
    for (const CasoListo& k : pr.listas->casos) {
        const ResultadoCaso r = correcaso(*pr.listas, k);
        exige(r.bien == r.mensaje.empty());
    }
    return 0;
}
