#pragma once
#include <string>
#include <string_view>

#include "files/escritura.h"  // escribefd, for standard error too

namespace picaro::cli {

// "-" as a file name: standard input where a file is read, standard output
// where one is written.
inline bool esestandar(const std::string& nombre) { return nombre == "-"; }

// Standard output, buffered: `sale` adds text, `vuelca` writes what is held.
// After a failure nothing more is written, and `vuelca` answers false.
void sale(std::string_view texto);
bool vuelca();
bool salidaviva();  // no write has failed yet

// Standard input copied to a temporary file, which the readers (they read
// regular files only) take as any other. The copy has no name in any folder
// (a killed run leaves nothing behind); it goes with the object.
class Entrada {
public:
    // A line is held to the readers' limit as the copy goes, so an endless
    // line stops at once; the whole is held to this.
    static constexpr size_t maximo = size_t{1} << 30;

    Entrada() = default;
    ~Entrada();
    Entrada(const Entrada&) = delete;
    Entrada& operator=(const Entrada&) = delete;

    // Reads standard input to its end; false when it cannot be read or kept,
    // or passes a limit.
    bool copia();
    // After a failed copy: "-: Error en lectura (...)".
    std::string error() const;
    const std::string& ruta() const { return ruta_; }
    // The first bytes of what was read (at most `n`).
    std::string comienzo(size_t n) const;

private:
    int fd_ = -1;
    std::string ruta_;
    std::string nombrado_;  // the copy's name, where it must keep one
    std::string motivo_;
};

}  // namespace picaro::cli
