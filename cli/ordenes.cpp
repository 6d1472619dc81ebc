#include "cli/ordenes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/simulador.h"
#include "asm/ensamblador.h"
#include "cli/consola.h"
#include "cli/estado.h"
#include "disasm/listado.h"
#include "files/escritura.h"

namespace picaro::cli {

namespace {

bool terminaen(const std::string& s, const std::string& ext) {
    if (s.size() < ext.size()) return false;
    for (size_t i = 0; i < ext.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - ext.size() + i])) != ext[i]) return false;
    return true;
}

// The HEX name beside a source: its extension replaced by ".hex".
std::string conhex(const std::string& fuente) {
    const size_t barra = fuente.find_last_of('/');
    const size_t punto = fuente.find_last_of('.');
    if (punto == std::string::npos || (barra != std::string::npos && punto < barra))
        return fuente + ".hex";
    return fuente.substr(0, punto) + ".hex";
}

// The reader's messages that mean it stopped before the end of the file.
bool lecturadetenida(const std::vector<std::string>& mensajes, size_t desde) {
    static const char* const paradas[] = {"Formato incorrecto.", "Código de operación no valido.",
                                          "Dirección no valida.", "Error en lectura"};
    for (size_t i = desde; i < mensajes.size(); ++i)
        for (const char* p : paradas)
            if (mensajes[i].find(p) != std::string::npos) return true;
    return false;
}

// The same file under two names (or the same name twice), also one that does
// not exist yet.
bool mismofichero(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec, ec2;
    if (a == b || fs::equivalent(a, b, ec)) return true;
    const fs::path ca = fs::weakly_canonical(a, ec), cb = fs::weakly_canonical(b, ec2);
    return !ec && !ec2 && ca == cb;
}

// A HEX whose record at byte address 1FFE (the configuration word that
// assemblers for the chip write) stopped the reader.
bool conconfiguracion(const std::string& ruta) {
    std::ifstream in(ruta, std::ios::binary);
    std::string l;
    while (std::getline(in, l))
        if (l.size() >= 7 && l[0] == ':') {
            std::string d = l.substr(3, 4);
            for (char& c : d) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (d == "1FFE") return true;
        }
    return false;
}

// One console simulator with the model of the command line chosen.
struct Sesion {
    Consola v;
    Simulador s{v};
    bool valida = false;

    explicit Sesion(const Orden& o) {
        v.pic = &s.pic();
        s.arranque();
        std::string nombre;
        for (char c : o.modelo) nombre += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const int pos = buscamodelo(nombre);
        if (pos < 0) {
            std::fprintf(stderr, "picaro-cli: modelo desconocido: %s\n", o.modelo.c_str());
            return;
        }
        if (pos != s.pic().modelo) s.eligemodelo(pos);
        valida = true;
    }

    // Loads a HEX file into empty memory as "Cargar HEX" does, whatever its
    // name; false when the reader stopped on an error (its messages are
    // already printed).
    bool cargahex(const std::string& ruta) {
        const size_t n = v.mensajes.size();
        v.abrir = v.fichero = ruta;
        s.cargar();
        for (size_t i = n; i < v.mensajes.size(); ++i)
            if (v.mensajes[i].find("Dirección no valida.") != std::string::npos && conconfiguracion(ruta))
                std::fprintf(stderr,
                             "(la dirección 1FFE guarda la palabra de configuración, que no es memoria de "
                             "programa: quite ese registro del fichero, o __config de la fuente)\n");
        return !lecturadetenida(v.mensajes, n);
    }

    // False, with the message, when the file cannot be read at all.
    bool legible(const std::string& ruta) {
        const std::string m = motivo(ruta, false);
        if (m != "no existe" && m != "es una carpeta") return true;
        std::fprintf(stderr, "%s\n", errorfichero(ruta, "Error en lectura", false).c_str());
        return false;
    }

    // Reads a source as "Cargar ASM" does, whatever its name, and assembles
    // it; on an error prints FUENTE:LINEA: texto.
    bool ensamblafuente(const std::string& ruta) {
        size_t n = v.mensajes.size();
        v.abrir = v.fichero = ruta;
        s.cargarasm();
        if (v.mensajes.size() > n) return false;
        v.eco = false;
        n = v.mensajes.size();
        s.ensamblar();
        v.eco = true;
        if (v.mensajes.size() == n) return true;
        // The same pure assembly of the same text names the line exactly.
        const Ensamblado e = ensambla(v.textofuente, s.pic().ultdir);
        const int linea = e.error ? e.error->linea : 0;
        std::fprintf(stderr, "%s:%d: %s\n", ruta.c_str(), linea, consolatexto(v.mensajes[n]).c_str());
        return false;
    }

    // Runs a save command whose dialog answers `ruta`; false on a failure.
    template <class Orden_>
    bool guarda(const std::string& ruta, Orden_ orden) {
        const size_t n = v.mensajes.size();
        v.guardar = v.fichero = ruta;
        (s.*orden)();
        v.guardar.clear();
        return v.mensajes.size() == n;
    }
};

}  // namespace

int ordenasm(const Orden& o) {
    Sesion x(o);
    if (!x.valida) return usomalo;
    const std::string salida = o.salida.empty() ? conhex(o.fichero) : o.salida;
    // A source already named .hex would be replaced by its own program.
    if (mismofichero(salida, o.fichero)) {
        std::fprintf(stderr, "picaro-cli: el fichero HEX sería la propia fuente: %s (use -o)\n", o.fichero.c_str());
        return usomalo;
    }
    if (!o.listado.empty() && (mismofichero(o.listado, o.fichero) || mismofichero(o.listado, salida))) {
        std::fprintf(stderr, "picaro-cli: el listado sustituiría %s: %s (use otro nombre con -l)\n",
                     mismofichero(o.listado, o.fichero) ? "a la fuente" : "al fichero HEX", o.listado.c_str());
        return usomalo;
    }
    if (!x.legible(o.fichero) || !x.ensamblafuente(o.fichero)) return entradamala;
    if (!x.guarda(salida, &Simulador::salvar)) return entradamala;
    if (!o.listado.empty() && !escribeseguro(o.listado, x.v.textolistado)) {
        std::fprintf(stderr, "%s\n", errorfichero(o.listado, "Error en escritura", true).c_str());
        return entradamala;
    }
    return correcto;
}

int ordendis(const Orden& o) {
    Sesion x(o);
    if (!x.valida) return usomalo;
    if (!x.legible(o.fichero)) return entradamala;
    const bool bien = x.cargahex(o.fichero);
    std::string salida;
    if (o.fuente) {
        x.v.eco = true;
        x.s.desensamblar();
        salida = consolatexto(x.v.textofuente);
    } else {
        const int ultdir = x.s.pic().ultdir;
        salida.reserve(static_cast<size_t>(ultdir + 1) * 24);
        for (int a = 0; a <= ultdir; ++a) salida += lineaprog(x.s.pic(), a) + '\n';
    }
    std::fwrite(salida.data(), 1, salida.size(), stdout);
    return bien ? correcto : entradamala;
}

int ordenhex84(const Orden& o) {
    Sesion x(o);
    if (!x.valida) return usomalo;
    // The translation cannot be read back: the program would be lost.
    if (mismofichero(o.salida, o.fichero)) {
        std::fprintf(stderr, "picaro-cli: la traducción sustituiría al propio programa: %s\n", o.fichero.c_str());
        return usomalo;
    }
    if (!x.legible(o.fichero) || !x.cargahex(o.fichero)) return entradamala;
    return x.guarda(o.salida, &Simulador::salvar16c84) ? correcto : entradamala;
}

namespace {

// Cycles from count a to count b of `contciclos`, across its wrap.
int64_t entre(int32_t a, int32_t b) { return b >= a ? b - a : int64_t{b} + milmillones - a; }

bool pinexiste(const Pic& p, const Pin& pin) {
    switch (pin.puerto) {
        case 'A': return p.serie5x;
        case 'B': return p.serie5x || pin.bit < 6;
        default: return p.conportc;
    }
}

}  // namespace

int ordenrun(const Orden& o) {
    Sesion x(o);
    if (!x.valida) return usomalo;
    Pic& p = x.s.pic();
    // On the 12C50x a frequency of their own means the external clock, whose
    // oscillator pins are GP4 and GP5.
    const bool relojexterno = o.frec && !p.serie5x;
    for (const Pin& pin : o.pines) {
        if (!pinexiste(p, pin)) {
            std::fprintf(stderr, "picaro-cli: el %s no tiene el pin %s\n", o.modelo.c_str(), pin.texto.c_str());
            return usomalo;
        }
        if (relojexterno && pin.puerto == 'B' && pin.bit >= 4) {
            std::fprintf(stderr, "picaro-cli: con --frec, el pin %s del %s es del oscilador\n", pin.texto.c_str(),
                         o.modelo.c_str());
            return usomalo;
        }
    }
    if (!x.legible(o.fichero)) return entradamala;
    if (terminaen(o.fichero, ".asm") ? !x.ensamblafuente(o.fichero) : !x.cargahex(o.fichero))
        return entradamala;

    x.s.por();
    if (relojexterno) x.s.fextclick(true);
    if (o.frec) x.s.ponfrec(*o.frec);
    if (o.fr) x.s.ponfr(*o.fr);
    if (o.wdt) x.s.watchdog(true);
    for (const Pin& pin : o.pines) x.s.pinclick(pin.puerto, pin.bit, pin.nivel);

    std::string traza;
    // Up to `n` steps; returns their cycles. Traced, one step of the button
    // with its line; otherwise steps without the window's side, which the
    // console never shows (sincroniza catches up at the end). `hechos` gets
    // the steps made: fewer than asked after a watchdog reset or a SLEEP.
    int64_t hechos = 0;
    auto avanza = [&](int64_t n) -> int64_t {
        const int32_t antes = p.contciclos;
        const int64_t desbordes = x.v.desbordes;
        if (o.traza) {
            const int dir = p.pc();
            const int16_t palabra = p.memprog[dir & 2047];
            const bool dormido = p.dormido;
            x.s.eje1();
            hechos = 1;
            traza = lineatraza(p, dir, palabra, dormido);
            traza += '\n';
            std::fwrite(traza.data(), 1, traza.size(), stdout);
        } else {
            hechos = x.s.avanzavarios(n);
        }
        // A watchdog reset clears the count, and ends the steps: add what ran
        // before it.
        return x.v.desbordes != desbordes ? entre(antes, x.v.ciclosdesborde) + p.contciclos
                                          : entre(antes, p.contciclos);
    };

    // Steps go in batches where nothing can stop them early: no step takes
    // more than 4 cycles (a skip that writes PCL, after a reset), and a batch
    // stays far below the wrap of the count. With every cell empty they go
    // one by one, to notice a whole lap of empty cells.
    bool todovacio = true;
    for (int dir = 0; dir <= p.ultdir && todovacio; ++dir) todovacio = p.memprog[static_cast<size_t>(dir)] == vacia;
    constexpr int64_t tandamaxima = 1 << 20;
    const bool porciclos = o.ciclos.has_value();
    const int64_t tope = porciclos ? *o.ciclos : o.pasos;
    int64_t pasos = 0, total = 0;  // total: cycles run, without the wrap of the count
    int vacios = 0;
    while (porciclos ? total < tope : pasos < tope) {
        if (o.traza && std::ferror(stdout)) break;  // nobody reads the trace
        // Only a reset wakes a sleeping chip, and its steps change nothing at
        // all: a count of cycles would never be reached.
        if (p.dormido && (porciclos || !o.traza)) {
            if (porciclos)
                std::fprintf(stderr, "picaro-cli: el PIC está en modo SLEEP tras %lld ciclos\n",
                             static_cast<long long>(total));
            break;
        }
        const int64_t n =
            todovacio ? 1 : std::clamp<int64_t>(porciclos ? (tope - total) / 4 : tope - pasos, 1, tandamaxima);
        const int64_t hecho = avanza(n);
        total += hecho;
        pasos += hechos;
        // A whole lap of empty cells counts nothing either.
        if (porciclos && (vacios = hecho == 0 ? vacios + 1 : 0) > 2048) {
            std::fprintf(stderr, "picaro-cli: no hay instrucciones que ejecutar tras %lld ciclos\n",
                         static_cast<long long>(total));
            break;
        }
    }
    x.s.sincroniza();
    const std::string estado = lineasestado(p);
    std::fwrite(estado.data(), 1, estado.size(), stdout);
    return correcto;
}

}  // namespace picaro::cli
