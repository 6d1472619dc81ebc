// gpasm's numbers and expressions as the importer reads them. The values
// are gpasm's own (each case was assembled by gpasm).
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "importa/expresion.h"

namespace picaro::imp {
namespace {

// The symbols and the current address that an expression may ask for, held in memory. Lookup
// distinguishes case, and a name that is absent gives nullopt, which evalua() turns into "Símbolo
// no definido".
class Tabla : public Entorno {
public:
    std::map<std::string, int32_t> s;
    int32_t aqui = 0x1A;
    std::optional<int32_t> simbolo(const std::string& n) override {
        const auto it = s.find(n);
        if (it == s.end()) return std::nullopt;
        return it->second;
    }
    int32_t dolar() override { return aqui; }
};

// Reads and evaluates in one step. The radix is 16 unless told otherwise, so plain digits in the
// tables below are hexadecimal: "16 / 2 / 2" is 22 / 2 / 2 = 5. UNO and uno have different values
// to show that case counts.
Valor valor(const std::string& texto, int radix = 16) {
    static Tabla t;
    t.s = {{"UNO", 1}, {"uno", 100}, {"Grande", 0x123456}};
    const std::vector<Token> tk = tokens(texto, radix);
    return evalua(tk, t);
}

struct Numero {
    const char* texto;
    int radix;
    int32_t valor;
    // "10" in radix 10 is false because Picaro would read sixteen, while "9" is true in either
    // base.
    bool hex;  // Picaro reads the same digits as the same number
};

TEST(Numeros, todasLasFormas) {
    // A final b or d marks the base only where it is not itself a digit: "101b" is 5 in radix 10
    // but 0x101B in radix 16. For the same reason "0b101" is 0xB101. A number too long for 32 bits
    // loses its upper digits.
    const Numero casos[] = {
        {"0x1F", 16, 0x1F, true},
        {"0X1f", 10, 0x1F, true},
        {"H'1F'", 10, 0x1F, true},
        {"h'ff'", 16, 0xFF, true},
        {"1Fh", 10, 0x1F, true},
        {"0FFH", 16, 0xFF, true},
        {"D'250'", 16, 250, false},
        {"d'9'", 16, 9, false},
        {".200", 16, 200, false},
        {"B'0101'", 16, 5, false},
        {"O'17'", 16, 15, false},
        {"17o", 16, 15, false},
        {"17Q", 10, 15, false},
        {"q'7'", 16, 7, false},
        {"A'c'", 16, 'c', false},
        {"'c'", 16, 'c', false},
        {"'\\n'", 16, 10, false},
        {"'\\''", 16, '\'', false},
        {"'\\x41'", 16, 0x41, false},
        {"10", 16, 16, true},
        {"10", 10, 10, false},
        {"9", 10, 9, true},
        {"10", 8, 8, false},
        {"101b", 10, 5, false},
        {"101b", 16, 0x101B, true},
        {"99d", 10, 99, false},
        {"99d", 16, 0x99D, true},
        {"0b101", 16, 0xB101, true},
        {"0d10", 16, 0xD10, true},
        {"0", 2, 0, true},
        {"0x123456789", 16, 0x23456789, true},  // 32 bits
    };
    for (const Numero& c : casos) {
        const std::vector<Token> t = tokens(c.texto, c.radix);
        ASSERT_EQ(t.size(), 1u) << c.texto;
        EXPECT_EQ(t[0].tipo, Tipo::numero) << c.texto;
        EXPECT_EQ(t[0].valor, c.valor) << c.texto << " radix " << c.radix;
        EXPECT_EQ(t[0].hex, c.hex) << c.texto << " radix " << c.radix;
    }
}

TEST(Numeros, cifrasQueSuBaseNoTiene) {
    for (const char* t : {"19", "0x1G", "12Z", "B'102'", "D'1A'", ".5a", "0x"}) {
        // "19" is wrong only in octal, so it alone is read with radix 8; the others are wrong in
        // radix 16 too.
        const Valor v = valor(t, t[0] == '1' && t[1] == '9' ? 8 : 16);
        EXPECT_EQ(v.error, std::string("Número incorrecto: ") + t + ".") << t;
    }
    // A hexadecimal number that begins with a letter is a name.
    EXPECT_EQ(valor("FFh").error, "Símbolo no definido: FFh.");
}

// The order is not that of C. The operators &, | and ^ share one level and go from left to right:
// 6 | 1 ^ 3 is 7 ^ 3 = 4, and 0xF0 | 0x0F & 0x33 is 0xFF & 0x33 = 0x33. Comparisons share a level
// as well, so 0 < 3 == 3 is 1 == 3, which is 0. HIGH and LOW bind tighter than + and *: LOW 0x1234
// * 2 is 0x34 * 2 = 0x68.
TEST(Expresiones, operadoresYPrecedenciaDeGpasm) {
    // The last rows are values that plain int arithmetic in C++ leaves undefined. Sums wrap to 32
    // bits, shifts by more than the width give 0 or the sign, and the lowest number divided by -1
    // is itself.
    const std::pair<const char*, int32_t> casos[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"7 - 2 - 1", 4},
        {"16 / 2 / 2", 5},
        {"-7 / 2", -3},
        {"-7 % 2", -1},
        {"1 << 2 + 1", 8},
        {"-1 >> 28", -1},
        {"6 | 1 ^ 3", 4},
        {"0xF0 | 0x0F & 0x33", 0x33},
        {"1 | 2 == 2", 1},
        {"0 < 3 == 3", 0},
        {"3 == 3 > 0", 1},
        {"1 < 2 << 1", 1},
        {"0 && 0 | 1", 0},
        {"1 || 1 && 0", 1},
        {"2 != 2 == 0", 1},
        {"~0 & 0x0F", 15},
        {"!0", 1},
        {"!5", 0},
        {"- 1", -1},
        {"+1", 1},
        {"2 * -1", -2},
        {"HIGH 0x1234 + 1", 0x13},
        {"LOW 0x1234 * 2", 0x68},
        {"high (0x1234) * 2", 0x24},
        {"upper Grande", 0x12},
        {"low $", 0x1A},
        {"$ + 1", 0x1B},
        {"UNO + uno", 101},
        {"0x7FFFFFFF + 1", INT_MIN},
        {"1 << 40", 0},
        {"-1 >> 40", -1},
        {"0x80000000 / -1", INT_MIN},
    };
    for (const auto& [texto, v] : casos) {
        const Valor r = valor(texto);
        EXPECT_TRUE(r.bien()) << texto << ": " << r.error;
        EXPECT_EQ(r.valor, v) << texto;
    }
}

TEST(Expresiones, errores) {
    const std::pair<const char*, const char*> casos[] = {
        {"1 / 0", "División por cero."},
        {"5 % (2 - 2)", "División por cero."},
        {"cuenta + 1", "Símbolo no definido: cuenta."},
        {"1 +", "Expresión incorrecta."},
        {"(1 + 2", "Expresión incorrecta."},
        {"1 2", "Expresión incorrecta."},
        {"\"abc", "Falta la comilla de cierre."},
        {"'a", "Falta la comilla de cierre."},
        {"1 @ 2", "Carácter no válido: @."},
    };
    for (const auto& [texto, m] : casos) EXPECT_EQ(valor(texto).error, m) << texto;
    // Nesting deep enough to overflow a recursive parser is refused.
    EXPECT_EQ(valor(std::string(100000, '(') + "1").error, "Expresión incorrecta.");
    // Signs nest as deeply as parentheses do, one level for each, so they need the same bound.
    EXPECT_EQ(valor(std::string(100000, '-') + "1").error, "Expresión incorrecta.");
}

// `solo` is set only when the whole expression is a single token. Parentheses or an added 0 leave
// the value unchanged but clear it. The tokens stay in scope while `solo` is read.
TEST(Expresiones, unSoloToken) {
    Tabla t;
    t.s = {{"UNO", 1}};
    const auto solo = [&](const char* texto) {
        const std::vector<Token> tk = tokens(texto, 16);
        const Valor v = evalua(tk, t);
        return v.solo ? v.solo->texto : std::string("(varios)");
    };
    EXPECT_EQ(solo("UNO"), "UNO");
    EXPECT_EQ(solo("0x1F"), "0x1F");
    EXPECT_EQ(solo("(UNO)"), "(varios)");
    EXPECT_EQ(solo("UNO + 0"), "(varios)");
}

// Commas inside quotes or parentheses do not separate, and outer blanks are dropped. Blank text
// has no operands, but "a," has two, the last one empty, so a missing operand can be told from
// none.
TEST(Operandos, separadosPorLasComasDeFuera) {
    const std::pair<const char*, std::vector<std::string>> casos[] = {
        {"", {}},
        {"   ", {}},
        {"a", {"a"}},
        {" a , b ", {"a", "b"}},
        {"a,", {"a", ""}},
        {"\"x, y\", 2", {"\"x, y\"", "2"}},
        {"',', 1", {"','", "1"}},
        {"A',', 1", {"A','", "1"}},
        {"f(1, 2), 3", {"f(1, 2)", "3"}},
        {"(movlw 5), 2", {"(movlw 5)", "2"}},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(operandos(texto), esperado) << texto;
}

}  // namespace
}  // namespace picaro::imp
