#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/condicion.h"
#include "app/controles.h"
#include "app/documento.h"
#include "app/historia.h"
#include "app/origen.h"
#include "app/ritmo.h"
#include "app/ventana.h"
#include "core/corredor.h"
#include "core/pic.h"
#include "files/fuente.h"
#include "files/hex.h"
#include "importa/importa.h"

namespace picaro {

struct Informe;  // documents

// What the last load of a file came to, program memory or source: the
// reader's verdict (a source: read whole, or `error`), the messages shown,
// whether they say that the file could not be read, and the record that
// stopped a HEX load (its line from 1 and its byte address; 0 and -1 none).
struct ResultadoCarga {
    FinCarga veredicto = FinCarga::codigofin;
    std::vector<Mensaje> mensajes;
    bool lectura = false;
    int64_t linea = 0;
    int direccion = -1;
    std::optional<int> configuracion;  // the HEX file's configuration word
    // A source in gpasm's language: converted, or else what stopped the
    // conversion, each problem with its file and line.
    bool convertida = false;
    std::vector<MensajeImportacion> conversion;
    bool masalla = false;                // stopped by a record past program memory
    std::vector<std::string> incluidos;  // the files a converted source includes, as read
};

// The question "Cargar ASM" asks of a source written for gpasm.
inline constexpr std::string_view preguntagpasm = "El fichero está escrito para gpasm. ¿Convertirlo?";

// What the last assembly came to: its error's message and line, if any.
struct ResultadoEnsamblado {
    bool correcto = true;
    std::string mensaje;
    int linea = 0;  // from 1
};

// The application without a toolkit: one chip, the controls the logic reads
// and writes, the two documents, and every command of the window. It reaches
// the window only through `Ventana`. Each public command is what one user
// action does; commands that the logic runs on itself (a row selection, a
// text set by the program) go through the same functions, so the chains of
// behaviour are explicit here and never rely on toolkit signals.
class Simulador {
public:
    explicit Simulador(Ventana& ventana);

    Pic& pic() { return m_.pic; }
    const Pic& pic() const { return m_.pic; }
    Controles& controles() { return m_.c; }
    const Controles& controles() const { return m_.c; }
    Ventana& ventana() { return v_; }

    // Selected row of the program-memory list `MP` (-1 none).
    int filamp() const { return m_.filamp; }
    const std::string& rutahex() const { return hex_.ruta; }
    const std::string& rutaasm() const { return asm_.ruta; }
    const std::string& fichhex() const { return hex_.fich; }
    const std::string& fichasm() const { return asm_.fich; }
    bool modhex() const { return hex_.modificado; }
    bool modasm() const { return asm_.modificado; }

    // Runs one command of the window. An allocation that fails inside it (a
    // source of hundreds of MB) ends that command with a message instead of
    // the program, so the unsaved documents are still there to save.
    template <class Orden>
    void orden(Orden&& f) {
        try {
            f();
        } catch (const std::bad_alloc&) {
            sinmemoria();
        }
    }

    // --- Start-up and model ---
    void arranque();            // the window's load event
    void eligemodelo(int pos);  // choosing an entry of `PIC`

    // --- Run control ---
    void eje1();      // one step
    void ejecutar();  // run, or stop a run in progress
    // Steps without the window's side: `avanzavarios` makes up to `pasos`
    // steps as eje1 would, the window being told nothing, and stops after a
    // step that needed the window (the watchdog's message and reset) or that
    // left the chip asleep; it returns the steps made. `sincroniza` then
    // tells the window at once what the steps made since its last call
    // changed, as if each had been shown (the PC mark, the state, the
    // selected row and `direc`, the controls). The continuous run does the
    // same in batches, calling it before serving events; picaro-cli calls it
    // once at the end.
    int64_t avanzavarios(int64_t pasos);
    // The same, and no step starts once `ciclos` cycles ran in the call.
    int64_t avanzavarios(int64_t pasos, int64_t ciclos);
    // While set, the caller promises that program memory and the marks stay
    // as they are: the fast run checks them once, not at each restart.
    // Told of the chip after the steps of avanzavarios (every step, or as
    // the Mirada asks), but after one that overflowed the watchdog.
    void mira(Mirada* m) { mirada_ = m; }
    void memoriafija(bool si) {
        memoriafija_ = si;
        memoriavista_ = false;
    }
    void sincroniza();
    // avanzavarios also stops right after a step that writes one of these
    // (none unless set): a board outside sees each change of the pins.
    void vigila(const Escrituras& e) {
        vigiladas_ = e;
        vigilando_ = e.any();
    }
    void breakclick();
    void cicloscero();  // double click on `ciclos`
    // The speed of the continuous run (an entry of `velocidades`), which a
    // run in progress takes at once. It is no state of the machine: going
    // back keeps it.
    void ponvelocidad(int pos);
    Velocidad velocidad() const { return velocidad_; }
    // The pitches the window plays, in Hz (none: silence): one for each
    // buzzer of the board that sounds, in the board's order, while a
    // continuous run goes forward in real time. At any other pace the pitch
    // heard would not be the chip's.
    std::vector<double> tonos() const;
    // The clock a run at a chosen pace follows (the tests' own).
    void ponreloj(Reloj& r) { reloj_ = &r; }

    // --- Going back ---
    // `atras`: back one step, to the machine exactly as it was before the
    // last step, undoing what changed it since; `atrascorre` goes back until
    // the previous breakpoint or the start of the history, serving events
    // like a run (or stops it while it goes). `vuelve` goes to the point
    // after `t` steps of the history, 0 <= t < historial().
    void atras();
    void atrascorre();
    void vuelve(int64_t t);
    int64_t historial() const { return historia_.pasos(); }
    // The steps from point `desde` to point `hasta` of the history
    // (0 <= desde < hasta <= historial()) made again one by one, oldest
    // first, each given to `f` with the chip before and after it; the
    // history, the machine and the window stay as they were.
    void repasa(int64_t desde, int64_t hasta, const std::function<void(const Pic&, const Pic&)>& f);
    // No history from now on (picaro-cli without --atras, the test runner):
    // a long run then keeps its memory at what the chip takes.
    void sinhistoria() {
        grabahistoria_ = false;
        historia_.borra();
    }

    // --- Resets ---
    void por();
    void mclr();
    void wdt();
    void cmclr(bool marcado);

    // --- Timer 0 and watchdog ---
    void tocki();
    void ponfr(const std::string& texto);    // `FR` change (also set by the program)
    void ponfrec(const std::string& texto);  // `FREC` text typed by the user
    void watchdog(bool marcado);
    void fextclick(bool marcado);

    // --- Pins --- port 'A', 'B' (also GPIO) or 'C'.
    void pinclick(char puerto, int bit, bool marcado);

    // --- Refresh: the simulation side (normalisation, periods, enabling,
    // output pins following their latches), then the window's regen.
    void regen();
    // `listaprog`: rebuild the whole program-memory list (no row is selected
    // afterwards), repaint the map and tick `VISMP`.
    void listaprog();

    // --- Documents ---
    void borrar();
    void cargar();
    void salvar();
    void salvar16c84();
    void borrarasm();
    void cargarasm();
    void salvarasm();
    void fin();
    bool cierre();        // the window is about to close; false: it stays
    void fuentecambia();  // any change of the `source` text
    // Open a file at start as if chosen in the load dialog (.hex or .asm).
    void abreinicial(const std::string& ruta);
    // Open a file as program memory or as source, as the load commands do
    // once the file is chosen: the save question, then the reading. The HEX
    // reader's messages name the file `nombre` (picaro-cli reads standard
    // input from a copy); a gpasm source's includes are found from the folder
    // of `nombre` ("-": the working folder).
    void abrehex(const std::string& ruta, const std::string& nombre);
    void abrefuente(const std::string& ruta, const std::string& nombre = {});
    const ResultadoCarga& ultimacarga() const { return cargado_; }
    // A configuration word (__CONFIG) as the chip reads it, on the boxes of
    // the watchdog and, on the 12C50x, MCLR and the external clock.
    void aplicaconfiguracion(int palabra);

    // --- The lab board ---
    // Null while the board has no parts. Its parts are placed at `sitios`
    // (design units of the panel, by part name), which the file keeps too.
    const Placa* placa() const { return m_.placa ? &*m_.placa : nullptr; }
    const Esquema& esquema() const { return esquema_; }
    struct Sitio {
        std::string nombre;
        int x = 0, y = 0;
        bool operator==(const Sitio&) const = default;
    };
    const std::vector<Sitio>& sitios() const { return sitios_; }
    const std::string& rutaplaca() const { return placa_.ruta; }
    bool modplaca() const { return placa_.modificado; }
    // An edit of the board by the user: the parts and where they sit. The
    // board starts again from power on, in a new history, as the wiring
    // is not what the recorded steps ran with.
    void ponesquema(Esquema e, std::vector<Sitio> sitios);
    void ponsitio(const std::string& nombre, int x, int y);  // a move only
    void cargarplaca();
    void salvarplaca();
    void borrarplaca();
    void abreplaca(const std::string& ruta);
    // The user's actions on the board, at the chip's time: the levels the
    // board then sets go onto the pins as a pin click would.
    void placapulsa(const std::string& nombre);
    void placasuelta(const std::string& nombre);
    void placaconmuta(const std::string& nombre);
    void placatecla(const std::string& nombre, char tecla, bool pulsada);
    void placaescribe(const std::string& nombre, const std::string& texto);
    // The board looks at the chip now, and its levels go onto the input
    // pins: what every step, fast run and command that may change a pin
    // ends with, for a caller that changed the chip itself.
    void placamira();
    // Time passes on the board, `ciclos` cycles the chip does not count
    // (asleep without the watchdog, held in reset); the next look sees it.
    void placaespera(int64_t ciclos);
    // The cycles from now to the board's next change of its own (a bounce
    // edge, a bit on RX), or the largest count when none is coming: a
    // caller that lets time pass without steps looks again there.
    int64_t placaproximo() const;

    // --- Assembler and regeneration ---
    void ensamblar();
    const ResultadoEnsamblado& ultimoensamblado() const { return ensamblado_; }
    void desensamblar();

    // --- Program-word editor ---
    void seleccionamp(int fila);  // programmatic selection: runs the row click
    void mpclick(int fila);
    void mpdobleclick(int fila);
    void ponedirec(const std::string& texto);  // `direc` change
    void poneins(const std::string& texto);    // `INS` change
    void insintro();                           // Enter key in `INS`
    void entrarins();
    void borrarinsclick();
    void lstclick(int caret, const std::string& listado);
    void mapaclick(double y);
    void vismp(bool marcado);

    // --- Debugging at the source ---
    // What the program owes to the source; the source line of PC (0 when
    // the source changed since it was assembled, or PC's word is not its).
    const Origen& origen() const { return origen_; }
    int lineapc() const { return origen_.linea(m_.pic, m_.pic.pc()); }
    // A click in the source's margin or F9 on a line: the breakpoint of its
    // word (or of the next line with one) is set or cleared.
    void breaklinea(int linea);
    // The chip's elapsed time and the stopwatch's, with their units; the
    // stopwatch is reset by `cronocero` alone.
    std::string tiempo() const { return textotiempo(m_.pic.contciclos, m_.frec); }
    std::string crono() const { return textotiempo(m_.pic.contciclos - m_.cronobase, m_.frec); }
    void cronocero();

    // --- Register editor ---
    void mdpclick(int fila);
    void mdclick(int banco, int fila);
    void reclick(int fila);
    void ponedirdat(const std::string& texto);
    void ponedat(const std::string& texto);  // `dat` change
    void datintro();
    void entrardatclick();

    // --- Data stops --- the runs and steps stop after a step that makes one
    // of these true or writes its register (app/condicion.h); `disparada` is
    // the one that stopped the last of them, or -1.
    void ponparadas(std::vector<Condicion> c);
    // The window's list of them: each as typed, read, and whether it is on.
    struct EntradaParada {
        std::string texto;
        Condicion condicion;
        bool activa = true;
    };
    const std::vector<EntradaParada>& paradas() const { return paradas_; }
    int paradaelegida() const { return paradaelegida_; }
    void ponetextoparada(const std::string& texto);  // `nuevaparada` change
    void anadeparada();                              // Enter in `nuevaparada`, or `anadirparada`
    void paradaclick(int fila);
    void quitaparada();                      // `quitarparada`: the chosen one
    void activaparada(int fila, int marca);  // the tick of a row
    const Vigia& vigia() const { return vigia_; }
    int disparada() const { return disparada_; }
    // The symbols of the last assembly that succeeded.
    const std::vector<Simbolo>& simbolos() const { return simbolos_; }

private:
    void sinmemoria();
    Origen origen_;
    // The cycle count is about to be cleared (a reset, a double click):
    // the stopwatch goes on from where it stands.
    void sigueelcrono() { m_.cronobase -= m_.pic.contciclos; }

    // The machine between two steps: the chip, the controls and what the
    // step's bookkeeping keeps of them; the history records it whole.
    Estado m_;
    Historia historia_;
    bool grabahistoria_ = true;
    int64_t pasos_ = 0;     // steps made, counted by the step itself
    bool callado_ = false;  // replaying steps: the window sees nothing
    Estado estado() const;
    void restaura(const Estado& e);
    // The machine written into `e` in place and compared with it, as the
    // history keeps it (without the run's own flag).
    void ponestado(Estado& e) const;
    bool esestado(const Estado& e);
    void grabaantes();
    void grabahechos(int64_t n);
    // `lista`: the list is redone when the point's words or marks differ.
    void vuelve(int64_t t, bool lista);
    void muestravuelta(bool lista);
    void ponatras();
    void nuevahistoria();
    int64_t avanzatodo(int64_t pasos);
    void sincronizapasos() {
        sincroniza();
        if (Estado* e = historia_.finabierto()) ponestado(*e);
    }
    std::unique_ptr<Corredor> corredor_;  // the fast run, made at the first run
    bool memoriafija_ = false, memoriavista_ = false;
    Mirada* mirada_ = nullptr;
    static constexpr int64_t sintope = std::numeric_limits<int64_t>::max();
    int64_t hastaciclo_ = sintope;  // of CICLOS: no step of avanzavarios starts there
    Vigia vigia_;
    int disparada_ = -1;
    std::vector<Simbolo> simbolos_;
    Escrituras ajenas_;  // those of a run that end it for the board
    std::vector<EntradaParada> paradas_;
    std::vector<int> entradavigia_;  // the row of each stop the run watches
    int paradaelegida_ = -1;
    void vigilaparadas();
    void muestramotivo();
    // Data stops are watched, but not while steps are replayed.
    bool vigiando() const { return !callado_ && !vigia_.vacia(); }
    // The address the next step writes, when a data stop is set.
    int escrituraprevia() const {
        if (!vigiando() || m_.pic.dormido) return -1;
        return escribe(m_.pic, m_.pic.memprog[static_cast<size_t>(m_.pic.pc() & 2047)]);
    }
    // After a step that wrote `escrita`: true when a data stop fired.
    bool vigilado(int escrita) {
        if (!vigiando()) return false;
        disparada_ = vigia_.comprueba(m_.pic, escrita);
        return disparada_ >= 0;
    }
    void arrancavigia();
    Escrituras vigiladas_;
    bool vigilando_ = false;
    bool escribepaso() const;
    Ventana& v_;

    Documento hex_{&Controles::FILHEX};
    Documento asm_{&Controles::FILASM};
    Documento placa_{&Controles::FILPLACA};
    Esquema esquema_;
    std::vector<Sitio> sitios_;
    void montaplaca();
    void pasaplaca();
    void tiempoplaca(int64_t fuera = 0);
    static Pines salidasdelchip(const Pic& p);
    void limitaplaca(Limites& l) const;
    bool cortaplaca(const Pic& p, int escrita) const;
    void aplicaplaca();
    template <class Accion>
    void actuaplaca(Accion a);
    bool preguntaplaca(Botones botones);
    void cargaplaca(const std::string& ruta);

    // run control, display and editors
    bool sucio_ = false;         // controls changed since the window was told
    bool marcaquitada_ = false;  // the mark at `marcada_` is already erased
    int16_t marcada_ = 0;        // dirmarca when the window last drew the mark
    void quitamarca() {
        if (marcaquitada_) return;
        marcaquitada_ = true;
        v_.marcapc(marcada_, true);
    }
    void avisa() {  // tell the window once about changed controls
        if (sucio_) notifica();
    }
    void notifica();
    // Set a control's state; a change marks the controls for the window.
    void cambia(bool& estado, bool si) {
        if (estado == si) return;
        estado = si;
        sucio_ = true;
    }
    void habilita(Control& c, bool si) { cambia(c.habilitado, si); }
    void ver(bool& visible, bool si) { cambia(visible, si); }
    void marca(Control& c, bool si) { cambia(c.marcado, si); }
    bool ponetexto(Control& c, std::string_view texto);
    void reglasregen();
    bool avanzado();
    int64_t saltavacias(int64_t pasos, bool marcas);
    bool conplaca() const { return m_.placa.has_value(); }
    Recorrido rapido(int64_t pasos, bool marcas, bool revisa);
    void miraescrituras(Limites& l);
    void miraparadas(Limites& l);
    void prepara() {
        if (!m_.c.INS.texto.empty() || !m_.c.codop.texto.empty() || m_.c.WATCHDOG.habilitado) [[unlikely]]
            preparapaso();
    }
    void refresca();
    bool tanda(int pasos);
    bool tandas(int pasos);
    bool rodaja();
    double tasa() const;
    // The paced run: its speed, clock and count; no step starts once the
    // cycle count reaches `topeciclos_`.
    Velocidad velocidad_ = Velocidad::maxima;
    bool adelante_ = false;  // the run in progress goes forward, not back
    Reloj* reloj_ = &relojfirme();
    Ritmo ritmo_;
    bool ritmonuevo_ = true;
    int64_t topeciclos_ = sintope;
    void preparapaso();
    void desbordawdt();
    void despiertaporpines(int cambiados);
    void para();
    void ponfrtexto(std::string_view texto);
    void ponfrectexto(std::string_view texto);
    void direccambia(std::string_view texto);
    void inscambia(std::string_view texto, bool siempre);
    void datcambia(std::string_view texto);
    void clicmp(int fila, bool avisar);
    void releeins();
    void adaptapines();
    int direcvalida() const;  // the address in `direc`, or -1
    bool datvalido(int v) const;

    // documents
    static std::string nombrepregunta(const Documento& d);
    bool preguntahex(Botones botones);
    bool preguntaasm(Botones botones, bool borrando = false);
    bool pregunta(Documento& d, const std::string& texto, Botones botones, void (Simulador::*salva)());
    template <class Escribe>
    bool guarda(Documento& d, const std::string& filtro, const std::string& extension, Escribe escribe);
    std::string eligeguardar(const std::string& filtro, const std::string& extension, const std::string& ruta);
    void muestra(const Informe& informe);
    void muestra(const ResultadoCarga& r);
    void etiqueta(const Documento& d);
    void vaciamemoria();
    void cargahex(const std::string& ruta, bool conservada, const std::string& nombre);
    ResultadoCarga cargado_;
    ResultadoEnsamblado ensamblado_;
    void cargafuente(const std::string& ruta, const std::string& nombre = {});
    bool convierte(const std::string& texto, const std::string& nombre, std::vector<MensajeImportacion>& errores);
    bool ponfuentetexto(std::string texto);
    // The source as read from its file, while the text is unchanged.
    struct Leida {
        bool intacta = false;
        Forma forma = Forma::crlf;
        std::string bytes;  // Forma::otra: the file's bytes
    } leida_;
    void olvidaleida();
    // The source's file is Latin-1, not UTF-8: the box shows its characters
    // and a save writes them in Latin-1 again while they all fit.
    bool fuentelatin1_ = false;
    std::string bytesfuente(const std::string& texto) const;
};

}  // namespace picaro
