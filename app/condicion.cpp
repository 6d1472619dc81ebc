/*
 * Turns a typed text into a condition on the chip's registers and tells a run when it should stop.
 * The text is trimmed and split at its operator, its name is resolved to a register of the model,
 * and either a filled condition or a Spanish message comes back. A condition can be evaluated
 * directly on the chip, translated into the compact test the fast run uses, or reduced to the data
 * addresses whose writes concern it. The watcher keeps one test for each condition at the same
 * index. Its list has to be set first, then armed at the start of a run, and only then checked
 * after steps.
 */
#include "app/condicion.h"

#include <algorithm>
#include <cctype>

#include "asm/texto.h"
#include "disasm/formato.h"

namespace picaro {

namespace {

using Lugar = Condicion::Lugar;
using Operador = Condicion::Operador;

// Trims both ends without copying: the result points into the caller's text, which must outlive
// it. The casts matter because std::isspace is undefined for a negative char, as the bytes of an
// accented letter can be.
std::string_view sinblancos(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}

// Hexadecimal of 1 to `cifras` digits.
std::optional<int> hex(std::string_view t, size_t cifras) {
    // The length limit also keeps the sum small: with two digits the largest result is 255. "1f"
    // gives 1, then 1 * 16 + 15 = 31.
    if (t.empty() || t.size() > cifras) return std::nullopt;
    int v = 0;
    for (char c : t) {
        const int u = std::toupper(static_cast<unsigned char>(c));
        const int d = u >= '0' && u <= '9' ? u - '0' : u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + d;
    }
    return v;
}

std::string comillas(std::string_view t) { return std::string(t.substr(0, 40)); }

constexpr std::string_view nombres =
    "(W, Fxx de 00 a 1F, Bn:xx, TMR0, PCL, STATUS, FSR, OPTION, TRISA.., los nombres de los puertos o un "
    "símbolo EQU del programa)";

// The register a name stands for; the reason when it stands for none.
std::variant<Condicion, std::string> leenombre(std::string_view escrito, const Modelo& m,
                                               const std::vector<Simbolo>& simbolos) {
    // A fresh condition already reads W, so that name returns it untouched. Comparisons use the
    // upper-case copy, while messages quote the name as it was typed.
    Condicion c;
    const std::string n = mayusculas(escrito);
    auto fichero = [&](int f) {
        c.lugar = Lugar::fichero;
        c.direccion = f;
        return c;
    };
    // Reached by texts such as "=5" or ".3=1", where nothing stands before the operator or the
    // dot.
    if (n.empty()) return std::string("falta el registro (por ejemplo F10=5)");
    if (n == "W") return c;
    if (n == "INDF") return fichero(INDF);
    if (n == "TMR0" || n == "RTCC") return fichero(TMR0);
    if (n == "PCL") return fichero(PCL);
    if (n == "STATUS") return fichero(STATUS);
    if (n == "FSR") return fichero(FSR);
    // The model's own names for files 5 to 7 are tried, so the same file can answer to a different
    // name on another model.
    for (int i = 0; i < 3; ++i)
        if (n == m.ficheros[static_cast<size_t>(i)]) return fichero(5 + i);
    if (n == "OPTION") {
        c.lugar = Lugar::option;
        return c;
    }
    // On a model whose second port is GPIO the direction register is called TRIS and TRISB is
    // refused, but both names lead to the same place, trisb.
    const bool gpio = m.ficheros[1] == "GPIO";
    if ((n == "TRISA" && tienepuerto(m, 0)) || (n == "TRISC" && tienepuerto(m, 2)) || (n == "TRISB" && !gpio) ||
        (n == "TRIS" && gpio)) {
        c.lugar = n == "TRISA" ? Lugar::trisa : n == "TRISC" ? Lugar::trisc : Lugar::trisb;
        return c;
    }
    // F with one or two hexadecimal digits is settled here, before the symbols: F20 is an error
    // even if the program defines that name. Other names beginning with F, such as FX, fall
    // through to the symbols.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'F') {
        if (const auto f = hex(std::string_view(n).substr(1), 2)) {
            if (*f <= 0x1F) return fichero(*f);
            return "fichero no válido: " + comillas(escrito) + " (de F00 a F1F)";
        }
    }
    // B1:1A becomes bank 1, file 1A. Only the upper half of a bank is accepted, since the bank's
    // array holds just files 10 to 1F.
    if (n.size() >= 4 && n.size() <= 5 && n[0] == 'B' && n[2] == ':' && n[1] >= '0' && n[1] <= '9') {
        const auto f = hex(std::string_view(n).substr(3), 2);
        if (!f || *f < 0x10 || *f > 0x1F || n[1] - '0' >= m.bancos)
            return "celda no válida: " + comillas(escrito) + " (Bn:xx con n de 0 a " + std::to_string(m.bancos - 1) +
                   " y xx de 10 a 1F)";
        c.lugar = Lugar::banco;
        c.banco = n[1] - '0';
        c.direccion = *f;
        return c;
    }
    for (const Simbolo& s : simbolos) {
        if (s.nombre != n) continue;
        // A register by the address the program gives it: banked RAM by its
        // address through FSR.
        if (s.valor >= 0 && s.valor <= 0x1F) return fichero(s.valor);
        // Bits 5 and up give the bank and the low five the file: 0x35 is bank 1, file 15. An
        // address in the lower half of a bank, such as 0x25, fails the last test and is reported
        // as no register.
        if (s.valor > 0x1F && s.valor < m.bancos * 32 && (s.valor & 0x1F) >= 0x10) {
            c.lugar = Lugar::banco;
            c.banco = s.valor >> 5;
            c.direccion = s.valor & 0x1F;
            return c;
        }
        return comillas(escrito) + " vale " + hexsimbolo(s.valor) + ", que no es un registro del " +
               std::string(m.nombre);
    }
    return "no hay nada que se llame " + comillas(escrito) + " " + std::string(nombres);
}

struct Simbolo_ {
    std::string_view texto;
    Operador op;
};

}  // namespace

// The bank arrays start at file 10, hence the 16 taken off the address. With a bit chosen the
// result is 0 or 1: bit 3 of 0x28 is (0x28 >> 3) & 1 = 1.
int Condicion::lee(const Pic& p) const {
    int v = 0;
    switch (lugar) {
        case Lugar::w: v = p.regesp[RW]; break;
        case Lugar::fichero: v = p.leido(direccion); break;
        case Lugar::banco: v = p.regbanco[static_cast<size_t>(banco)][static_cast<size_t>(direccion - 16)]; break;
        case Lugar::option: v = p.regesp[ROPTION]; break;
        case Lugar::trisa: v = p.regesp[RTRISA]; break;
        case Lugar::trisb: v = p.regesp[RTRISB]; break;
        case Lugar::trisc: v = p.regesp[RTRISC]; break;
    }
    return bit >= 0 ? (v >> bit) & 1 : v & 0xFF;
}

// prueba() casts the operator by number, so both enumerations must list the operators in the same
// order; a new one goes into both at the same position.
static_assert(static_cast<int>(Condicion::Operador::escrito) == static_cast<int>(Prueba::Op::escrito));

// A write leaves no trace in the registers' values, so `escrito` is never true here; it is
// detected from the address handed to Vigia::comprueba.
bool Condicion::cumple(const Pic& p) const {
    const int v = lee(p);
    switch (op) {
        case Operador::igual: return v == valor;
        case Operador::distinto: return v != valor;
        case Operador::menor: return v < valor;
        case Operador::mayor: return v > valor;
        case Operador::escrito: return false;
    }
    return false;
}

Prueba Condicion::prueba(const Modelo& m) const {
    Prueba t;
    switch (lugar) {
        case Lugar::w: t.lugar = Prueba::Lugar::w; break;
        case Lugar::fichero:
            t.lugar = Prueba::Lugar::fichero;
            t.n = static_cast<int16_t>(direccion);
            break;
        // Banks are laid end to end, 16 cells each: bank 2, file 1A is 16 * 2 + 26 - 16 = 42.
        case Lugar::banco:
            t.lugar = Prueba::Lugar::celda;
            t.n = static_cast<int16_t>(16 * banco + direccion - 16);
            break;
        case Lugar::option:
        case Lugar::trisa:
        case Lugar::trisb:
        case Lugar::trisc:
            t.lugar = Prueba::Lugar::especial;
            t.n = static_cast<int16_t>(lugar == Lugar::option  ? ROPTION
                                       : lugar == Lugar::trisa ? RTRISA
                                       : lugar == Lugar::trisb ? RTRISB
                                                               : RTRISC);
            break;
    }
    t.op = static_cast<Prueba::Op>(op);
    t.bit = static_cast<int8_t>(bit);
    t.valor = static_cast<int16_t>(valor);
    if (op == Operador::escrito) t.suyas = escrituras(m);
    afina(t, m);
    return t;
}

Escrituras Condicion::escrituras(const Modelo& m) const {
    Escrituras e;
    switch (lugar) {
        // W has no data address, so its set stays empty and gives no hint of when W changes.
        case Lugar::w: break;
        case Lugar::fichero:
            // For file 6 a comparison sets address 6 and dirtrisa + 1, which relies on the TRIS
            // addresses following one another in port order.
            if (direccion < 16) {
                e.set(static_cast<size_t>(direccion));
                // A port's value shows its input pins: its TRIS changes it too.
                if (op != Operador::escrito && direccion >= 5 && direccion <= 7)
                    e.set(static_cast<size_t>(dirtrisa + direccion - 5));
            } else {
                // The cell of the bank FSR selects: a write of it in any bank, or
                // of FSR, for a comparison; a write of it in any bank, for
                // `escrito`.
                for (int b = 0; b < m.bancos; ++b) e.set(static_cast<size_t>(dirdato(direccion, b)));
                if (op != Operador::escrito) e.set(FSR);
            }
            break;
        case Lugar::banco: e.set(static_cast<size_t>(dirdato(direccion, banco))); break;
        case Lugar::option: e.set(diroption); break;
        case Lugar::trisa: e.set(dirtrisa); break;
        case Lugar::trisb: e.set(dirtrisb); break;
        case Lugar::trisc: e.set(dirtrisc); break;
    }
    return e;
}

bool escondicion(std::string_view t) {
    t = sinblancos(t);
    const std::string cabeza = mayusculas(t.substr(0, 8));
    // The character after the word must be a blank or the end, so a label such as ESCRITOR is not
    // taken for this form.
    if (cabeza.starts_with("ESCRITO") && (t.size() == 7 || std::isspace(static_cast<unsigned char>(t[7])))) return true;
    // The sign ≠ takes several bytes in UTF-8, so it is searched as a whole string; inside the
    // character set each of its bytes would match alone.
    return t.find_first_of("=<>!") != std::string_view::npos || t.find("≠") != std::string_view::npos;
}

std::variant<Condicion, std::string> leecondicion(std::string_view texto, const Modelo& m,
                                                  const std::vector<Simbolo>& simbolos) {
    const std::string_view t = sinblancos(texto);
    if (t.empty()) return std::string("falta la condición (por ejemplo F10=5, W=0 o escrito F10)");
    const std::string cabeza = mayusculas(t.substr(0, 8));
    // The same test as in escondicion(); the two have to change together, or a text accepted there
    // would be read differently here.
    if (cabeza.starts_with("ESCRITO") && (t.size() == 7 || std::isspace(static_cast<unsigned char>(t[7])))) {
        const std::string_view nombre = sinblancos(t.substr(7));
        if (nombre.empty()) return std::string("falta el registro de escrito (por ejemplo escrito F10)");
        auto r = leenombre(nombre, m, simbolos);
        if (auto* c = std::get_if<Condicion>(&r)) {
            // escrituras() is empty for W, so such a stop would have no write to wait for.
            if (c->lugar == Lugar::w) return std::string("W no se escribe en la memoria de datos: use W=valor");
            c->op = Operador::escrito;
            c->texto = "escrito " + std::string(nombre);
        }
        return r;
    }
    // The operator: the first one in the text.
    static constexpr Simbolo_ operadores[] = {
        {"≠", Operador::distinto}, {"!=", Operador::distinto}, {"=", Operador::igual},
        {"<", Operador::menor},    {">", Operador::mayor},
    };
    size_t donde = std::string_view::npos, largo = 0;
    Operador op = Operador::igual;
    // The earliest operator wins, and the longer one at equal positions. In "F10!=5" the "!=" at 3
    // beats the "=" at 4. In "F10<=5" the "<" wins and leaves "=5" as the value, which is refused
    // below.
    for (const Simbolo_& o : operadores) {
        const size_t i = t.find(o.texto);
        if (i != std::string_view::npos && (i < donde || (i == donde && o.texto.size() > largo))) {
            donde = i;
            largo = o.texto.size();
            op = o.op;
        }
    }
    if (donde == std::string_view::npos)
        return "falta el operador en " + comillas(t) + " (=, ≠ o !=, <, >; por ejemplo F10=5)";
    std::string_view nombre = sinblancos(t.substr(0, donde));
    const std::string_view valor = sinblancos(t.substr(donde + largo));
    int bit = -1;
    // "PB.3" splits into name PB and bit 3. This must precede the name lookup, which knows nothing
    // of bits.
    if (const size_t punto = nombre.find('.'); punto != std::string_view::npos) {
        const std::string_view b = sinblancos(nombre.substr(punto + 1));
        if (b.size() != 1 || b[0] < '0' || b[0] > '7')
            return "bit no válido en " + comillas(t) + " (de 0 a 7, como PB.3=1)";
        bit = b[0] - '0';
        nombre = sinblancos(nombre.substr(0, punto));
    }
    auto r = leenombre(nombre, m, simbolos);
    // c points inside r, so the fields filled through it from here on are part of what is
    // returned.
    auto* c = std::get_if<Condicion>(&r);
    if (c == nullptr) return r;
    c->op = op;
    c->bit = bit;
    if (valor.empty()) return "falta el valor en " + comillas(t);
    // The value is hexadecimal without any prefix: "F10=10" compares with 16.
    const auto v = hex(valor, 2);
    if (!v) return "valor no válido en " + comillas(t) + " (de 00 a FF, hexadecimal)";
    if (bit >= 0 && *v > 1) return "en " + comillas(t) + ": el valor de un bit es 0 o 1";
    c->valor = *v;
    const std::string_view signo = op == Operador::igual      ? "="
                                   : op == Operador::distinto ? "≠"
                                   : op == Operador::menor    ? "<"
                                                              : ">";
    // The shown text is rebuilt from the parts: "pb.3 = 01" becomes "pb.3=1", with the typed case
    // of the name kept.
    c->texto = std::string(nombre) + (bit >= 0 ? "." + std::to_string(bit) : "") + std::string(signo) +
               (bit >= 0 ? std::to_string(*v) : hexa(*v, 2));
    return r;
}

// Everything derived from the list is rebuilt together, so nothing of the previous list or model
// remains.
void Vigia::pon(std::vector<Condicion> c, const Modelo& m) {
    c_ = std::move(c);
    modelo_ = m;
    escrituras_.reset();
    pruebas_.clear();
    leepcl_ = false;
    for (const Condicion& x : c_) {
        escrituras_ |= x.escrituras(m);
        pruebas_.push_back(x.prueba(m));
        leepcl_ = leepcl_ || (x.op != Operador::escrito && x.lugar == Lugar::fichero && x.direccion == PCL);
    }
}

void Vigia::arranca(const Pic& p) {
    // `antes` holds each comparison's truth before the next step; starting from the present state
    // is what keeps an already true one from firing at once.
    for (size_t i = 0; i < c_.size(); ++i) pruebas_[i].antes = c_[i].cumple(p);
}

// Works on the same array that pruebas() lends to the fast run, so `antes` carries over when a run
// switches between the two.
int Vigia::comprueba(const Pic& p, int escrita) { return dispara(pruebas_.data(), npruebas(), p, escrita, aparte(p)); }

}  // namespace picaro
