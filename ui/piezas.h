#pragma once
#include <QFont>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>
#include <string>
#include <vector>

#include "ui/tabla.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace picaro {
class VistaTexto;
}

// Building blocks of the fixed layout: each control is made from its row of
// the table, then placed and given its fonts at the window's zoom.
namespace picaro::piezas {

// Row height of the register and name lists, in design units; the detail
// labels sit on these rows, so everything that lines up with a list row
// uses it.
inline constexpr int fila = 12;
// Height of a list of `filas` rows with its one-pixel frame.
constexpr int altolista(int filas) { return filas * fila + 2; }
// Top of row `n` of a list whose top edge is at `y`.
constexpr int yfila(int y, int n) { return y + 1 + n * fila; }

// The design rectangle at zoom `z`: its edges are scaled and rounded, so
// that controls that touch at 100 % touch at every zoom.
QRect escalado(const QRect& r, double z);
int escalado(int v, double z);

// The widget of a row, with everything but its place and its fonts, in the
// state `c` holds for it (or the row's own texts).
QWidget* crea(const Fila& f, QWidget* padre, const Controles& c);
// The row's caption at program start: its Control's, or its own.
std::string textoinicial(const Fila& f, const Controles& c);
// The font of the row's widget at zoom `z`, shrunk until its start caption
// fits: the layout is fixed, the fonts of the machine are not.
QFont fuente(const Fila& f, const Controles& c, double z);

QFont fuentebase(double z = 1);
QFont fuentefija(double z = 1);
QFont fuentepequena(double z = 1);

// Gives every widget of a group the smallest of their font sizes.
void iguala(const std::vector<QWidget*>& ws);

// The listing in columns (address and code, label, mnemonic, operand,
// comment), with tab stops and a fixed-pitch font sized for the box.
void columnaslistado(VistaTexto* caja, double z);
// Tab stops of eight blanks in the source box.
void tabulasource(VistaTexto* caja);

// Text conversions between the logic (UTF-8, CR LF line ends, CR as the line
// break of messages) and Qt.
QString qs(const std::string& s);
std::string ss(const QString& s);
QString qlineas(const std::string& s);  // CR LF -> LF
std::string slineas(const QString& s);  // LF -> CR LF
QString sinamp(const QString& s);       // caption without its access-key mark
// A filter list "desc|pattern|desc|pattern" as the file dialog's filters. The
// pattern "*.*" becomes "*": on this system a name needs no dot.
QStringList filtros(const std::string& lista);

// Sets a text only when it differs, so that unchanged controls are not
// repainted and a box keeps its caret. Value labels also carry their text as
// their accessible description.
void ponvalor(QLabel* l, const QString& texto);
// A value wider than its label (a cycle count of many digits) is shown in a
// smaller font, back to the label's own size when it fits again.
void cabe(QLabel* l);
void pontexto(QLineEdit* e, const QString& texto);

// The item role of a user's name drawn at the right of a list row.
inline constexpr int rolnombre = Qt::UserRole + 1;

// List rows of a fixed height, drawn with tab stops (pixel offsets of the
// second, third... column) and without the toolkit's per-row overhead.
class Delegado : public QStyledItemDelegate {
public:
    explicit Delegado(QObject* padre, std::vector<int> tabs = {});
    void paint(QPainter* p, const QStyleOptionViewItem& op, const QModelIndex& i) const override;
    QSize sizeHint(const QStyleOptionViewItem& op, const QModelIndex& i) const override;
    void ponalto(int alto) { alto_ = alto; }
    void pontabs(std::vector<int> tabs) { tabs_ = std::move(tabs); }

private:
    std::vector<int> tabs_;
    int alto_ = fila;
};

}  // namespace picaro::piezas
