#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace picaro::imp {

// The tokens of gpasm's expressions.
enum class Tipo : uint8_t { numero, nombre, cadena, operador, error };

struct Token {
    Tipo tipo = Tipo::error;
    // nombre: as written ("$" for the location counter); operador: the
    // operator; cadena: the bytes after escapes; error: the message.
    std::string texto;
    int32_t valor = 0;  // numero
    bool hex = false;   // numero written in hexadecimal, which Picaro also reads
};

// The tokens of a text; bare numbers read in `radix` (2, 8, 10 or 16). A
// token that cannot be read ends the list as an error token.
std::vector<Token> tokens(std::string_view texto, int radix);

// Case-insensitive comparison of ASCII text.
bool igual(std::string_view a, std::string_view b);

// The symbols an expression reads.
class Entorno {
public:
    virtual ~Entorno() = default;
    // The value of a symbol, or nothing when it is not defined.
    virtual std::optional<int32_t> simbolo(const std::string& nombre) = 0;
    // The value of "$".
    virtual int32_t dolar() = 0;
};

struct Valor {
    int32_t valor = 0;
    std::string error;  // the message when the expression cannot be evaluated
    // The expression is one token (a name or a number): that token.
    const Token* solo = nullptr;

    bool bien() const { return error.empty(); }
};

// Evaluates the tokens as one expression, with gpasm's operators and
// precedence: || lowest, then &&, then & | ^ together, then == != < > <= >=
// together, then << >>, then + -, then * / %, then the unary - + ~ ! HIGH LOW
// UPPER. Arithmetic is 32-bit two's complement.
Valor evalua(std::span<const Token> t, Entorno& e);

// The operand texts of a statement: split at the commas outside
// parentheses, strings and character constants, each trimmed. The empty text
// gives no operand; "a," gives "a" and "".
std::vector<std::string> operandos(std::string_view texto);

}  // namespace picaro::imp
