/*
 * Turns a test file and the program it names into checked cases, then runs each case on a
 * simulated chip of its own. Preparation reads the tests, loads an assembler source or a HEX file
 * into a program image, and checks every case against the chip model, resolving labels to
 * addresses in place; the first problem ends it. A run takes that prepared data, applies the
 * case's settings after a power-on reset and performs the steps in order until one fails. A
 * failing case is normally run a second time with tracing on, to add its last steps to the report.
 * Preparation must come first, because a run relies on addresses, settings and events already
 * checked.
 */
#include "prueba/casos.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>

#include "app/simulador.h"
#include "app/texto.h"
#include "asm/ensamblador.h"
#include "asm/listado.h"
#include "core/modelos.h"
#include "disasm/formato.h"
#include "files/fuente.h"
#include "files/hex.h"
#include "files/informe.h"
#include "files/lineas.h"
#include "importa/importa.h"
#include "prueba/casosplaca.h"
#include "prueba/marcha.h"
#include "prueba/registro.h"
#include "prueba/salida.h"
#include "prueba/traza.h"
#include "prueba/vcd.h"
#include "prueba/ventanamuda.h"

namespace picaro {

namespace {

namespace fs = std::filesystem;

// A name written in the test file, relative to its folder.
std::string junto(const std::string& carpeta, const std::string& nombre) {
    // An absolute name, or a folder that is empty or ".", leaves the name exactly as written.
    // Otherwise the two are joined and tidied as text, without looking at the disk: folder "a/b"
    // with "../x.asm" gives "a/x.asm".
    const fs::path p(nombre);
    if (p.is_absolute() || carpeta.empty() || carpeta == ".") return nombre;
    return (fs::path(carpeta) / p).lexically_normal().string();
}

// Both names stand for one file, whether or not it exists.
bool mismaruta(const std::string& a, const std::string& b) {
    // When both files exist the file system decides, so two different spellings or a link to the
    // same file still match. If either is missing, the paths are made absolute and canonical as
    // far as they exist and then compared. The error_code forms are used throughout, so a path
    // that cannot be examined does not throw.
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    const fs::path x = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path y = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return x == y;
}

// Compares without regard to case in s only, so ext must be given in lower case. A string shorter
// than ext cannot match and is turned away first, which keeps the index below from wrapping.
bool terminaen(const std::string& s, std::string_view ext) {
    if (s.size() < ext.size()) return false;
    for (size_t i = 0; i < ext.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - ext.size() + i])) != ext[i]) return false;
    return true;
}

// The position must be a real index into modelos: a negative one would become a huge index in the
// cast.
std::string nombremodelo(int pos) { return std::string(modelos[static_cast<size_t>(pos)].nombre); }

// Lays a case's settings over those of the whole file. Each setting is optional and the tests ask
// whether it is present, not what it holds, so a case that says watchdog no still overrides a file
// that says yes.
Ajustes encima(const Ajustes& base, const Ajustes& caso) {
    Ajustes a = base;
    if (caso.frecuencia) a.frecuencia = caso.frecuencia;
    if (caso.fr) a.fr = caso.fr;
    if (caso.watchdog) a.watchdog = caso.watchdog;
    if (caso.limite) a.limite = caso.limite;
    return a;
}

// Whether the model has the register an expectation reads.
std::string datorechazado(const Pic& p, const Espera& e) {
    // The result is the message to show, and an empty string means the register is accepted. Ports
    // are numbered from A, so 0 is port A and 2 is port C.
    const std::string modelo = "el " + nombremodelo(buscamodelo(p.modelo.nombre));
    switch (e.dato) {
        case Dato::pin:
            if (!pinexiste(p, e.pin)) return modelo + " no tiene el pin " + cita(e.nombre);
            return {};
        case Dato::trisa:
        case Dato::pinesa:
            if (!tienepuerto(p.modelo, 0)) return modelo + " no tiene puerto A";
            return {};
        case Dato::trisc:
        case Dato::pinesc:
            if (!tienepuerto(p.modelo, 2)) return modelo + " no tiene puerto C";
            return {};
        case Dato::tris:
        case Dato::gpio:
            // TRIS and GPIO are the names of the GPIO models only.
            if (p.modelo.ficheros[1] != "GPIO")
                return cita(e.nombre) + " es de los 12C50x: en el " + nombremodelo(buscamodelo(p.modelo.nombre)) +
                       " diga TRISB o PINESB";
            return {};
        default: return {};
    }
}

// Builds the prepared lists in l_ while pic_ serves as the model to check against and as the
// memory a HEX file is loaded into. The results are moved out at the end, so one object serves one
// call of prepara.
class Preparador {
public:
    Preparador(const std::string& nombre, const std::string& ruta, const std::string& carpeta, bool libres)
        : nombre_(nombre), ruta_(ruta), carpeta_(carpeta), libres_(libres) {}

    // The three stages run in this order because each needs the one before: lee finds the model
    // and the program's name, cargaprograma gives the symbols and the configuration word, and
    // compruebacasos uses both. The first stage that returns false stops the rest, and then only
    // the problems and the state are returned.
    Preparacion prepara() {
        Preparacion r;
        if (!lee() || !cargaprograma() || !compruebacasos()) {
            r.problemas = std::move(problemas_);
            r.estado = estado_;
            return r;
        }
        r.listas = std::move(l_);
        return r;
    }

private:
    // The state keeps the highest value reported, so a later, milder problem does not lower it. It
    // is 2 unless the caller says otherwise; problems of the program itself pass 1.
    void problema(const std::string& fichero, int64_t linea, std::string mensaje, int estado = 2) {
        problemas_.push_back({fichero, fichero, linea, std::move(mensaje), false});
        estado_ = std::max(estado_, estado);
    }
    // A file that the test file names at `linea`, taken from its folder;
    // one outside its folder tree only when the command line allows it.
    std::optional<std::string> nombrado(const std::string& nombre, int64_t linea) {
        // The joined path is both what is checked and what is returned, so a name with ".." is
        // judged by where it ends up and not by how it was written.
        std::string r = junto(carpeta_, nombre);
        if (libres_ || dentro(carpeta_, r)) return r;
        problema(
            nombre_, linea,
            "el fichero " + cita(nombre) + " queda fuera de la carpeta del fichero de pruebas (use --rutas-libres)");
        return std::nullopt;
    }

    void lectura(const std::string& fichero, const std::string& ruta, int estado) {
        problemas_.push_back({fichero, ruta, 0, "Error en lectura", true});
        estado_ = std::max(estado_, estado);
    }

    // Feeds the test file to the reader line by line. A read error returns at once, before the
    // reader is asked for its verdict, so a half-read file is not reported as a badly written one.
    bool lee() {
        LectorPruebas lector;
        LectorLineas f(ruta_);
        std::string linea;
        for (;;) {
            const LectorLineas::Estado e = f.siguiente(linea);
            if (e == LectorLineas::Estado::error) {
                lectura(nombre_, ruta_, 2);
                return false;
            }
            // The reader can end the loop early by returning false. Both ways out lead to termina,
            // which hands over the error if there is one.
            if (e == LectorLineas::Estado::fin || !lector.linea(linea)) break;
        }
        if (const auto& e = lector.termina()) {
            problema(nombre_, e->linea, e->mensaje);
            return false;
        }
        l_.nombre = nombre_;
        l_.ruta = ruta_;
        l_.pruebas = std::move(lector.pruebas());
        // The model is looked up from l_.pruebas because the reader's own copy has just been moved
        // from.
        l_.modelo = buscamodelo(l_.pruebas.modelo);
        return true;
    }

    bool cargaprograma() {
        Pruebas& t = l_.pruebas;
        const auto programa = nombrado(t.programa, t.lineaprograma);
        if (!programa) return false;
        l_.programa = *programa;
        // The model is set before anything is loaded or checked, since the assembler's upper limit
        // and the later address checks read it from pic_. The memory is then filled with vacia, so
        // that words the HEX file does not mention have a known value.
        pic_.ponmodelo(l_.modelo);
        pic_.memprog.fill(vacia);
        if (mismaruta(l_.programa, ruta_)) {
            problema(nombre_, t.lineaprograma, "el programa sería el propio fichero de pruebas");
            return false;
        }
        std::error_code ec;
        // A directory or a missing file is reported as a read error of the program, with state 1,
        // before either loader is tried.
        if (fs::is_directory(l_.programa, ec) || !fs::exists(l_.programa, ec)) {
            lectura(l_.programa, l_.programa, 1);
            return false;
        }
        // The name as written in the test file decides the path taken: .asm in any mixture of case
        // is assembled, and everything else is loaded as HEX.
        if (terminaen(t.programa, ".asm")) {
            l_.fuente = true;
            const InformeFuente f = cargaasm(l_.programa);
            if (!f.completo) {
                lectura(l_.programa, l_.programa, 1);
                return false;
            }
            std::string texto = f.texto;
            // Conversion comes before assembly because it replaces the text and may also change
            // the model, and with it the ultdir that the assembler is given below.
            l_.convertido = esgpasm(texto);
            if (l_.convertido && !convierte(texto)) return false;
            const Ensamblado e = ensambla(texto, pic_.modelo.ultdir);
            if (!e.correcto()) {
                problema(l_.programa, e.error->linea, e.error->mensaje, 1);
                return false;
            }
            std::copy(e.memoria.begin(), e.memoria.end(), l_.memoria.begin());
            l_.simbolos = e.simbolos;
            // The converted text's lines are not the file's.
            if (!l_.convertido) l_.direcciones = direccionesdelistado(e.listado);
            return true;
        }
        // The loader writes into pic_, so its memory is copied to l_.memoria only once the load
        // has succeeded.
        const InformeCarga c = carga(l_.programa, nomfich(l_.programa), pic_);
        if (c.fin == FinCarga::error) {
            estado_ = std::max(estado_, 1);
            // A message about words beyond the memory takes the place of the loader's own
            // messages: it is reported alone and the function returns.
            if (std::string m = fueradememoria(c.masalla, c.lineaparada); !m.empty()) {
                problemas_.push_back({l_.programa, l_.programa, 0, std::move(m), true});
                return false;
            }
            for (const Mensaje& m : c.mensajes) {
                // A message that begins as a read error gets the same mark that lectura sets.
                // Other messages carry a different mark, so the two kinds can be told apart when
                // shown.
                if (m.texto.starts_with("Error en lectura"))
                    problemas_.push_back({l_.programa, l_.programa, 0, m.texto, true});
                else problemas_.push_back({l_.programa, l_.programa, 0, m.texto, false, true});
            }
            estado_ = std::max(estado_, 1);
            return false;
        }
        // When the load succeeds its messages do not stop the tests; they are kept as warnings.
        for (const Mensaje& m : c.mensajes) l_.avisos.push_back(m.texto);
        l_.memoria = pic_.memprog;
        l_.configuracion = c.configuracion;
        return true;
    }

    // A source written for gpasm, converted as the window converts it: the
    // model it names, unless the test file names another, and its __CONFIG.
    bool convierte(std::string& texto) {
        // Each included path is noted before it is read, so it is in the list even if the read
        // fails. compruebavcd later uses the list to keep a waveform from replacing one of these
        // files.
        const auto lee = [this](const std::string& ruta) {
            l_.incluidos.push_back(ruta);
            return leetexto(ruta);
        };
        const Importacion r = importa(texto, l_.programa, l_.modelo, lee);
        if (!r.correcto()) {
            for (const MensajeImportacion& m : r.errores) problema(m.fichero, m.linea, m.texto, 1);
            return false;
        }
        // A source that names another model wins only if the test file has no model line of its
        // own. When lineamodelo is above 0 the two contradict each other and preparation stops,
        // blaming that line. Otherwise pic_ is changed together with l_.modelo, as the checks read
        // one and the run reads the other.
        if (r.modelodefuente && r.modelo != l_.modelo) {
            if (l_.pruebas.lineamodelo > 0) {
                problema(
                    nombre_, l_.pruebas.lineamodelo,
                    "el programa es para el " + nombremodelo(r.modelo) + ", no para el " + nombremodelo(l_.modelo));
                return false;
            }
            l_.modelo = r.modelo;
            pic_.ponmodelo(l_.modelo);
        }
        l_.configuracion = r.configuracion;
        // The caller's text is replaced in place, and this converted text is what it goes on to
        // assemble.
        texto = r.texto;
        return true;
    }

    // A label's address, or a message.
    std::optional<Condicion> condicion(const PasoCaso& p) {
        // The reading yields either a condition or a message, and a message is charged to the line
        // of the step.
        auto c = leecondicion(p.condicion, pic_.modelo, l_.simbolos);
        if (auto* m = std::get_if<std::string>(&c)) {
            problema(nombre_, p.linea, std::move(*m));
            return std::nullopt;
        }
        return std::get<Condicion>(std::move(c));
    }
    // Finds the first symbol with exactly this name and passes its value through the range check
    // of direccion, because a symbol can hold a number that is no program address. A HEX program
    // has no labels, so it gets its own message instead of "unknown label".
    std::optional<int> etiqueta(const std::string& nombre, int64_t linea) {
        if (!l_.fuente) {
            problema(nombre_, linea, "el programa es un fichero HEX, que no tiene etiquetas: " + cita(nombre));
            return std::nullopt;
        }
        for (const Simbolo& s : l_.simbolos)
            if (s.nombre == nombre) return direccion(s.valor, nombre, linea);
        problema(nombre_, linea, "etiqueta desconocida: " + cita(nombre));
        return std::nullopt;
    }
    // Accepts 0 up to and including the model's last address and returns it unchanged. The text as
    // written is passed along only for the message.
    std::optional<int> direccion(int d, const std::string& escrito, int64_t linea) {
        if (d >= 0 && d <= pic_.modelo.ultdir) return d;
        problema(nombre_, linea,
                 cita(escrito) + " está fuera de la memoria del " + nombremodelo(buscamodelo(pic_.modelo.nombre)) +
                     " (000 a " + textovalor(Dato::pc, pic_.modelo.ultdir) + ")");
        return std::nullopt;
    }

    // Cases are checked in file order, and their waveforms gather in vcds_ on the way. The second
    // pass is needed because a case may read a stimulus that another one writes: if case 1 reads
    // a.txt and case 2 writes a.txt, the check of case 2 compares only with its own stimulus and
    // lets it through.
    bool compruebacasos() {
        for (size_t i = 0; i < l_.pruebas.casos.size(); ++i)
            if (!compruebacaso(i)) return false;
        // The waveforms replace no input of another case either.
        for (const CasoListo& k : l_.casos) {
            if (k.estimulo.empty()) continue;
            if (const auto v = vcds_.busca(k.estimulo)) {
                problema(nombre_, v->linea,
                         "el fichero VCD sustituiría al estímulo de la línea " +
                             std::to_string(l_.pruebas.casos[k.indice].lineaestimulo));
                return false;
            }
        }
        return true;
    }

    // Case `i` checked and made ready; `vcds_` gets its waveform.
    bool compruebacaso(size_t i) {
        Caso& c = l_.pruebas.casos[i];
        CasoListo k;
        // The index ties the prepared case to its entry in l_.pruebas.casos, where the run finds
        // the steps and the name.
        k.indice = i;
        k.ajustes = encima(l_.pruebas.ajustes, c.ajustes);
        // The configuration word as the chip reads it, where the file sets
        // nothing else: WDTE (bit 2); where the model has them, MCLRE (bit 4)
        // and any oscillator but the internal one (FOSC = 10).
        const std::optional<int> cfg = l_.configuracion;
        // A setting in the test file wins over the word. With no setting, a word of 00E has bit 2
        // set and turns the watchdog on, while 00A leaves it off; with no word either, it stays
        // unset and later counts as off.
        if (!k.ajustes.watchdog && cfg) k.ajustes.watchdog = (*cfg & 0x004) != 0;
        // A frequency in the settings is enough to make the clock external on a model with clock
        // pins. Otherwise the two low bits decide: 00E ends in 10 and stays internal, while 00F
        // ends in 11 and is external. Without a frequency or a word the result is false.
        k.relojexterno =
            pic_.modelo.pinesreloj != 0 && (k.ajustes.frecuencia.has_value() || (cfg && (*cfg & 0x003) != 0x002));
        Permisos e = permisos(pic_, k.ajustes.watchdog.value_or(false), k.ajustes.frecuencia.has_value(), k.ajustes.fr);
        e.relojexterno = k.relojexterno;
        std::string estimulo;
        if (!c.estimulo.empty()) {
            const auto e = nombrado(c.estimulo, c.lineaestimulo);
            if (!e) return false;
            estimulo = *e;
            if (mismaruta(estimulo, ruta_)) {
                problema(nombre_, c.lineaestimulo, "el estímulo sería el propio fichero de pruebas");
                return false;
            }
        }
        // True when a step of the case acts on MCLR, either by setting the pin or by pressing its
        // button. It is worked out before the stimulus is prepared because that call takes it into
        // account.
        const bool pulsa = std::any_of(c.pasos.begin(), c.pasos.end(), [](const PasoCaso& p) {
            if (p.tipo == PasoCaso::Tipo::pin)
                return std::any_of(p.pines.begin(), p.pines.end(), [](const auto& x) { return x.first == pinmclr; });
            return p.tipo == PasoCaso::Tipo::pulsa && p.boton == Accion::mclr;
        });
        e.mclrpalabra = pic_.modelo.pinmclr >= 0 && cfg && (*cfg & 0x010) != 0;
        // The permissions in e must be complete by here. k.mclr is copied from them only after
        // this call, and the same e then judges each step of the case.
        EstimulosListos ev = preparaestimulos(estimulo, pic_, e, pulsa || e.mclrpalabra);
        // Two different failures: the stimulus could not be read at all, or it was read and one of
        // its lines is wrong. The second is reported against the stimulus file and not against the
        // test file.
        if (!ev.leido) {
            lectura(estimulo, estimulo, 2);
            return false;
        }
        if (ev.error) {
            problema(estimulo, ev.error->linea, ev.error->mensaje);
            return false;
        }
        k.eventos = std::move(ev.eventos);
        k.estimulo = estimulo;
        k.mclr = e.mclr;
        // Has to follow the assignments above, since it checks k.eventos against the board and
        // names k.estimulo in its messages.
        if (!preparaplaca(c, k)) return false;
        for (PasoCaso& p : c.pasos)
            if (!compruebapaso(p, e)) return false;
        // The waveform is looked at after the stimulus path is known, because writing over that
        // input is one of the things refused.
        if (!c.vcd.empty()) {
            const auto v = nombrado(c.vcd, c.lineavcd);
            if (!v || !compruebavcd(c, *v, estimulo)) return false;
            k.vcd = *v;
        }
        if (!compruebasenales(c)) return false;
        l_.casos.push_back(std::move(k));
        return true;
    }

    // One step of a case against the model and the settings; addresses and
    // labels are resolved in place.
    bool compruebapaso(PasoCaso& p, const Permisos& e) {
        switch (p.tipo) {
            case PasoCaso::Tipo::pin:
                // pines and escritos run in parallel: the same index gives the pin and the way it
                // was written, which the message quotes. The first refused pin ends the check.
                for (size_t i = 0; i < p.pines.size(); ++i)
                    if (std::string m = pinrechazado(pic_, e, p.pines[i].first, p.escritos[i]); !m.empty()) {
                        problema(nombre_, p.linea, m);
                        return false;
                    }
                return true;
            case PasoCaso::Tipo::pulsa:
                if (std::string m = botonrechazado(e, p.boton); !m.empty()) {
                    // For the watchdog button the message also shows the setting that would allow
                    // it.
                    problema(nombre_, p.linea, m + (p.boton == Accion::wdt ? " (watchdog si)" : ""));
                    return false;
                }
                return true;
            case PasoCaso::Tipo::ejecuta:
                // A numeric address is only checked, whereas a label is looked up and its address
                // stored in cuanto, so the run treats both alike. Counts of cycles or steps and
                // the wait for sleep need no check against the model.
                if (p.hasta == Hasta::direccion)
                    return direccion(static_cast<int>(p.cuanto), textovalor(Dato::pc, p.cuanto), p.linea).has_value();
                // Only the success of the reading matters here. The condition itself is dropped,
                // and ejecutacondicion reads it again with the same model and symbols.
                if (p.hasta == Hasta::condicion) return condicion(p).has_value();
                if (p.hasta == Hasta::etiqueta) {
                    const auto d = etiqueta(p.etiqueta, p.linea);
                    if (!d) return false;
                    p.cuanto = *d;
                }
                return true;
            case PasoCaso::Tipo::pon: return compruebapon(p);
            case PasoCaso::Tipo::mide: return compruebamide(p);
            case PasoCaso::Tipo::espera:
                for (Espera& x : p.esperas) {
                    if (std::string m = datorechazado(pic_, x); !m.empty()) {
                        problema(nombre_, p.linea, m);
                        return false;
                    }
                    // Of the registers, only PC is compared with a program address, so only its
                    // value is range checked. After this valor holds the address even if the file
                    // gave a label.
                    if (x.dato != Dato::pc) continue;
                    const auto d = x.etiqueta.empty()
                                       ? direccion(static_cast<int>(x.valor), textovalor(Dato::pc, x.valor), p.linea)
                                       : etiqueta(x.etiqueta, p.linea);
                    if (!d) return false;
                    x.valor = *d;
                }
                return true;
            case PasoCaso::Tipo::placa:
            case PasoCaso::Tipo::esperaplaca: return true;  // in preparaplaca
        }
        return true;
    }

    // The case's board read and its actions and expectations checked
    // against it (prueba/casosplaca.h).
    bool preparaplaca(const Caso& c, CasoListo& k) {
        // A board named by the case replaces the one named for the whole file, and the line
        // follows the same choice so that messages point to the name really used.
        const bool propia = !c.placa.empty();
        const std::string& nombre = propia ? c.placa : l_.pruebas.placa;
        const int64_t linea = propia ? c.lineaplaca : l_.pruebas.lineaplaca;
        if (!nombre.empty()) {
            const auto ruta = nombrado(nombre, linea);
            if (!ruta) return false;
            const ErrorPlacaPrueba e = leeplacaprueba(*ruta, pic_.modelo, k.placa);
            if (e.lectura) {
                lectura(*ruta, *ruta, 2);
                return false;
            }
            if (e.error) {
                // An error inside the board file is shown with that file's own line; any other is
                // charged to the line of the test file that names the board.
                problema(e.enfichero ? *ruta : nombre_, e.enfichero ? e.error->linea : linea, e.error->mensaje);
                return false;
            }
        }
        // A case without a board passes a null pointer, and its events and steps go through the
        // same checks with it.
        const Esquema* esquema = k.placa ? &*k.placa : nullptr;
        if (const auto e = compruebaplaca(k.eventos, esquema)) {
            problema(k.estimulo, e->linea, e->mensaje);
            return false;
        }
        for (const PasoCaso& p : c.pasos)
            if (const auto m = compruebapasoplaca(p, esquema)) {
                problema(nombre_, p.linea, *m);
                return false;
            }
        return true;
    }

    // The registers of a pon, on the model; a symbol becomes its file.
    bool compruebapon(PasoCaso& p) {
        for (Espera& x : p.esperas) {
            if (std::string m = datorechazado(pic_, x); !m.empty()) {
                problema(nombre_, p.linea, m);
                return false;
            }
            // The bank number sits from bit 5 of FSR upwards, and bits outside mascfsr do not
            // exist on the model. With a mask of 1F, bank 1 becomes 20, falls outside and is
            // refused; with a mask of 7F, banks 0 to 3 pass.
            if (x.dato == Dato::banco && ((x.banco << 5) & ~pic_.modelo.mascfsr) != 0) {
                problema(nombre_, p.linea,
                         "el " + nombremodelo(buscamodelo(pic_.modelo.nombre)) + " no tiene el banco " +
                             std::to_string(x.banco) + ": " + cita(x.nombre));
                return false;
            }
            // Registers given by their own name are finished here; only those given by a symbol
            // need looking up.
            if (x.etiqueta.empty()) continue;
            if (!l_.fuente) {
                problema(nombre_, p.linea, "el programa es un fichero HEX, que no tiene símbolos: " + cita(x.nombre));
                return false;
            }
            const auto s = std::find_if(l_.simbolos.begin(), l_.simbolos.end(),
                                        [&](const Simbolo& y) { return y.nombre == x.etiqueta; });
            if (s == l_.simbolos.end()) {
                problema(nombre_, p.linea, "símbolo desconocido: " + cita(x.nombre));
                return false;
            }
            // A symbol may be any number, so it must land on a register: 01 to 1F. Address 0 is
            // the indirect one and names no register of its own, and PCL is excluded by name.
            if (s->valor < 1 || s->valor > 0x1F || s->valor == PCL) {
                problema(nombre_, p.linea,
                         cita(x.nombre) + " vale " + hexa(s->valor & 0xFFFF, 2) +
                             ", que no es un registro que se pueda poner (de 01 a 1F, sin PCL)");
                return false;
            }
            // From here on the symbol is just a file address, which pon turns into a click on the
            // right row.
            x.direccion = s->valor;
        }
        return true;
    }

    // Both ends of a mide, as ejecuta hasta takes them.
    bool compruebamide(PasoCaso& p) {
        // The first turn takes the start and the second the end. d refers to the field of the step
        // itself, so a label's address is written back where the run will read it.
        for (int i = 0; i < 2; ++i) {
            int64_t& d = i == 0 ? p.cuanto : p.cuantofin;
            const std::string& e = i == 0 ? p.etiqueta : p.etiquetafin;
            const auto r =
                e.empty() ? direccion(static_cast<int>(d), textovalor(Dato::pc, d), p.linea) : etiqueta(e, p.linea);
            if (!r) return false;
            d = *r;
        }
        return true;
    }

    // A case's waveform replaces no input and no other case's waveform.
    // The signals a case keeps are the model's.
    bool compruebasenales(const Caso& c) {
        // A case that lists no signals passes without a check.
        const auto m = c.senales ? senalrechazada(pic_, *c.senales) : std::nullopt;
        if (m) problema(nombre_, c.lineasenales, *m);
        return !m;
    }

    bool compruebavcd(const Caso& c, const std::string& vcd, const std::string& estimulo) {
        // The first match in the chain gives the wording, and a null pointer means the waveform
        // replaces no input of this case. The empty stimulus is ruled out first because it names
        // no file to compare.
        const char* que = mismaruta(vcd, ruta_)                           ? "al propio fichero de pruebas"
                          : mismaruta(vcd, l_.programa)                   ? "al programa"
                          : !estimulo.empty() && mismaruta(vcd, estimulo) ? "al estímulo"
                          : std::any_of(l_.incluidos.begin(), l_.incluidos.end(),
                                        [&](const std::string& i) { return mismaruta(vcd, i); })
                              ? "a un fichero que incluye el programa"
                              : nullptr;
        if (que) {
            problema(nombre_, c.lineavcd, std::string("el fichero VCD sustituiría ") + que);
            return false;
        }
        // One call both looks the path up and records it: a result means an earlier case already
        // holds that path, and its line is quoted. Paths that replace an input have returned
        // before this point and are not recorded.
        if (const auto otro = vcds_.anota(vcd, {nombre_, c.lineavcd, {}})) {
            problema(nombre_, c.lineavcd,
                     "otro caso ya escribe ese fichero VCD (línea " + std::to_string(otro->linea) + ")");
            return false;
        }
        return true;
    }

    std::string nombre_, ruta_, carpeta_;
    bool libres_ = false;
    // Waveform paths of all the cases checked so far; it is shared between them so that two cases
    // cannot write the same file.
    Registro vcds_;
    PruebasListas l_;
    // Used for its model and its program memory only; no instruction is run on it here.
    Pic pic_;
    std::vector<Problema> problemas_;
    // 0 while nothing is wrong, 1 for trouble with the program, and 2 for trouble with the test
    // file or the inputs its cases name.
    int estado_ = 0;
};

// Gives the present value of the register an expectation names. The names kept for the GPIO models
// share the storage of port B, and sleep is told as 1 or 0 so that it compares like any number.
int64_t lee(const Pic& p, const Espera& e) {
    switch (e.dato) {
        case Dato::pin: return nivelpin(p, e.pin);
        case Dato::w: return p.regesp[RW];
        case Dato::pc: return p.regesp[RPC];
        case Dato::status: return p.regfich[STATUS];
        case Dato::fsr: return p.leido(FSR);
        case Dato::option: return p.regesp[ROPTION];
        case Dato::tmr0: return p.regfich[TMR0];
        case Dato::pcl: return p.regfich[PCL];
        case Dato::trisa: return p.regesp[RTRISA];
        case Dato::trisb:
        case Dato::tris: return p.regesp[RTRISB];
        case Dato::trisc: return p.regesp[RTRISC];
        case Dato::pinesa: return p.pinesa;
        case Dato::pinesb:
        case Dato::gpio: return p.pinesb;
        case Dato::pinesc: return p.pinesc;
        case Dato::fichero: return p.leido(e.direccion);
        // Banked registers start at address 10 hexadecimal, so 16 is taken off to index within the
        // bank: address 1A is entry 10. The address must therefore not be below 16.
        case Dato::banco: return p.regbanco[static_cast<size_t>(e.banco)][static_cast<size_t>(e.direccion - 16)];
        case Dato::ciclos: return p.contciclos;
        case Dato::dormido: return p.dormido ? 1 : 0;
    }
    return 0;
}

// The clock plus a count, held at its largest: the counts of a file may
// add up past its range while the chip sleeps.
int64_t mas(int64_t a, int64_t b) {
    int64_t r;
    return __builtin_add_overflow(a, b, &r) ? Meta::sinfin : r;
}

}  // namespace

Preparacion preparapruebas(const std::string& nombre, const std::string& ruta, const std::string& carpeta,
                           bool rutaslibres) {
    return Preparador(nombre, ruta, carpeta, rutaslibres).prepara();
}

namespace {

// One case being run: a fresh chip with the program after a power-on reset,
// the settings as picaro-cli run gives them, then its steps in order until
// the first failure.
class Corrida {
public:
    // With `trazadesde` the run keeps the steps from that one on, and writes
    // no waveform.
    Corrida(const PruebasListas& l, const CasoListo& k, const volatile std::sig_atomic_t* interrupcion,
            std::optional<int64_t> trazadesde = std::nullopt)
        : l_(l), k_(k), c_(l.pruebas.casos[k.indice]), trazadesde_(trazadesde) {
        r_.nombre = c_.nombre;
        r_.linea = c_.linea;
        v_.pic = &s_.pic();
        s_.arranque();
        s_.sinhistoria();
        // The model is chosen before the program is copied in and the chip reset, so that both
        // happen on the right chip. It is left alone when it is already the one wanted.
        if (buscamodelo(s_.pic().modelo.nombre) != l.modelo) s_.eligemodelo(l.modelo);
        Pic& p = s_.pic();
        p.memprog = l.memoria;
        s_.listaprog();
        s_.por();
        // The settings go in after the reset, through the same controls a user would work. They
        // were settled during preparation, including what the configuration word implies.
        if (k.relojexterno) s_.fextclick(true);
        if (k.ajustes.frecuencia) s_.ponfrec(*k.ajustes.frecuencia);
        if (k.ajustes.fr) s_.ponfr(*k.ajustes.fr);
        if (k.ajustes.watchdog.value_or(false)) s_.watchdog(true);
        if (k.mclr) s_.cmclr(true);
        // The most cycles that a run to an address, a label, sleep or a condition may take. Runs
        // for a given count do not use it.
        limite_ = k.ajustes.limite.value_or(limitehasta);
        m_.estimulos(k.eventos);
        m_.interrupcion(interrupcion);
        if (k.placa) m_.placa(*k.placa);
    }

    // The last steps traced, oldest first.
    std::string ultimos() const {
        std::string r;
        // trazados_ counts every step traced, while the array keeps only the latest by reusing its
        // slots. Were pasosdetalle 4 and 6 steps traced, i would go from 2 to 5 and read slots 2,
        // 3, 0 and 1, which is oldest first.
        for (size_t i = trazados_ > pasosdetalle ? trazados_ - pasosdetalle : 0; i < trazados_; ++i)
            r += "  " + ultimos_[i % pasosdetalle] + '\n';
        return r;
    }

    ResultadoCaso corre() {
        // The traced run opens no waveform, so the file from the first run is not overwritten.
        if (!k_.vcd.empty() && !trazadesde_) {
            if (!salida_.abre(k_.vcd)) {
                // A failure to open is recorded like any other, so the loop below stops before its
                // first step.
                falla(c_.lineavcd, "vcd", k_.vcd + ": " + conmotivo(errorescritura, salida_.motivo()));
            } else {
                // Built here and not in the constructor's list because it takes the frequency
                // after the settings have been applied. m_ receives a pointer into vcd_, which
                // must therefore stay in place until the run ends.
                vcd_.emplace(
                    s_.pic(), valordecimal(s_.controles().FREC.texto),
                    [this](std::string_view datos) { return salida_.escribe(datos); },
                    c_.senales ? &*c_.senales : nullptr,
                    k_.placa ? senalesplaca(*k_.placa) : std::vector<Vcd::SenalPlaca>{});
                m_.vcd(&*vcd_);
            }
        }
        for (const PasoCaso& paso : c_.pasos) {
            if (!r_.bien) break;
            switch (paso.tipo) {
                case PasoCaso::Tipo::pin: pines(paso); break;
                case PasoCaso::Tipo::pulsa: pulsa(paso); break;
                case PasoCaso::Tipo::ejecuta: ejecuta(paso); break;
                case PasoCaso::Tipo::espera: espera(paso); break;
                case PasoCaso::Tipo::placa: m_.aplica(paso.accion); break;
                case PasoCaso::Tipo::esperaplaca:
                    if (auto m = faltaplaca(s_.placa(), paso.esperaplaca)) falla(paso.linea, "espera", std::move(*m));
                    break;
                case PasoCaso::Tipo::pon: pon(paso); break;
                case PasoCaso::Tipo::mide: mide(paso); break;
            }
        }
        // The waveform is finished even when a step has failed, so it can be studied. If the
        // finishing fails too, falla keeps the earlier failure. A file that never opened leaves
        // vcd_ empty and is not reported twice.
        if (vcd_ && !(m_.termina() && salida_.cierra()))
            falla(c_.lineavcd, "vcd", k_.vcd + ": " + conmotivo(errorescritura, salida_.motivo()));
        r_.ejecutadas = m_.ejecutadas();
        // The result is moved out, so corre can be called once per object.
        return std::move(r_);
    }

private:
    // Only the first failure counts; later calls return without changing anything. The number of
    // steps is kept so that the second run knows where to begin tracing, and PC and the cycle
    // count are kept so that the two runs can be compared.
    void falla(int64_t linea, const std::string& tipo, std::string mensaje) {
        if (!r_.bien) return;
        r_.bien = false;
        r_.tipo = tipo;
        r_.mensaje = l_.nombre + ':' + std::to_string(linea) + ": " + mensaje;
        r_.pasos = m_.pasos();
        const Pic& p = s_.pic();
        r_.detalle = "PC=" + textovalor(Dato::pc, p.regesp[RPC]) + " CICLOS=" + std::to_string(p.contciclos) + '\n';
    }

    void pines(const PasoCaso& paso) {
        // Each pin is applied as an event of its own, in the order written, and not as one joint
        // change.
        for (const auto& [pin, nivel] : paso.pines) {
            Evento e;
            e.pin = pin;
            e.nivel = nivel;
            m_.aplica(e);
        }
    }

    void pulsa(const PasoCaso& paso) {
        Evento e;
        e.accion = paso.boton;
        m_.aplica(e);
    }

    // The run to `meta`; traced, at full speed up to the first step kept
    // (the trace makes the steps go one by one), and as one run would stop.
    Detencion avanza(Meta meta) {
        if (!trazadesde_) return m_.avanza(meta);
        if (m_.pasos() < *trazadesde_) {
            const int64_t antes = m_.pasos();
            Meta hasta = meta;
            // The first leg ends at the step where tracing begins or at the caller's own limit,
            // whichever is nearer. With tracing from step 1000, 400 steps done and 2000 asked for,
            // this leg is 600 steps.
            hasta.pasos = std::min(meta.pasos, *trazadesde_ - antes);
            const Detencion d = m_.avanza(hasta);
            // Anything but a stop at the tracing point is a real end of the run, including a cycle
            // limit met before it, and goes back to the caller untouched.
            if (d != Detencion::limite || m_.pasos() < *trazadesde_) return d;
            // Steps are counted from where each leg starts, so those done are taken off: 2000 less
            // 600 leaves 1400. The cycle goal is a point on the clock and needs no change.
            if (meta.pasos != Meta::sinfin) meta.pasos -= m_.pasos() - antes;
        }
        // The trace is installed once and stays on for the remaining steps of the case.
        if (!trazando_) {
            trazando_ = true;
            m_.traza([this](int dir, int16_t palabra, bool dormido) {
                ultimos_[trazados_++ % pasosdetalle] = lineatraza(s_.pic(), dir, palabra, dormido);
            });
        }
        return m_.avanza(meta);
    }

    // The ends a run can meet whatever it was run to.
    void cortada(const PasoCaso& paso, Detencion parada) {
        switch (parada) {
            case Detencion::vacio:
                falla(paso.linea, "ejecuta",
                      "no hay instrucciones que ejecutar tras " + ciclos(m_.reloj()) + " del caso");
                break;
            case Detencion::interrumpida:
                falla(paso.linea, "interrumpido", "interrumpido");
                // Marks the result so that correcaso does not run an interrupted case again.
                r_.interrumpido = true;
                break;
            case Detencion::fallo:
                // A failed write is charged to the line that names the waveform, not to the step
                // that was running, and its type keeps the case from being repeated.
                falla(c_.lineavcd, "vcd", k_.vcd + ": " + conmotivo(errorescritura, salida_.motivo()));
                break;
            default: break;
        }
    }

    // `ejecuta hasta CONDICIÓN`: the run with the condition as the
    // simulator's only data stop (the file was checked with the same reading).
    void ejecutacondicion(const PasoCaso& paso) {
        auto leida = leecondicion(paso.condicion, s_.pic().modelo, l_.simbolos);
        if (!std::holds_alternative<Condicion>(leida)) return;
        const Condicion c = std::get<Condicion>(std::move(leida));
        // The stop is set just for this run and removed right after it, before the outcome is
        // judged, so it cannot halt a later step of the case.
        s_.ponparadas({c});
        Meta meta;
        // The goal is a point on the clock: a limit of 1000 that starts at cycle 250 ends at 1250.
        meta.ciclo = mas(m_.reloj(), limite_);
        const Detencion parada = avanza(meta);
        s_.ponparadas({});
        // The word "escrito " is cut from the condition's text because the message already says
        // it: "escrito PORTB" becomes "no se escribió PORTB".
        const std::string falta = c.op == Condicion::Operador::escrito
                                      ? "no se escribió " + c.texto.substr(std::string_view("escrito ").size())
                                      : "no se cumplió " + c.texto;
        switch (parada) {
            case Detencion::meta: break;
            case Detencion::limite: falla(paso.linea, "ejecuta", falta + " en " + ciclos(limite_)); break;
            case Detencion::dormido:
                falla(paso.linea, "ejecuta", "el PIC está en modo SLEEP sin estímulo que lo despierte y " + falta);
                break;
            case Detencion::enreset:
                falla(paso.linea, "ejecuta", "el PIC sigue en reset (MCLR=0) sin estímulo que lo suelte y " + falta);
                break;
            case Detencion::vacio:
            case Detencion::interrumpida:
            case Detencion::fallo: cortada(paso, parada); break;
        }
    }

    void ejecuta(const PasoCaso& paso) {
        if (paso.hasta == Hasta::condicion) {
            ejecutacondicion(paso);
            return;
        }
        Meta meta;
        const std::string destino = paso.hasta == Hasta::etiqueta ? paso.etiqueta : textovalor(Dato::pc, paso.cuanto);
        switch (paso.hasta) {
            case Hasta::ciclos: meta.ciclo = mas(m_.reloj(), paso.cuanto); break;
            case Hasta::pasos: meta.pasos = paso.cuanto; break;
            case Hasta::direccion:
            case Hasta::etiqueta:
                meta.direccion = static_cast<int>(paso.cuanto);
                meta.ciclo = mas(m_.reloj(), limite_);
                break;
            case Hasta::dormido:
                meta.dormido = true;
                meta.ciclo = mas(m_.reloj(), limite_);
                break;
            case Hasta::condicion: break;
        }
        const Detencion parada = avanza(meta);
        // Runs for a count have no place to reach, so using up the count is success for them,
        // while the same stop is a failure for the others.
        const bool sinmeta = paso.hasta == Hasta::ciclos || paso.hasta == Hasta::pasos;
        switch (parada) {
            case Detencion::meta: break;
            case Detencion::limite:
                if (sinmeta) break;
                falla(paso.linea, "ejecuta",
                      paso.hasta == Hasta::dormido ? "el PIC no entró en modo SLEEP en " + ciclos(limite_)
                                                   : "PC no llegó a " + destino + " en " + ciclos(limite_));
                break;
            case Detencion::dormido:
                if (sinmeta) {
                    // Asleep with nothing to wake it, the chip has no more instructions to run,
                    // but a run for a count is still valid: it is handed on to its cycle goal
                    // instead of failing. The reset case below does the same.
                    m_.pasa(meta.ciclo);
                    break;
                }
                falla(paso.linea, "ejecuta",
                      "el PIC está en modo SLEEP sin estímulo que lo despierte y PC no llegó a " + destino);
                break;
            case Detencion::enreset:
                if (sinmeta) {
                    m_.pasa(meta.ciclo);
                    break;
                }
                falla(paso.linea, "ejecuta",
                      "el PIC sigue en reset (MCLR=0) sin estímulo que lo suelte y PC no llegó a " + destino);
                break;
            case Detencion::vacio:
            case Detencion::interrumpida:
            case Detencion::fallo: cortada(paso, parada); break;
        }
    }

    // Each value through the register editor, as a user sets it: a click on
    // its row, the value typed, Entrar.
    void pon(const PasoCaso& paso) {
        s_.sincroniza();
        for (const Espera& e : paso.esperas) {
            const Pic& p = s_.pic();
            switch (e.dato) {
                case Dato::w: s_.reclick(1); break;
                case Dato::option: s_.reclick(2); break;
                case Dato::trisa:
                case Dato::trisb:
                case Dato::tris:
                case Dato::trisc: {
                    // The TRIS rows follow PC, W and OPTION, one per port the model has.
                    const int puerto = e.dato == Dato::trisa ? 0 : e.dato == Dato::trisc ? 2 : 1;
                    // Rows are numbered from 0 with PC, W and OPTION first, and ports missing from
                    // the model take no row. With ports A, B and C, TRISC is row 5; without port
                    // A, TRISB is row 3.
                    int fila = 3;
                    for (int i = 0; i < puerto; ++i) fila += tienepuerto(p.modelo, i) ? 1 : 0;
                    s_.reclick(fila);
                    break;
                }
                case Dato::banco: s_.mdclick(e.banco, e.direccion - 16); break;
                default: {
                    // The special registers are turned into their file address, and everything
                    // else already carries it in direccion, where a symbol was also resolved.
                    const int f = e.dato == Dato::status ? STATUS
                                  : e.dato == Dato::fsr  ? FSR
                                  : e.dato == Dato::tmr0 ? TMR0
                                                         : e.direccion;
                    if (f < 16) s_.mdpclick(f);
                    else s_.mdclick((p.regfich[FSR] & p.modelo.mascfsr) >> 5, f - 16);
                }
            }
            s_.ponedat(textovalor(Dato::w, e.valor));
            // The editor itself judges the value: if it leaves its enter button disabled, the text
            // is cleared and the step fails. Values set earlier in the same step remain in the
            // chip.
            if (!s_.controles().entrardat.habilitado) {
                s_.ponedat("");
                falla(paso.linea, "pon",
                      "no se puede poner " + e.nombre + '=' + textovalor(Dato::w, e.valor) +
                          ": el valor no cabe en el registro");
                return;
            }
            s_.entrardatclick();
        }
        m_.muestra();
    }

    // To the first end, then to the second; the cycles between are told.
    void mide(const PasoCaso& paso) {
        // A copy of the step is turned into two ordinary runs, so limits, sleep and reset are
        // treated and reported exactly as in ejecuta. The second run starts where the first
        // stopped.
        PasoCaso hasta = paso;
        hasta.tipo = PasoCaso::Tipo::ejecuta;
        hasta.hasta = paso.etiqueta.empty() ? Hasta::direccion : Hasta::etiqueta;
        ejecuta(hasta);
        if (!r_.bien) return;
        const int64_t desde = m_.reloj();
        hasta.cuanto = paso.cuantofin;
        hasta.etiqueta = paso.etiquetafin;
        hasta.hasta = paso.etiquetafin.empty() ? Hasta::direccion : Hasta::etiqueta;
        ejecuta(hasta);
        if (!r_.bien) return;
        // Told only if both ends were reached. A first end at cycle 120 and a second at 150 give
        // 30 cycles.
        r_.medidas.push_back("mide " + paso.escrito + ": " + ciclos(m_.reloj() - desde));
    }

    void espera(const PasoCaso& paso) {
        for (const Espera& e : paso.esperas) {
            const int64_t valor = lee(s_.pic(), e);
            // Any sign other than < or > is taken as equality. The first value that does not hold
            // ends the step, so the message speaks of one register only.
            if (e.comparacion == '<' ? valor < e.valor : e.comparacion == '>' ? valor > e.valor : valor == e.valor)
                continue;
            // An expectation written with a label shows the label and, in brackets, the address it
            // stands for, so it can be compared with the value found.
            std::string esperado = e.nombre + e.comparacion +
                                   (e.etiqueta.empty() ? textovalor(e.dato, e.valor)
                                                       : e.etiqueta + " (" + textovalor(e.dato, e.valor) + ")");
            falla(paso.linea, "espera", "se esperaba " + esperado + " y es " + textovalor(e.dato, valor));
            return;
        }
    }

    // The lists, the prepared case and its source are held by reference, so they must outlive the
    // run.
    const PruebasListas& l_;
    const CasoListo& k_;
    const Caso& c_;
    // Empty in an ordinary run; its presence is what makes a run a traced one.
    std::optional<int64_t> trazadesde_;
    bool trazando_ = false;
    std::array<std::string, pasosdetalle> ultimos_;
    size_t trazados_ = 0;
    ResultadoCaso r_;
    // The order of these members matters: the simulator is built on the window, and m_ on the
    // simulator and the window's counters, so each must exist before the next and be destroyed
    // after it.
    VentanaMuda v_;
    Simulador s_{v_};
    int64_t limite_ = 0;
    Marcha m_{s_, Avisos{&v_.desbordes, &v_.ciclosdesborde}};
    // Declared before vcd_, whose writing function uses it, so that it is still alive when vcd_ is
    // destroyed.
    Salida salida_;
    std::optional<Vcd> vcd_;
};

}  // namespace

ResultadoCaso correcaso(const PruebasListas& l, const CasoListo& k, const volatile std::sig_atomic_t* interrupcion) {
    // A steady clock is used so that a change of the system time cannot distort the result. The
    // time includes setting up the chip but not the second, traced run.
    const auto inicio = std::chrono::steady_clock::now();
    ResultadoCaso r = Corrida(l, k, interrupcion).corre();
    r.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    // The case runs alike with the steps one by one: again, traced, it fails
    // at the same point. Not so a waveform that could not be written.
    if (!r.bien && !r.interrumpido && r.tipo != "vcd") {
        // Tracing starts pasosdetalle steps before the failure, or at step 0 when the case failed
        // sooner than that. Were the detail 20 steps, a failure after 50 would trace from step 30
        // and one after 5 from the start.
        Corrida otra(l, k, interrupcion, std::max<int64_t>(0, r.pasos - static_cast<int64_t>(pasosdetalle)));
        const ResultadoCaso t = otra.corre();
        // The trace is added only if the second run failed with the same message, PC and cycle
        // count. Otherwise its steps would describe another failure, and the first result is
        // returned as it was.
        if (!t.interrumpido && t.mensaje == r.mensaje && t.detalle == r.detalle) {
            const std::string u = otra.ultimos();
            r.detalle += u.empty() ? "ningún paso ejecutado\n" : "últimos pasos:\n" + u;
        }
    }
    return r;
}

}  // namespace picaro
