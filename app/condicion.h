#pragma once
// Data stops: a condition on the chip's registers, read from what the user
// types (`F10=5`, `CUENTA>80`, `PB.3=1`, `W=0`, `TMR0=FF`, `escrito F10`),
// and the list of them that a run watches.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "asm/simbolos.h"
#include "core/corredor.h"
#include "core/pic.h"

namespace picaro {

struct Condicion {
    // What it reads.
    enum class Lugar : unsigned char {
        w,
        fichero,  // file 00..1F as the program sees it now (10..1F through FSR's bank)
        banco,    // file 10..1F of bank `banco`
        option,
        trisa,
        trisb,
        trisc,
    } lugar = Lugar::w;
    int direccion = 0;  // fichero, banco
    int banco = 0;      // banco
    int bit = -1;       // a bit of the value (0..7), or -1 for the whole value
    enum class Operador : unsigned char { igual, distinto, menor, mayor, escrito } op = Operador::igual;
    int valor = 0;
    std::string texto;  // as shown: the name as typed, the operator, the value

    // The value read on `p`, as the register window shows it.
    int lee(const Pic& p) const;
    bool cumple(const Pic& p) const;
    // The data addresses whose writes may change it (or that it waits for).
    Escrituras escrituras(const Modelo& m) const;
    // As the fast run checks it.
    Prueba prueba(const Modelo& m) const;
};

// The condition `texto` on the model `m`, names resolved with the symbols of
// the last assembly; or the reason it cannot be read.
std::variant<Condicion, std::string> leecondicion(std::string_view texto, const Modelo& m,
                                                  const std::vector<Simbolo>& simbolos);

// Whether a text is a condition rather than an address or a label: it has
// an operator, or begins with "escrito".
bool escondicion(std::string_view texto);

// The data stops of a run. A comparison fires when it becomes true: false
// before a step and true after it (one already true when the run starts
// fires only after it has been false); `escrito` fires after a step that
// writes its register.
class Vigia {
public:
    void pon(std::vector<Condicion> c, const Modelo& m);
    bool vacia() const { return c_.empty(); }
    // Whether one reads PCL, which every step changes, even one that takes
    // no cycle.
    bool leepcl() const { return leepcl_; }
    const Escrituras& escrituras() const { return escrituras_; }
    const std::vector<Condicion>& condiciones() const { return c_; }
    const Modelo& modelo() const { return modelo_; }

    // At the start of a run.
    void arranca(const Pic& p);
    // After a step that wrote `escrita` (-1 none): the first stop that
    // fires, or -1.
    int comprueba(const Pic& p, int escrita);
    // For the fast run, which goes on from the checks made here and leaves
    // its own for them.
    Prueba* pruebas() { return pruebas_.data(); }
    int npruebas() const { return static_cast<int>(pruebas_.size()); }

private:
    std::vector<Condicion> c_;
    std::vector<Prueba> pruebas_;  // of each condition
    Escrituras escrituras_;
    bool leepcl_ = false;
    Modelo modelo_{};
};

}  // namespace picaro
