#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "app/controles.h"
#include "app/ventana.h"
#include "core/corredor.h"
#include "core/pic.h"

namespace picaro {

struct Informe;  // documents

// The application without a toolkit: one chip, the controls the logic reads
// and writes, the two documents, and every command of the window. It reaches
// the window only through `Ventana`. Each public command is what one user
// action does; commands that the logic runs on itself (a row selection, a
// text set by the program) go through the same functions, so the chains of
// behaviour are explicit here and never rely on toolkit signals.
class Simulador {
public:
    explicit Simulador(Ventana& ventana);

    Pic& pic() { return pic_; }
    const Pic& pic() const { return pic_; }
    Controles& controles() { return c_; }
    const Controles& controles() const { return c_; }
    Ventana& ventana() { return v_; }

    // Selected row of the program-memory list `MP` (-1 none).
    int filamp() const { return filamp_; }
    // The documents' paths as the user chose them (empty for none).
    const std::string& rutahex() const { return rutahex_; }
    const std::string& rutaasm() const { return rutaasm_; }

    // Documents.
    const std::string& fichhex() const { return fichhex_; }
    const std::string& fichasm() const { return fichasm_; }
    bool modhex() const { return modhex_; }
    bool modasm() const { return modasm_; }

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
    void arranque();                 // the window's load event
    void eligemodelo(int pos);       // choosing an entry of `PIC`

    // --- Run control ---
    void eje1();                     // one step
    void ejecutar();                 // run, or stop a run in progress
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
    void sincroniza();
    void breakclick();
    void cicloscero();               // double click on `ciclos`

    // --- Resets ---
    void por();
    void mclr();
    void wdt();
    void cmclr(bool marcado);

    // --- Timer 0 and watchdog ---
    void tocki();
    void ponfr(const std::string& texto);     // `FR` change (also set by the program)
    void ponfrec(const std::string& texto);   // `FREC` text typed by the user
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
    void cierre();                   // the window is about to close
    void fuentecambia();             // any change of the `source` text
    // Open a file at start as if chosen in the load dialog (.hex or .asm).
    void abreinicial(const std::string& ruta);

    // --- Assembler and regeneration ---
    void ensamblar();
    void desensamblar();

    // --- Program-word editor ---
    void seleccionamp(int fila);     // programmatic selection: runs the row click
    void mpclick(int fila);
    void mpdobleclick(int fila);
    void ponedirec(const std::string& texto);  // `direc` change
    void poneins(const std::string& texto);    // `INS` change
    void insintro();                 // Enter key in `INS`
    void entrarins();
    void borrarinsclick();
    void lstclick(int caret, const std::string& listado);
    void mapaclick(double y);
    void vismp(bool marcado);

    // --- Register editor ---
    void mdpclick(int fila);
    void mdclick(int banco, int fila);
    void reclick(int fila);
    void ponedirdat(const std::string& texto);
    void ponedat(const std::string& texto);    // `dat` change
    void datintro();
    void entrardatclick();

private:
    void sinmemoria();

    Pic pic_;
    std::unique_ptr<Corredor> corredor_;  // the fast run, made at the first run
    Controles c_;
    Ventana& v_;
    int filamp_ = -1;

    std::string fichhex_;
    std::string fichasm_;
    bool modhex_ = false;
    bool modasm_ = false;

    double frec_ = 4000;   // value of FREC's text, kept current with it
    double fr_ = 0;        // value of FR's text

    // run control, display and editors
    bool sucio_ = false;       // controls changed since the window was told
    bool revisa_ = true;       // the inputs of regen's control rules changed
    int16_t optvisto_ = -1;    // OPTION when those rules last ran
    // Steps made by avanza that the window has not been told about.
    bool pendiente_ = false;   // at least one step ran (the chip was awake)
    int cambiosfila_ = 0;      // how many times they moved the row of `MP`
    bool marcaquitada_ = false;  // the mark at `marcada_` is already erased
    int16_t marcada_ = 0;      // dirmarca when the window last drew the mark
    void quitamarca() {
        if (marcaquitada_) return;
        marcaquitada_ = true;
        v_.marcapc(marcada_, true);
    }
    void avisa() {             // tell the window once about changed controls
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
    Recorrido rapido(int64_t pasos, bool marcas, bool revisa);
    void prepara() {
        if (!c_.INS.texto.empty() || !c_.codop.texto.empty() || c_.WATCHDOG.habilitado) [[unlikely]]
            preparapaso();
    }
    void refresca();
    bool tanda(int pasos);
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
    void adaptapines();
    int direcvalida() const;   // the address in `direc`, or -1
    bool datvalido(int v) const;

    // documents
    // The paths as the user chose them, for opening and creating the files;
    // fichhex_/fichasm_ are their lower-case forms, compared and shown.
    std::string rutahex_;
    std::string rutaasm_;
    bool preguntahex(Botones botones);
    bool preguntaasm(Botones botones, bool borrando = false);
    std::string eligeguardar(const std::string& filtro, const std::string& extension,
                             const std::string& ruta);
    void muestra(const Informe& informe);
    void etiquetahex();
    void etiquetaasm();
    void vaciamemoria();
    void cargahex(const std::string& ruta, bool conservada);
    void cargafuente(const std::string& ruta);
    void ponfuentetexto(const std::string& texto);
};

}  // namespace picaro
