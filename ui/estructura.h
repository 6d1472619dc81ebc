#pragma once
#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/pantalla.h"
#include "app/simulador.h"
#include "app/ventana.h"
#include "ui/tabla.h"

class QComboBox;
class QTimer;
class QStyle;
class QListWidget;

class QFileDialog;
class QProgressDialog;
class QScrollArea;

namespace picaro {

class Mapa;
class PanelPlaca;
class CajaFuente;
class VistaTexto;
class Sonido;

// The one window. It builds every control from its row of the table
// (objectName = the control's name), forwards each user action to the
// Simulador and shows what the Simulador holds. The layout is fixed, as the
// controls' positions are part of the program's look.
class Estructura : public QWidget, public Ventana {
    friend struct Tabla;  // the rows name the window's own commands

public:
    Estructura();
    ~Estructura() override;

    Simulador& simulador() { return sim_; }
    // Opens a file given on the command line, as if chosen in the load dialog.
    void abreinicial(const std::string& ruta);

    // Answers to questions and file dialogs. When set, they are asked instead
    // of showing a box or a dialog: the tests' way to play the user.
    std::function<Respuesta(const std::string& texto, Botones, bool derecha)> alpreguntar;
    std::function<std::string(const Dialogo&, bool guardar)> alelegirfichero;
    // When set, the buzzers' pitches go to it (each change, none for
    // silence) instead of to the sound card.
    std::function<void(const std::vector<double>& hz)> alsonar;

    // What the continuous run costs the window, for the benchmark.
    struct Cuentas {
        long pinturas = 0;  // full copies of the state into the controls
        long eventos = 0;   // calls of QCoreApplication::processEvents
    };
    const Cuentas& cuentas() const { return cuentas_; }

    // The zoom, in percent: 100 to 300 in steps of 25 (Ctrl++, Ctrl+-,
    // Ctrl+0 for 100), remembered between runs.
    static constexpr int zoommin = 100, zoommax = 300, pasozoom = 25;
    int zoom() const;
    void ponzoom(int porcentaje);
    bool terminado() const { return terminado_; }

    // The board panel at the right, open or closed (Ctrl+L, the "Placa"
    // button), remembered between runs.
    bool panelabierto() const { return panelabierto_; }
    void placa();
    PanelPlaca* panel() const { return panel_; }

    // Ventana
    void regen() override;
    void actualizacontroles() override;
    void pintamapa() override;
    void marcapc(int dir, bool borrar) override;
    void rehacelista() override;
    void rehacefila(int dir) override;
    void seleccionfila() override;
    void paradascambian() override;
    int filasseleccionadas() override;
    void adaptamodelo() override;
    void dimensionalistas() override;
    Respuesta mensaje(const std::string& texto, Botones botones, bool derecha) override;
    std::string dialogoabrir(const Dialogo& d) override;
    std::string dialogoguardar(const Dialogo& d) override;
    void pitido() override;
    void procesaeventos() override;
    int pasosentreeventos() override;
    void espera(int64_t microsegundos) override;
    const std::string& fuente() override;
    bool hayfuente() override;
    bool ponfuente(std::string texto) override;
    bool ponlistado(std::string texto) override;
    bool avance(int porcentaje) override;
    void seleccionafuente(int inicio, int longitud) override;
    void focofuente() override;
    void foco(const std::string& control) override;
    void termina() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    // Construction and wiring, from the table.
    void construye();
    void nombraaccesibles();
    void ordenfoco();
    void conecta(const Fila& f, QWidget* w);
    // Runs a row's command with what its event carries.
    template <class... A>
    void lanza(const Mando& orden, A... a);
    // Runs a user action, then shows what it changed.
    void accion(const std::function<void()>& f);
    // The widget of a row, by the control's name.
    QWidget* pieza(std::string_view nombre) const;
    template <class T>
    T* pieza(std::string_view nombre) const {
        return static_cast<T*>(pieza(nombre));
    }
    // Places every control and gives it its fonts at zoom `z`.
    void escala(double z);
    // The window at the size of its contents where the screen's free area
    // holds it, else as large as that area, the contents scrolling.
    void ajustaapantalla();
    static int zoominicial();
    void atajoszoom();

    // The run button: a stop pressed while a watchdog box waits comes
    // after that box.
    void ejecutar();
    // The back button: with Shift, the run back.
    void atras();
    // The speed box: the run takes it at once, and the next start too.
    void cambiavelocidad();
    void velocidadinicial();
    // The board's buzzers heard while the panel is open (see Simulador::tonos).
    void suena();
    void tocar(std::vector<double> hz);

    // Source editor commands and the source/listing switch.
    void copiar();
    void cortar();
    void pegar();
    void tabular();
    void cambiavista();
    void clicklistado();

    // Debugging at the source (estructura_depura.cpp): the line of PC in the
    // source and the listing, breakpoints from the source's margin and F9,
    // the user's names on the rows, the name line under the data memory.
    void depuracion();
    void muestrafuente();
    void nombrafilas();
    void nombrafila(int dir);
    void ponnombres();
    int encima_ = -1;    // the data address under the pointer, -1 none
    int pclistado_ = 0;  // the line of PC the listing shows

    // Copying the state into the controls.
    bool corriendo() const;
    void pinta();           // everything regen shows, now
    void copiacontroles();  // captions, tooltips, enabling, ticks
    void copiaseleccion();
    void vuelca();  // whatever was deferred during a run, now
    void colocafilas(const Adaptacion& a);
    void colorbancos(int activo);
    void copiafila(const Fila& f, QWidget* w);

    std::string nombrefichero(const Dialogo& d, bool guardar);
    QString carpetainicial(const Dialogo& d) const;
    void respiro();
    void alzoom(QWidget& w) const;
    void columnasalzoom(QFileDialog& f) const;
    Respuesta pregunta(const std::string& texto, Botones botones, bool derecha);

    // Since the last message box of a run was answered.
    QElapsedTimer trasmensaje_;
    bool pausa_ = false;        // a box of the run was answered: respiro is due
    bool esperando_ = false;    // the run waits in respiro
    bool pararpedido_ = false;  // "Parar" pressed meanwhile
    int atendiendo_ = 0;        // serving events from inside the run

    // The register list whose row the user chose last, and the list the
    // focus went back to after a value was stored there.
    QListWidget* elegida_ = nullptr;
    int filaelegida_ = -1;
    QListWidget* retorno_ = nullptr;

    Simulador sim_;
    int bancoactivo_ = -1;
    Cuentas cuentas_;
    bool terminado_ = false;
    bool cerrando_ = false;

    // Deferred work while a run goes on.
    bool pendregen_ = false;
    bool pendcontroles_ = false;
    bool pendsel_ = false;
    bool pendmarca_ = false;
    int marcapend_ = -1;       // where the program-counter mark is to be
    int tanda_ = 64;           // steps between two calls of procesaeventos
    int64_t ultimatanda_ = 0;  // steady clock, microseconds
    int64_t ultimoseventos_ = 0;
    int64_t ultimapintura_ = 0;

    // The widgets, one per row of the table and in its order; for the
    // event filter, the row of each.
    std::vector<QWidget*> piezas_;
    std::unordered_map<const QObject*, const Fila*> filade_;
    double zoom_ = 1;
    // The controls sit on `lienzo_`, at the zoom's size, in `area_`.
    QScrollArea* area_ = nullptr;
    QWidget* lienzo_ = nullptr;
    std::unique_ptr<QStyle> estilo_;  // the toolkit's style at the zoom, above 100 %
    bool hecha_ = false;              // the start-up is done

    // The controls the window's own code handles most.
    CajaFuente* source_;
    VistaTexto* lst_;
    std::unique_ptr<QProgressDialog> avance_;  // of an assembly under way
    QListWidget *mp_, *mdp_, *re_, *pil_;
    std::array<QListWidget*, 4> md_{};
    Mapa* mapa_;
    QListWidget* paradas_;
    QComboBox* pic_;
    QComboBox* velocidad_;
    QTimer* despertador_;  // ends a paced run's wait for events
    PanelPlaca* panel_ = nullptr;
    bool panelabierto_ = false;
    std::unique_ptr<Sonido> sonido_;
    std::vector<double> sonando_;  // the pitches asked for last
};

}  // namespace picaro
