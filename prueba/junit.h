#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "prueba/casos.h"

namespace picaro {

// The results of one test file.
struct InformePruebas {
    std::string nombre;  // the file as named
    std::vector<ResultadoCaso> casos;
    int64_t inicio = 0;  // when its first case started, in seconds since 1970
    // The file or its program could not be read or loaded: no case ran.
    std::optional<std::string> error;
};

// JUnit XML, as CI systems read it: one testsuite per file, one testcase per
// case, a failure with its message; a file that could not be used is one
// testcase with an error. The class of a case is its file's path relative to
// the working folder, without the extension, so that files of one name in
// two folders stay apart; times in seconds to the microsecond. Names and messages are escaped, and
// bytes that are no UTF-8 become U+FFFD.
std::string junit(const std::vector<InformePruebas>& informes);

// The text as XML character data or attribute value.
std::string xml(std::string_view texto);

}  // namespace picaro
