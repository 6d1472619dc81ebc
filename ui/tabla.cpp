// Every control of the window, one row each.
#include "ui/tabla.h"

#include <QString>
#include <unordered_map>

#include "app/simulador.h"
#include "ui/estructura.h"
#include "ui/iconos.h"
#include "ui/piezas.h"

namespace picaro {

namespace {

using C = Controles;
using S = Simulador;
using E = Estructura;
using P = Pantalla;

using piezas::altolista;
using piezas::fila;
using piezas::yfila;

// One row per control, one line each where it fits.
// clang-format off

// One builder per kind, so that each row reads as a declaration.
Fila marco(std::string n, QRect r, std::string titulo = {}) {
    // Designated initialisers must follow the field order of `Fila`, here and in every builder
    // below. Fields not named keep their defaults: a frame gets no parent, so it sits in the
    // window, and it has no command and no tab place. The strings arrive by value and are moved
    // on, so a temporary is not copied.
    return {.nombre = std::move(n), .tipo = Tipo::marco, .sitio = r, .texto = std::move(titulo)};
}
Fila etiqueta(std::string n, std::string padre, QRect r, std::string texto, Estilo e = Estilo::normal,
              std::string tip = {}) {
    return {.nombre = std::move(n), .tipo = Tipo::etiqueta, .padre = std::move(padre), .sitio = r,
            .texto = std::move(texto), .tip = std::move(tip), .estilo = e};
}
// A label showing a text of the state display; `texto` is its start.
Fila valor(std::string n, std::string padre, QRect r, Estilo e, const std::string P::*muestra,
           std::string texto, std::string tip = {}, Mando otra = {}) {
    // The row holds a pointer to a member of `Pantalla`, not to a string, so the table is tied to
    // no live object. `otra` is the double-click command; of the rows built here only `ciclos`
    // passes one.
    return {.nombre = std::move(n), .tipo = Tipo::valor, .padre = std::move(padre), .sitio = r,
            .texto = std::move(texto), .tip = std::move(tip), .otra = otra, .estilo = e, .muestra = muestra};
}
// A label set by the model adaptation.
Fila adaptada(std::string n, QRect r, Estilo e, std::string texto, std::string tip) {
    // Neither `control` nor `muestra` is set, so the row does not say where a later text comes
    // from; it gives only the start text and the tooltip.
    return {.nombre = std::move(n), .tipo = Tipo::valor, .sitio = r, .texto = std::move(texto),
            .tip = std::move(tip), .estilo = e};
}
// A label showing a control the logic keeps.
Fila valor(std::string n, std::string padre, QRect r, Estilo e, Control C::*c) {
    // The pointer's type picks the overload: `&C::codop` lands here, `&P::INDF` in the one that
    // takes a start text. Here no text is taken, since the `Control` supplies it.
    return {.nombre = std::move(n), .tipo = Tipo::valor, .padre = std::move(padre), .sitio = r, .control = c,
            .estilo = e};
}
Fila documento(std::string n, QRect r, Control C::*c) {
    return {.nombre = std::move(n), .tipo = Tipo::documento, .sitio = r, .control = c, .estilo = Estilo::cabecera};
}
Fila boton(std::string n, std::string padre, QRect r, Control C::*c, Mando o, int tab) {
    // The fourth argument picks between the two `boton` overloads: `&C::MCLR` comes here, a
    // written caption such as "Placa" goes to the other.
    return {.nombre = std::move(n), .tipo = Tipo::boton, .padre = std::move(padre), .sitio = r, .control = c,
            .orden = o, .tab = tab};
}
// A button of the window's own, which the logic does not keep.
Fila boton(std::string n, std::string padre, QRect r, std::string texto, std::string tip, Mando o, int tab,
          int grupo = 0) {
    return {.nombre = std::move(n), .tipo = Tipo::boton, .padre = std::move(padre), .sitio = r,
            .texto = std::move(texto), .tip = std::move(tip), .orden = o, .tab = tab, .grupo = grupo};
}
Fila botonicono(std::string n, QRect r, std::string texto, std::string tip, QIcon (*icono)(), Mando o, int tab) {
    // The row keeps the function that makes the icon, so building the table creates no `QIcon`.
    // The group is fixed at 1, while the editing buttons under the source pass 2, so each set
    // settles its font size apart from the other.
    return {.nombre = std::move(n), .tipo = Tipo::botonicono, .sitio = r, .texto = std::move(texto),
            .tip = std::move(tip), .orden = o, .tab = tab, .icono = icono, .grupo = 1};
}
Fila casilla(std::string n, std::string padre, QRect r, Control C::*c, Mando o, int tab) {
    // Alternative 0 of `Mando` is `std::monostate`, that is, no command. A box given `{}`, as
    // `estsleep` is, thus becomes an `indicador` that only shows. `std::monostate` has to stay
    // first in the variant for this test to hold.
    return {.nombre = std::move(n), .tipo = o.index() == 0 ? Tipo::indicador : Tipo::casilla,
            .padre = std::move(padre), .sitio = r, .control = c, .orden = o, .tab = tab};
}
Fila caja(std::string n, std::string padre, QRect r, Control C::*c, Mando o, int tab, Mando intro = {},
          Qt::Alignment a = {}) {
    // `orden` is the command for typed text and `intro` the one for Enter. A box that needs an
    // alignment but no Enter command passes `{}` for `intro`, as `direc` does.
    return {.nombre = std::move(n), .tipo = Tipo::caja, .padre = std::move(padre), .sitio = r, .control = c,
            .orden = o, .otra = intro, .tab = tab, .alineado = a};
}
Fila lista(std::string n, Tipo t, QRect r, std::string tip = {}, Mando o = {}, int tab = 0, int indice = 0) {
    // The defaults describe a list that only shows: no tooltip, no command, no tab place. The kind
    // is a parameter because `valores`, `muestra` and `pila` rows all come through here.
    return {.nombre = std::move(n), .tipo = t, .sitio = r, .tip = std::move(tip), .orden = o, .tab = tab,
            .indice = indice};
}
Fila opcion(std::string n, std::string padre, QRect r, std::string texto, Mando o, int tab, int indice) {
    return {.nombre = std::move(n), .tipo = Tipo::opcion, .padre = std::move(padre), .sitio = r,
            .texto = std::move(texto), .orden = o, .tab = tab, .indice = indice};
}

std::string num(int n) { return std::to_string(n); }

}  // namespace

// The rows in four groups, in the order they are built.
std::vector<Fila> Tabla::construye() {
    // Build order is not tab order. Each row carries its own tab number, and the four groups
    // together use 1 to 69 once each: the chip panel, built last, starts at 1 with `PIC`, while
    // the source box, built early, has 30. A new control in the middle means renumbering those
    // after it, in whichever group they are.
    std::vector<Fila> t;
    barrayfuente(t);
    programaydatos(t);
    registrosypuertos(t);
    chip(t);
    return t;
}

void Tabla::barrayfuente(std::vector<Fila>& t) {
    auto pon = [&t](Fila f) { t.push_back(std::move(f)); };

    // Command bar: the ASM group, the assembler arrows stacked, the HEX group.
    const auto bar = [](int x) { return QRect(x, 2, 56, 40); };
    // An ampersand marks the access key. The captions written in this table use different ones,
    // such as C for "&Cargar ASM" and A for "C&argar HEX"; a repeated key would make the shortcut
    // ambiguous. Buttons 56 wide at steps of 58 leave a gap of 2 within a group.
    pon(botonicono("fin", bar(4), "&Fin", "Terminar", iconos::fin, &S::fin, 31));
    pon(botonicono("cargarasm", bar(62), "&Cargar ASM", "Cargar fichero .asm a código fuente", iconos::cargar,
                   &S::cargarasm, 32));
    pon(botonicono("salvarasm", bar(120), "&Salvar ASM", "Salvar código fuente a fichero .asm", iconos::salvar,
                   &S::salvarasm, 33));
    pon(botonicono("borrarasm", bar(178), "&Borrar ASM", "Borrar código fuente", iconos::borrar, &S::borrarasm, 34));
    // The two arrows fill the height of one icon button: 2 + 20 = 22 is the top of the second, and
    // 22 + 20 = 42 is the bottom edge of the bar.
    pon(boton("Ensamblar", {}, {240, 2, 42, 20}, "&--->", "Ensamblar", &S::ensamblar, 35));
    pon(boton("desensamblar", {}, {240, 22, 42, 20}, "&<---", "Desensamblar", &S::desensamblar, 36));
    pon(botonicono("cargar", bar(288), "C&argar HEX", "Cargar fichero .hex a memoria de programa", iconos::cargar,
                   &S::cargar, 37));
    pon(botonicono("salvar", bar(346), "Sal&var HEX", "Salvar memoria de programa a fichero .hex", iconos::salvar,
                   &S::salvar, 38));
    pon(botonicono("salvar16c84", bar(404), "&HEX 16C84", "Salvar memoria de programa a fichero .hex para el 16c84",
                   iconos::salvar, &S::salvar16c84, 39));
    pon(botonicono("borrar", bar(462), "B&orrar HEX", "Borrar memoria de programa", iconos::borrar, &S::borrar, 40));

    // Source column: heading, document label, the source box and in its
    // place the listing, the editing buttons, the source/listing switch.
    pon(etiqueta("Label5", {}, {4, 46, 180, 17}, "CÓDIGO FUENTE", Estilo::cabecera));
    pon(documento("FILASM", {4, 65, 180, 17}, &C::FILASM));
    // `source` and `lst` have the same rectangle, so that switching views moves nothing else;
    // change both together.
    pon({.nombre = "source", .tipo = Tipo::texto, .sitio = {4, 84, 180, 362}, .orden = &S::fuentecambia, .tab = 30});
    pon({.nombre = "lst", .tipo = Tipo::listado, .sitio = {4, 84, 180, 362},
         .tip = "Click para ver en Memoria de Programa", .orden = &E::clicklistado, .tab = 66});
    pon(marco("clip", {4, 448, 180, 32}));
    pon(boton("tab", "clip", {4, 5, 42, 22}, "|------&>", {}, &E::tabular, 65, 2));
    pon(boton("Copiar", "clip", {48, 5, 42, 22}, "Cop&iar", {}, &E::copiar, 62, 2));
    pon(boton("Cortar", "clip", {92, 5, 42, 22}, "Cortar", {}, &E::cortar, 63, 2));
    pon(boton("Pegar", "clip", {136, 5, 42, 22}, "Pe&gar", {}, &E::pegar, 64, 2));
    pon(marco("Frame7", {4, 482, 180, 32}));
    // Both options run the same command, which takes no argument, so the call itself does not tell
    // which was chosen. `sl0` has to come first in the frame for the source to be the starting
    // view.
    pon(opcion("sl0", "Frame7", {14, 6, 72, 20}, "F&uente", &E::cambiavista, 68, 0));
    pon(opcion("sl1", "Frame7", {96, 6, 76, 20}, "&Listado", &E::cambiavista, 67, 1));
}

void Tabla::programaydatos(std::vector<Fila>& t) {
    auto pon = [&t](Fila f) { t.push_back(std::move(f)); };

    // Program-memory column: the list with the map at its right, the
    // program-word editor under them.
    pon(etiqueta("Label10", {}, {188, 46, 182, 17}, "MEMORIA DE PROGRAMA", Estilo::cabecera));
    pon(documento("FILHEX", {188, 65, 182, 17}, &C::FILHEX));
    // Written out in full because `lista` has no parameter for a `Control` or a double-click
    // command, and this row needs both.
    pon({.nombre = "MP", .tipo = Tipo::lista, .sitio = {188, 84, 164, 338}, .control = &C::MP, .orden = &S::mpclick,
         .otra = &S::mpdobleclick, .tab = 14});
    // The list ends at 188 + 164 = 352, the map starts one unit later and ends at 353 + 17 = 370,
    // the right edge of the column. Top and height equal the list's.
    pon({.nombre = "mapa", .tipo = Tipo::mapa, .sitio = {353, 84, 17, 338}, .tip = "Pulsa para ir a la posición",
         .orden = &S::mapaclick, .tab = 61});
    pon(marco("Frame1", {188, 426, 182, 88}));
    pon(etiqueta("Label1", "Frame1", {6, 6, 40, 14}, "Direc.", Estilo::centrado));
    pon(etiqueta("Label2", "Frame1", {50, 6, 86, 14}, "Instrucción", Estilo::centrado));
    pon(etiqueta("Label3", "Frame1", {137, 6, 42, 14}, "Código", Estilo::centrado));
    pon(caja("direc", "Frame1", {6, 22, 40, 22}, &C::direc, &S::ponedirec, 15, {}, Qt::AlignCenter));
    pon(caja("INS", "Frame1", {50, 22, 86, 22}, &C::INS, &S::poneins, 16, &S::insintro));
    pon(valor("codop", "Frame1", {140, 22, 36, 22}, Estilo::cifras, &C::codop));
    pon(boton("Entrarins", "Frame1", {6, 54, 54, 26}, &C::Entrarins, &S::entrarins, 17));
    pon(boton("borrarins", "Frame1", {64, 54, 54, 26}, &C::borrarins, &S::borrarinsclick, 18));
    pon(boton("break", "Frame1", {122, 54, 54, 26}, &C::brk, &S::breakclick, 19));

    // Data-memory panel: file registers 00..0F with names and detail
    // labels, the stack, the banked registers 10..1F, the value editor.
    constexpr int y1 = 65, y2 = 262, xdet = 471, anchodet = 49;
    // Puts a detail label level with row `n` of the `MDP` list. For `STATUS`, row 3: 65 + 1 + 3 *
    // 12 = 102. A label placed by hand would drift from its row as soon as `fila` or `y1` changed.
    const auto det = [](int n) { return QRect(xdet, yfila(y1, n), anchodet, fila); };
    pon(etiqueta("Label11", {}, {374, 46, 146, 17}, "MEMORIA DE DATOS", Estilo::cabecera));
    pon(lista("dirmd0", Tipo::muestra, {374, y1, 20, altolista(16)}));
    pon(lista("MDP", Tipo::valores, {395, y1, 24, altolista(16)}, "Pulsa para modificar", &S::mdpclick, 20));
    // Eight rows, not sixteen: the list ends at 65 + 98 = 163, which leaves the space below it for
    // the stack.
    pon(lista("nombres", Tipo::muestra, {420, y1, 50, altolista(8)}));
    pon(valor("INDF", {}, det(0), Estilo::detalle, &P::INDF, "00", "Dato indirecto"));
    // Sits on row 2 as the heading of `STATUS` on row 3. Each of the eight characters stands for
    // one name of the tooltip, in the same order, with `o` and `d` for /TO and /PD.
    pon(adaptada("lstatus", det(2), Estilo::bits, "210odZDC", "PS2-PS1-PS0-/TO-/PD-Z-D-C"));
    pon(valor("STATUS", {}, det(3), Estilo::detalle, &P::STATUS, "00011000"));
    // Two labels share row 4: 15 wide, a gap of 1, then the remaining 33, so the pair ends at 520
    // like the other details.
    pon(valor("PAGFSR", {}, {xdet, yfila(y1, 4), 15, fila}, Estilo::detalle, &P::PAGFSR, "0", "Página de memoria"));
    pon(valor("DIRFSR", {}, {xdet + 16, yfila(y1, 4), anchodet - 16, fila}, Estilo::detalle, &P::DIRFSR, "00",
              "Dirección de memoria"));
    pon(valor("BPA", {}, det(5), Estilo::detalle, &P::BPA, "----0000", "Valor binario"));
    pon(valor("BPB", {}, det(6), Estilo::detalle, &P::BPB, "00000000", "Valor binario"));
    pon(valor("BPC", {}, det(7), Estilo::detalle, &P::BPC, "00000000", "Valor binario"));
    // Works out as 66 + 9 * 12 + 4 = 178. The heading, the stack list and the TOS label are all
    // placed from it, so the block moves as one. TOS is one unit below the list's top, past the
    // frame, and so lines up with its first row.
    constexpr int ypila = yfila(y1, 9) + 4;
    pon(etiqueta("Label12", {}, {420, ypila, 100, 15}, "PILA", Estilo::cabecera));
    pon(lista("PIL", Tipo::pila, {xdet, ypila + 19, anchodet, altolista(2)}, "Pila del PIC"));
    pon(etiqueta("Label4", {}, {434, ypila + 20, 32, fila}, "TOS", Estilo::valor, "Cabeza de la PILA"));
    pon(lista("dirmd1", Tipo::muestra, {374, y2, 20, altolista(16)}));
    for (int k = 0; k < 4; ++k) {
        const int x = 395 + k * 31;
        // `k` is used three times: for the name, the tab place and the index handed to the
        // command. For `k` = 2 that gives `MD2` at x = 457 with tab 23. A step of 31 against a
        // width of 30 leaves one unit between lists.
        pon(lista("MD" + num(k), Tipo::valores, {x, y2, 30, altolista(16)}, "Pulsa para modificar", &S::mdclick,
                  21 + k, k));
        // The page number goes one unit under its list: 262 + 194 + 1 = 457. With a height of 13
        // it ends at 470, exactly where `Frame2` begins.
        pon(etiqueta("lpag" + num(k), {}, {x, y2 + altolista(16) + 1, 30, 13}, num(k), Estilo::centrado));
    }
    pon(marco("Frame2", {374, 470, 146, 44}));
    pon(etiqueta("Label16", "Frame2", {4, 3, 58, 12}, "Dirección", Estilo::centrado));
    pon(etiqueta("Label15", "Frame2", {65, 3, 32, 12}, "Dato", Estilo::centrado));
    pon(valor("dirdat", "Frame2", {4, 17, 58, 22}, Estilo::valor, &C::dirdat));
    pon(caja("dat", "Frame2", {65, 17, 32, 22}, &C::dat, &S::ponedat, 26, &S::datintro));
    pon(boton("entrardat", "Frame2", {100, 16, 42, 24}, &C::entrardat, &S::entrardatclick, 27));
}

void Tabla::registrosypuertos(std::vector<Fila>& t) {
    auto pon = [&t](Fila f) { t.push_back(std::move(f)); };

    // Register panel: PC, W, OPTION and the TRIS registers.
    constexpr int y3 = 21, xre = 568, xnomre = xre + 32, xdetre = xnomre + 58, anchodetre = 56;
    // The same scheme as `det`, for the rows of `RE`: row 2 lies at 21 + 1 + 24 = 46.
    const auto detre = [](int n) { return QRect(xdetre, yfila(y3, n), anchodetre, fila); };
    pon(etiqueta("Label13", {}, {524, 2, 233, 17}, "REGISTROS", Estilo::cabecera));
    pon(lista("RE", Tipo::valores, {xre, y3, 30, altolista(6)}, "Pulsa para modificar", &S::reclick, 25));
    pon(lista("nomre", Tipo::muestra, {xnomre, y3, 56, altolista(6)}));
    // Heads `OPT` from the row above it, one character for each name in the tooltip.
    pon(adaptada("loption", detre(1), Estilo::bits, "--CSA210", "*-*-TOCS-TOSE-PSA-PS2-PS1-PS0"));
    pon(valor("OPT", {}, detre(2), Estilo::detalle, &P::OPT, "--111111", "Valor binario"));
    pon(valor("TRISA", {}, detre(3), Estilo::detalle, &P::TRISA, "----1111", "Valor binario"));
    pon(valor("TRISB", {}, detre(4), Estilo::detalle, &P::TRISB, "11111111", "Valor binario"));
    pon(valor("TRISC", {}, detre(5), Estilo::detalle, &P::TRISC, "11111111", "Valor binario"));

    // Ports: one row per port, one column per bit, bit 7 at the left.
    pon(marco("Frame5", {524, 100, 233, 84}, "Puertos"));
    // Bit 7 falls at 46 and bit 0 at 200. Headings and pin boxes both take their x from here,
    // which keeps each box under its number.
    const auto columna = [](int b) { return 46 + (7 - b) * 22; };
    // Indexed by bit, so `Label21` heads bit 0. `Label22` is left out because the Timer 0 frame
    // uses that name, and `busca` needs names that differ.
    const char* cabeceras[8] = {"Label21", "Label23", "Label24", "Label25",
                                "Label26", "Label27", "Label28", "Label29"};
    for (int b = 0; b < 8; ++b)
        pon(etiqueta(cabeceras[b], "Frame5", {columna(b), 19, 20, 12}, num(b), Estilo::centrado));
    const char* puertos[3] = {"PA", "PB", "PC"};
    int tab = 41;
    for (int p = 0; p < 3; ++p) {
        const int y = 32 + p * 16;
        pon(etiqueta("lp" + num(p), "Frame5", {8, y, 36, 16}, puertos[p], Estilo::negrita));
        // Port A has four pins, so its row starts at bit 3, still in that bit's column. Going from
        // high to low makes the tab key move from left to right; the three ports take tabs 41 to
        // 60, and the map follows with 61.
        for (int b = p == 0 ? 3 : 7; b >= 0; --b) {
            const bool ayuda = p == 0 || (p == 1 && b == 7);
            // For `p` = 1 and `b` = 7 this is `PB7` at x = 49, y = 48, with tab 45. The name
            // carries the port letter and `indice` the bit, the two things a pin's command is
            // given.
            pon({.nombre = puertos[p] + num(b), .tipo = Tipo::pin, .padre = "Frame5",
                 .sitio = {columna(b) + 3, y, 16, 16}, .tip = ayuda ? "Activar/desactivar bit" : "",
                 .orden = &S::pinclick, .tab = tab++, .indice = b});
        }
    }

    // Timer 0: the captions with F, under them the values with T0CKI.
    pon(marco("Frame4", {524, 188, 233, 74}, "TMR0"));
    pon(etiqueta("Label20", "Frame4", {8, 20, 62, 22}, "Divisor", Estilo::centrado));
    pon(valor("divtim", "Frame4", {8, 45, 62, 22}, Estilo::valor, &P::divtim, "1"));
    pon(etiqueta("Label22", "Frame4", {76, 20, 70, 22}, "Señal", Estilo::centrado));
    pon(valor("SENTIM", "Frame4", {76, 45, 70, 22}, Estilo::valor, &P::SENTIM, "Ext. Des."));
    pon(etiqueta("Label33", "Frame4", {154, 20, 12, 22}, "F", Estilo::centrado));
    // `alineado` holds the whole alignment, so the vertical part is named beside the horizontal
    // one.
    pon(caja("FR", "Frame4", {168, 20, 58, 22}, &C::FR, &S::ponfr, 28, {}, Qt::AlignRight | Qt::AlignVCenter));
    pon(boton("TOCKI", "Frame4", {154, 44, 72, 24}, &C::TOCKI, &S::tocki, 29));
}

void Tabla::chip(std::vector<Fila>& t) {
    auto pon = [&t](Fila f) { t.push_back(std::move(f)); };

    // Chip.
    pon(marco("Frame3", {524, 266, 233, 248}, "PIC"));
    pon({.nombre = "PIC", .tipo = Tipo::combo, .padre = "Frame3", .sitio = {8, 20, 84, 24}, .control = &C::PIC,
         .orden = &S::eligemodelo, .tab = 1});
    pon(casilla("VISMP", "Frame3", {102, 20, 124, 24}, &C::VISMP, &S::vismp, 2));
    pon(etiqueta("Label14", "Frame3", {8, 50, 62, 22}, "Frecuencia"));
    pon(caja("FREC", "Frame3", {70, 50, 44, 22}, &C::FREC, &S::ponfrec, 3, {}, Qt::AlignRight | Qt::AlignVCenter));
    pon(etiqueta("Label19", "Frame3", {116, 50, 24, 22}, "KHz"));
    // The speed of the continuous run, which may change during it.
    pon({.nombre = "velocidad", .tipo = Tipo::velocidad, .padre = "Frame3", .sitio = {140, 50, 86, 22},
         .tip = "Velocidad de la ejecución continua", .orden = &E::cambiavelocidad, .tab = 4});
    pon(etiqueta("Label8", "Frame3", {8, 78, 64, 22}, "Ciclos"));
    // The last argument is the double-click command, which the other value labels do without.
    pon(valor("ciclos", "Frame3", {74, 78, 152, 22}, Estilo::cifras, &P::ciclos, "0",
              "Ciclos de Instrucción transcurridos", &S::cicloscero));
    pon(etiqueta("Label9", "Frame3", {8, 106, 64, 22}, "Watchdog"));
    pon(valor("contawdt", "Frame3", {74, 106, 88, 22}, Estilo::cifras, &P::contawdt, "",
              "Ciclos hasta desbordamiento del Watchdog"));
    // Beside the watchdog's count: the speed box took its place on the
    // frequency's row.
    pon(casilla("fext", "Frame3", {166, 106, 60, 22}, &C::fext, &S::fextclick, 5));
    // The empty command makes this box display-only, and tab 0 keeps it out of the tab order.
    pon(casilla("estsleep", "Frame3", {8, 134, 64, 22}, &C::estsleep, {}, 0));
    pon(casilla("CMCLR", "Frame3", {76, 134, 64, 22}, &C::CMCLR, &S::cmclr, 7));
    pon(casilla("WATCHDOG", "Frame3", {144, 134, 82, 22}, &C::WATCHDOG, &S::watchdog, 6));
    pon(boton("eje1", "Frame3", {8, 164, 70, 30}, &C::eje1, &S::eje1, 8));
    pon(boton("atras", "Frame3", {82, 164, 70, 30}, &C::atras, &E::atras, 9));
    pon(boton("ejecutar", "Frame3", {156, 164, 70, 30}, &C::ejecutar, &E::ejecutar, 10));
    pon(boton("por", "Frame3", {8, 204, 70, 28}, &C::por, &S::por, 11));
    pon(boton("MCLR", "Frame3", {82, 204, 70, 28}, &C::MCLR, &S::mclr, 12));
    pon(boton("WDT", "Frame3", {156, 204, 70, 28}, &C::WDT, &S::wdt, 13));

    // The logic keeps no `Control` for this button, so its caption and tooltip are written here
    // and its command belongs to the window.
    pon(boton("placa", {}, {701, 517, 56, 20}, "Placa", "Mostrar u ocultar la placa (Ctrl+L)", &E::placa, 69));
    // `PICARO_VERSION` must be a string literal, since `QStringLiteral` works on literals at
    // compile time. `toStdString` gives UTF-8, which carries the accents and middle dots into the
    // row.
    pon(etiqueta("Label34", {}, {4, 518, 693, 18},
                 QStringLiteral("Picaro %1  ·  Simulador de los PIC de 12 bits  ·  Equipo Picaro")
                     .arg(QStringLiteral(PICARO_VERSION))
                     .toStdString(),
                 Estilo::cabecera));
}

// clang-format on

const std::vector<Fila>& Tabla::filas() {
    // Built at the first call and never changed after it, so references and pointers to its rows
    // stay valid until the program ends.
    static const std::vector<Fila> t = construye();
    return t;
}

// The index is made once, at the first search. Its keys are views into the names held by the rows
// of `filas()`, not copies, so it depends on that vector never changing.
const Fila* Tabla::busca(std::string_view nombre) {
    static const std::unordered_map<std::string_view, const Fila*> indice = [] {
        std::unordered_map<std::string_view, const Fila*> m;
        // `emplace` keeps the first entry when a name comes twice, so a later row with the same
        // name could not be found here.
        for (const Fila& f : filas()) m.emplace(f.nombre, &f);
        return m;
    }();
    // The match is exact, capitals included: `Ensamblar` is found, `ensamblar` gives nullptr.
    const auto it = indice.find(nombre);
    return it == indice.end() ? nullptr : it->second;
}

}  // namespace picaro
