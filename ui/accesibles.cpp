/*
 * Turns the internal name of a control into what assistive technology reads out. leido gives the
 * spoken Spanish name, from a table of fixed names first and then from patterns for the numbered
 * arrays of controls. descripcion and identificador are a pair: the first appends the control's
 * name in brackets to the value shown, the second cuts it out again, so a change to the bracket
 * format must be made in both.
 */
#include "ui/accesibles.h"

#include <string>
#include <unordered_map>

namespace picaro::accesibles {

namespace {

// clang-format off
const std::unordered_map<std::string_view, const char*> nombres{
    {"Ensamblar", "Ensamblar"},         {"desensamblar", "Desensamblar"},
    {"FILASM", "Fichero de código fuente"}, {"FILHEX", "Fichero HEX"},
    {"source", "Código fuente"},        {"lst", "Listado"},
    {"clip", "Edición del código fuente"}, {"tab", "Tabulador"},
    {"Frame7", "Vista del código fuente"},
    {"MP", "Memoria de programa"},      {"mapa", "Mapa de la memoria de programa"},
    {"Frame1", "Editor de instrucciones"},
    {"direc", "Dirección de la instrucción"}, {"INS", "Instrucción"},
    {"codop", "Código de la instrucción"}, {"Entrarins", "Entrar instrucción"},
    {"borrarins", "Borrar instrucción"}, {"break", "Punto de parada"},
    {"dirmd0", "Direcciones 00 a 0F"},  {"MDP", "Memoria de datos 00 a 0F"},
    {"nombres", "Nombres de los registros"}, {"INDF", "Dato indirecto INDF"},
    {"lstatus", "Bits de STATUS"},      {"STATUS", "STATUS en binario"},
    {"PAGFSR", "Página de FSR"},        {"DIRFSR", "Dirección de FSR"},
    {"BPA", "Puerto A en binario"},     {"BPB", "Puerto B en binario"},
    {"BPC", "Puerto C en binario"},     {"PIL", "Pila"},
    {"Label4", "Cabeza de la pila"},    {"dirmd1", "Direcciones 10 a 1F"},
    {"Frame2", "Editor de datos"},      {"dirdat", "Dirección del dato"},
    {"dat", "Dato"},                    {"entrardat", "Entrar dato"},
    {"RE", "Registros"},                {"nomre", "Nombres de los registros especiales"},
    {"loption", "Bits de OPTION"},      {"OPT", "OPTION en binario"},
    {"TRISA", "TRISA en binario"},      {"TRISB", "TRISB en binario"},
    {"TRISC", "TRISC en binario"},      {"lp0", "Puerto A"},
    {"lp1", "Puerto B"},                {"lp2", "Puerto C"},
    {"Frame4", "Timer 0"},              {"divtim", "Divisor del Timer 0"},
    {"SENTIM", "Señal del Timer 0"},    {"Label33", "Frecuencia de T0CKI"},
    {"FR", "Frecuencia de T0CKI en hercios"}, {"TOCKI", "Pulso en T0CKI"},
    {"Frame3", "PIC"},                  {"PIC", "Modelo de PIC"},
    {"VISMP", "Programa visible"},      {"FREC", "Frecuencia en kilohercios"},
    {"fext", "Frecuencia externa"},     {"velocidad", "Velocidad de la ejecución continua"},     {"ciclos", "Ciclos de instrucción"},
    {"contawdt", "Ciclos hasta el desbordamiento del watchdog"},
    {"estsleep", "En modo SLEEP"},      {"CMCLR", "MCLR activado"},
    {"WATCHDOG", "Watchdog activado"},  {"eje1", "Ejecutar una instrucción"},
    {"por", "Reset de encendido"},      {"MCLR", "Reset por MCLR"},
    {"WDT", "Desbordamiento del watchdog"},
    {"Label21", "Bit 0"}, {"Label23", "Bit 1"}, {"Label24", "Bit 2"}, {"Label25", "Bit 3"},
    {"Label26", "Bit 4"}, {"Label27", "Bit 5"}, {"Label28", "Bit 6"}, {"Label29", "Bit 7"},
};
// clang-format on

}  // namespace

// The table is searched before the patterns, and that order matters: "MDP" has three letters and
// begins with "MD", so the pattern of the banks would take it for a bank called "P".
QString leido(std::string_view nombre, bool gpio) {
    if (const auto it = nombres.find(nombre); it != nombres.end()) {
        // These three replace a text of the table, so their names must stay in it: without the
        // entry for "lp1" this test would not be reached.
        if (gpio && nombre == "lp1") return QStringLiteral("GPIO");
        if (gpio && nombre == "BPB") return QStringLiteral("GPIO en binario");
        if (gpio && nombre == "TRISB") return QStringLiteral("TRIS de GPIO en binario");
        return QString::fromUtf8(it->second);
    }
    // substr throws if it starts beyond the end, so a caller checks the length or the prefix of
    // the name first.
    const auto indice = [&](size_t desde) { return QString::fromUtf8(nombre.substr(desde)); };
    // Arrays: the banks, their headings, the bit headings, the pins.
    if (nombre.size() == 3 && nombre.starts_with("MD"))
        return QStringLiteral("Banco %1 de la memoria de datos, 10 a 1F").arg(indice(2));
    if (nombre.starts_with("lpag")) return QStringLiteral("Banco %1").arg(indice(4));
    // The length is tested first, which makes the two indexed letters valid. "PB3" gives "Pin
    // RB3", or "Pin GP3" with gpio; the last character is taken as it comes.
    if (nombre.size() == 3 && (nombre[0] == 'P') && nombre[1] >= 'A' && nombre[1] <= 'C') {
        if (gpio && nombre[1] == 'B') return QStringLiteral("Pin GP%1").arg(indice(2));
        return QStringLiteral("Pin R%1%2").arg(QChar(nombre[1])).arg(indice(2));
    }
    return {};
}

// With no value the brackets stand alone, without a space before them.
QString descripcion(const QString& valor, const QString& nombre) {
    const QString id = QLatin1Char('[') + nombre + QLatin1Char(']');
    return valor.isEmpty() ? id : valor + QLatin1Char(' ') + id;
}

// The search for the bracket runs from the end, so a value with brackets of its own does no harm,
// though a name with "[" would be cut. In "00011000 [STATUS]", 17 characters long, the bracket is
// at 9, and 17 - 9 - 2 = 6 characters are taken from 10. A text without the closing bracket gives
// an empty name.
QString identificador(const QString& descripcion) {
    if (!descripcion.endsWith(QLatin1Char(']'))) return {};
    const qsizetype abre = descripcion.lastIndexOf(QLatin1Char('['));
    return abre < 0 ? QString() : descripcion.mid(abre + 1, descripcion.size() - abre - 2);
}

}  // namespace picaro::accesibles
