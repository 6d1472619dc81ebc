#pragma once
#include <string>
#include <string_view>

namespace picaro {

// Writes all of `datos` to the descriptor. One that is non-blocking (a pipe
// shared with a program that made it so) is waited for when full, as a slow
// reader needs. False on a failure, with errno's code in `error` when given
// (ENOSPC when the system takes no byte and gives no reason).
bool escribefd(int fd, std::string_view datos, int* error = nullptr);

// Replaces the file `ruta` by `datos`, all or nothing: the bytes go to a new
// file in the same folder that is then renamed over the target, so a failure
// at any point leaves the previous file as it was. A symbolic link, also one
// whose file does not exist yet, is written through to its file. A replaced
// file keeps its owner, permissions, extended attributes and ACLs. A file the
// rename would change in more than its bytes (other hard links to it, a
// folder the user cannot write, an owner or attribute the new file cannot
// take) is written in place instead, after making room for the new bytes,
// and put back as it was if the write fails (when the user may read it and it
// holds at most 64 MiB). A file the user may not write
// is refused, also where the folder would allow the rename. A target that is
// no regular file (a device, a pipe) is written in place. Temporary files
// left by an interrupted save of the same file are removed. Returns false on
// any failure, with the reason in `motivo` when given ("es de solo lectura",
// "no existe la carpeta", ...; empty when the system gives none).
bool escribeseguro(const std::string& ruta, std::string_view datos, std::string* motivo = nullptr);

// The same in two steps, for files replaced together: with `aplazada` a file
// that would be renamed into place is written and synced beside its target,
// still locked, and `confirma` then puts it in place while `descarta` drops
// it. A target written in place is written at once (`temporal` stays empty).
struct Aplazada {
    std::string temporal, destino;
    int fd = -1;
    // The folder is synced after the rename, so that the new file survives a
    // power cut; a waveform does without (a cut may bring back the old one).
    bool durable = true;
};
bool escribeseguro(const std::string& ruta, std::string_view datos, Aplazada* aplazada, std::string* motivo = nullptr);
bool confirma(const Aplazada& a, std::string* motivo = nullptr);
void descarta(const Aplazada& a);

// For a file written in pieces as a run goes (a waveform): `aplazada` gets
// the locked temporary beside the target that escribeseguro would make, to
// be written through its `fd` and then confirmed (synced and renamed) or
// dropped. Where the target would be written in place (a device, a pipe,
// other hard links...), `temporal` stays empty and the caller writes the
// target itself. The folder is not synced after the rename (`durable`).
// Leftovers of earlier saves are not looked for: the caller
// runs limpiarestos once for the folders it writes in. False on a failure,
// with the reason in `motivo`.
bool escribeenpiezas(const std::string& ruta, Aplazada* aplazada, std::string* motivo = nullptr);

// Removes from `carpeta` ("" the working folder) the temporary files that
// interrupted saves of any file left there; those of saves still under way
// are locked and stay.
void limpiarestos(const std::string& carpeta);

}  // namespace picaro
