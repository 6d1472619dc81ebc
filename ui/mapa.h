#pragma once
#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace picaro {

struct Pic;

// The program-memory map: a narrow strip with one horizontal line per
// address, yellow where a word is stored, light blue where a word was
// executed since the last power-on reset, and blue where a breakpoint is
// set, over the left half; the program-counter mark is a red line over the
// right half. The vertical scale is in addresses. The three of the left
// half differ in lightness too, so that they read in grey.
class Mapa : public QWidget {
public:
    explicit Mapa(QWidget* padre);

    static inline const QColor amarillo{255, 255, 0};
    static inline const QColor azul{0, 0, 255};
    static inline const QColor rojo{255, 0, 0};
    static inline const QColor ejecutado{0, 200, 255};
    // Black: the one background on which the blue of a breakpoint shows as
    // well as the yellow and the red.
    static inline const QColor fondo{0, 0, 0};

    // Scale units of a model: one per address plus the strip's margin below.
    static int unidades(int ultdir);

    // Takes what program memory holds now and clears the program-counter mark.
    void pinta(const Pic& pic);
    // The words executed since the last power-on reset; repaints only what changed.
    void ponejecutadas(const std::array<uint64_t, 32>& e);
    bool ejecutada(int dir) const {
        return dir >= 0 && dir < 2048 && (ejecutadas_[static_cast<size_t>(dir >> 6)] >> (dir & 63) & 1) != 0;
    }
    // What the pointer is over, for the tooltip: the address and its state.
    QString describe(double unidad) const;

    // Draws the mark at `dir`, or erases it there when `borrar`.
    void marca(int dir, bool borrar);
    // The mark at `dir`, or no mark for -1.
    void ponmarca(int dir) { dir < 0 ? marca(marca_, true) : marca(dir, false); }
    int marcapc() const { return marca_; }

    // The rows of address `dir`, over the left or the right half, in the
    // widget's coordinates: at least two pixels of the screen high, however
    // many addresses share them.
    QRectF franja(int dir, bool derecha) const;

    // Mouse press, with the vertical position in scale units.
    std::function<void(double)> alpulsar;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    enum : uint8_t { vacia, usada, parada };
    std::vector<uint8_t> celdas_;
    std::array<uint64_t, 32> ejecutadas_{};
    int unidades_ = unidades(2047);
    int marca_ = -1;
};

}  // namespace picaro
