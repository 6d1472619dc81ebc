/*
 * Draws the parts of a board, on the screen or for print, and holds the geometry that goes with
 * the drawing. Places and sizes are kept in unscaled units, and the zoom is applied when a shape
 * is drawn. colocapiezas gives one place for each part, in the order of the parts, so one index
 * serves for the part, its place and its state in the board. Without a board the parts are drawn
 * at rest. The sizes, the drawing and the lookup of a pressed key share the same constants and
 * offsets, and must change together.
 */
#include "ui/dibujoplaca.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace picaro {

namespace {

constexpr int cabecera = 16;                    // the part's name above it
constexpr int celdaancho = 12, celdaalto = 20;  // an LCD cell, 2 units a dot
constexpr int tecla = 26;
constexpr int lineasserie = 4;

// Sizes in unscaled units, name strip included where a part has a variable body. They must agree
// with the offsets used in dibujaplaca. An LCD of 16 columns and 2 rows takes 16 * 12 + 16 = 208
// by 16 + 2 * 20 + 16 = 72.
QSize tamano(const Pieza& p) {
    switch (p.tipo) {
        case TipoPieza::led: return {56, 64};
        case TipoPieza::boton:
        case TipoPieza::interruptor: return {72, 64};
        case TipoPieza::display:
            // A display with no digits still gets the room of one, as the drawing does; two digits
            // take 12 + 2 * 40 = 92 units.
            return {12 + static_cast<int>(std::max<size_t>(1, p.digitos.size())) * 40, cabecera + 68};
        case TipoPieza::lcd: return {p.columnas * celdaancho + 16, cabecera + p.filas * celdaalto + 16};
        case TipoPieza::teclado: return {4 * tecla + 12, cabecera + 4 * tecla + 12};
        case TipoPieza::serie: return {250, cabecera + lineasserie * 14 + 34};
        case TipoPieza::zumbador: return {96, 64};
    }
    return {60, 60};
}

// A name not listed here, an empty one included, gives red.
QColor colorled(const std::string& c) {
    if (c == "verde") return QColor(30, 200, 40);
    if (c == "amarillo") return QColor(250, 220, 20);
    if (c == "azul") return QColor(40, 110, 255);
    if (c == "blanco") return QColor(250, 250, 250);
    if (c == "naranja") return QColor(255, 140, 0);
    return QColor(240, 30, 30);
}

// The step from board units to pixels: callers pass unscaled values, and scaling them beforehand
// would apply the zoom twice.
QRectF r(double x, double y, double w, double h, double z) { return {x * z, y * z, w * z, h * z}; }

// Letters stop shrinking at 6 pixels: 8 units at a zoom of 0.5 would be 4 and become 6, while the
// box around them goes on shrinking.
QFont fuente(double z, double puntos, bool negrita = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(6, static_cast<int>(std::lround(puntos * z))));
    f.setBold(negrita);
    return f;
}

QFont fija(double z, double puntos) {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(std::max(6, static_cast<int>(std::lround(puntos * z))));
    return f;
}

// The colours of the screen and of the print.
struct Paleta {
    // Both palettes are filled by position, so a colour added or moved here must be added or moved
    // in each of them.
    QColor fondo, tinta, pieza, apagado, segmento, lcdfondo, lcdpunto, lcdvacio, aviso;
};
const Paleta pantalla{
    QColor(245, 245, 240), Qt::black,          QColor(225, 225, 215), QColor(90, 90, 90), QColor(255, 40, 30),
    QColor(150, 190, 60),  QColor(20, 40, 20), QColor(140, 178, 56),  QColor(200, 0, 0)};
const Paleta papel{Qt::white, Qt::black, Qt::white, QColor(200, 200, 200),
                   Qt::black, Qt::white, Qt::black, QColor(235, 235, 235),
                   Qt::black};

// Segment shapes of a digit 28 x 48 units, a..g.
const std::array<std::array<double, 4>, 7> barras{{
    {4, 0, 20, 4},    // a
    {24, 4, 4, 20},   // b
    {24, 28, 4, 20},  // c
    {4, 48, 20, 4},   // d
    {0, 28, 4, 20},   // e
    {0, 4, 4, 20},    // f
    {4, 24, 20, 4},   // g
}};

// Brightness 0 to 6 are the bars a to g, and 7 is the point at the lower right. The position is
// unscaled.
void digito(QPainter& g, double x, double y, double z, const std::array<double, 8>& brillo, const Paleta& c) {
    for (size_t s = 0; s < 8; ++s) {
        const double b = std::clamp(brillo[s], 0.0, 1.0);
        QColor col = c.apagado;
        // Up to 0.02 a segment counts as off. Above that its opacity starts from a quarter, so
        // that a faint one can still be seen: a brightness of 0.5 gives 0.25 + 0.375 = 0.625.
        if (b > 0.02) {
            col = c.segmento;
            col.setAlphaF(0.25 + 0.75 * b);
        }
        g.setBrush(col);
        g.setPen(Qt::NoPen);
        if (s < 7) {
            const auto& k = barras[s];
            g.drawRoundedRect(r(x + k[0], y + k[1], k[2], k[3], z), 1.5 * z, 1.5 * z);
        } else {
            g.drawEllipse(r(x + 31, y + 47, 5, 5, z));
        }
    }
}

void nombre(QPainter& g, const Pieza& p, QRect m, double z, const Paleta& c) {
    g.setPen(c.tinta);
    g.setFont(fuente(z, 10, true));
    g.drawText(r(m.x(), m.y(), m.width(), cabecera, z), Qt::AlignCenter, QString::fromStdString(p.nombre));
}

// The frame is filled, so it has to be drawn before the name and the body of the part. Its line is
// at least one pixel wide at a small zoom.
void marco(QPainter& g, QRect m, double z, const Paleta& c) {
    g.setPen(QPen(c.tinta, std::max(1.0, z)));
    g.setBrush(c.pieza);
    g.drawRoundedRect(r(m.x(), m.y(), m.width(), m.height(), z), 4 * z, 4 * z);
}

}  // namespace

QRect marcopieza(const Pieza& p, const Simulador::Sitio& s) { return {QPoint(s.x, s.y), tamano(p)}; }

// A part whose name has a saved place keeps it and does not advance the row; the others flow from
// left to right, 8 units apart. Two LEDs without a place go to x = 0 and x = 56 + 8 = 64. The
// result must keep the order and number of the parts, since dibujaplaca indexes it by part. Inside
// this function r is the result, not the scaling helper.
std::vector<Simulador::Sitio> colocapiezas(const Esquema& e, const std::vector<Simulador::Sitio>& sitios) {
    std::vector<Simulador::Sitio> r;
    int x = 0, y = 0, alto = 0;
    for (const Pieza& p : e.piezas) {
        const auto it =
            std::find_if(sitios.begin(), sitios.end(), [&](const Simulador::Sitio& s) { return s.nombre == p.nombre; });
        if (it != sitios.end()) {
            r.push_back(*it);
            continue;
        }
        const QSize t = tamano(p);
        // The test of x keeps a part wider than the area at the start of its row, instead of
        // opening another row above which nothing stands. The new row starts below the tallest
        // part of the last one: 64 + 8 = 72 after a row of LEDs.
        if (x > 0 && x + t.width() > areaplaca.width()) {
            x = 0;
            y += alto + 8;
            alto = 0;
        }
        r.push_back({p.nombre, x, y});
        x += t.width() + 8;
        alto = std::max(alto, t.height());
    }
    return r;
}

// Takes a point in unscaled units from the corner of the keypad and returns 0 outside the keys.
// For (60, 50) the column is 54 / 26 = 2 and the row (50 - 22) / 26 = 1. The gap of 4 units after
// a key counts as part of it.
char teclaen(QPoint p) {
    const int col = (p.x() - 6) / tecla, fila = (p.y() - cabecera - 6) / tecla;
    // The lower limits are tested on the point itself, because integer division rounds towards
    // zero: x = 3 would give -3 / 26 = 0, a valid column.
    if (p.x() < 6 || p.y() < cabecera + 6 || col > 3 || fila > 3) return 0;
    return teclasteclado[static_cast<size_t>(fila)][static_cast<size_t>(col)];
}

// Rebuilds the rows from the received text at each call and returns the last ones. The list starts
// with one empty row so that back() has something to append to; an ending line break leaves an
// empty row, which counts as one of those kept.
QStringList lineasterminal(const Terminal& t, int lineas) {
    QStringList r{QString()};
    for (size_t i = 0; i < t.recibido.size(); ++i) {
        const char ch = t.recibido[i];
        if (ch == '\n') {
            r.push_back({});
        } else if (ch == '\r') {
            // A carriage return followed by a line feed is left to the line feed, so the pair
            // opens one row: "A\r\nB" gives two rows, not three. A return on its own opens a row
            // too.
            if (i + 1 < t.recibido.size() && t.recibido[i + 1] == '\n') continue;
            r.push_back({});
        } else {
            // As unsigned, bytes from 128 up fall outside the printable range whatever the sign of
            // char; these and the control codes are shown escaped.
            const auto u = static_cast<unsigned char>(ch);
            r.back() += u >= 32 && u < 127 ? QString(QChar(u)) : QString::fromStdString(escapa(std::string(1, ch)));
        }
    }
    while (r.size() > lineas) r.pop_front();
    return r;
}

// The painter's pen, brush and font pass from one part to the next, so each case sets those it
// needs before drawing. A null placa is allowed, and each use of it has a value at rest. The time
// t serves for the block cursor of the LCD.
void dibujaplaca(QPainter& g, const Esquema& e, const Placa* placa, const std::vector<Simulador::Sitio>& sitios,
                 double z, double t, bool impresion) {
    const Paleta& c = impresion ? papel : pantalla;
    g.setRenderHint(QPainter::Antialiasing, true);
    const std::vector<Simulador::Sitio> donde = colocapiezas(e, sitios);
    for (size_t i = 0; i < e.piezas.size(); ++i) {
        const Pieza& p = e.piezas[i];
        const QRect m = marcopieza(p, donde[i]);
        marco(g, m, z, c);
        nombre(g, p, m, z, c);
        // From here y is the top of the body, below the name; what goes in the name strip
        // subtracts cabecera again.
        const double x = m.x(), y = m.y() + cabecera;
        switch (p.tipo) {
            case TipoPieza::led: {
                const double b = placa ? placa->brillo(i, 0)[0] : 0;
                const bool luz = placa && placa->encendido(i);
                QColor col = colorled(p.color);
                // On paper a LED is plain black or white. On the screen an unlit one keeps its
                // colour darkened: darker(200) halves its brightness when there is some light, and
                // darker(400) leaves a quarter.
                if (impresion) col = luz ? Qt::black : Qt::white;
                else if (!luz) col = col.darker(b > 0.02 ? 200 : 400);
                g.setPen(QPen(c.tinta, std::max(1.0, z)));
                g.setBrush(col);
                g.drawEllipse(r(x + 16, y + 8, 24, 24, z));
                if (luz) {
                    // Rays, so that a lit LED reads as lit without its colour.
                    g.setPen(QPen(c.tinta, std::max(1.0, 1.5 * z)));
                    // Eight rays, 45 degrees apart, from 15 to 19 units around the centre of the
                    // disc, whose radius is 12, so they stay clear of its edge.
                    for (int k = 0; k < 8; ++k) {
                        const double a = k * M_PI / 4, cx = x + 28, cy = y + 20;
                        g.drawLine(QPointF((cx + 15 * std::cos(a)) * z, (cy + 15 * std::sin(a)) * z),
                                   QPointF((cx + 19 * std::cos(a)) * z, (cy + 19 * std::sin(a)) * z));
                    }
                }
                g.setPen(c.tinta);
                g.setFont(fuente(z, 8));
                // Without a board the pin takes its name from the first model.
                g.drawText(r(x, y + 34, m.width(), 12, z), Qt::AlignCenter,
                           QString::fromStdString(nombrepinplaca(placa ? placa->modelo() : modelos[0], p.pin)));
                break;
            }
            case TipoPieza::boton:
            case TipoPieza::interruptor: {
                const bool cerrado = placa && placa->cerrado(i);
                g.setPen(QPen(c.tinta, std::max(1.0, z)));
                if (p.tipo == TipoPieza::boton) {
                    g.setBrush(cerrado ? c.apagado : c.fondo);
                    g.drawEllipse(r(x + 22, y + 4, 28, 28, z));
                    if (cerrado) {
                        g.setBrush(c.tinta);
                        g.drawEllipse(r(x + 30, y + 12, 12, 12, z));
                    }
                } else {
                    g.setBrush(c.fondo);
                    g.drawRoundedRect(r(x + 16, y + 10, 40, 18, z), 9 * z, 9 * z);
                    g.setBrush(c.tinta);
                    g.drawEllipse(r(cerrado ? x + 40 : x + 18, y + 11, 16, 16, z));
                }
                g.setPen(c.tinta);
                g.setFont(fuente(z, 8));
                g.drawText(r(x, y + 34, m.width(), 12, z), Qt::AlignCenter,
                           cerrado ? QStringLiteral("cerrado") : QStringLiteral("abierto"));
                break;
            }
            case TipoPieza::display: {
                const size_t n = std::max<size_t>(1, p.digitos.size());
                g.setPen(Qt::NoPen);
                g.setBrush(impresion ? Qt::white : QColor(30, 20, 20));
                g.drawRect(r(x + 4, y + 2, m.width() - 8, 62, z));
                for (size_t d = 0; d < n; ++d) {
                    const std::array<double, 8> b = placa ? placa->brillo(i, d) : std::array<double, 8>{};
                    // Digits are 40 units apart, the step that tamano reserves. The bars take 28
                    // of them and the point ends at 36, before the next digit.
                    digito(g, x + 10 + static_cast<double>(d) * 40, y + 7, z, b, c);
                }
                break;
            }
            case TipoPieza::lcd: {
                const Hd44780* l = placa ? placa->lcd(i) : nullptr;
                g.setPen(Qt::NoPen);
                g.setBrush(c.lcdfondo);
                g.drawRect(r(x + 4, y + 4, m.width() - 8, p.filas * celdaalto + 8, z));
                // With no LCD state the cursor is at -1, -1, which matches no cell. That is what
                // keeps the call to subrayado below from using a null pointer.
                const auto [cf, cc] = l ? l->cursor() : std::array<int, 2>{-1, -1};
                const bool bloque = l && l->bloque(t);
                for (int f = 0; f < p.filas; ++f)
                    for (int k = 0; k < p.columnas; ++k) {
                        const double cx = x + 8 + k * celdaancho, cy = y + 8 + f * celdaalto;
                        // A negative code leaves the glyph at zeros, so the cell is drawn with its
                        // dots unlit.
                        const int cod = l ? l->codigo(f, k) : -1;
                        std::array<uint8_t, 8> gl{};
                        if (cod >= 0) gl = glifo(*l, static_cast<uint8_t>(cod));
                        const bool aqui = f == cf && k == cc;
                        // 0x1F sets the five dots of a row, which makes the cell a solid block and
                        // hides its character.
                        if (aqui && bloque) gl.fill(0x1F);
                        for (int fy = 0; fy < 8; ++fy)
                            for (int fx = 0; fx < 5; ++fx) {
                                // Bit 4 is the dot at the left: a row of 0x11 lights the first and
                                // the last of the five.
                                bool on = (gl[static_cast<size_t>(fy)] >> (4 - fx)) & 1;
                                if (aqui && !bloque && fy == 7 && l->subrayado()) on = true;
                                g.setBrush(on ? c.lcdpunto : c.lcdvacio);
                                // Dots are 2 units apart and 1.7 wide, which leaves the grid
                                // visible. A glyph takes 10 x 16 of its 12 x 20 cell, and the rest
                                // separates the characters.
                                g.drawRect(r(cx + fx * 2, cy + fy * 2, 1.7, 1.7, z));
                            }
                    }
                if (l && l->totalperdidas() > 0) {
                    g.setPen(c.aviso);
                    g.setFont(fuente(z, 8));
                    g.drawText(r(x + 4, y + p.filas * celdaalto + 12, m.width() - 8, 12, z), Qt::AlignLeft,
                               QStringLiteral("perdidas %1").arg(l->totalperdidas()));
                }
                break;
            }
            case TipoPieza::teclado: {
                const uint16_t pulsadas = placa ? placa->teclas(i) : 0;
                g.setFont(fuente(z, 11, true));
                for (int f = 0; f < 4; ++f)
                    for (int k = 0; k < 4; ++k) {
                        // One bit for each key, row by row: row 1, column 2 is bit 6. The
                        // character comes from the same row and column of teclasteclado that
                        // teclaen reads.
                        const bool abajo = (pulsadas >> (4 * f + k)) & 1;
                        g.setPen(QPen(c.tinta, std::max(1.0, z)));
                        g.setBrush(abajo ? c.tinta : c.fondo);
                        const QRectF q = r(x + 6 + k * tecla, y + 6 + f * tecla, tecla - 4, tecla - 4, z);
                        g.drawRoundedRect(q, 3 * z, 3 * z);
                        g.setPen(abajo ? c.fondo : c.tinta);
                        g.drawText(q, Qt::AlignCenter,
                                   QString(QChar(teclasteclado[static_cast<size_t>(f)][static_cast<size_t>(k)])));
                    }
                break;
            }
            case TipoPieza::serie: {
                g.setPen(Qt::NoPen);
                g.setBrush(impresion ? Qt::white : QColor(20, 20, 20));
                g.drawRect(r(x + 4, y + 2, m.width() - 8, lineasserie * 14 + 4, z));
                // On paper the box is white on a white part, so an outline marks it.
                if (impresion) {
                    g.setPen(QPen(Qt::black, std::max(1.0, z)));
                    g.setBrush(Qt::NoBrush);
                    g.drawRect(r(x + 4, y + 2, m.width() - 8, lineasserie * 14 + 4, z));
                }
                const Terminal* term = placa ? placa->terminal(i) : nullptr;
                g.setFont(fija(z, 11));
                g.setPen(impresion ? Qt::black : QColor(120, 255, 120));
                if (term) {
                    // At most four rows come back, and they fit the box: the last ends at 4 + 4 *
                    // 14 = 60, within the 62 where the box ends.
                    const QStringList ls = lineasterminal(*term, lineasserie);
                    for (int k = 0; k < ls.size(); ++k)
                        g.drawText(r(x + 8, y + 4 + k * 14, m.width() - 16, 14, z), Qt::AlignLeft | Qt::AlignVCenter,
                                   ls[k]);
                    if (term->errores > 0) {
                        g.setPen(c.aviso);
                        g.setFont(fuente(z, 8));
                        // Framing errors go to the right of the name strip, opposite the baud
                        // rate.
                        g.drawText(r(x + 4, y - cabecera, m.width() - 8, cabecera, z),
                                   Qt::AlignRight | Qt::AlignVCenter,
                                   QStringLiteral("errores de trama %1").arg(term->errores));
                    }
                }
                // The text above may have left the terminal's or the warning's colour in the pen.
                g.setPen(c.tinta);
                g.setFont(fuente(z, 8));
                g.drawText(r(x + 4, y - cabecera, 80, cabecera, z), Qt::AlignLeft | Qt::AlignVCenter,
                           QStringLiteral("%1 baudios").arg(p.baudios));
                break;
            }
            case TipoPieza::zumbador: {
                // A frequency of 0 means silence; others are rounded for the label, so 440.4 reads
                // "440 Hz".
                const double f = placa ? placa->frecuencia(i) : 0;
                g.setPen(QPen(c.tinta, std::max(1.0, z)));
                g.setBrush(f > 0 ? c.tinta : c.fondo);
                g.drawEllipse(r(x + 36, y + 4, 24, 24, z));
                g.setPen(c.tinta);
                g.setFont(fuente(z, 9));
                g.drawText(r(x, y + 32, m.width(), 14, z), Qt::AlignCenter,
                           f > 0 ? QStringLiteral("%1 Hz").arg(std::lround(f)) : QStringLiteral("en silencio"));
                break;
            }
        }
    }
}

}  // namespace picaro
