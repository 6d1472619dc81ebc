/*
 * Drives a run that follows a stimulus file, records a waveform or includes a board. prepara
 * checks the options and reads the events, revisa checks those events again under the loaded
 * program's settings, and corre executes until the goal, a stop or a signal. They hand on
 * eventos_, mclr_ and esquema_ through the object, so they must be called in that order. Refusals
 * are printed to standard error and come back as false or as an exit status.
 */
#include "cli/marcha.h"

#include <algorithm>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/simulador.h"
#include "app/texto.h"
#include "cli/estado.h"
#include "cli/estandar.h"
#include "cli/ordenes.h"
#include "cli/placa.h"
#include "cli/senales.h"
#include "files/informe.h"
#include "prueba/marcha.h"
#include "prueba/salida.h"
#include "prueba/texto.h"
#include "prueba/vcd.h"

namespace picaro::cli {

// Answers true without checking anything when none of the three options is given; activa tells the
// caller which case it was. Conflicts between options are looked for before any input is read, so
// a bad command line does not first wait for standard input to end.
bool MarchaCli::prepara(const Orden& o, const Pic& p) {
    activa_ = !o.estimulo.empty() || !o.vcd.empty() || !o.placa.empty();
    if (!activa_) return true;
    if (!preparaplaca(o, p)) return false;
    if (esestandar(o.vcd) && o.traza) {
        std::fprintf(stderr, "picaro-cli: --vcd - y --traza no pueden ir los dos a la salida estándar\n");
        return false;
    }
    // Standard input can be read to its end only once, so it cannot serve both files.
    if (esestandar(o.estimulo) && esestandar(o.fichero)) {
        std::fprintf(stderr, "picaro-cli: el programa y el estímulo no pueden venir los dos de la entrada estándar\n");
        return false;
    }
    if (!o.vcd.empty() && !esestandar(o.vcd)) {
        for (const std::string* entrada : {&o.fichero, &o.estimulo}) {
            if (entrada->empty() || !mismofichero(*entrada, true, o.vcd)) continue;
            std::fprintf(stderr, "picaro-cli: el fichero VCD sustituiría %s: %s\n",
                         entrada == &o.fichero ? "al programa" : "al estímulo", o.vcd.c_str());
            return false;
        }
    }
    // The watchdog is checked once the program is loaded: its configuration
    // word may turn it on.
    Permisos permiso = permisos(p, true, o.frec.has_value(), o.fr);
    // Must live until preparaestimulos has read the file, as ruta may point into its open
    // descriptor.
    Entrada entrada;
    std::string ruta = o.estimulo;
    if (esestandar(o.estimulo)) {
        if (!entrada.copia()) {
            std::fprintf(stderr, "%s\n", entrada.error().c_str());
            return false;
        }
        ruta = entrada.ruta();
    }
    EstimulosListos c = preparaestimulos(ruta, p, permiso);
    if (!c.leido) {
        std::fprintf(stderr, "%s\n", errorfichero(o.estimulo, ruta, "Error en lectura", false).c_str());
        return false;
    }
    if (c.error) {
        std::fprintf(stderr, "%s:%lld: %s\n", o.estimulo.c_str(), static_cast<long long>(c.error->linea),
                     c.error->mensaje.c_str());
        return false;
    }
    // Events are also checked against the board, or against a null pointer when there is none.
    if (const auto e = compruebaplaca(c.eventos, esquema_ ? &*esquema_ : nullptr)) {
        std::fprintf(stderr, "%s:%lld: %s\n", o.estimulo.c_str(), static_cast<long long>(e->linea), e->mensaje.c_str());
        return false;
    }
    eventos_ = std::move(c.eventos);
    mclr_ = permiso.mclr;
    if (mclr_)
        for (const Pin& pin : o.pines)
            if (pin.puerto == 'B' && pin.bit == p.modelo.pinmclr) {
                std::fprintf(stderr, "picaro-cli: el estímulo pulsa MCLR, y entonces %s%d es /MCLR: --pin %s\n",
                             std::string(p.modelo.puertos[1].prefijo).c_str(), pin.bit, pin.texto.c_str());
                return false;
            }
    return true;
}

// Turns an optional error into the answer revisa gives: none is true, and one is printed with the
// stimulus file's name and line, then false.
bool MarchaCli::falla(const Orden& o, const std::optional<ErrorLinea>& e) {
    if (!e) return true;
    std::fprintf(stderr, "%s:%lld: %s\n", o.estimulo.c_str(), static_cast<long long>(e->linea), e->mensaje.c_str());
    return false;
}

// Gathers what the run will really have: each permission comes from an option or from a box in the
// simulator's controls, so this must run after the program is loaded and has set them.
bool MarchaCli::revisa(const Orden& o, const Simulador& s) {
    if (eventos_.empty()) return true;
    const Pic& p = s.pic();
    const Controles& c = s.controles();
    Permisos entorno;
    entorno.watchdog = o.wdt || c.WATCHDOG.marcado;
    entorno.relojexterno = p.modelo.pinesreloj != 0 && (o.frec.has_value() || c.fext.marcado);
    // A frequency of zero generates no signal, so --fr 0 does not count as driving T0CKI.
    entorno.t0ckigenerada = o.fr.has_value() && valordecimal(*o.fr) > 0;
    entorno.mclrpalabra = p.modelo.pinmclr >= 0 && c.CMCLR.marcado;
    entorno.mclr = mclr_ || entorno.mclrpalabra;
    return falla(o, compruebaeventos(eventos_, p, entorno));
}

// Moves the events out of the object, so one prepara serves a single run. Statuses are usomalo for
// an unknown signal name, entradamala when the waveform cannot be opened or finished, 128 plus the
// signal for an interrupted run, and correcto otherwise.
int MarchaCli::corre(Simulador& s, Consola& v, const Orden& o) {
    Pic& p = s.pic();
    // On the 12C50x the MCLR button acts only with its box ticked, which
    // makes GP3 the /MCLR pin.
    if (mclr_) s.cmclr(true);

    Marcha m(s, Avisos{&v.desbordes, &v.ciclosdesborde});
    m.estimulos(std::move(eventos_));
    // Declared before vcd, whose writer holds a reference to it: locals are destroyed in reverse
    // order, so the destination outlives its user.
    Salida destino;
    std::optional<Vcd> vcd;
    if (!o.vcd.empty()) {
        // A name the model has no signal for is said before anything runs or is written.
        if (const auto m = o.senales ? senalrechazada(p, *o.senales) : std::nullopt) {
            std::fprintf(stderr, "picaro-cli: %s\n", m->c_str());
            return usomalo;
        }
        if (esestandar(o.vcd)) destino.usa(STDOUT_FILENO);
        else if (!destino.abre(o.vcd)) {
            std::fprintf(stderr, "%s\n",
                         errorfichero(o.vcd, conmotivo(errorescritura, destino.motivo()), true).c_str());
            return entradamala;
        }
        vcd.emplace(
            p, valordecimal(s.controles().FREC.texto),
            [&destino](std::string_view datos) { return destino.escribe(datos); }, o.senales ? &*o.senales : nullptr,
            esquema_ ? senalesplaca(*esquema_) : std::vector<Vcd::SenalPlaca>{});
        m.vcd(&*vcd);
        m.pasoapaso(o.vcdpaso);
    }
    std::optional<TerminalCli> terminal;
    if (esquema_) {
        m.placa(*esquema_);
        if (o.terminal) {
            terminal.emplace(s, terminal_, &Senales::parar);
            // The board may report bytes from several parts; only those of the part chosen as
            // terminal are passed on.
            m.recibe([&](size_t pieza, std::string_view bytes) {
                if (pieza == terminal_) terminal->recibe(bytes);
            });
        }
    }
    std::string linea;
    if (o.traza)
        m.traza([&](int dir, int16_t palabra, bool dormido) {
            // The string lives outside the lambda so that its storage can be reused from one
            // traced instruction to the next.
            linea = lineatraza(p, dir, palabra, dormido);
            linea += '\n';
            sale(linea);
            // sale learns of a failed write only when its 64 KiB buffer is flushed, so some
            // instructions may still run after the reader has gone.
            if (!salidaviva()) Senales::parar = 1;  // nobody reads the trace
        });

    // Ctrl+C ends the run at the next instruction boundary, and the
    // waveform is closed whole.
    Meta meta;
    // The goal is either a cycle count or a number of steps; when both are set, the cycles win.
    if (o.ciclos) meta.ciclo = *o.ciclos;
    else meta.pasos = o.pasos;
    // The lambda confines the Senales object to the run itself: it is destroyed before the signal
    // number is read below. With a terminal, the terminal runs the loop and is also told whether
    // the model has any wake-up sources.
    const Detencion parada = [&] {
        Senales senales;
        m.interrupcion(&Senales::parar);
        return terminal ? terminal->corre(m, meta, p.modelo.despertadores != 0) : m.avanza(meta);
    }();
    const int senal = Senales::senal();

    int estado = correcto;
    switch (parada) {
        // Sleep and reset are mentioned only when a cycle count was asked for; the exit status
        // stays correcto either way.
        case Detencion::dormido:
            if (o.ciclos)
                std::fprintf(stderr, "picaro-cli: el PIC está en modo SLEEP tras %s\n", ciclos(m.reloj()).c_str());
            break;
        case Detencion::enreset:
            if (o.ciclos)
                std::fprintf(stderr, "picaro-cli: el PIC sigue en reset (MCLR=0) tras %s\n", ciclos(m.reloj()).c_str());
            break;
        case Detencion::vacio:
            std::fprintf(stderr, "picaro-cli: no hay instrucciones que ejecutar tras %s\n", ciclos(m.reloj()).c_str());
            break;
        // Follows the shell convention: Ctrl+C is signal 2, which gives 130. With no signal
        // recorded, nothing is printed and the status is unchanged.
        case Detencion::interrumpida:
            if (senal != 0) {
                std::fprintf(stderr, "picaro-cli: ejecución interrumpida tras %s\n", ciclos(m.reloj()).c_str());
                estado = 128 + senal;
            }
            break;
        default: break;
    }
    if (vcd) {
        // The destination is closed only if the waveform ended well. A failure at either step
        // replaces the status chosen above, even an interruption's, and returns before the state
        // is printed.
        const bool escrito = m.termina() && destino.cierra();
        if (!escrito) {
            std::fprintf(stderr, "%s\n",
                         errorfichero(o.vcd, conmotivo(errorescritura, destino.motivo()), true).c_str());
            return entradamala;
        }
    }
    s.sincroniza();
    // With the waveform on standard output, the state goes to standard error.
    std::string texto = lineasestado(p);
    if (esquema_ && s.placa()) texto += textoplaca(*s.placa());
    texto += lineaparada(s);
    // Written to standard error directly, whereas text given to sale waits in the buffer until the
    // vuelca at the end of main.
    if (esestandar(o.vcd)) escribefd(STDERR_FILENO, texto);
    else sale(texto);
    return estado;
}

}  // namespace picaro::cli
