/*
 * Recognizes the words of a gpasm statement and builds instructions from bare 12-bit words. Two
 * constant tables map the directives and the special instructions to their meaning, and each
 * lookup indexes its table on the first call, then answers with a pointer into it, or null for a
 * word the table lacks. The lookups ignore case because the keys and the word asked for are
 * compared in upper case. Building an instruction goes the other way, from the encoded word to a
 * mnemonic with its fields.
 */
#include "importa/palabras.h"

#include <algorithm>
#include <unordered_map>

#include "importa/expresion.h"
#include "importa/texto.h"

namespace picaro::imp {

namespace {

// Spellings that share a Dir can't be told apart by it: DW gives the same value as DATA, while DB
// has its own. The "#" belongs to the key, so DEFINE without it isn't found, whereas IF is listed
// both ways.
constexpr NombreDirectiva directivas[] = {
    {"LIST", Dir::list},
    {"NOLIST", Dir::ignora},
    {"PROCESSOR", Dir::processor},
    {"RADIX", Dir::radix},
    {"INCLUDE", Dir::include},
    {"#INCLUDE", Dir::include},
    {"EQU", Dir::equ},
    {"SET", Dir::set},
    {"=", Dir::set},
    {"CONSTANT", Dir::constant},
    {"VARIABLE", Dir::variable},
    {"#DEFINE", Dir::define},
    {"#UNDEFINE", Dir::undefine},
    {"CBLOCK", Dir::cblock},
    {"ENDC", Dir::endc},
    {"ORG", Dir::org},
    {"END", Dir::end},
    {"FILL", Dir::fill},
    {"DATA", Dir::data},
    {"DW", Dir::data},
    {"DB", Dir::db},
    {"DT", Dir::dt},
    {"RES", Dir::res},
    {"MACRO", Dir::macro},
    {"ENDM", Dir::endm},
    {"LOCAL", Dir::local},
    {"EXITM", Dir::exitm},
    {"IF", Dir::if_},
    {"#IF", Dir::if_},
    {"ELSE", Dir::else_},
    {"#ELSE", Dir::else_},
    {"ENDIF", Dir::endif},
    {"#ENDIF", Dir::endif},
    {"IFDEF", Dir::ifdef},
    {"#IFDEF", Dir::ifdef},
    {"IFNDEF", Dir::ifndef},
    {"#IFNDEF", Dir::ifndef},
    {"WHILE", Dir::while_},
    {"ENDW", Dir::endw},
    {"BANKSEL", Dir::banksel},
    {"PAGESEL", Dir::pagesel},
    {"BANKISEL", Dir::bankisel},
    {"__CONFIG", Dir::config},
    {"__FUSES", Dir::config},
    {"__IDLOCS", Dir::idlocs},
    {"MESSG", Dir::messg},
    {"ERROR", Dir::error},
    {"__MAXRAM", Dir::ignora},
    {"__BADRAM", Dir::ignora},
    {"ERRORLEVEL", Dir::ignora},
    {"TITLE", Dir::ignora},
    {"SUBTITLE", Dir::ignora},
    {"STITLE", Dir::ignora},
    {"SPACE", Dir::ignora},
    {"PAGE", Dir::ignora},
    {"EXPAND", Dir::ignora},
    {"NOEXPAND", Dir::ignora},
    {"CODE", Dir::relocatable},
    {"UDATA", Dir::relocatable},
    {"UDATA_SHR", Dir::relocatable},
    {"UDATA_OVR", Dir::relocatable},
    {"IDATA", Dir::relocatable},
    {"EXTERN", Dir::relocatable},
    {"GLOBAL", Dir::relocatable},
};

// The number is the encoded word, or -1 where no fixed word exists. In a branch it is the skip
// that jumps over the GOTO, so it tests the opposite condition: BZ holds 0x643, the word of SKPNZ,
// which is BTFSC 3,2 and skips when Z is clear. INCF or DECF matters only in the carry rows.
constexpr Especial especiales[] = {
    {"CLRC", Esp::fijo, 0x403, Op::NOP},
    {"CLRDC", Esp::fijo, 0x423, Op::NOP},
    {"CLRZ", Esp::fijo, 0x443, Op::NOP},
    {"SETC", Esp::fijo, 0x503, Op::NOP},
    {"SETDC", Esp::fijo, 0x523, Op::NOP},
    {"SETZ", Esp::fijo, 0x543, Op::NOP},
    {"SKPC", Esp::fijo, 0x703, Op::NOP},
    {"SKPDC", Esp::fijo, 0x723, Op::NOP},
    {"SKPNC", Esp::fijo, 0x603, Op::NOP},
    {"SKPNDC", Esp::fijo, 0x623, Op::NOP},
    {"SKPNZ", Esp::fijo, 0x643, Op::NOP},
    {"SKPZ", Esp::fijo, 0x743, Op::NOP},
    {"B", Esp::salto, -1, Op::NOP},
    {"BC", Esp::salto, 0x603, Op::NOP},
    {"BDC", Esp::salto, 0x623, Op::NOP},
    {"BNC", Esp::salto, 0x703, Op::NOP},
    {"BNDC", Esp::salto, 0x723, Op::NOP},
    {"BNZ", Esp::salto, 0x743, Op::NOP},
    {"BZ", Esp::salto, 0x643, Op::NOP},
    {"ADDCF", Esp::acarreo, 0x603, Op::INCF},
    {"ADDDCF", Esp::acarreo, 0x623, Op::INCF},
    {"SUBCF", Esp::acarreo, 0x603, Op::DECF},
    {"SUBDCF", Esp::acarreo, 0x623, Op::DECF},
    {"NEGF", Esp::negf, -1, Op::NOP},
    {"MOVFW", Esp::movfw, -1, Op::NOP},
    {"TSTF", Esp::tstf, -1, Op::NOP},
    {"LCALL", Esp::lcall, -1, Op::NOP},
    {"LGOTO", Esp::lgoto, -1, Op::NOP},
    // The 12-bit core has no RETURN: gpasm makes it RETLW 0.
    {"RETURN", Esp::fijo, 0x800, Op::NOP},
};

// The words of a table by their upper case, for the lookups every line makes.
template <class T, size_t N>
std::unordered_map<std::string, const T*> indice(const T (&tabla)[N]) {
    std::unordered_map<std::string, const T*> m;
    // The pointers stay valid because the tables have static storage. With a repeated name,
    // emplace keeps the first row.
    for (const T& x : tabla) m.emplace(mayusculas(x.nombre), &x);
    return m;
}

template <class T>
const T* busca(const std::unordered_map<std::string, const T*>& m, std::string_view p) {
    // Spares long labels the upper-case copy. The longest name in the two tables above,
    // ERRORLEVEL, has 10 characters; an entry over 12 would never be found.
    if (p.size() > 12) return nullptr;
    const auto it = m.find(mayusculas(p));
    return it == m.end() ? nullptr : it->second;
}

}  // namespace

const NombreDirectiva* buscadirectiva(std::string_view p) {
    static const auto m = indice(directivas);
    return busca(m, p);
}

const Especial* buscaespecial(std::string_view p) {
    static const auto m = indice(especiales);
    return busca(m, p);
}

const Instruccion* buscainstruccion(std::string_view p) {
    static const auto m = [] {
        std::unordered_map<std::string, const Instruccion*> r;
        // The mnemonics go in as they are, so they must be in upper case in their table to match
        // what busca looks for.
        for (const Instruccion& i : instrucciones) r.emplace(std::string(i.mnemonico), &i);
        return r;
    }();
    return busca(m, p);
}

// Bits above the low 12 are dropped. For example, 0x743 decodes to BTFSS with the fields 3 and 2,
// the register before the bit, as they are written in source.
Instr instrde(int w, bool minus) {
    Instr r;
    r.palabra = w & 0xFFF;
    const Decodificada& d = decodifica(r.palabra);
    const Instruccion* ins = instruccion(d.op);
    // A word that decodes to no instruction keeps its whole value as the single field.
    if (ins == nullptr) {
        // Picaro's data word.
        r.mnemonico = minus ? "dw" : "DW";
        r.campos = {{r.palabra, -1, {}}};
        return r;
    }
    r.mnemonico = minus ? minusculas(ins->mnemonico) : std::string(ins->mnemonico);
    switch (ins->operando) {
        case Operando::ninguno: break;
        case Operando::puerto:
        case Operando::fichero: r.campos = {{d.f, -1, {}}}; break;
        case Operando::ficherod: r.campos = {{d.f, -1, {}}, {d.d, -1, {}}}; break;
        case Operando::ficherob: r.campos = {{d.f, -1, {}}, {d.b, -1, {}}}; break;
        case Operando::literal:
        case Operando::direccion: r.campos = {{d.k, -1, {}}}; break;
    }
    return r;
}

// One letter from a to z is enough, so "Movlw" counts; digits, signs, accented letters and an
// empty text don't.
bool tieneminusculas(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace picaro::imp
