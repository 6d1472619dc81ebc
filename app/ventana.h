#pragma once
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
class Ventana {
public:
    virtual ~Ventana() = default;

    // The state changed: show it. During a continuous run this is called after
    // every step; a window may defer the actual repaint (a few dozen a second).
    virtual void regen() = 0;
    // Controls other than the state display changed (captions, enabling,
    // editor boxes); cheap, may also be deferred.
    virtual void actualizacontroles() = 0;

    // Program-memory map: full repaint, and the program-counter mark at one
    // address (drawn, or erased when `borrar`).
    virtual void pintamapa() = 0;
    virtual void marcapc(int dir, bool borrar) = 0;

    // Program-memory list `MP`: rebuild every row, refresh one row, show the
    // selected row (Simulador::filamp) together with `direc`, which its click
    // rewrites without a separate actualizacontroles, number of selected rows.
    virtual void rehacelista() = 0;
    virtual void rehacefila(int dir) = 0;
    virtual void seleccionfila() = 0;
    virtual int filasseleccionadas() = 0;

    // Model adaptation and list sizing (read the model from the Simulador).
    virtual void adaptamodelo() = 0;
    virtual void dimensionalistas() = 0;

    // Modal message box with the program's title and no icon. A line break in
    // `texto` is a single "\r".
    virtual Respuesta mensaje(const std::string& texto, Botones botones, bool derecha) = 0;
    // File dialogs: the chosen full path, or empty when cancelled.
    virtual std::string dialogoabrir(const Dialogo& d) = 0;
    virtual std::string dialogoguardar(const Dialogo& d) = 0;

    virtual void pitido() = 0;
    // Serve pending window events. The continuous run calls this after every
    // `pasosentreeventos()` steps, asking again after each call; before the
    // call the logic has told the window about those steps (regen, the PC
    // mark, the selected row) as if each had been shown. A window may return
    // at once unless a few milliseconds have passed.
    virtual void procesaeventos() = 0;
    virtual int pasosentreeventos() { return 1; }

    // The source text box `source` and the listing box `lst`. Texts use "\r\n"
    // between lines. Positions are character offsets.
    virtual std::string fuente() = 0;
    virtual void ponfuente(const std::string& texto) = 0;
    virtual void ponlistado(const std::string& texto) = 0;
    virtual void seleccionafuente(int inicio, int longitud) = 0;
    virtual void focofuente() = 0;

    // Give the focus to a control of the editors (by its name: "INS", "dat").
    virtual void foco(const std::string& control) = 0;

    // The program ends (the `fin` button).
    virtual void termina() = 0;
};

}  // namespace picaro
