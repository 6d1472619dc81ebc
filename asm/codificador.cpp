/*
 * Encodes one line of text as a 12-bit instruction word. The text is split at the first blank into
 * mnemonic and field, and the field at its comma into two operands, with register and bit names
 * replaced by their digits. The mnemonic's table entry then supplies a base word and the kind of
 * operand, which decides the range check and where the operand is added. Failure is -1 throughout,
 * which no word can equal since words end at FFF.
 */
#include "asm/codificador.h"

#include <array>
#include <utility>

#include "asm/numeros.h"
#include "asm/texto.h"
#include "core/instrucciones.h"

namespace picaro {

namespace {

using Nombre = std::pair<std::string_view, std::string_view>;

constexpr std::array<Nombre, 10> registros{{
    {"INDF", "0"},
    {"TMR0", "1"},
    {"PCL", "2"},
    {"STATUS", "3"},
    {"FSR", "4"},
    {"PA", "5"},
    {"OSCCAL", "5"},
    {"PB", "6"},
    {"GPIO", "6"},
    {"PC", "7"},
}};

constexpr std::array<Nombre, 9> bits{{
    {"C", "0"},
    {"DC", "1"},
    {"Z", "2"},
    {"PD", "3"},
    {"TO", "4"},
    {"PS0", "5"},
    {"PS1", "6"},
    {"PS2", "7"},
    {"GPWUF", "7"},
}};

template <size_t N>
std::string traduce(const std::array<Nombre, N>& tabla, std::string_view texto) {
    // A longer name added to either table needs this limit raised, or it would never be found.
    if (texto.size() <= 6) {  // longest name; longer texts never match
        const std::string m = mayusculas(texto);
        for (const auto& [nombre, cifra] : tabla)
            if (nombre == m) return std::string(cifra);
    }
    return std::string(texto);
}

// A number operand in 0..maximo, or -1.
int numero(std::string_view s, int maximo) {
    // Values above `maximo` are refused, not truncated, so an operand cannot spill into the bits
    // of the base word.
    if (s.empty() || !eshex(s)) return -1;
    const int v = valorhex(s);
    return (v >= 0 && v <= maximo) ? v : -1;
}

}  // namespace

std::string nombrereg(std::string_view texto) { return traduce(registros, texto); }

std::string nombrebit(std::string_view texto) { return traduce(bits, texto); }

int16_t ensamblarins(std::string_view texto) {
    texto = recorta(texto);
    const size_t blanco = texto.find(' ');
    const std::string mnemonico = mayusculas(texto.substr(0, blanco));
    std::string campo = blanco == std::string_view::npos ? std::string() : mayusculas(recorta(texto.substr(blanco)));

    std::string op1, op2;
    const size_t coma = campo.find(',');
    const bool concoma = coma != std::string::npos;
    if (concoma) {
        op1 = nombrereg(std::string_view(campo).substr(0, coma));
        op2 = campo.substr(coma + 1);
        // Bit names belong to STATUS only, however the register was written.
        if (valorhex(op1) == 3) op2 = nombrebit(op2);
        // Emptied so that the kinds taking a single operand, which read `campo`, refuse a text
        // with a comma: numero gives -1 for an empty field.
        campo.clear();
        if (!eshex(op1) || !eshex(op2, "W")) return -1;
    }

    const Instruccion* ins = buscamnemonico(mnemonico);
    if (!ins) return -1;

    int v = -1;
    switch (ins->operando) {
        case Operando::ninguno: return static_cast<int16_t>(ins->base);
        case Operando::puerto: v = numero(campo, 7); return v >= 5 ? static_cast<int16_t>(ins->base + v) : -1;
        case Operando::fichero: v = numero(nombrereg(campo), 0x1F); break;
        case Operando::ficherod: {
            // Without a comma the destination is the file register, so "INCF 5" encodes like "INCF
            // 5,1". With neither comma nor field, `op2` is empty and the last branch refuses it.
            char d = '1';
            if (!concoma && !campo.empty()) {
                op1 = nombrereg(campo);
                if (!eshex(op1)) return -1;
            } else if (op2 == "W" || op2 == "0") {
                d = '0';
            } else if (op2 != "1") {
                return -1;  // also F: the only destinations are W, 0 and 1
            }
            const int f = numero(op1, 0x1F);
            if (f < 0) return -1;
            // The destination is bit 5, above the five file bits: file 5 with d = 1 adds 25 hex.
            return static_cast<int16_t>(ins->base + 0x20 * (d - '0') + f);
        }
        case Operando::ficherob: {
            const int f = numero(op1, 0x1F);
            // Exactly one digit is accepted, so "07" is refused.
            if (f < 0 || op2.size() != 1 || op2[0] < '0' || op2[0] > '7') return -1;
            // The bit number sits in bits 5 to 7: "3,2" adds 43 hex, 40 for the bit and 3 for the
            // file.
            return static_cast<int16_t>(ins->base + 0x20 * (op2[0] - '0') + f);
        }
        case Operando::literal: v = numero(campo, 0xFF); break;
        case Operando::direccion: v = numero(campo, 0x1FF); break;
    }
    return v < 0 ? -1 : static_cast<int16_t>(ins->base + v);
}

int16_t ensamblapalabra(std::string_view texto) {
    const std::string_view t = recorta(texto);
    const size_t blanco = t.find(' ');
    // A lone "DW" has no blank, so it goes to ensamblarins like other text.
    if (blanco == std::string_view::npos || mayusculas(t.substr(0, blanco)) != "DW") return ensamblarins(texto);
    const std::string_view valor = recorta(t.substr(blanco));
    return static_cast<int16_t>(numero(valor, 0xFFF));
}

}  // namespace picaro
