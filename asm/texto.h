#pragma once
#include <string>
#include <string_view>

namespace picaro {

// Small text helpers of the assembler. A blank is the space character only:
// tabs and every other byte are ordinary characters.

// The text without blanks at both ends.
std::string_view recorta(std::string_view s);

// Upper case of ASCII a-z only, so that UTF-8 text (accented comments,
// labels) passes through unchanged.
char mayuscula(char c);
std::string mayusculas(std::string_view s);

bool esdigito(char c);

}  // namespace picaro
