#include "cli/ordenes.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/historia.h"
#include "app/simulador.h"
#include "asm/ensamblador.h"
#include "cli/consola.h"
#include "cli/estado.h"
#include "cli/estandar.h"
#include "cli/marcha.h"
#include "cli/nombres.h"
#include "cli/perfil.h"
#include "disasm/formato.h"
#include "disasm/listado.h"
#include "files/escritura.h"
#include "files/hex.h"
#include "files/nombres.h"
#include "prueba/pines.h"
#include "prueba/texto.h"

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
// While it lives, a reader that goes away (`| head`) makes a write fail
// instead of ending the program, so that files not yet in place are dropped.
class SinSigpipe {
public:
    SinSigpipe() {
        sigemptyset(&tuberia_);
        sigaddset(&tuberia_, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &tuberia_, &antes_);
    }
    ~SinSigpipe() {
        sigset_t pendientes;
        sigpending(&pendientes);
        if (sigismember(&pendientes, SIGPIPE) == 1) {
            const timespec nada{};
            ::sigtimedwait(&tuberia_, nullptr, &nada);
        }
        ::pthread_sigmask(SIG_SETMASK, &antes_, nullptr);
    }
    SinSigpipe(const SinSigpipe&) = delete;
    SinSigpipe& operator=(const SinSigpipe&) = delete;

private:
    sigset_t tuberia_, antes_;
};

bool escribetodos(const std::vector<Destino>& destinos) {
    const SinSigpipe sinsigpipe;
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

// An output `salida` that would replace a file the converted source
// includes; true, with the message (`que` names the output).
bool sobreincluido(const ResultadoCarga& c, const std::string& salida, const char* que) {
    if (salida.empty() || esestandar(salida)) return false;
    for (const std::string& i : c.incluidos)
        if (mismofichero(i, true, salida)) {
            std::fprintf(stderr, "picaro-cli: %s sustituiría a un fichero que incluye la fuente: %s\n", que,
                         salida.c_str());
            return true;
        }
    return false;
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
                std::fprintf(stderr, "%s\n", entrada.error().c_str());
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
        const Pic& p = s.pic();
        if (const std::string m = fueradememoria(r.masalla, r.linea); !m.empty()) {
            std::fprintf(stderr, "%s\n", errorfichero(v.fichero, v.ruta, m, false).c_str());
            std::fprintf(stderr,
                         "picaro-cli: la memoria del %s acaba en %s; ¿es un programa para otro modelo? (use -m)\n",
                         std::string(p.modelo.nombre).c_str(), hexa(p.modelo.ultdir, 3).c_str());
            return;
        }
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
        s.abrefuente(v.ruta, v.fichero);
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
    x.v.conlistado = !o.listado.empty();
    if (!x.abre(o.fichero) || !x.ensamblafuente(true)) return entradamala;
    if (sobreincluido(x.s.ultimacarga(), salida, "el fichero HEX") ||
        sobreincluido(x.s.ultimacarga(), o.listado, "el listado"))
        return usomalo;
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

bool igualmodelo(std::string_view nombre, const std::string& escrito) {
    if (nombre.size() != escrito.size()) return false;
    for (size_t i = 0; i < nombre.size(); ++i)
        if (nombre[i] != std::toupper(static_cast<unsigned char>(escrito[i]))) return false;
    return true;
}

// A pin of port B that the external clock takes.
bool esdelreloj(const Pic& p, const Pin& pin) { return pin.puerto == 'B' && (p.modelo.pinesreloj >> pin.bit & 1) != 0; }

// The --pin options the model refuses; false, with the message, at the first.
bool pinesvalidos(const Orden& o, const Pic& p, bool relojexterno) {
    for (const Pin& pin : o.pines) {
        if (!pinexiste(p, NombrePin{pin.puerto, pin.bit})) {
            std::fprintf(stderr, "picaro-cli: el %s no tiene el pin %s\n", o.modelo.c_str(), pin.texto.c_str());
            return false;
        }
        if (relojexterno && esdelreloj(p, pin)) {
            std::fprintf(stderr, "picaro-cli: con --frec, el pin %s del %s es del oscilador\n", pin.texto.c_str(),
                         o.modelo.c_str());
            return false;
        }
    }
    return true;
}

// The plain run: steps of the button, or up to a count of cycles.
class PasosRun {
public:
    PasosRun(Sesion& x, const Orden& o, Perfil* perfil) : x_(x), o_(o), p_(x.s.pic()), perfil_(perfil) {}

    // Runs to the end the options give; returns the steps made.
    int64_t corre() {
        // Steps go in batches where nothing can stop them early: no step
        // takes more than maxciclospaso cycles, and a batch stays short enough
        // for a stop request. With every cell empty they go one by one, to
        // notice a whole lap of empty cells.
        bool todovacio = true;
        for (int dir = 0; dir <= p_.modelo.ultdir && todovacio; ++dir)
            todovacio = p_.memprog[static_cast<size_t>(dir)] == vacia;
        constexpr int64_t tandamaxima = 1 << 20;
        const bool porciclos = o_.ciclos.has_value();
        const int64_t tope = porciclos ? *o_.ciclos : o_.pasos;
        int64_t pasos = 0, total = 0;  // total: cycles run, across resets
        int vacios = 0;
        while (porciclos ? total < tope : pasos < tope) {
            if (o_.traza && !salidaviva()) break;  // nobody reads the trace
            // With the watchdog on, its overflow wakes a sleeping chip: a count
            // of cycles met before it is met asleep.
            const bool watchdog = x_.s.controles().WATCHDOG.marcado;
            if (p_.dormido && watchdog && porciclos && tope - total < p_.faltawdt()) {
                p_.duerme(tope - total);
                total = tope;
                break;
            }
            // Else only a reset wakes it, and its steps change nothing at all:
            // a count of cycles would never be reached.
            if (p_.dormido && !watchdog && (porciclos || !o_.traza)) {
                if (porciclos)
                    std::fprintf(stderr, "picaro-cli: el PIC está en modo SLEEP tras %s\n", ciclos(total).c_str());
                break;
            }
            // The step that wakes the chip goes alone: it may take many cycles.
            const int64_t n =
                todovacio || p_.dormido || perfil_ != nullptr
                    ? 1
                    : std::clamp<int64_t>(porciclos ? (tope - total) / maxciclospaso : tope - pasos, 1, tandamaxima);
            const int64_t hecho = avanza(n);
            total += hecho;
            pasos += hechos_;
            if (x_.s.disparada() >= 0) break;
            // A whole lap of empty cells counts nothing either.
            if (porciclos && (vacios = hecho == 0 ? vacios + 1 : 0) > 2048) {
                std::fprintf(stderr, "picaro-cli: no hay instrucciones que ejecutar tras %s\n", ciclos(total).c_str());
                break;
            }
        }
        return pasos;
    }

    // Back to the point after N-K steps, where a run of N-K steps ends (it
    // too stops where the chip went to sleep); false, with the message, when
    // the history does not reach that far.
    bool atras(int64_t pasos) {
        const int64_t vuelta = pasos - std::min(pasos, o_.pasos - *o_.atras);
        if (vuelta > x_.s.historial()) {
            std::fprintf(stderr, "picaro-cli: no se puede volver %lld pasos atrás: se guardan los últimos %lld\n",
                         static_cast<long long>(vuelta), static_cast<long long>(x_.s.historial()));
            return false;
        }
        const int64_t meta = x_.s.historial() - vuelta;
        if (o_.traza) trazaatras(meta);
        if (vuelta > 0) x_.s.vuelve(meta);
        return true;
    }

private:
    // Up to `n` steps; returns their cycles. Traced, one step of the button
    // with its line; otherwise steps without the window's side, which the
    // console never shows (sincroniza catches up at the end). `hechos_` gets
    // the steps made: fewer than asked after a watchdog reset or a SLEEP.
    int64_t avanza(int64_t n) {
        const int64_t antes = p_.contciclos;
        const int64_t desbordes = x_.v.desbordes;
        const int dirantes = p_.pc();
        const bool ejecuta = p_.memprog[static_cast<size_t>(dirantes & 2047)] != vacia && !p_.dormido;
        const bool dormia = p_.dormido;
        if (o_.traza) {
            const int dir = p_.pc();
            const int16_t palabra = p_.memprog[dir & 2047];
            const bool dormido = p_.dormido;
            x_.s.eje1();
            hechos_ = 1;
            traza_ = lineatraza(p_, dir, palabra, dormido);
            traza_ += '\n';
            sale(traza_);
        } else {
            hechos_ = x_.s.avanzavarios(n);
        }
        // A watchdog reset clears the count, and ends the steps: add what ran
        // before it.
        const int64_t c =
            x_.v.desbordes != desbordes ? x_.v.ciclosdesborde - antes + p_.contciclos : p_.contciclos - antes;
        if (perfil_ && hechos_ > 0) perfil_->paso(dirantes, ejecuta, dormia, c);
        return c;
    }

    // Each step undone shows the line it showed when it ran, newest first:
    // the steps are made again a piece at a time, and each piece's lines are
    // printed backwards.
    void trazaatras(int64_t meta) {
        constexpr int64_t trozo = 1 << 16;
        std::vector<std::string> lineas;
        for (int64_t fin = x_.s.historial(); fin > meta && salidaviva();) {
            const int64_t inicio = std::max(meta, fin - trozo);
            lineas.clear();
            x_.s.repasa(inicio, fin, [&](const Pic& antes, const Pic& despues) {
                std::string l = "< " + lineatraza(despues, antes.pc(), antes.memprog[antes.pc() & 2047], antes.dormido);
                l += '\n';
                lineas.push_back(std::move(l));
            });
            for (auto l = lineas.rbegin(); l != lineas.rend() && salidaviva(); ++l) sale(*l);
            fin = inicio;
        }
    }

    Sesion& x_;
    const Orden& o_;
    Pic& p_;
    Perfil* perfil_;  // each step one by one, counted there
    int64_t hechos_ = 0;
    std::string traza_;
};

}  // namespace

int ordenrun(const Orden& o) {
    Sesion x(o);
    if (!x.valida) return usomalo;
    Pic& p = x.s.pic();
    // On a model with an internal oscillator a frequency of its own means the
    // external clock, which takes the oscillator pins (GP4 and GP5).
    const bool relojexterno = o.frec && p.modelo.pinesreloj != 0;
    if (!pinesvalidos(o, p, relojexterno)) return usomalo;
    // The history keeps a bounded number of steps: a longer way back would
    // be refused only after the whole run.
    const int64_t alcance = static_cast<int64_t>(Historia::maxtramos()) * Historia::intervalo;
    if (o.atras && *o.atras > alcance) {
        std::fprintf(stderr,
                     "picaro-cli: no se puede volver %lld pasos atrás: se guardan como mucho los últimos %lld\n",
                     static_cast<long long>(*o.atras), static_cast<long long>(alcance));
        return usomalo;
    }
    MarchaCli marcha;
    if (!marcha.prepara(o, p)) return usomalo;
    if (!x.abre(o.fichero)) return entradamala;
    const bool fuente = clasefichero(o.fichero, x.v.ruta) == Clase::fuente;
    if (fuente ? !x.ensamblafuente() : !x.cargahex()) return entradamala;
    if (sobreincluido(x.s.ultimacarga(), o.vcd, "el fichero VCD")) return usomalo;
    // A converted source runs on the model it names; but the pins, the
    // stimulus and the clock were checked for the model of -m.
    const bool ajustado = !o.pines.empty() || !o.estimulo.empty() || o.frec.has_value() || !o.placa.empty();
    if (const std::string_view m = p.modelo.nombre;
        ajustado && x.s.ultimacarga().convertida && !igualmodelo(m, o.modelo)) {
        std::fprintf(stderr, "picaro-cli: %s es para el %s (use -m %s)\n", o.fichero.c_str(), std::string(m).c_str(),
                     std::string(m).c_str());
        return usomalo;
    }
    // By cycles, the run says so when it stops.
    if (!o.ciclos && !marcha.activa() &&
        std::all_of(p.memprog.begin(), p.memprog.begin() + p.modelo.ultdir + 1, [](int16_t w) { return w == vacia; }))
        std::fprintf(stderr, "picaro-cli: %s: el programa no tiene ninguna palabra: no hay nada que ejecutar\n",
                     o.fichero.c_str());
    // The HEX file's configuration word may choose the external clock too.
    if (!relojexterno && x.s.controles().fext.marcado)
        for (const Pin& pin : o.pines)
            if (esdelreloj(p, pin)) {
                std::fprintf(stderr,
                             "picaro-cli: con el reloj externo de la palabra de configuración, el pin %s "
                             "del %s es del oscilador\n",
                             pin.texto.c_str(), o.modelo.c_str());
                return usomalo;
            }

    if (!marcha.revisa(o, x.s)) return usomalo;
    // The conditions name the symbols of the program and the registers of its model.
    std::vector<Condicion> paradas;
    for (const std::string& t : o.pararsi) {
        auto c = leecondicion(t, p.modelo, x.s.simbolos());
        if (const auto* e = std::get_if<std::string>(&c)) {
            std::fprintf(stderr, "picaro-cli: --parar-si %s: %s\n", t.c_str(), e->c_str());
            return usomalo;
        }
        paradas.push_back(std::get<Condicion>(std::move(c)));
    }
    x.s.ponparadas(std::move(paradas));
    x.s.por();
    if (relojexterno) x.s.fextclick(true);
    if (o.frec) x.s.ponfrec(*o.frec);
    if (o.fr) x.s.ponfr(*o.fr);
    if (o.wdt) x.s.watchdog(true);
    for (const Pin& pin : o.pines) x.s.pinclick(pin.puerto, pin.bit, pin.nivel);
    if (marcha.activa()) return marcha.corre(x.s, x.v, o);

    std::optional<Perfil> perfil;
    if (o.perfil) {
        perfil.emplace();
        if (fuente) {
            const Ensamblado e = ensambla(x.v.textofuente, p.modelo.ultdir, false);
            if (e.correcto()) perfil->etiquetas(x.v.textofuente, e.simbolos, p.modelo.ultdir);
        }
    }
    PasosRun run(x, o, perfil ? &*perfil : nullptr);
    const int64_t pasos = run.corre();
    if (o.atras && *o.atras > 0 && !run.atras(pasos)) return entradamala;
    x.s.sincroniza();
    sale(lineasestado(p) + lineaparada(x.s));
    if (perfil) sale(perfil->texto());
    return correcto;
}

}  // namespace picaro::cli
