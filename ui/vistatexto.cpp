/*
 * Implements a scrolling plain-text view and editor whose text is UTF-8 in a gap buffer with CR LF
 * line ends, and offers it to assistive technology. Positions are byte offsets that leave out the
 * gap; ini_ holds the byte where each line starts, and columns within a line are converted to
 * UTF-16 units for Qt's layouts. Keys, the input method, the mouse and accessibility calls change
 * text through edita(), which records an undo step, has cambia() alter the buffer and the line
 * index, then refreshes bars, caret and listeners. Undo and redo call cambia() directly. Painting
 * lays out just the lines in the region asked for.
 */
#include "ui/vistatexto.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>
#include <cstring>

namespace picaro {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so a position is the start of a character
// exactly when this is false there.
bool continuacion(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// UTF-16 units of the UTF-8 bytes `s`.
int unidades(std::string_view s) {
    // Counts at lead bytes only. A lead byte of 0xF0 or more starts a four-byte character, which
    // is a surrogate pair in UTF-16: an ASCII letter, a two-byte letter and a four-byte emoji give
    // 1 + 1 + 2 = 4.
    int n = 0;
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80) n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

// The byte of `s` where UTF-16 unit `u` begins.
size_t byteen(std::string_view s, int u) {
    // Inverse of unidades() within one line. The walk takes whole characters, so a unit in the
    // middle of a surrogate pair gives the byte after that character, and a unit past the end
    // gives s.size(). The result never splits a character.
    size_t i = 0;
    for (int k = 0; i < s.size() && k < u;) {
        const auto b = static_cast<unsigned char>(s[i]);
        k += b >= 0xF0 ? 2 : 1;
        ++i;
        while (i < s.size() && continuacion(s[i])) ++i;
    }
    return i;
}

// CR LF, CR or LF (or a paragraph separator) become CR LF.
std::string conlineas(std::string_view u) {
    // A CR LF pair is consumed as one line end, so text already in that form comes out unchanged,
    // while "a\nb" grows by a byte to "a\r\nb". The three-byte separators U+2028 and U+2029 (E2 80
    // A8 and E2 80 A9) shrink to two bytes. The extra thirty-second in the reservation leaves room
    // for some growth without a second allocation.
    std::string r;
    r.reserve(u.size() + u.size() / 32);
    for (size_t i = 0; i < u.size(); ++i) {
        const char c = u[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < u.size() && u[i + 1] == '\n') ++i;
            r += "\r\n";
        } else if (c == '\xE2' && i + 2 < u.size() && u[i + 1] == '\x80' &&
                   (u[i + 2] == '\xA9' || u[i + 2] == '\xA8')) {
            r += "\r\n";
            i += 2;
        } else {
            r += c;
        }
    }
    return r;
}

std::string conlineas(const QString& t) {
    const QByteArray u = t.toUtf8();
    return conlineas(std::string_view(u.constData(), static_cast<size_t>(u.size())));
}

// The gap a text of `n` bytes gets: in proportion, so that growing costs no
// more than a copy now and then.
size_t hueco(size_t n) { return std::max<size_t>(4096, n / 16); }

// The underscore counts as a letter, so an identifier such as mi_var is one word for Ctrl with an
// arrow and for a double click.
bool esletra(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Line starts are kept as uint32_t. pontexto() and edita() both refuse a text that reaches this
// size, so each start, even one at the very end of the text, fits in its entry.
constexpr size_t maximo = UINT32_MAX;

}  // namespace

// What assistive technology reads of the view: its text, its caret and its
// selection, in the offsets of the text with LF line ends.
class AccesibleVista : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit AccesibleVista(VistaTexto* v) : QAccessibleWidget(v, QAccessible::EditableText) {}
    VistaTexto* vista() const { return static_cast<VistaTexto*>(widget()); }

    // The result is a void*, so each cast to the exact interface base is needed: with several base
    // classes their addresses differ from that of the object. The editing interface is handed out
    // only while the view is editable, which is how a reader learns that it may not change the
    // text.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface && vista()->editable())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiLine = true;
        s.editable = vista()->editable();
        s.readOnly = !vista()->editable();
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        // The value is the whole text: too much to hand over for a large one,
        // which is read through the text interface.
        if (t == QAccessible::Value) return vista()->tamano() <= (1u << 20) ? vista()->textoplano() : QString();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& texto) override {
        // Setting the value goes through reemplazaen(), so it is a single step that can be undone.
        if (t == QAccessible::Value && vista()->editable()) vista()->reemplazaen(0, vista()->tamano(), texto);
        else QAccessibleWidget::setText(t, texto);
    }

    // QAccessibleTextInterface
    void selection(int i, int* inicio, int* fin) const override {
        *inicio = *fin = 0;
        if (i != 0 || !vista()->haysel()) return;
        *inicio = vista()->aaccesible(vista()->selinicio());
        *fin = vista()->aaccesible(vista()->selfin());
    }
    int selectionCount() const override { return vista()->haysel() ? 1 : 0; }
    void addSelection(int inicio, int fin) override { setSelection(0, inicio, fin); }
    void removeSelection(int) override { vista()->ponposicion(vista()->cursor()); }
    void setSelection(int, int inicio, int fin) override {
        vista()->ponseleccion(vista()->deaccesible(inicio), vista()->deaccesible(fin));
    }
    int cursorPosition() const override { return vista()->aaccesible(vista()->cursor()); }
    void setCursorPosition(int p) override { vista()->ponposicion(vista()->deaccesible(p)); }
    QString text(int inicio, int fin) const override {
        return vista()->trozo(vista()->deaccesible(inicio), vista()->deaccesible(fin));
    }
    int characterCount() const override { return vista()->aaccesible(vista()->tamano()); }
    QRect characterRect(int offset) const override {
        // The width comes from the caret place one byte further on. That also works for a
        // character of several bytes, because unidades() counts a character at its lead byte,
        // which p + 1 already takes in. When the next place is not to the right on the same row,
        // as at a line end, an average character width is used.
        const size_t p = vista()->deaccesible(offset);
        QRect r = vista()->rectangulo(p);
        const QRect q = vista()->rectangulo(std::min(vista()->tamano(), p + 1));
        if (q.top() == r.top() && q.left() > r.left()) r.setRight(q.left() - 1);
        else r.setWidth(vista()->fontMetrics().averageCharWidth());
        return QRect(vista()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& punto) const override {
        const QPoint p = vista()->viewport()->mapFromGlobal(punto);
        if (!vista()->viewport()->rect().contains(p)) return -1;
        return vista()->aaccesible(vista()->posicionen(p));
    }
    void scrollToSubstring(int inicio, int) override {
        vista()->verlinea(vista()->linea(vista()->deaccesible(inicio)));
    }
    QString attributes(int offset, int* inicio, int* fin) const override {
        *inicio = *fin = offset;
        return {};
    }
    // Each boundary found within the line that holds the offset: a large
    // text is never handed over whole.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType tipo, int* inicio, int* fin) const override {
        *inicio = *fin = -1;
        // Out-of-range offsets leave both limits at -1, which textBeforeOffset() and
        // textAfterOffset() take as "nothing there".
        const int total = characterCount();
        if (offset < 0 || offset > total) return {};
        if (tipo == QAccessible::NoBoundary) {
            *inicio = 0;
            *fin = total;
            return text(0, total);
        }
        // At the very end there is no character to describe, so the last one is used instead.
        if (offset == total && offset > 0) --offset;
        const VistaTexto* v = vista();
        const int l = v->linea(v->deaccesible(offset));
        // From here on the limits are offsets with LF line ends. The end of the line is the start
        // of the next one, so the line's own end belongs to it.
        const int a = v->aaccesible(v->iniciolinea(l));
        const int b = l + 1 < v->lineas() ? v->aaccesible(v->iniciolinea(l + 1)) : total;
        if (tipo == QAccessible::LineBoundary || tipo == QAccessible::ParagraphBoundary) {
            *inicio = a;
            *fin = b;
            return text(a, b);
        }
        const QString s = text(a, b);
        const int i = offset - a;
        if (i >= s.size()) {
            *inicio = offset;
            *fin = offset + 1;
            return s.mid(i, 1);
        }
        QTextBoundaryFinder::BoundaryType t = QTextBoundaryFinder::Grapheme;
        if (tipo == QAccessible::WordBoundary) t = QTextBoundaryFinder::Word;
        else if (tipo == QAccessible::SentenceBoundary) t = QTextBoundaryFinder::Sentence;
        // With a line "uno dos" that starts at offset 10, word boundaries fall at 0, 3, 4 and 7
        // within it. Offset 15 gives i = 5, x = 4 and y = 7, so the answer is "dos" with limits 14
        // and 17.
        QTextBoundaryFinder f(t, s);
        f.setPosition(i);
        int x = f.isAtBoundary() ? i : static_cast<int>(f.toPreviousBoundary());
        // toPreviousBoundary() may have moved the finder, so it is put back before looking
        // forward; otherwise the next boundary could be the one that begins this same piece.
        f.setPosition(i);
        int y = static_cast<int>(f.toNextBoundary());
        // The finder answers -1 when there is no boundary on that side; the ends of the line serve
        // then.
        if (x < 0) x = 0;
        if (y < 0) y = static_cast<int>(s.size());
        *inicio = a + x;
        *fin = a + y;
        return s.mid(x, y - x);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType tipo, int* inicio, int* fin) const override {
        int a = 0, b = 0;
        textAtOffset(offset, tipo, &a, &b);
        // The previous piece is the one that holds the character just before this piece. A start
        // of 0 means there is none, and -1 means that the offset was not valid.
        if (a <= 0) {
            *inicio = *fin = -1;
            return {};
        }
        return textAtOffset(a - 1, tipo, inicio, fin);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType tipo, int* inicio, int* fin) const override {
        int a = 0, b = 0;
        textAtOffset(offset, tipo, &a, &b);
        // The end of a piece is exclusive, so it is also the first offset of the next one, unless
        // the text ends there.
        if (b < 0 || b >= characterCount()) {
            *inicio = *fin = -1;
            return {};
        }
        return textAtOffset(b, tipo, inicio, fin);
    }

    // QAccessibleEditableTextInterface
    void deleteText(int inicio, int fin) override {
        vista()->reemplazaen(vista()->deaccesible(inicio), vista()->deaccesible(fin), QString());
    }
    void insertText(int offset, const QString& t) override {
        const size_t p = vista()->deaccesible(offset);
        vista()->reemplazaen(p, p, t);
    }
    void replaceText(int inicio, int fin, const QString& t) override {
        vista()->reemplazaen(vista()->deaccesible(inicio), vista()->deaccesible(fin), t);
    }
};

namespace {

// Qt asks the installed factories about objects of many classes; a null answer lets it go on to
// another one.
QAccessibleInterface* fabrica(const QString&, QObject* o) {
    if (auto* v = qobject_cast<VistaTexto*>(o)) return new AccesibleVista(v);
    return nullptr;
}

}  // namespace

VistaTexto::VistaTexto(QWidget* padre, bool editable) : QAbstractScrollArea(padre), editable_(editable) {
    // The factory serves the whole process, so the static initialiser installs it with the first
    // view and not again.
    static const bool instalada = [] {
        QAccessible::installFactory(fabrica);
        return true;
    }();
    (void)instalada;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, editable);
    // With compression, several presses could arrive as one event with their texts joined; without
    // it each press is handled on its own.
    setAttribute(Qt::WA_KeyCompression, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // One line of text is one row on the screen. ylinea(), lineaen() and the vertical bar all
    // count on that, so wrapping must stay off.
    opcion_.setWrapMode(QTextOption::NoWrap);
    // The vertical bar counts lines and the horizontal one counts pixels, hence the different
    // steps.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(20);
    alto_ = 1;
    ajustabarras();
}

// --- The buffer ---

std::string VistaTexto::bytes(size_t a, size_t b) const {
    // Text positions below g0_ are the same in b_; from g0_ on they are shifted by the gap's size.
    // A range across the gap is therefore copied in two parts. With g0_ = 4 and g1_ = 10, the
    // range 2 to 7 takes b_[2..3] and then b_[10..12].
    std::string r;
    if (b <= a) return r;
    r.reserve(b - a);
    const size_t h = g1_ - g0_;
    if (a < g0_) r.append(b_, a, std::min(b, g0_) - a);
    if (b > g0_) {
        const size_t d = std::max(a, g0_);
        r.append(b_, d + h, b - d);
    }
    return r;
}

// Moves the gap so that it starts at text position p, keeping its size. Only the bytes between the
// old place and the new one are copied, so edits close to each other are cheap. Source and target
// can overlap, which is why memmove is used.
void VistaTexto::muevehueco(size_t p) {
    const size_t h = g1_ - g0_;
    if (p < g0_) std::memmove(&b_[p + h], &b_[p], g0_ - p);
    else if (p > g0_) std::memmove(&b_[g0_], &b_[g1_], p - g0_);
    g0_ = p;
    g1_ = p + h;
}

const std::string& VistaTexto::texto() {
    // Callers need the text in one piece, so the gap is taken to the end and cut off. The
    // reference returned is to the live buffer: it holds the plain text only until the next edit
    // opens a gap again.
    if (g1_ != g0_) {
        muevehueco(tamano());
        // The capacity stays: the next edit makes its gap in it.
        b_.resize(g0_);
        g1_ = g0_;
    }
    return b_;
}

QString VistaTexto::textoplano() const { return trozo(0, tamano()); }

QString VistaTexto::trozo(size_t a, size_t b) const {
    std::string s = bytes(a, std::min(b, tamano()));
    // Drops the CR of each CR LF in place; j never passes i, so nothing is overwritten before it
    // is read. The result has the LF line ends that aaccesible() counts with.
    size_t j = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) s[j++] = s[i];
    s.resize(j);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool VistaTexto::pontexto(std::string texto) {
    // Line ends other than CR LF are made CR LF, as the box always showed
    // them; only then is the text copied.
    bool otras = false;
    // Stops at the first line end that is not CR LF. The ++i steps over the LF of a good pair,
    // which would otherwise be taken for a lone LF.
    for (size_t i = 0; i < texto.size() && !otras; ++i) {
        if (texto[i] == '\r') otras = i + 1 == texto.size() || texto[++i] != '\n';
        else if (texto[i] == '\n') otras = true;
        else if (texto[i] == '\xE2' && i + 2 < texto.size() && texto[i + 1] == '\x80')
            otras = texto[i + 2] == '\xA8' || texto[i + 2] == '\xA9';
    }
    if (otras) texto = conlineas(std::string_view(texto));
    // Nothing of the view has been touched yet, so a refusal leaves the old text, its history and
    // the caret as they were.
    if (texto.size() >= maximo) return false;
    b_ = std::move(texto);
    // Room for a gap now, while the window holds little else: made at the
    // first key, it would hold the old buffer and the new one beside the
    // listing.
    if (editable_ && b_.capacity() < b_.size() + hueco(b_.size())) b_.reserve(b_.size() + hueco(b_.size()));
    // Equal limits mean an empty gap; the text is contiguous until the first edit.
    g0_ = g1_ = b_.size();
    // The index has 0 as its first entry even for an empty text. linea() depends on it to give 0
    // or more, and lineas() on it to count the last line, which has no line end.
    ini_.assign(1, 0);
    anchocols_ = 0;
    size_t inicio = 0;
    // Looking for LF alone is enough, since by now each line end is CR LF. A text that ends in a
    // line end gets one more, empty line.
    for (size_t i = b_.find('\n'); i != std::string::npos; i = b_.find('\n', i + 1)) {
        anchocols_ = std::max(anchocols_, columnas(inicio, i));
        inicio = i + 1;
        ini_.push_back(static_cast<uint32_t>(inicio));
    }
    anchocols_ = std::max(anchocols_, columnas(inicio, b_.size()));
    ini_.shrink_to_fit();
    // Counts the bytes above 127, not characters. While it is zero, aaccesible() and deaccesible()
    // can compute offsets from the line index without reading the text.
    noascii_ = static_cast<size_t>(std::count_if(b_.begin(), b_.end(), [](char c) { return c & 0x80; }));
    // The stored steps hold positions in the old text and would damage the new one if they were
    // applied.
    deshacer_.clear();
    rehacer_.clear();
    agrupable_ = false;
    cursor_ = ancla_ = 0;
    xdeseada_ = -1;
    resaltada_ = -1;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    ajustabarras();
    viewport()->update();
    // A reader is told of a new text it can take whole.
    if (QAccessible::isActive() && tamano() <= (1u << 20)) {
        QAccessibleTextUpdateEvent ev(this, 0, QString(), textoplano());
        QAccessible::updateAccessibility(&ev);
    }
    emit cambiado();
    emit cursorcambiado();
    return true;
}

// Columns as the widest line needs them: a tab reaches the next multiple of
// eight.
int VistaTexto::columnas(size_t a, size_t b) const {
    // A tab at column 3 goes to 8, and one at column 8 goes to 16. CR and continuation bytes take
    // no column, so a character of several bytes counts once.
    int c = 0;
    for (size_t i = a; i < b; ++i) {
        const char x = en(i);
        if (x == '\t') c = (c / 8 + 1) * 8;
        else if (x != '\r' && !continuacion(x)) ++c;
    }
    return c;
}

// The one place where the text changes after it is loaded: it replaces bytes a to b with nuevo and
// keeps noascii_, the gap, ini_ and anchocols_ in step. It records no history and moves no caret;
// edita(), deshaz() and rehaz() do that. It needs a <= b <= tamano(), and line ends in nuevo
// written as CR LF.
void VistaTexto::cambia(size_t a, size_t b, const std::string& nuevo) {
    const size_t quitados = b - a;
    // Has to come before the gap moves over the removed bytes, since it reads them.
    for (size_t i = a; i < b; ++i) noascii_ -= (en(i) & 0x80) != 0;
    noascii_ += static_cast<size_t>(std::count_if(nuevo.begin(), nuevo.end(), [](char c) { return c & 0x80; }));
    const size_t h = g1_ - g0_;
    // The removed bytes become part of the gap, so they count as room. When that is not enough,
    // the gap goes to the end first, so that the resize extends it without splitting the text. In
    // a 10-byte text without a gap, typing one byte resizes b_ to 4106 and the gap runs from 10 to
    // 4106.
    if (nuevo.size() > h + quitados) {
        const size_t n = tamano();
        const size_t h2 = std::max(nuevo.size(), hueco(n));
        muevehueco(n);
        b_.resize(n + h2);
        g0_ = n;
        g1_ = n + h2;
    }
    // With the gap starting at b, setting g0_ back to a swallows the removed bytes without a copy.
    // The new text is then written at the front of the gap.
    muevehueco(b);
    g0_ = a;
    std::memcpy(&b_[g0_], nuevo.data(), nuevo.size());
    g0_ += nuevo.size();
    // The line index: starts inside the removed text go, later ones move,
    // the new text's own come in.
    const auto desde = std::upper_bound(ini_.begin(), ini_.end(), a);
    // The starts to drop are those in (a, b]. A line that begins exactly at a stays, as its start
    // does not depend on what is removed after it. Removing bytes 2 to 4 of "ab\r\ncd" drops the
    // start 4 and leaves {0}.
    const auto hasta = std::upper_bound(desde, ini_.end(), b);
    const auto k = ini_.erase(desde, hasta) - ini_.begin();
    // Signed, because the text may shrink. The later starts are shifted before the new ones go in,
    // so that the new ones are not shifted too.
    const int64_t d = static_cast<int64_t>(nuevo.size()) - static_cast<int64_t>(quitados);
    for (auto i = static_cast<size_t>(k); i < ini_.size(); ++i) ini_[i] = static_cast<uint32_t>(ini_[i] + d);
    std::vector<uint32_t> nuevas;
    for (size_t i = nuevo.find('\n'); i != std::string::npos; i = nuevo.find('\n', i + 1))
        nuevas.push_back(static_cast<uint32_t>(a + i + 1));
    ini_.insert(ini_.begin() + k, nuevas.begin(), nuevas.end());
    // Only the lines touched are measured, and the widest width never goes down here: after a long
    // line is deleted the horizontal range can stay larger than needed. Measuring the whole text
    // on each key would cost too much in a large one.
    const int l0 = linea(a), l1 = linea(a + nuevo.size());
    for (int l = l0; l <= l1; ++l) anchocols_ = std::max(anchocols_, columnas(iniciolinea(l), finlinea(l)));
}

// The common way in for changes the user or a reader makes. clase says how steps may merge: 1 is
// typing, 2 deleting backwards, 3 deleting forwards, and 0 stands alone. The history is written
// first, because it needs the removed bytes and the old caret, and cambia() follows.
void VistaTexto::edita(size_t a, size_t b, std::string nuevo, int clase) {
    if (!editable_) return;
    if (a == b && nuevo.empty()) return;
    // Tested before anything is recorded, so that a refused edit leaves no step behind.
    if (tamano() - (b - a) + nuevo.size() >= maximo) {
        QApplication::beep();
        return;
    }
    std::string quitado = bytes(a, b);
    // Steps merge only if the last one was left open and the new edit touches it on the right
    // side. Typing "a" at 5 and then "b" at 6 extends one step, since 5 + 1 == 6. Typing over a
    // selection starts a new step, but the characters after it join that step, so one undo brings
    // the selection's text back.
    Paso* ultimo = agrupable_ && !deshacer_.empty() ? &deshacer_.back() : nullptr;
    // Typed characters go into one step, as do a run of deletions, until
    // the caret moves elsewhere or a line ends.
    if (ultimo && ultimo->clase == clase && clase == 1 && quitado.empty() && ultimo->pos + ultimo->puesto.size() == a &&
        nuevo != "\r\n")
        ultimo->puesto += nuevo;
    else if (ultimo && ultimo->clase == clase && clase == 2 && nuevo.empty() && ultimo->puesto.empty() &&
             b == ultimo->pos) {
        // Backspace goes towards the start, so each removed piece goes in front and the step's
        // position moves with it. Deleting forwards leaves the position alone and adds at the end.
        ultimo->quitado.insert(0, quitado);
        ultimo->pos = a;
    } else if (ultimo && ultimo->clase == clase && clase == 3 && nuevo.empty() && ultimo->puesto.empty() &&
               a == ultimo->pos)
        ultimo->quitado += quitado;
    else deshacer_.push_back({a, quitado, nuevo, cursor_, ancla_, clase});
    // What had been undone was recorded against the text before this edit, so it can no longer be
    // redone.
    rehacer_.clear();
    const bool accesible = QAccessible::isActive();
    // The offset and the text that goes out have to be taken before cambia(); afterwards those
    // bytes are gone from the buffer.
    const int acc = accesible ? aaccesible(a) : 0;
    const QString fuera = accesible ? trozo(a, b) : QString();
    cambia(a, b, nuevo);
    // An edit of class 0 or a line end closes the step, so typing on the next line is undone apart
    // from the line before.
    agrupable_ = clase != 0 && nuevo != "\r\n";
    cursor_ = ancla_ = a + nuevo.size();
    xdeseada_ = -1;
    if (accesible) {
        if (!fuera.isEmpty()) {
            QAccessibleTextRemoveEvent ev(this, acc, fuera);
            QAccessible::updateAccessibility(&ev);
        }
        if (!nuevo.empty()) {
            QAccessibleTextInsertEvent ev(this, acc, trozo(a, a + nuevo.size()));
            QAccessible::updateAccessibility(&ev);
        }
    }
    // The order matters: the bars need their new range before vercursor() sets a value, or a line
    // just added at the end would lie beyond the maximum and the scroll would be cut short.
    ajustabarras();
    vercursor();
    reiniciaparpadeo();
    viewport()->update();
    emit cambiado();
    avisacursor();
}

void VistaTexto::reemplazaen(size_t a, size_t b, const QString& t) {
    // The end is clamped first and the start to it, so a range that is reversed or past the text
    // becomes an empty one instead of making b - a wrap round in edita().
    b = std::min(b, tamano());
    a = std::min(a, b);
    edita(a, b, conlineas(t), 0);
}

void VistaTexto::inserta(const QString& t) { edita(selinicio(), selfin(), conlineas(t), 0); }

void VistaTexto::deshaz() {
    if (deshacer_.empty()) return;
    Paso p = std::move(deshacer_.back());
    deshacer_.pop_back();
    // Undoing swaps the two sides of the step: the range that puesto occupies now gets quitado
    // back. The caret and the anchor return to where they were before the step, so a selection
    // that was typed over is selected again.
    cambia(p.pos, p.pos + p.puesto.size(), p.quitado);
    cursor_ = p.cursorantes;
    ancla_ = p.anclaantes;
    // The step is moved only after its last use here; rehaz() hands it back to deshacer_ in the
    // same way.
    rehacer_.push_back(std::move(p));
    // Typing after an undo must not extend an older step, even if the caret happens to be at its
    // end.
    agrupable_ = false;
    ajustabarras();
    vercursor();
    viewport()->update();
    emit cambiado();
    avisacursor();
}

void VistaTexto::rehaz() {
    if (rehacer_.empty()) return;
    Paso p = std::move(rehacer_.back());
    rehacer_.pop_back();
    // The range is measured with quitado, as those are the bytes present once the step has been
    // undone.
    cambia(p.pos, p.pos + p.quitado.size(), p.puesto);
    cursor_ = ancla_ = p.pos + p.puesto.size();
    deshacer_.push_back(std::move(p));
    agrupable_ = false;
    ajustabarras();
    vercursor();
    viewport()->update();
    emit cambiado();
    avisacursor();
}

// --- Positions ---

int VistaTexto::linea(size_t p) const {
    return static_cast<int>(std::upper_bound(ini_.begin(), ini_.end(), p) - ini_.begin()) - 1;
}

size_t VistaTexto::finlinea(int l) const {
    // The two bytes taken off are the CR LF before the next start, so the end of a line is the
    // position of its CR. A lone LF in the buffer would make this one byte too short.
    if (static_cast<size_t>(l) + 1 < ini_.size()) return ini_[static_cast<size_t>(l) + 1] - 2;
    return tamano();
}

QString VistaTexto::textolinea(int l) const {
    const std::string s = bytes(iniciolinea(l), finlinea(l));
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

size_t VistaTexto::anterior(size_t p) const {
    // Steps back one character, with CR LF as a single step so that the caret never stops between
    // the two: after "ab\r\n", at position 4, the answer is 2. Continuation bytes are passed until
    // the lead byte.
    if (p == 0) return 0;
    --p;
    if (p > 0 && en(p) == '\n' && en(p - 1) == '\r') return p - 1;
    while (p > 0 && continuacion(en(p))) --p;
    return p;
}

size_t VistaTexto::siguiente(size_t p) const {
    const size_t n = tamano();
    if (p >= n) return n;
    if (en(p) == '\r' && p + 1 < n && en(p + 1) == '\n') return p + 2;
    ++p;
    while (p < n && continuacion(en(p))) ++p;
    return p;
}

// The start of the next word, or of this or the previous one, as Ctrl with
// an arrow moves; a line end is a stop of its own.
size_t VistaTexto::palabra(size_t p, bool adelante) const {
    const int l = linea(p);
    const size_t a = iniciolinea(l), b = finlinea(l);
    const QString s = textolinea(l);
    const std::string u = bytes(a, b);
    // Words are looked for in the UTF-16 text, because esletra() needs QChars; byteen() takes the
    // result back to bytes at the end. Forwards, the rest of the word goes first and then what
    // separates it from the next; backwards it is the other way round, so both directions stop at
    // the start of a word.
    int i = unidades(std::string_view(u).substr(0, p - a));
    if (adelante) {
        // At a line end the search does not go on into the next line: the caret only crosses the
        // line end.
        if (p >= b) return siguiente(p);
        while (i < s.size() && esletra(s[i])) ++i;
        while (i < s.size() && !esletra(s[i])) ++i;
    } else {
        if (p <= a) return anterior(p);
        while (i > 0 && !esletra(s[i - 1])) --i;
        while (i > 0 && esletra(s[i - 1])) --i;
    }
    return a + byteen(u, i);
}

// The caret's place `lineas` lines away, at the column it keeps.
size_t VistaTexto::alinea(size_t p, int lineas) {
    // Kept with the scroll added, so it stays good when the view scrolls sideways. It survives a
    // run of vertical moves, so going through a short line does not lose the column; mueve() sets
    // it to -1 for any move that does not ask to keep it.
    if (xdeseada_ < 0) xdeseada_ = rectangulo(p).left() + horizontalScrollBar()->value();
    const int l = std::clamp(linea(p) + lineas, 0, this->lineas() - 1);
    // Beyond the first or the last line the caret goes to the very start or end of the text.
    if (linea(p) + lineas < 0) return 0;
    if (linea(p) + lineas >= this->lineas()) return tamano();
    QTextLayout lay;
    const QString s = textolinea(l);
    colocalayout(lay, l, s);
    const int u = lay.lineAt(0).xToCursor(xdeseada_ - margen_);
    return iniciolinea(l) + byteen(bytes(iniciolinea(l), finlinea(l)), u);
}

void VistaTexto::colocalayout(QTextLayout& lay, int, const QString& s) const {
    // The font and the options are those paintEvent() uses, so the places measured match the text
    // drawn. The huge width keeps the text in one layout line, and callers read only lineAt(0).
    lay.setText(s);
    lay.setFont(font());
    lay.setTextOption(opcion_);
    lay.setCacheEnabled(true);
    lay.beginLayout();
    QTextLine t = lay.createLine();
    t.setLineWidth(1e7);
    t.setPosition(QPointF(0, 0));
    lay.endLayout();
}

int VistaTexto::primeravisible() const { return verticalScrollBar()->value(); }

// The vertical bar's value is the number of the first line shown, so a line above the view gets a
// negative y.
qreal VistaTexto::ylinea(int l) const { return margen_ + (l - primeravisible()) * alto_; }

int VistaTexto::lineaen(qreal y) const {
    const qreal f = (y - margen_) / alto_;
    const int l = primeravisible() + static_cast<int>(std::floor(f));
    if (l >= lineas()) return -1;
    return std::max(0, l);
}

size_t VistaTexto::posicionen(QPointF punto) const {
    int l = lineaen(punto.y());
    // A click under the last line goes to the end of the text.
    if (l < 0) return tamano();
    QTextLayout lay;
    const QString s = textolinea(l);
    colocalayout(lay, l, s);
    const qreal x = punto.x() - margen_ + horizontalScrollBar()->value();
    const int u = lay.lineAt(0).xToCursor(x);
    return iniciolinea(l) + byteen(bytes(iniciolinea(l), finlinea(l)), u);
}

QRect VistaTexto::rectangulo(size_t p) const {
    // In viewport coordinates, and possibly outside the viewport: vercursor() relies on that to
    // find how far to scroll. One pixel wide, and as high as a row.
    const int l = linea(p);
    const std::string u = bytes(iniciolinea(l), p);
    QTextLayout lay;
    colocalayout(lay, l, textolinea(l));
    const qreal x = lay.lineAt(0).cursorToX(unidades(u)) + margen_ - horizontalScrollBar()->value();
    return QRect(qRound(x), qRound(ylinea(l)), 1, qCeil(alto_));
}

int VistaTexto::aaccesible(size_t p) const {
    p = std::min(p, tamano());
    // An ASCII text counts one unit a byte, one less for each line end.
    if (noascii_ == 0) return static_cast<int>(std::min<size_t>(p - static_cast<size_t>(linea(p)), INT_MAX));
    // Each CR LF counts once; each character as many UTF-16 units as it has.
    int64_t n = 0;
    for (size_t i = 0; i < p; ++i) {
        const auto b = static_cast<unsigned char>(en(i));
        if (b == '\r' && i + 1 < tamano() && en(i + 1) == '\n') continue;
        if ((b & 0xC0) != 0x80) n += b >= 0xF0 ? 2 : 1;
    }
    return static_cast<int>(std::min<int64_t>(n, INT_MAX));
}

size_t VistaTexto::deaccesible(int a) const {
    const size_t n = tamano();
    if (a <= 0) return 0;
    if (noascii_ == 0) {
        // The line whose start counts no more than `a`: ini_[l] - l grows
        // with l.
        size_t bajo = 0, alto = ini_.size();
        while (alto - bajo > 1) {
            const size_t m = (bajo + alto) / 2;
            if (ini_[m] - m <= static_cast<size_t>(a)) bajo = m;
            else alto = m;
        }
        return std::min(n, std::min(static_cast<size_t>(a) + bajo, finlinea(static_cast<int>(bajo))));
    }
    // Counts as aaccesible() does: siguiente() takes CR LF as one step, which adds a single unit.
    // An offset inside a surrogate pair ends after the character.
    size_t i = 0;
    for (int k = 0; i < n && k < a;) {
        const auto b = static_cast<unsigned char>(en(i));
        k += b >= 0xF0 ? 2 : 1;
        i = siguiente(i);
    }
    return i;
}

void VistaTexto::ponseleccion(size_t ancla, size_t cursor) {
    // Positions may come from outside, so each is taken back to the start of its character, and
    // one between CR and LF to before the CR. An edit that split either would leave broken UTF-8
    // or a line end that the index does not expect. The text's end needs no such step, and has no
    // byte to read.
    const auto limpia = [this](size_t p) {
        p = std::min(p, tamano());
        while (p > 0 && p < tamano() && (continuacion(en(p)) || (en(p) == '\n' && en(p - 1) == '\r'))) --p;
        return p;
    };
    ancla_ = limpia(ancla);
    cursor_ = limpia(cursor);
    xdeseada_ = -1;
    agrupable_ = false;
    vercursor();
    reiniciaparpadeo();
    viewport()->update();
    avisacursor();
}

void VistaTexto::mueve(size_t p, bool extiende, bool guardax) {
    // Nothing changes when the caret is already there and no selection has to be dropped.
    // Returning early spares listeners a repeated notice, and leaves the open undo step and the
    // kept column alone.
    if (p == cursor_ && (extiende || !haysel())) {
        reiniciaparpadeo();
        return;
    }
    cursor_ = p;
    if (!extiende) ancla_ = p;
    if (!guardax) xdeseada_ = -1;
    agrupable_ = false;
    vercursor();
    reiniciaparpadeo();
    viewport()->update();
    avisacursor();
}

void VistaTexto::avisacursor() {
    emit cursorcambiado();
    if (!QAccessible::isActive()) return;
    if (haysel()) {
        // With a selection the caret is sent along, because it can be at either end of it.
        QAccessibleTextSelectionEvent ev(this, aaccesible(selinicio()), aaccesible(selfin()));
        ev.setCursorPosition(aaccesible(cursor_));
        QAccessible::updateAccessibility(&ev);
    } else {
        QAccessibleTextCursorEvent ev(this, aaccesible(cursor_));
        QAccessible::updateAccessibility(&ev);
    }
}

QString VistaTexto::seleccion() const { return trozo(selinicio(), selfin()); }

void VistaTexto::copia() {
    if (haysel()) QGuiApplication::clipboard()->setText(seleccion());
}

void VistaTexto::corta() {
    if (!haysel() || !editable_) return;
    // The copy comes first, as the edit removes the selected text.
    copia();
    edita(selinicio(), selfin(), {}, 0);
}

void VistaTexto::pega() {
    if (!editable_) return;
    const QString t = QGuiApplication::clipboard()->text();
    // An empty clipboard does nothing by itself, but with a selection the paste goes on and
    // removes the selected text.
    if (t.isEmpty() && !haysel()) return;
    inserta(t);
}

void VistaTexto::seleccionatodo() {
    // Set directly and not through ponseleccion(), which would scroll to the caret: here the view
    // stays where it is although the caret goes to the end.
    ancla_ = 0;
    cursor_ = tamano();
    agrupable_ = false;
    viewport()->update();
    avisacursor();
}

void VistaTexto::borra(bool atras, bool palabra_) {
    // A selection is removed whole, whatever the direction or the unit asked for, as a step of its
    // own.
    if (haysel()) {
        edita(selinicio(), selfin(), {}, 0);
        return;
    }
    if (atras) {
        const size_t a = palabra_ ? palabra(cursor_, false) : anterior(cursor_);
        // Single characters use the classes that merge in edita(); a whole word is class 0 and is
        // undone alone. At the start of the text a equals the caret, and there is nothing to
        // delete.
        if (a < cursor_) edita(a, cursor_, {}, palabra_ ? 0 : 2);
    } else {
        const size_t b = palabra_ ? palabra(cursor_, true) : siguiente(cursor_);
        if (b > cursor_) edita(cursor_, b, {}, palabra_ ? 0 : 3);
    }
}

// --- The view ---

void VistaTexto::ponopcion(const QTextOption& o) {
    opcion_ = o;
    // Whatever the caller asks for, wrapping stays off, as one text line must remain one row.
    opcion_.setWrapMode(QTextOption::NoWrap);
    ajustabarras();
    viewport()->update();
}

void VistaTexto::ponmargen(qreal m) {
    margen_ = m;
    ajustabarras();
    viewport()->update();
}

void VistaTexto::ajustabarras() {
    // Recomputes what depends on the font, the size of the viewport or the text, so it has to run
    // after a change to any of them. The row height comes first because the number of visible rows
    // is divided by it.
    const QFontMetricsF fm(font());
    alto_ = qCeil(fm.ascent() + fm.descent());  // as a laid-out line rounds it
    const int vistas = std::max(1, static_cast<int>((viewport()->height() - margen_) / alto_));
    QScrollBar* v = verticalScrollBar();
    v->setPageStep(vistas);
    // The last value puts the final line on the last whole row: 100 lines with 30 rows give a
    // range of 0 to 70. When all of it fits, the maximum is 0.
    v->setRange(0, std::max(0, lineas() - vistas));
    QScrollBar* h = horizontalScrollBar();
    // Monospace: the columns give the width, with a little over for the
    // listing's tab stops, a little wider than eight columns.
    const int ancho = qCeil((anchocols_ + 3) * fm.horizontalAdvance(QLatin1Char('0')) + 2 * margen_);
    h->setPageStep(viewport()->width());
    h->setRange(0, std::max(0, ancho - viewport()->width()));
}

void VistaTexto::vercursor() {
    const int l = lineacursor();
    // Up or down first, then sideways. In a viewport 400 wide with a margin of 4 and no scroll, a
    // caret at 420 gives x = 420 - 400 + 4 + 1 = 25, which leaves it at 395, just inside the
    // margin.
    verlinea(l);
    const QRect r = rectangulo(cursor_);
    QScrollBar* h = horizontalScrollBar();
    const int w = viewport()->width();
    if (r.left() < margen_) h->setValue(h->value() + r.left() - qRound(margen_));
    else if (r.right() > w - margen_) {
        // The width is an estimate: the caret's line may need more.
        const int x = h->value() + r.right() - w + qRound(margen_) + 1;
        if (x > h->maximum()) h->setMaximum(x);
        h->setValue(x);
    }
}

void VistaTexto::verlinea(int l) {
    QScrollBar* v = verticalScrollBar();
    if (l < v->value()) v->setValue(l);
    else if (l >= v->value() + v->pageStep()) v->setValue(l - v->pageStep() + 1);
}

void VistaTexto::resalta(int l, bool ver) {
    // A line past the end counts as none, and -1 clears the highlight.
    if (l >= lineas()) l = -1;
    if (l != resaltada_) {
        // The old row and the new one are both repainted, and nothing else. repintalinea() ignores
        // -1, so having no line before or after needs no test here.
        repintalinea(resaltada_);
        resaltada_ = l;
        repintalinea(l);
    }
    if (l < 0 || !ver) return;
    QScrollBar* v = verticalScrollBar();
    const int primera = v->value(), vistas = std::max(1, v->pageStep());
    if (l < primera || l >= primera + vistas) v->setValue(std::max(0, l - vistas / 3));
}

void VistaTexto::repintalinea(int l) {
    if (l < 0) return;
    const qreal y = ylinea(l);
    if (y + alto_ < 0 || y > viewport()->height()) return;
    // The extra pixel covers a row whose y is not a whole number and so reaches into one pixel
    // more.
    viewport()->update(0, static_cast<int>(std::floor(y)), viewport()->width(), qCeil(alto_) + 1);
}

void VistaTexto::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    const QRect zona = e->rect();
    // lineaen() gives -1 for a region under the last line, which cannot be used as a line number.
    const int primera = std::max(0, lineaen(zona.top()));
    const qreal x0 = margen_ - horizontalScrollBar()->value();
    const QPalette::ColorGroup g = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QColor fondo(255, 236, 140);
    const size_t s0 = selinicio(), s1 = selfin();
    p.setPen(palette().color(QPalette::Text));
    for (int l = primera; l < lineas(); ++l) {
        const qreal y = ylinea(l);
        if (y > zona.bottom()) break;
        // Only the lines the region asks for: a step repaints two.
        if (!e->region().intersects(QRect(0, static_cast<int>(std::floor(y)), viewport()->width(), qCeil(alto_))))
            continue;
        if (l == resaltada_) p.fillRect(QRectF(0, y, viewport()->width(), alto_), fondo);
        const size_t a = iniciolinea(l), b = finlinea(l);
        const std::string u = bytes(a, b);
        QString s = QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
        // columna is in UTF-16 units and is only set on the caret's line; the input method's text
        // goes in there for display without entering the buffer.
        int columna = -1;
        const bool aqui = cursor_ >= a && cursor_ <= b;
        if (aqui) columna = unidades(std::string_view(u).substr(0, cursor_ - a));
        QList<QTextLayout::FormatRange> f;
        if (aqui && !preedicion_.isEmpty()) s.insert(columna, preedicion_);
        // The colouring gets the text with the input method's part already in it, so the ranges it
        // adds match what is laid out.
        if (colores) colores(s, f);
        if (aqui && !preedicion_.isEmpty()) {
            QTextLayout::FormatRange r;
            r.start = columna;
            r.length = static_cast<int>(preedicion_.size());
            r.format.setFontUnderline(true);
            f.append(r);
        }
        // A selection that ends exactly at this line's start leaves the line unmarked, while one
        // that starts at its end marks it, since it takes in the line end.
        const bool seleccionada = s1 > s0 && s0 <= b && s1 > a;
        if (seleccionada) {
            QTextLayout::FormatRange r;
            // The limits are converted from bytes to units of this line. When the selection
            // reaches the line's end, the size of s is used, which includes any text of the input
            // method.
            r.start = s0 <= a ? 0 : unidades(std::string_view(u).substr(0, s0 - a));
            r.length =
                (s1 >= b ? static_cast<int>(s.size()) : unidades(std::string_view(u).substr(0, s1 - a))) - r.start;
            r.format.setBackground(palette().brush(g, QPalette::Highlight));
            r.format.setForeground(palette().brush(g, QPalette::HighlightedText));
            f.append(r);
        }
        QTextLayout lay(s, font());
        lay.setTextOption(opcion_);
        lay.setFormats(f);
        lay.beginLayout();
        QTextLine t = lay.createLine();
        t.setLineWidth(1e7);
        t.setPosition(QPointF(0, 0));
        lay.endLayout();
        lay.draw(&p, QPointF(x0, y));
        // A selection that goes on past the line end shows it.
        if (seleccionada && s1 > b)
            p.fillRect(
                QRectF(x0 + t.naturalTextWidth(), y, QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')), alto_),
                palette().brush(g, QPalette::Highlight));
        // The caret goes after the text being composed. It is drawn only with the focus and in the
        // visible half of the blink.
        if (aqui && visiblecaret_ && hasFocus())
            lay.drawCursor(&p, QPointF(x0, y), columna + static_cast<int>(preedicion_.size()), 1);
    }
}

void VistaTexto::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    ajustabarras();
}

void VistaTexto::scrollContentsBy(int, int) {
    // The deltas are not used: vertical ones are lines, not pixels, so the rows are drawn again
    // from the bars' values.
    viewport()->update();
    desplazado();
}

void VistaTexto::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        ajustabarras();
        viewport()->update();
        desplazado();
    }
}

void VistaTexto::reiniciaparpadeo() {
    // Without the focus there is no caret to blink; focusInEvent() calls here once it has it.
    if (!hasFocus()) return;
    visiblecaret_ = true;
    // The flash time is a whole cycle, on and off, so the timer runs at half of it: 1000 ms toggle
    // the caret every 500. Zero or less means a steady caret.
    const int t = QApplication::cursorFlashTime();
    if (t > 0) parpadeo_.start(t / 2, this);
    else parpadeo_.stop();
    repintalinea(lineacursor());
}

void VistaTexto::timerEvent(QTimerEvent* e) {
    // Two timers arrive here: the one that scrolls during a drag and the one that blinks. Others
    // belong to the base class.
    if (e->timerId() == desplaza_.timerId()) return arrastre();
    if (e->timerId() != parpadeo_.timerId()) return QAbstractScrollArea::timerEvent(e);
    visiblecaret_ = !visiblecaret_;
    repintalinea(lineacursor());
}

void VistaTexto::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    reiniciaparpadeo();
    viewport()->update();
}

void VistaTexto::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    parpadeo_.stop();
    visiblecaret_ = false;
    // The whole view is repainted, as the selection changes to the inactive colours.
    viewport()->update();
}

// --- Keys, the input method, the mouse ---

namespace {

// The keys the view takes before any shortcut of the window.
bool propia(QKeyEvent* e, bool editable) {
    static const QKeySequence::StandardKey teclas[] = {QKeySequence::Copy,
                                                       QKeySequence::Paste,
                                                       QKeySequence::Cut,
                                                       QKeySequence::Undo,
                                                       QKeySequence::Redo,
                                                       QKeySequence::SelectAll,
                                                       QKeySequence::MoveToNextWord,
                                                       QKeySequence::MoveToPreviousWord,
                                                       QKeySequence::SelectNextWord,
                                                       QKeySequence::SelectPreviousWord,
                                                       QKeySequence::MoveToStartOfDocument,
                                                       QKeySequence::MoveToEndOfDocument,
                                                       QKeySequence::SelectStartOfDocument,
                                                       QKeySequence::SelectEndOfDocument,
                                                       QKeySequence::DeleteStartOfWord,
                                                       QKeySequence::DeleteEndOfWord};
    for (auto t : teclas)
        if (e->matches(t)) return true;
    // Shift only extends a selection and the keypad flag only tells where the key is, so neither
    // makes the key a different one.
    const Qt::KeyboardModifiers m = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (e->key() == Qt::Key_Y && m == Qt::ControlModifier) return true;
    // A plain printable key is claimed only while editable; in a read-only view it is left for the
    // window's shortcuts.
    if (editable && m == Qt::NoModifier && !e->text().isEmpty() && e->text()[0].isPrint()) return true;
    switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: return m == Qt::NoModifier;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Return:
        case Qt::Key_Enter: return editable && m == Qt::NoModifier;
        default: return false;
    }
}

}  // namespace

bool VistaTexto::event(QEvent* e) {
    // Qt sends this event before it looks for a shortcut. Accepting it makes the key arrive at
    // keyPressEvent() as an ordinary press.
    if (e->type() == QEvent::ShortcutOverride && propia(static_cast<QKeyEvent*>(e), editable_)) {
        e->accept();
        return true;
    }
    return QAbstractScrollArea::event(e);
}

void VistaTexto::keyPressEvent(QKeyEvent* e) {
    const bool sh = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const int pagina = std::max(1, verticalScrollBar()->pageStep());
    // Alt and Meta keys are the window's (access keys and the like).
    if (e->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) {
        e->ignore();
        return;
    }
    // Named shortcuts go before the switch, because several share a key with plain editing: Ctrl
    // with Backspace has to delete a word and not reach the single-character case.
    if (e->matches(QKeySequence::Copy)) return copia();
    if (e->matches(QKeySequence::SelectAll)) return seleccionatodo();
    if (editable_) {
        if (e->matches(QKeySequence::Cut)) return corta();
        if (e->matches(QKeySequence::Paste)) return pega();
        if (e->matches(QKeySequence::Undo)) return deshaz();
        if (e->matches(QKeySequence::Redo) || (e->key() == Qt::Key_Y && ctrl && !sh)) return rehaz();
        if (e->matches(QKeySequence::DeleteStartOfWord)) return borra(true, true);
        if (e->matches(QKeySequence::DeleteEndOfWord)) return borra(false, true);
    }
    switch (e->key()) {
        case Qt::Key_Left:
            // An arrow without Shift first collapses the selection to the end on its side, without
            // a further step.
            if (!sh && haysel() && !ctrl) return mueve(selinicio(), false);
            return mueve(ctrl ? palabra(cursor_, false) : anterior(cursor_), sh);
        case Qt::Key_Right:
            if (!sh && haysel() && !ctrl) return mueve(selfin(), false);
            return mueve(ctrl ? palabra(cursor_, true) : siguiente(cursor_), sh);
        case Qt::Key_Up:
            // With Ctrl the view scrolls by a line and the caret stays, even if it goes out of
            // sight.
            if (ctrl) return verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return mueve(alinea(cursor_, -1), sh, true);
        case Qt::Key_Down:
            if (ctrl) return verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return mueve(alinea(cursor_, 1), sh, true);
        case Qt::Key_PageUp: {
            const size_t p = alinea(cursor_, -pagina);
            // The view moves by the same page as the caret, so the caret keeps its row on the
            // screen unless the bar reaches its limit. It comes before mueve(), whose vercursor()
            // then finds the line in view.
            verticalScrollBar()->setValue(verticalScrollBar()->value() - pagina);
            return mueve(p, sh, true);
        }
        case Qt::Key_PageDown: {
            const size_t p = alinea(cursor_, pagina);
            verticalScrollBar()->setValue(verticalScrollBar()->value() + pagina);
            return mueve(p, sh, true);
        }
        case Qt::Key_Home: return mueve(ctrl ? 0 : iniciolinea(lineacursor()), sh);
        case Qt::Key_End: return mueve(ctrl ? tamano() : finlinea(lineacursor()), sh);
        default: break;
    }
    // Only editing keys are left. In a read-only view, or with Ctrl, they are passed on to the
    // parent.
    if (!editable_ || ctrl) {
        e->ignore();
        return;
    }
    switch (e->key()) {
        case Qt::Key_Backspace: return borra(true, false);
        case Qt::Key_Delete: return borra(false, false);
        case Qt::Key_Return:
        // Class 1, but edita() never merges a line end into the step before it and closes the step
        // after it.
        case Qt::Key_Enter: return edita(selinicio(), selfin(), "\r\n", 1);
        default: break;
    }
    const QString t = e->text();
    if (!t.isEmpty() && t[0].isPrint()) {
        const QByteArray u = t.toUtf8();
        edita(selinicio(), selfin(), std::string(u.constData(), static_cast<size_t>(u.size())), 1);
        return;
    }
    e->ignore();
}

void VistaTexto::inputMethodEvent(QInputMethodEvent* e) {
    if (!editable_) return e->ignore();
    if (e->replacementLength() > 0 && !haysel()) {
        // The range relative to the caret, within its line.
        const int l = lineacursor();
        const std::string u = bytes(iniciolinea(l), finlinea(l));
        // The input method counts in UTF-16 units of the line, so the caret is converted to them,
        // moved, and converted back. A caret at unit 5 with a start of -2 and a length of 2
        // selects units 3 to 5, which the edit below replaces with the committed text.
        const int c = unidades(std::string_view(u).substr(0, cursor_ - iniciolinea(l)));
        const int desde = std::max(0, c + e->replacementStart());
        ancla_ = iniciolinea(l) + byteen(u, desde);
        cursor_ = iniciolinea(l) + byteen(u, desde + e->replacementLength());
    }
    if (!e->commitString().isEmpty() || haysel()) {
        const QByteArray u = e->commitString().toUtf8();
        edita(selinicio(), selfin(), std::string(u.constData(), static_cast<size_t>(u.size())), 1);
    }
    // Text being composed lives only in preedicion_, so a change to it repaints the caret's line
    // and touches neither the buffer nor the history.
    if (preedicion_ != e->preeditString()) {
        preedicion_ = e->preeditString();
        repintalinea(lineacursor());
    }
    e->accept();
}

QVariant VistaTexto::inputMethodQuery(Qt::InputMethodQuery q) const {
    // The input method is shown the caret's line as the surrounding text, so its positions are
    // UTF-16 units from the start of that line.
    const int l = lineacursor();
    switch (q) {
        case Qt::ImEnabled: return editable_;
        case Qt::ImCursorRectangle: return QRect(rectangulo(cursor_).translated(viewport()->pos()));
        case Qt::ImFont: return font();
        case Qt::ImCursorPosition: return unidades(bytes(iniciolinea(l), cursor_));
        case Qt::ImAnchorPosition:
            // An anchor on another line has no place in the surrounding text; the caret's is given
            // instead, which reads as no selection.
            return linea(ancla_) == l ? unidades(bytes(iniciolinea(l), ancla_))
                                      : unidades(bytes(iniciolinea(l), cursor_));
        case Qt::ImSurroundingText: return textolinea(l);
        case Qt::ImCurrentSelection: return linea(ancla_) == l ? seleccion() : QString();
        case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
        case Qt::ImAbsolutePosition: return static_cast<qlonglong>(cursor_);
        default: return QAbstractScrollArea::inputMethodQuery(q);
    }
}

void VistaTexto::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton && editable_) return e->accept();  // pastes on release
    if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(e);
    arrastra_ = true;
    // Shift keeps the anchor, so the click extends the selection; otherwise the anchor comes along
    // and a drag starts from here.
    mueve(posicionen(e->position()), e->modifiers() & Qt::ShiftModifier);
}

void VistaTexto::mouseMoveEvent(QMouseEvent* e) {
    if (!arrastra_ || !(e->buttons() & Qt::LeftButton)) return;
    // Kept because the timer calls arrastre() again while the pointer is still, and a timer event
    // carries no position.
    raton_ = e->position();
    arrastre();
    // Beyond the edges the view goes on scrolling while the button is held.
    if (raton_.y() < 0 || raton_.y() > viewport()->height()) desplaza_.start(50, this);
    else desplaza_.stop();
}

void VistaTexto::arrastre() {
    const qreal y = raton_.y();
    // One line for each call, whether from a pointer move or from the timer. y is then limited to
    // the viewport, so the caret goes to the row at the edge and the selection grows with the
    // scroll.
    if (y < 0) verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    else if (y > viewport()->height()) verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
    mueve(posicionen(QPointF(raton_.x(), std::clamp<qreal>(y, 0, viewport()->height() - 1))), true);
}

// A selection made with the mouse is the system's selection, as in every
// text box of the desktop (a large one is not handed over).
void VistaTexto::seleccionsistema() {
    QClipboard* c = QGuiApplication::clipboard();
    if (c->supportsSelection() && haysel() && selfin() - selinicio() <= (1u << 20))
        c->setText(seleccion(), QClipboard::Selection);
}

void VistaTexto::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // Offered to the system only when the drag is over, not on each move. A double click
        // offers its own and has arrastra_ off.
        if (arrastra_) seleccionsistema();
        arrastra_ = false;
        desplaza_.stop();
    } else if (e->button() == Qt::MiddleButton && editable_ && QGuiApplication::clipboard()->supportsSelection()) {
        const QString t = QGuiApplication::clipboard()->text(QClipboard::Selection);
        // Placing the caret drops any selection, so the paste goes in at the pointer and does not
        // replace selected text.
        ponposicion(posicionen(e->position()));
        if (!t.isEmpty()) inserta(t);
    }
    QAbstractScrollArea::mouseReleaseEvent(e);
}

void VistaTexto::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // The word under the pointer.
    const size_t p = posicionen(e->position());
    const int l = linea(p);
    const size_t a = iniciolinea(l);
    const std::string u = bytes(a, finlinea(l));
    const QString s = QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
    // Both ends start at the pointer. On a letter they spread over the word; on another character
    // only that one is taken; at a line end the selection is empty. If the character is a
    // surrogate pair, j is one unit into it, and byteen() rounds that up to the whole character.
    int i = unidades(std::string_view(u).substr(0, p - a)), j = i;
    if (j < s.size() && esletra(s[j])) {
        while (i > 0 && esletra(s[i - 1])) --i;
        while (j < s.size() && esletra(s[j])) ++j;
    } else if (j < s.size()) {
        ++j;
    }
    // Moving the pointer with the button still down would otherwise go on as a drag and replace
    // the word's selection.
    arrastra_ = false;
    ponseleccion(a + byteen(u, i), a + byteen(u, j));
    seleccionsistema();
}

void VistaTexto::contextMenuEvent(QContextMenuEvent* e) {
    QMenu m(this);
    // Each entry shows its shortcut and is greyed when it would have nothing to act on. The menu
    // lives on the stack, so exec() must wait until it closes.
    const auto accion = [&](const QString& t, QKeySequence k, bool activa, auto f) {
        QAction* a = m.addAction(t, this, f);
        a->setShortcut(k);
        a->setEnabled(activa);
    };
    const bool hay = !QGuiApplication::clipboard()->text().isEmpty();
    if (editable_) {
        accion(QStringLiteral("&Deshacer"), QKeySequence::Undo, puededeshacer(), [this] { deshaz(); });
        accion(QStringLiteral("&Rehacer"), QKeySequence::Redo, puederehacer(), [this] { rehaz(); });
        m.addSeparator();
        accion(QStringLiteral("Cor&tar"), QKeySequence::Cut, haysel(), [this] { corta(); });
    }
    accion(QStringLiteral("&Copiar"), QKeySequence::Copy, haysel(), [this] { copia(); });
    if (editable_) {
        accion(QStringLiteral("&Pegar"), QKeySequence::Paste, hay, [this] { pega(); });
        // Enabled only with a selection, which borra() removes whole, so its two flags make no
        // difference here. Unlike the cut, it leaves the clipboard alone.
        accion(QStringLiteral("Borrar"), QKeySequence(), haysel(), [this] { borra(false, false); });
    }
    m.addSeparator();
    accion(QStringLiteral("Seleccionar &todo"), QKeySequence::SelectAll, tamano() > 0, [this] { seleccionatodo(); });
    m.exec(e->globalPos());
}

}  // namespace picaro
