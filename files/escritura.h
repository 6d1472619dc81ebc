#pragma once
#include <string>
#include <string_view>

namespace picaro {

// Replaces the file `ruta` by `datos`, all or nothing: the bytes go to a new
// file in the same folder that is then renamed over the target, so a failure
// at any point leaves the previous file as it was. A symbolic link keeps
// pointing at its file, and a replaced file keeps its permissions. A target
// that is no regular file (a device, a pipe) is written in place. Returns
// false on any failure.
bool escribeseguro(const std::string& ruta, std::string_view datos);

// The same in two steps, for files replaced together: with `aplazada` the
// data is written and synced beside the target, which `confirma` then
// replaces and `descarta` leaves as it was. A target written in place is
// written at once (`temporal` empty).
struct Aplazada {
    std::string temporal, destino;
};
bool escribeseguro(const std::string& ruta, std::string_view datos, Aplazada* aplazada);
bool confirma(const Aplazada& a);
void descarta(const Aplazada& a);

}  // namespace picaro
