#pragma once
#include <cstdint>
#include <string>

namespace picaro {

class Simulador;

enum class Botones { aceptar, sino, sinocancelar };
enum class Respuesta { aceptar, si, no, cancelar };

// What a file dialog is asked for. `filtro` is the list of description and
// pattern pairs separated by "|" ("Archivos hexadecimales (*.hex)|*.hex|...").
struct Dialogo {
    std::string filtro;
    std::string extension;  // default extension, added to a name typed without one
    std::string inicial;    // initial file name (a full path or empty)
};

// The operations the logic needs of a window. The window reads everything it
// shows from the Simulador (its controls and the display texts computed by
// `pantalla`), so these calls carry no data beyond what they name.
//
// What only shows has an empty default, so that a window without a display
// (picaro-cli, the benchmarks, the tests' fakes) overrides only what it does.
// What the logic reads back has none: the answers to questions and dialogs,
// and the text of `source`.
class Ventana {
public:
    virtual ~Ventana() = default;

    // The state changed: show it. During a continuous run this is called after
    // every step; a window may defer the actual repaint (a few dozen a second).
    virtual void regen() {}
    // Controls other than the state display changed (captions, enabling,
    // editor boxes); cheap, may also be deferred.
    virtual void actualizacontroles() {}

    // Program-memory map: full repaint, and the program-counter mark at one
    // address (drawn, or erased when `borrar`).
    virtual void pintamapa() {}
    virtual void marcapc(int /*dir*/, bool /*borrar*/) {}

    // Program-memory list `MP`: rebuild every row, refresh one row, show the
    // selected row (Simulador::filamp) together with `direc`, which its click
    // rewrites without a separate actualizacontroles, number of selected rows
    // (one, for a list nobody sees).
    virtual void rehacelista() {}
    virtual void rehacefila(int /*dir*/) {}
    virtual void seleccionfila() {}
    // The list of data stops changed (Simulador::paradas).
    virtual void paradascambian() {}
    virtual int filasseleccionadas() { return 1; }

    // Model adaptation and list sizing (read the model from the Simulador).
    virtual void adaptamodelo() {}
    virtual void dimensionalistas() {}

    // Modal message box with the program's title and no icon. A line break in
    // `texto` is a single "\r".
    virtual Respuesta mensaje(const std::string& texto, Botones botones, bool derecha) = 0;
    // File dialogs: the chosen full path, or empty when cancelled.
    virtual std::string dialogoabrir(const Dialogo& d) = 0;
    virtual std::string dialogoguardar(const Dialogo& d) = 0;

    virtual void pitido() {}
    // Serve pending window events. The continuous run calls this after every
    // `pasosentreeventos()` steps, asking again after each call; before the
    // call the logic has told the window about those steps (regen, the PC
    // mark, the selected row) as if each had been shown. A window may return
    // at once unless a few milliseconds have passed.
    virtual void procesaeventos() {}
    virtual int pasosentreeventos() { return 1; }
    // A run at a chosen pace is ahead of its clock: serve pending events,
    // waiting for one up to `microsegundos` when there are none (the time
    // the next steps are due). The window is told about the steps first, as
    // for procesaeventos.
    virtual void espera(int64_t /*microsegundos*/) { procesaeventos(); }

    // The source text box `source` and the listing box `lst`. Texts use "\r\n"
    // between lines. Positions are character offsets. The text `fuente`
    // gives stays valid until the next call or change of the box: a large
    // source is not copied for each look at it.
    virtual const std::string& fuente() = 0;
    // Whether the box holds any text, without laying it out as `fuente`.
    virtual bool hayfuente() { return !fuente().empty(); }
    // Both return false when the user cancelled a text that took long to
    // show: the box is then empty.
    virtual bool ponfuente(std::string texto) = 0;
    virtual bool ponlistado(std::string /*texto*/) { return true; }
    // How far a long assembly is, in hundredths; 100 when it ends. False
    // when the user cancelled it.
    virtual bool avance(int /*porcentaje*/) { return true; }
    // Whether the listing is shown or kept at all; without it an assembly
    // does not build it.
    virtual bool muestralistado() const { return true; }
    virtual void seleccionafuente(int /*inicio*/, int /*longitud*/) {}
    virtual void focofuente() {}

    // Give the focus to a control of the editors (by its name: "INS", "dat").
    virtual void foco(const std::string& /*control*/) {}

    // The program ends (the `fin` button).
    virtual void termina() {}
};

}  // namespace picaro
