#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/ventana.h"

namespace picaro {
struct Pic;
}

namespace picaro::cli {

// The window of picaro-cli: nothing is displayed, messages go to standard
// error, questions answer No (but the conversion of a gpasm source, Yes) and
// the open dialog answers the file named on the command line, once, so that
// no command can loop on them.
class Consola : public Ventana {
public:
    // Messages (OK boxes) are counted and, when `eco`, printed at once;
    // otherwise they are kept in `retenidos`. A load or an assembly is not
    // echoed: the command words what it came to from the Simulador's
    // outcome. A long run prints its watchdog messages as they come and
    // keeps none. Questions are answered silently.
    int64_t mensajes = 0;
    bool eco = true;
    std::vector<std::string> retenidos;

    // The file the open dialog answers, once (the commands open their files
    // directly). No command saves through the save dialog, which answers
    // nothing: each writes its outputs itself, all of them or none.
    std::string abrir;

    // The file of the command in progress, as the user wrote it: messages
    // name it so, not in the lower case the documents keep; `ruta` is where
    // it is read (a copy of standard input for "-").
    std::string fichero, ruta;

    // The source and listing text boxes.
    std::string textofuente, textolistado;
    bool conlistado = false;  // the command writes the listing (asm -l)
    int selinicio = -1;

    // Watchdog overflows seen, and the cycle count of the chip when the last
    // one was announced (before its reset cleared the count).
    int64_t desbordes = 0;
    int64_t ciclosdesborde = 0;
    const Pic* pic = nullptr;

    Respuesta mensaje(const std::string& texto, Botones botones, bool derecha) override;
    std::string dialogoabrir(const Dialogo& d) override;
    std::string dialogoguardar(const Dialogo& d) override;

    const std::string& fuente() override { return textofuente; }
    bool ponfuente(std::string texto) override {
        textofuente = std::move(texto);
        return true;
    }
    bool ponlistado(std::string texto) override {
        textolistado = std::move(texto);
        return true;
    }
    bool muestralistado() const override { return conlistado; }
    void seleccionafuente(int inicio, int) override { selinicio = inicio; }
};

// A message as a console shows it: each "\r" line break becomes a newline.
std::string consolatexto(const std::string& texto);

// Why `ruta` cannot be read (or, with `escritura`, written), when the file
// system tells at once: "no existe", "es una carpeta", ...; else empty.
std::string motivo(const std::string& ruta, bool escritura);

// A file failure as picaro-cli prints it: "FICHERO: Error en lectura (motivo)".
// The reason is that of `ruta` (where the file named `nombre` is), unless the
// text already gives one.
std::string errorfichero(const std::string& ruta, const std::string& texto, bool escritura);
std::string errorfichero(const std::string& nombre, const std::string& ruta, const std::string& texto, bool escritura);

}  // namespace picaro::cli
