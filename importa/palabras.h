#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/instrucciones.h"
#include "importa/proceso.h"

namespace picaro::imp {

// The words of gpasm's language: directives, special instructions, and the
// instructions of the core.

enum class Dir : unsigned char {
    list,
    processor,
    radix,
    include,
    equ,
    set,
    constant,
    variable,
    define,
    undefine,
    cblock,
    endc,
    org,
    end,
    fill,
    data,
    db,
    dt,
    res,
    macro,
    endm,
    local,
    exitm,
    if_,
    else_,
    endif,
    ifdef,
    ifndef,
    while_,
    endw,
    banksel,
    pagesel,
    bankisel,
    config,
    idlocs,
    messg,
    error,
    ignora,
    relocatable,
};

struct NombreDirectiva {
    std::string_view nombre;
    Dir dir;
};

const NombreDirectiva* buscadirectiva(std::string_view p);

inline bool escondicional(Dir d) { return d == Dir::if_ || d == Dir::ifdef || d == Dir::ifndef; }

// gpasm's special instructions for the 12-bit core: each is the words it
// stands for.
enum class Esp : unsigned char { fijo, salto, acarreo, negf, movfw, tstf, lcall, lgoto };

struct Especial {
    std::string_view nombre;
    Esp clase;
    int prefijo;  // the word before (a skip on a STATUS bit), -1 for none
    Op op;        // the instruction on the file (acarreo)
};

const Especial* buscaespecial(std::string_view p);

// The row of the one instruction table, the mnemonic in any case.
const Instruccion* buscainstruccion(std::string_view p);

// One word to place, and how Picaro writes it.
struct Instr {
    int palabra = 0;
    std::string mnemonico;  // as written
    std::vector<Campo> campos;
};

// The fields of a word as Picaro's instruction writes them; a word no
// instruction has is a data word (DW).
Instr instrde(int w, bool minus);

bool tieneminusculas(std::string_view s);

// The assignments of a name in column one.
inline constexpr std::string_view asignaciones[] = {
    "<<=", ">>=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "++", "--", "="};

}  // namespace picaro::imp
