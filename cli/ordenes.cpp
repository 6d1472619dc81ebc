#include "cli/ordenes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/simulador.h"
#include "cli/consola.h"
#include "cli/estado.h"
#include "cli/estandar.h"
#include "cli/marcha.h"
#include "cli/nombres.h"
#include "disasm/listado.h"
#include "files/escritura.h"
#include "files/hex.h"
#include "files/nombres.h"

namespace picaro::cli {

namespace {

// The HEX name beside a source: its extension replaced by ".hex".
std::string conhex(const std::string& fuente) {
    const size_t barra = fuente.find_last_of('/');
    const size_t punto = fuente.find_last_of('.');
    if (punto == std::string::npos || (barra != std::string::npos && punto < barra)) return fuente + ".hex";
    return fuente.substr(0, punto) + ".hex";
}

struct Destino {
    std::string nombre;
    std::string datos;
};

// Every output or none. Files are first written beside their targets, then
// what is written in place (a device, a pipe, standard output), and only
// when all of it went well are the files put in place: a failure, or an
// allocation that fails on the way, leaves every previous file whole.
bool escribetodos(const std::vector<Destino>& destinos) {
    struct Pendientes {
        std::vector<Aplazada> v;
        ~Pendientes() {
            for (const Aplazada& a : v) descarta(a);
        }
    } pendientes;
    pendientes.v.reserve(destinos.size());
    auto fase = [](const std::string& nombre) {
        if (esestandar(nombre)) return 2;
        struct stat st {};
        return ::stat(nombre.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? 1 : 0;
    };
    for (int f = 0; f < 3; ++f)
        for (const Destino& d : destinos) {
            if (fase(d.nombre) != f) continue;
            if (f == 2) {
                sale(d.datos);
                if (!vuelca()) return false;  // main tells
                continue;
            }
            Aplazada a;
            std::string m;
            const bool bien = escribeseguro(d.nombre, d.datos, &a, &m);
            pendientes.v.push_back(std::move(a));
            if (!bien) {
                const std::string texto = m.empty() ? "Error en escritura" : "Error en escritura (" + m + ")";
                std::fprintf(stderr, "%s\n", errorfichero(d.nombre, texto, true).c_str());
                return false;
            }
        }
    for (size_t i = 0; i < pendientes.v.size(); ++i) {
        const Aplazada a = std::exchange(pendientes.v[i], Aplazada{});
        std::string m;
        if (!confirma(a, &m)) {
            const std::string texto = m.empty() ? "Error en escritura" : "Error en escritura (" + m + ")";
            std::fprintf(stderr, "%s\n", errorfichero(a.destino, texto, true).c_str());
            return false;
        }
    }
    return true;
}

// One console simulator with the model of the command line chosen.
struct Sesion {
    Consola v;
    Simulador s{v};
    Entrada entrada;
    bool valida = false;

    explicit Sesion(const Orden& o) {
        v.pic = &s.pic();
        s.arranque();
        if (!o.atras) s.sinhistoria();
        std::string nombre;
        for (char c : o.modelo) nombre += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const int pos = buscamodelo(nombre);
        if (pos < 0) {
            std::fprintf(stderr, "picaro-cli: modelo desconocido: %s\n", o.modelo.c_str());
            return;
        }
        if (pos != buscamodelo(s.pic().modelo.nombre)) s.eligemodelo(pos);
        valida = true;
    }

    // Names the file of the command ("-": standard input, copied to be read
    // as a file); false, with the message, when it cannot be read at all.
    bool abre(const std::string& nombre) {
        v.fichero = nombre;
        v.ruta = nombre;
        if (esestandar(nombre)) {
            if (!entrada.copia()) {
                std::fprintf(stderr, "-: Error en lectura\n");
                return false;
            }
            v.ruta = entrada.ruta();
        }
        const std::string m = motivo(v.ruta, false);
        if (m != "no existe" && m != "es una carpeta") return true;
        std::fprintf(stderr, "%s\n", errorfichero(nombre, v.ruta, "Error en lectura", false).c_str());
        return false;
    }

    // What a load came to, on standard error: a file that could not be read
    // is named as the user wrote it, with the reason.
    void informa(const ResultadoCarga& r) {
        for (const Mensaje& m : r.mensajes) {
            const std::string t = r.lectura ? errorfichero(v.fichero, v.ruta, m.texto, false) : m.texto;
            escribefd(STDERR_FILENO, consolatexto(t) + '\n');
        }
    }

    // Loads the HEX file into memory as "Cargar HEX" does (its configuration
    // word included) and tells what it came to; false when the reader
    // stopped on an error.
    bool cargahex() {
        v.eco = false;
        s.abrehex(v.ruta, v.fichero);
        v.eco = true;
        const ResultadoCarga& r = s.ultimacarga();
        informa(r);
        return r.veredicto != FinCarga::error;
    }

    // Reads the source as "Cargar ASM" does (a gpasm source converted, its
    // model and __CONFIG taken) and assembles it; on an error prints
    // FUENTE:LINEA: texto. `dice` tells on standard error that the source
    // was converted.
    bool ensamblafuente(bool dice = false) {
        v.eco = false;
        s.abrefuente(v.ruta);
        const ResultadoCarga& c = s.ultimacarga();
        if (!c.conversion.empty()) {
            v.eco = true;
            for (const MensajeImportacion& m : c.conversion)
                std::fprintf(stderr, "%s:%d: %s\n", (m.fichero == v.ruta ? v.fichero : m.fichero).c_str(), m.linea,
                             m.texto.c_str());
            return false;
        }
        if (c.veredicto == FinCarga::error) {
            v.eco = true;
            informa(c);
            return false;
        }
        if (c.convertida && dice)
            std::fprintf(stderr, "%s: escrito para gpasm, convertido al lenguaje de Picaro (modelo %s)\n",
                         v.fichero.c_str(), std::string(s.pic().modelo.nombre).c_str());
        s.ensamblar();
        v.eco = true;
        const ResultadoEnsamblado& e = s.ultimoensamblado();
        if (e.correcto) return true;
        std::fprintf(stderr, "%s:%d: %s\n", v.fichero.c_str(), e.linea, consolatexto(e.mensaje).c_str());
        return false;
    }
};

}  // namespace

int ordenasm(const Orden& o) {
    Sesion x(o);
    if (!x.valida) return usomalo;
    // A source read from standard input gives its HEX on standard output.
    const std::string salida = !o.salida.empty() ? o.salida : esestandar(o.fichero) ? "-" : conhex(o.fichero);
    // A source already named .hex would be replaced by its own program.
    if (mismofichero(o.fichero, true, salida)) {
        std::fprintf(stderr, "picaro-cli: el fichero HEX sería la propia fuente: %s%s\n", o.fichero.c_str(),
                     o.salida.empty() ? " (use -o)" : "");
        return usomalo;
    }
    if (!o.listado.empty()) {
        if (esestandar(o.listado) && esestandar(salida)) {
            std::fprintf(stderr,
                         "picaro-cli: el fichero HEX y el listado no pueden ir los dos a la salida "
                         "estándar (use -o o -l con otro nombre)\n");
            return usomalo;
        }
        const bool fuente = mismofichero(o.fichero, true, o.listado);
        if (fuente || mismofichero(salida, false, o.listado)) {
            std::fprintf(stderr, "picaro-cli: el listado sustituiría %s: %s (use otro nombre con -l)\n",
                         fuente ? "a la fuente" : "al fichero HEX", o.listado.c_str());
            return usomalo;
        }
    }
    if (!x.abre(o.fichero) || !x.ensamblafuente(true)) return entradamala;
    std::vector<Destino> destinos{{salida, textohex(x.s.pic())}};
    if (!o.listado.empty()) destinos.push_back({o.listado, std::move(x.v.textolistado)});
    return escribetodos(destinos) ? correcto : entradamala;
}

int ordendis(const Orden& o) {
    Sesion x(o);
    if (!x.valida) return usomalo;
    if (!x.abre(o.fichero)) return entradamala;
    const bool bien = x.cargahex();
    const Pic& p = x.s.pic();
    std::string salida;
    if (o.fuente) {
        x.s.desensamblar();
        salida = consolatexto(x.v.textofuente);
    } else {
        // After a stop, the rows of what was read, not the empty rest.
        int ultima = p.modelo.ultdir;
        if (!bien)
            while (ultima >= 0 && p.memprog[static_cast<size_t>(ultima)] == vacia) --ultima;
        salida.reserve(static_cast<size_t>(ultima + 1) * 24);
        for (int a = 0; a <= ultima; ++a) salida += lineaprog(p, a) + '\n';
    }
    sale(salida);
    return bien ? correcto : entradamala;
}

int ordenhex84(const Orden& o) {
    Sesion x(o);
    if (!x.valida) return usomalo;
    // The translation cannot be read back: the program would be lost.
    if (mismofichero(o.fichero, true, o.salida)) {
        std::fprintf(stderr, "picaro-cli: la traducción sustituiría al propio programa: %s\n", o.fichero.c_str());
        return usomalo;
    }
    if (!x.abre(o.fichero) || !x.cargahex()) return entradamala;
    return escribetodos({{o.salida, textohex(x.s.pic(), true)}}) ? correcto : entradamala;
}

namespace {

std::string ciclos(int64_t n) { return std::to_string(n) + (n == 1 ? " ciclo" : " ciclos"); }

bool igualmodelo(std::string_view nombre, const std::string& escrito) {
    if (nombre.size() != escrito.size()) return false;
    for (size_t i = 0; i < nombre.size(); ++i)
        if (nombre[i] != std::toupper(static_cast<unsigned char>(escrito[i]))) return false;
    return true;
}

bool pinexiste(const Pic& p, const Pin& pin) {
    switch (pin.puerto) {
        case 'A': return p.modelo.serie5x;
        case 'B': return p.modelo.serie5x || pin.bit < 6;
        default: return p.modelo.conportc;
    }
}

}  // namespace

int ordenrun(const Orden& o) {
    Sesion x(o);
    if (!x.valida) return usomalo;
    Pic& p = x.s.pic();
    // On the 12C50x a frequency of their own means the external clock, whose
    // oscillator pins are GP4 and GP5.
    const bool relojexterno = o.frec && !p.modelo.serie5x;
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
    MarchaCli marcha;
    if (!marcha.prepara(o, p)) return usomalo;
    if (!x.abre(o.fichero)) return entradamala;
    const bool fuente = clasefichero(o.fichero, x.v.ruta) == Clase::fuente;
    if (fuente ? !x.ensamblafuente() : !x.cargahex()) return entradamala;
    // A converted source runs on the model it names; but the pins, the
    // stimulus and the clock were checked for the model of -m.
    const bool ajustado = !o.pines.empty() || !o.estimulo.empty() || o.frec.has_value();
    if (const std::string_view m = p.modelo.nombre;
        ajustado && x.s.ultimacarga().convertida && !igualmodelo(m, o.modelo)) {
        std::fprintf(stderr, "picaro-cli: %s es para el %s (use -m %s)\n", o.fichero.c_str(), std::string(m).c_str(),
                     std::string(m).c_str());
        return usomalo;
    }
    // The HEX file's configuration word may choose the external clock too.
    if (!relojexterno && x.s.controles().fext.marcado)
        for (const Pin& pin : o.pines)
            if (pin.puerto == 'B' && pin.bit >= 4) {
                std::fprintf(stderr,
                             "picaro-cli: con el reloj externo de la palabra de configuración, el pin %s "
                             "del %s es del oscilador\n",
                             pin.texto.c_str(), o.modelo.c_str());
                return usomalo;
            }

    if (!marcha.revisa(o, x.s)) return usomalo;
    x.s.por();
    if (relojexterno) x.s.fextclick(true);
    if (o.frec) x.s.ponfrec(*o.frec);
    if (o.fr) x.s.ponfr(*o.fr);
    if (o.wdt) x.s.watchdog(true);
    for (const Pin& pin : o.pines) x.s.pinclick(pin.puerto, pin.bit, pin.nivel);
    if (marcha.activa()) return marcha.corre(x.s, x.v, o);

    std::string traza;
    // Up to `n` steps; returns their cycles. Traced, one step of the button
    // with its line; otherwise steps without the window's side, which the
    // console never shows (sincroniza catches up at the end). `hechos` gets
    // the steps made: fewer than asked after a watchdog reset or a SLEEP.
    int64_t hechos = 0;
    auto avanza = [&](int64_t n) -> int64_t {
        const int64_t antes = p.contciclos;
        const int64_t desbordes = x.v.desbordes;
        if (o.traza) {
            const int dir = p.pc();
            const int16_t palabra = p.memprog[dir & 2047];
            const bool dormido = p.dormido;
            x.s.eje1();
            hechos = 1;
            traza = lineatraza(p, dir, palabra, dormido);
            traza += '\n';
            sale(traza);
        } else {
            hechos = x.s.avanzavarios(n);
        }
        // A watchdog reset clears the count, and ends the steps: add what ran
        // before it.
        return x.v.desbordes != desbordes ? x.v.ciclosdesborde - antes + p.contciclos : p.contciclos - antes;
    };

    // Steps go in batches where nothing can stop them early: no step takes
    // more than maxciclospaso cycles, and a batch stays short enough for a
    // stop request. With every cell empty they go one by one, to notice a whole
    // lap of empty cells.
    bool todovacio = true;
    for (int dir = 0; dir <= p.modelo.ultdir && todovacio; ++dir)
        todovacio = p.memprog[static_cast<size_t>(dir)] == vacia;
    constexpr int64_t tandamaxima = 1 << 20;
    const bool porciclos = o.ciclos.has_value();
    const int64_t tope = porciclos ? *o.ciclos : o.pasos;
    int64_t pasos = 0, total = 0;  // total: cycles run, across resets
    int vacios = 0;
    while (porciclos ? total < tope : pasos < tope) {
        if (o.traza && !salidaviva()) break;  // nobody reads the trace
        // With the watchdog on, its overflow wakes a sleeping chip: a count
        // of cycles met before it is met asleep.
        const bool watchdog = x.s.controles().WATCHDOG.marcado;
        if (p.dormido && watchdog && porciclos && tope - total < p.faltawdt()) {
            p.duerme(tope - total);
            total = tope;
            break;
        }
        // Else only a reset wakes it, and its steps change nothing at all: a
        // count of cycles would never be reached.
        if (p.dormido && !watchdog && (porciclos || !o.traza)) {
            if (porciclos)
                std::fprintf(stderr, "picaro-cli: el PIC está en modo SLEEP tras %s\n", ciclos(total).c_str());
            break;
        }
        // The step that wakes the chip goes alone: it may take many cycles.
        const int64_t n =
            todovacio || p.dormido
                ? 1
                : std::clamp<int64_t>(porciclos ? (tope - total) / maxciclospaso : tope - pasos, 1, tandamaxima);
        const int64_t hecho = avanza(n);
        total += hecho;
        pasos += hechos;
        // A whole lap of empty cells counts nothing either.
        if (porciclos && (vacios = hecho == 0 ? vacios + 1 : 0) > 2048) {
            std::fprintf(stderr, "picaro-cli: no hay instrucciones que ejecutar tras %s\n", ciclos(total).c_str());
            break;
        }
    }
    // Back to the point after N-K steps, where a run of N-K steps ends (it
    // too stops where the chip went to sleep).
    if (o.atras && *o.atras > 0) {
        const int64_t vuelta = pasos - std::min(pasos, o.pasos - *o.atras);
        if (vuelta > x.s.historial()) {
            std::fprintf(stderr, "picaro-cli: no se puede volver %lld pasos atrás: se guardan los últimos %lld\n",
                         static_cast<long long>(vuelta), static_cast<long long>(x.s.historial()));
            return entradamala;
        }
        const int64_t meta = x.s.historial() - vuelta;
        if (o.traza) {
            // Each step undone shows the line it showed when it ran, newest
            // first: the steps are made again a piece at a time, and each
            // piece's lines are printed backwards.
            constexpr int64_t trozo = 1 << 16;
            std::vector<std::string> lineas;
            for (int64_t fin = x.s.historial(); fin > meta && salidaviva();) {
                const int64_t inicio = std::max(meta, fin - trozo);
                lineas.clear();
                x.s.repasa(inicio, fin, [&](const Pic& antes, const Pic& despues) {
                    std::string l =
                        "< " + lineatraza(despues, antes.pc(), antes.memprog[antes.pc() & 2047], antes.dormido);
                    l += '\n';
                    lineas.push_back(std::move(l));
                });
                for (auto l = lineas.rbegin(); l != lineas.rend() && salidaviva(); ++l) sale(*l);
                fin = inicio;
            }
        }
        if (vuelta > 0) x.s.vuelve(meta);
    }
    x.s.sincroniza();
    sale(lineasestado(p));
    return correcto;
}

}  // namespace picaro::cli
