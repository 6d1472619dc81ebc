#pragma once
// A plain-text view of its own over one UTF-8 buffer with CR LF line ends,
// the text the logic reads: a gap buffer, so that typing into a large file
// moves no more than the gap, and the starts of the lines. Only the lines in
// sight are laid out and painted, each coloured as it is painted; nothing is
// kept per line but its start. Positions are byte offsets into the text and
// never fall inside a character or between CR and LF.
#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QTextLayout>
#include <QTextOption>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace picaro {

class VistaTexto : public QAbstractScrollArea {
    Q_OBJECT
public:
    VistaTexto(QWidget* padre, bool editable);

    // The whole text replaced, without a copy when its lines already end in
    // CR LF; the undo history starts afresh. False for a text beyond what
    // the line index holds.
    bool pontexto(std::string texto);
    // The text, contiguous: the gap is moved to its end, nothing is copied.
    const std::string& texto();
    // The text with LF line ends (for small texts: the tests, the reader).
    QString textoplano() const;
    size_t tamano() const { return b_.size() - (g1_ - g0_); }
    int lineas() const { return static_cast<int>(ini_.size()); }
    bool editable() const { return editable_; }

    size_t cursor() const { return cursor_; }
    size_t ancla() const { return ancla_; }
    bool haysel() const { return cursor_ != ancla_; }
    size_t selinicio() const { return std::min(cursor_, ancla_); }
    size_t selfin() const { return std::max(cursor_, ancla_); }
    void ponseleccion(size_t ancla, size_t cursor);
    void ponposicion(size_t p) { ponseleccion(p, p); }
    // The selected text, with LF line ends.
    QString seleccion() const;
    // `t` in place of the selection, as if typed or pasted.
    void inserta(const QString& t);

    void copia();
    void corta();
    void pega();
    void seleccionatodo();
    void deshaz();
    void rehaz();
    bool puededeshacer() const { return !deshacer_.empty(); }
    bool puederehacer() const { return !rehacer_.empty(); }

    // Lines from 0.
    int linea(size_t p) const;
    int lineacursor() const { return linea(cursor_); }
    size_t iniciolinea(int l) const { return ini_[static_cast<size_t>(l)]; }
    size_t finlinea(int l) const;
    QString textolinea(int l) const;
    int primeravisible() const;
    qreal altolinea() const { return alto_; }
    // The top of line `l` in the viewport.
    qreal ylinea(int l) const;
    // The line at height `y` of the viewport, or -1 below the last.
    int lineaen(qreal y) const;
    // The position nearest to a point of the viewport.
    size_t posicionen(QPointF punto) const;
    // The caret's rectangle for position `p`, in the viewport.
    QRect rectangulo(size_t p) const;
    void vercursor();
    void verlinea(int l);

    // Line `l` shown as the line of PC (-1: none); scrolled into view when
    // `ver`.
    void resalta(int l, bool ver);
    int resaltada() const { return resaltada_; }

    void ponopcion(const QTextOption& o);
    const QTextOption& opcion() const { return opcion_; }
    void ponmargen(qreal m);
    qreal margen() const { return margen_; }
    // The colours of a line's text.
    std::function<void(const QString& linea, QList<QTextLayout::FormatRange>& formatos)> colores;

    // Offsets as assistive technology counts them: UTF-16 units of the text
    // with LF line ends.
    int aaccesible(size_t p) const;
    size_t deaccesible(int a) const;
    // A range of the text, with LF line ends.
    QString trozo(size_t a, size_t b) const;
    // Replaces [a, b) with `t` (LF line ends), as an edit that can be undone.
    void reemplazaen(size_t a, size_t b, const QString& t);

signals:
    void cambiado();
    void cursorcambiado();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void changeEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    // A change of the lines shown (the margin follows).
    virtual void desplazado() {}

private:
    struct Paso {
        size_t pos;
        std::string quitado, puesto;
        size_t cursorantes, anclaantes;
        int clase;  // 0: other, 1: typing, 2: backspace, 3: delete
    };
    char en(size_t i) const { return i < g0_ ? b_[i] : b_[i + (g1_ - g0_)]; }
    std::string bytes(size_t a, size_t b) const;
    void muevehueco(size_t p);
    // The edit itself, with the index, the width and the signals.
    void cambia(size_t a, size_t b, const std::string& nuevo);
    void edita(size_t a, size_t b, std::string nuevo, int clase);
    void borra(bool atras, bool palabra);
    size_t anterior(size_t p) const;
    size_t siguiente(size_t p) const;
    size_t palabra(size_t p, bool adelante) const;
    size_t alinea(size_t p, int lineas);
    void mueve(size_t p, bool extiende, bool guardax = false);
    void ajustabarras();
    void colocalayout(QTextLayout& lay, int l, const QString& s) const;
    int columnas(size_t a, size_t b) const;
    void reiniciaparpadeo();
    void repintalinea(int l);
    void avisacursor();
    void arrastre();
    void seleccionsistema();

    std::string b_;
    size_t g0_ = 0, g1_ = 0;
    std::vector<uint32_t> ini_{0};
    int anchocols_ = 0;   // the widest line, in columns
    size_t noascii_ = 0;  // bytes above 127: none, and offsets need no count
    bool editable_;
    size_t cursor_ = 0, ancla_ = 0;
    qreal xdeseada_ = -1;
    std::vector<Paso> deshacer_, rehacer_;
    bool agrupable_ = false;
    int resaltada_ = -1;
    QTextOption opcion_;
    qreal margen_ = 4;
    qreal alto_ = 1;
    QBasicTimer parpadeo_;
    bool visiblecaret_ = false;
    bool arrastra_ = false;
    QBasicTimer desplaza_;  // a drag held beyond the edges
    QPointF raton_;
    QString preedicion_;
};

}  // namespace picaro
