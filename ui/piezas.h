#pragma once
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QIcon;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

// Building blocks of the fixed layout: every control is made by one of these
// calls with its name, its text and its rectangle in window pixels.
namespace picaro::piezas {

// Row height of the register and name lists; the detail labels sit on these
// rows, so everything that lines up with a list row uses it.
inline constexpr int fila = 12;
// Height of a list of `filas` rows with its one-pixel frame.
constexpr int altolista(int filas) { return filas * fila + 2; }
// Top of row `n` of a list whose top edge is at `y`.
constexpr int yfila(int y, int n) { return y + 1 + n * fila; }

enum class Estilo {
    normal,    // plain text, left
    centrado,  // plain text, centred
    cabecera,  // headings and document labels: bold, centred, bordered
    valor,     // value labels: centred, bordered
    detalle,   // register detail: small, centred, bordered, grey
    bits,      // bit-name header: small, white on black
};

QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto, const QRect& r,
                 Estilo estilo = Estilo::normal, const QString& tip = {});
QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, const QString& tip,
                   const QRect& r);
QToolButton* botonicono(QWidget* padre, const char* nombre, const QString& texto,
                        const QString& tip, const QIcon& icono, const QRect& r);
// A list of fixed-height rows. A display-only list is grey and disabled: it
// shows, takes no focus and raises no events.
QListWidget* lista(QWidget* padre, const char* nombre, const QRect& r, bool soloverla,
                   const QString& tip = {});
QLineEdit* caja(QWidget* padre, const char* nombre, const QString& texto, const QString& tip,
                const QRect& r);
QCheckBox* casilla(QWidget* padre, const char* nombre, const QString& texto, const QString& tip,
                   const QRect& r);
// A pin box: the white box of a check box while the user sets the pin (an
// input), a round lamp, lit at 1, while the chip drives it (an output, the
// box disabled).
QCheckBox* pin(QWidget* padre, const char* nombre, const QString& tip, const QRect& r);
QRadioButton* opcion(QWidget* padre, const char* nombre, const QString& texto, const QRect& r);
QGroupBox* marco(QWidget* padre, const char* nombre, const QString& titulo, const QRect& r);

QFont fuentebase();
QFont fuentefija();
QFont fuentepequena();

// Shrinks the widget's font until `texto` fits `ancho` pixels: the layout is
// fixed, the fonts of the machine are not.
void ajusta(QWidget* w, const QString& texto, int ancho);
// Gives every widget of a group the smallest of their font sizes.
void iguala(const std::vector<QWidget*>& ws);

// Text conversions between the logic (UTF-8, CR LF line ends, CR as the line
// break of messages) and Qt.
QString qs(const std::string& s);
std::string ss(const QString& s);
QString qlineas(const std::string& s);    // CR LF -> LF
std::string slineas(const QString& s);    // LF -> CR LF
QString sinamp(const QString& s);         // caption without its access-key mark
// A filter list "desc|pattern|desc|pattern" as the file dialog's filters. The
// pattern "*.*" becomes "*": on this system a name needs no dot.
QStringList filtros(const std::string& lista);

// Sets a text only when it differs, so that unchanged controls are not
// repainted and a box keeps its caret. Value labels also carry their text as
// their accessible description.
void ponvalor(QLabel* l, const QString& texto);
void pontexto(QLineEdit* e, const QString& texto);

// List rows of a fixed height, drawn with tab stops (pixel offsets of the
// second, third... column) and without the toolkit's per-row overhead.
class Delegado : public QStyledItemDelegate {
public:
    explicit Delegado(QObject* padre, std::vector<int> tabs = {});
    void paint(QPainter* p, const QStyleOptionViewItem& op, const QModelIndex& i) const override;
    QSize sizeHint(const QStyleOptionViewItem& op, const QModelIndex& i) const override;

private:
    std::vector<int> tabs_;
};

}  // namespace picaro::piezas
