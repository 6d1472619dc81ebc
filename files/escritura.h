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

}  // namespace picaro
