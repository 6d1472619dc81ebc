#pragma once
#include <string>

namespace picaro::cli {

// Output `b` would be the file `a` (an input when `aentrada`), also when
// neither exists yet; "-" is standard input or output. A pipe or terminal
// that is both the input and the output of a filter is not replaced by it:
// between input and output only regular files count.
bool mismofichero(const std::string& a, bool aentrada, const std::string& b);

}  // namespace picaro::cli
