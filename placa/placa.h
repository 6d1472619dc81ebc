#pragma once
// The lab board around the chip, run over simulated time. The caller tells
// it the time (seconds = cycles x 4 / FREC, sleep included) and the levels
// of the chip's pins; the board answers with the levels it puts on the pins
// and keeps what each part shows.
//
// Levels on a wire, strongest first: a closed contact (switch, button, a
// key that joins a row to a column) ties the wire to its level; a pin
// driven by the chip, the LCD while it is read and the terminal's line
// drive it; a pull resistor only holds a wire nobody else drives. Two
// drivers of the same strength or more at opposite levels are a short
// ("Cortocircuito en B0"): the strongest wins, and between equals 0 wins (a
// CMOS output sinks more than it sources). The board shows that level and
// the short; the chip reads it on its input pins (the caller applies
// entradas() there), while a pin it drives reads its own latch.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "placa/esquema.h"
#include "placa/lcd.h"
#include "placa/pines.h"

namespace picaro {

// The time over which a multiplexed display's segments are averaged, as
// the eye does.
inline constexpr double persistencia = 0.04;

inline constexpr double nunca = std::numeric_limits<double>::infinity();
// Times are held below this (millions of years), so that they stay exact
// enough to add a bit time to; later times count as this one.
inline constexpr double tiempomax = 1e13;

// The keys of the 4x4 keypad, by row and column.
inline constexpr std::array<std::string_view, 4> teclasteclado{"123A", "456B", "789C", "*0#D"};

// A serial terminal, 8N1: what it has received from the chip's TX and what
// it still has to send on the chip's RX.
struct Terminal {
    // A long run keeps the last `recibidomax` bytes or so; `descartados`
    // counts those dropped before them.
    static constexpr size_t recibidomax = size_t{1} << 20;
    uint64_t descartados = 0;
    std::string recibido;                // bytes in order of arrival
    std::vector<size_t> erroresdetrama;  // position in `recibido` where a frame failed
    uint64_t errores = 0;                // framing errors since power on
    std::string pendiente;               // bytes not sent yet (the first one may be going out)

    // TX decoding
    enum class Fase : uint8_t { reposo, trama, esperauno } fase = Fase::reposo;
    double inicio = 0;  // the start bit's falling edge
    int bit = 0;        // the next sample: 0 start, 1..8 data, 9 stop
    uint8_t byte = 0;
    // RX sending: the start bit of pendiente[0]
    double envio = 0;

    bool operator==(const Terminal&) const = default;
};

class Placa {
public:
    Placa(Esquema esquema, const Modelo& modelo);

    const Esquema& esquema() const { return esquema_; }
    const Modelo& modelo() const { return modelo_; }

    // Power on at time t: every part as it starts (the LCD's internal
    // reset, contacts open, the terminal empty).
    void enciende(double t);

    // Seeds the pseudo-random contact bounce (the same seed, the same edges).
    void semilla(uint64_t s) { semilla_ = s; }

    // The chip's pins are `salidas` from time t on (until the next call);
    // t before the last time counts as the last time. Whatever the board does
    // by itself up to t (bounce, the terminal's bits) is done on the way.
    // Most calls change nothing and cost a comparison, inline.
    void avanza(double t, const Pines& salidas) {
        if (salidas == crudas_ && t < proximo_ && t >= ahora_ && !muestreando_) ahora_ = t;
        else cambia(t, salidas);
    }

    // The time of the board's next change on a pin of its own (a bounce edge,
    // a bit on RX), or `nunca`: a caller that jumps ahead (sleep, a batch of
    // steps) should call avanza again at that time.
    double proximo() const { return proximo_; }

    double ahora() const { return ahora_; }
    const Entradas& entradas() const { return entradas_; }

    // What the board would notice of the chip's pins now: per port, the pins
    // whose level it reads (a part looks at them, or drives or joins them,
    // so a short or another pin's level may follow) and those whose TRIS it
    // also minds (it sets their level when they are inputs). Between two
    // calls of avanza the other pins may move unseen: the board would come
    // to the same state. It changes only at a call or an action.
    uint8_t atentos(int puerto) const { return static_cast<uint8_t>(atentos_ >> (8 * puerto)); }
    uint8_t atentostris(int puerto) const { return static_cast<uint8_t>(atentostris_ >> (8 * puerto)); }
    // Whether `salidas` given now would change anything but the time.
    bool notaria(const Pines& salidas) const;

    // The user's actions at the current time. false when there is no such
    // part of that kind (or no such key).
    bool pulsa(std::string_view nombre);    // button pressed, switch closed
    bool suelta(std::string_view nombre);   // button released, switch opened
    bool conmuta(std::string_view nombre);  // the other of the two
    bool tecla(std::string_view nombre, char tecla, bool pulsada);
    bool escribe(std::string_view nombre, std::string_view texto);

    // What the parts show, by their place in esquema().piezas.
    bool encendido(size_t pieza) const;       // led
    bool cerrado(size_t pieza) const;         // contact closed now (bounce included)
    bool pulsado(size_t pieza) const;         // the user holds it closed
    std::string digitos(size_t pieza) const;  // display: one character per digit, "." after a lit dp
    // Share of on-time over the last window: a display's segments a..g and
    // dp; a LED's in element 0 of digit 0 (dim when driven by PWM).
    std::array<double, 8> brillo(size_t pieza, size_t digito) const;
    const Hd44780* lcd(size_t pieza) const;  // null for another kind
    uint16_t teclas(size_t pieza) const;     // keys held, bit 4 x row + column
    const Terminal* terminal(size_t pieza) const;
    double frecuencia(size_t pieza) const;  // buzzer, Hz; 0 when silent

    // The whole state, so that a board can be kept and compared as a value.
    bool operator==(const Placa&) const = default;

    // Shorts now, and every short seen since power on in order of first
    // appearance.
    const std::vector<std::string>& conflictos() const { return conflictos_; }
    const std::vector<std::string>& historialconflictos() const { return historial_; }

    // The level each wire has now, and whether anything drives it (nothing
    // does on a pin no part is wired to).
    bool nivel(PinPlaca p) const { return p.indice() < pinesplaca && ((nivel_ >> p.indice()) & 1); }
    bool definido(PinPlaca p) const { return p.indice() < pinesplaca && ((definido_ >> p.indice()) & 1); }

private:
    struct Estado {
        // contacts
        bool pulsado = false, cerrado = false;
        std::vector<double> rebotes;  // times the contact changes while it bounces
        size_t siguiente = 0;
        uint64_t cambios = 0;  // presses and releases so far, for the bounce sequence
        // led, buzzer
        bool visto = false;
        std::vector<double> flancos;  // buzzer: the latest rising edges
        // display: on-time per digit and segment in the window being filled,
        // the share of the last whole window, the segments lit now
        std::vector<double> acumulado, ultimo;
        std::vector<uint8_t> ahora;
        double ventana = 0;
        double desde = 0;  // integrated up to here
        bool cerrada = false;
        // lcd
        std::optional<Hd44780> lcd;
        bool e = false;
        uint8_t bus = 0;
        bool rs = false, rw = false;
        // keypad
        uint16_t teclas = 0;
        // serial
        Terminal terminal;

        bool operator==(const Estado&) const = default;
    };

    Esquema esquema_;
    Modelo modelo_;
    std::vector<Estado> estados_;
    uint64_t semilla_ = 1;
    double ahora_ = 0;
    double proximo_ = nunca;
    bool muestreando_ = false;  // a terminal is inside a frame
    Pines crudas_, salidas_;
    std::array<uint8_t, puertosplaca> tiene_{};  // the model's pins
    uint32_t usados_ = 0;                        // the pins some part is wired to
    uint32_t nivel_ = 0, definido_ = 0, corto_ = 0;
    // What the parts drive (contacts closed, the LCD while read, RX), their
    // pull resistors, the pins joined to others by a key.
    uint32_t fuertes_ = 0, debiles_ = 0, juntos_ = 0;
    uint32_t atentos_ = 0, atentostris_ = 0;
    Entradas entradas_;
    std::vector<std::string> conflictos_, historial_;

    int busca(std::string_view nombre, TipoPieza a, TipoPieza b) const;
    void cambia(double t, const Pines& salidas);
    void hasta(double t);
    double calculaproximo() const;
    void recalcula();
    void calculaatentos();
    void resuelve();
    void observa(double t);
    void observa(double t, int vueltas);
    static void integra(Estado& s, const Pieza& p, double hasta);
    void muestrea(Estado& s, const Pieza& p, double hasta);
    void cambiacontacto(size_t i, bool pulsado);
    bool lee(const std::optional<PinPlaca>& p, bool flotante) const;
    uint8_t segmentos(const Pieza& p, size_t digito) const;
};

// The board's state as text, one line a part in the order of the file and
// then the shorts, for picaro-cli:
//   led ROJO 1
//   boton PULSA 0            (1 while closed)
//   display DIG "12"
//   lcd LCD 1 "HOLA MUNDO      "
//   lcd LCD perdidas 2 (orden 01, dato 41)
//   teclado TEC "5"           (the keys held)
//   serie TERM "OK\r\n"
//   serie TERM errores de trama 1
//   zumbador ZUM 440 Hz
//   Cortocircuito en B0
std::string textoplaca(const Placa& p);

// A byte string as the state writes it between quotes: printable ASCII as
// itself, \r \n \t \\ \" and \xNN for the rest.
std::string escapa(std::string_view bytes);

}  // namespace picaro
