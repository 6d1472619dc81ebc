#pragma once
#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/pantalla.h"
#include "app/simulador.h"
#include "app/ventana.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace picaro {

class Mapa;

// The one window. It builds every control (objectName = the control's name),
// forwards each user action to the Simulador and shows what the Simulador
// holds. The layout is fixed, as the controls' positions are part of the
// program's look.
class Estructura : public QWidget, public Ventana {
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

    // What the continuous run costs the window, for the benchmark.
    struct Cuentas {
        long pinturas = 0;   // full copies of the state into the controls
        long eventos = 0;    // calls of QCoreApplication::processEvents
    };
    const Cuentas& cuentas() const { return cuentas_; }
    bool terminado() const { return terminado_; }

    // Ventana
    void regen() override;
    void actualizacontroles() override;
    void pintamapa() override;
    void marcapc(int dir, bool borrar) override;
    void rehacelista() override;
    void rehacefila(int dir) override;
    void seleccionfila() override;
    int filasseleccionadas() override;
    void adaptamodelo() override;
    void dimensionalistas() override;
    Respuesta mensaje(const std::string& texto, Botones botones, bool derecha) override;
    std::string dialogoabrir(const Dialogo& d) override;
    std::string dialogoguardar(const Dialogo& d) override;
    void pitido() override;
    void procesaeventos() override;
    int pasosentreeventos() override;
    std::string fuente() override;
    void ponfuente(const std::string& texto) override;
    void ponlistado(const std::string& texto) override;
    void seleccionafuente(int inicio, int longitud) override;
    void focofuente() override;
    void foco(const std::string& control) override;
    void termina() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    // Construction, by area of the window.
    void construyebarra();
    void construyefuente();
    void construyeprograma();
    void construyedatos();
    void construyeregistros();
    void construyemarcos();
    void nombraaccesibles();
    void ordenfoco();

    // Wiring of the user actions, by area.
    void conectabarra();
    void conectafuente();
    void conectaprograma();
    void conectadatos();
    void conectamarcos();
    // Runs a user action, then shows what it changed.
    void accion(const std::function<void()>& f);

    // Source editor commands and the source/listing switch.
    void copiar();
    void cortar();
    void pegar();
    void tabular();
    void cambiavista();
    void clicklistado();

    // Copying the state into the controls.
    bool corriendo() const;
    void pinta();               // everything regen shows, now
    void copiacontroles();      // captions, tooltips, enabling, ticks
    void copiaseleccion();
    void vuelca();              // whatever was deferred during a run, now
    void colocafilas(const Adaptacion& a);
    void colorbancos(int activo);

    std::string nombrefichero(const Dialogo& d, bool guardar);
    QString carpetainicial(const Dialogo& d) const;
    void respiro();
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
    int marcapend_ = -1;        // where the program-counter mark is to be
    int tanda_ = 64;              // steps between two calls of procesaeventos
    int64_t ultimatanda_ = 0;     // steady clock, microseconds
    int64_t ultimoseventos_ = 0;
    int64_t ultimapintura_ = 0;

    // Command bar.
    QToolButton *fin_, *cargarasm_, *salvarasm_, *borrarasm_;
    QPushButton *ensamblar_, *desensamblar_;
    QToolButton *cargar_, *salvar_, *salvar16c84_, *borrar_;

    // Source column.
    QLabel* filasm_;
    QPlainTextEdit *source_, *lst_;
    QGroupBox *clip_, *frame7_;
    QPushButton *tab_, *copiar_, *cortar_, *pegar_;
    std::array<QRadioButton*, 2> sl_{};

    // Program column.
    QLabel* filhex_;
    QListWidget* mp_;
    Mapa* mapa_;
    QLineEdit *direc_, *ins_;
    QLabel* codop_;
    QPushButton *entrarins_, *borrarins_, *break_;

    // Data panel.
    std::array<QListWidget*, 2> dirmd_{};
    QListWidget *mdp_, *nombres_, *pil_;
    std::array<QListWidget*, 4> md_{};
    std::array<QLabel*, 4> lpag_{};
    QLabel *indf_, *lstatus_, *status_, *pagfsr_, *dirfsr_, *bpa_, *bpb_, *bpc_;
    QLabel *dirdat_;
    QLineEdit* dat_;
    QPushButton* entrardat_;

    // Register panel.
    QListWidget *re_, *nomre_;
    QLabel *loption_, *opt_, *trisa_, *trisb_, *trisc_;

    // Frames: ports, Timer 0, chip.
    std::array<QLabel*, 3> lp_{};
    std::array<QCheckBox*, 4> pa_{};
    std::array<QCheckBox*, 8> pb_{}, pc_{};
    QLabel *divtim_, *sentim_;
    QLineEdit* fr_;
    QPushButton* tocki_;
    QComboBox* pic_;
    QCheckBox *vismp_, *fext_, *estsleep_, *cmclr_, *watchdog_;
    QLineEdit* frec_;
    QLabel *ciclos_, *contawdt_;
    QPushButton *eje1_, *ejecutar_, *por_, *mclr_, *wdt_;
    QLabel* banner_;
};

}  // namespace picaro
