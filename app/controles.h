#pragma once
#include <array>
#include <string>

namespace picaro {

// The document label of a document without a file.
inline constexpr const char* sinnombre = "[sin nombre]";

// The state of one control as the logic sees it: caption or text, tooltip,
// enabling, visibility and tick. The window copies these into its widgets.
struct Control {
    std::string texto;
    std::string tooltip;
    bool habilitado = true;
    bool visible = true;
    bool marcado = false;

    bool operator==(const Control&) const = default;
};

// Every control whose state the logic reads or writes. Names are the controls'
// names; `break` is a keyword, so that button is `brk`. The pin boxes' ticks
// are the pin levels and their enabling the TRIS bits, so only their
// visibility is kept here.
struct Controles {
    // Chip and timer settings.
    Control FREC{"4000", "Frecuencia del sistema"};
    Control FR{"0", "Frecuencia de TOCKI"};
    Control WATCHDOG{"WDT / 128", "Activar/desactivar Watchdog"};
    Control CMCLR{"MCLR", "Activar/desactivar MCLR", true, false};
    Control fext{"Ext.", "Activar/desactivar frecuencia interna", true, false};
    Control PIC{"16C57", "Selecciona el PIC"};
    Control estsleep{"SLEEP", "PIC en modo SLEEP", false};
    Control TOCKI{"T0C&KI", "Generar pulso en TOCKI"};

    // Run and reset buttons.
    Control eje1{"Ejec. &1", "Ejecutar una instrucción"};
    Control atras{"Atr&ás", "Deshacer la última instrucción", false};
    Control ejecutar{"Ejecu&tar", "Ejecutar de forma continua"};
    Control por{"PO&R", "Power on Reset"};
    Control MCLR{"&MCLR", "Reset por MCLR"};
    Control WDT{"&WDT", "Desbordamiento del Watchdog", false};

    // Program-word editor.
    Control direc{"000", "Dirección en la memoria de programa"};
    Control INS{"", "Instrucción en ensamblador"};
    Control codop{"", "Código de la instrucción"};
    Control Entrarins{"E&ntrar", "Introducir instrucción", false};
    Control borrarins{"Borrar", "Borrar instrucción", false};
    Control brk{"Br&eak", "Poner o quitar punto de parada"};
    Control VISMP{"Programa Visible", "", true, true, true};
    Control MP{"", "Simple click para seleccionar, doble para leer"};  // shown or hidden

    // Register value editor; `codigo` is the register code kept in the tag of
    // `dirdat`.
    Control dirdat{"", "Dirección en la memoria de datos"};
    Control dat{"", "", false};
    Control entrardat{"Entrar", "Introducir dato en registro", false};
    int codigo = 0;

    // Document labels.
    Control FILHEX{sinnombre, ""};
    Control FILASM{sinnombre, ""};
    Control FILPLACA{sinnombre, ""};

    // Visibility of the pin boxes (bit number = index).
    std::array<bool, 4> PAvisible{true, true, true, true};
    std::array<bool, 8> PBvisible{true, true, true, true, true, true, true, true};
    std::array<bool, 8> PCvisible{true, true, true, true, true, true, true, true};

    bool operator==(const Controles&) const = default;
};

}  // namespace picaro
