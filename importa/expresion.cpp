/*
 * Turns operand text into 32-bit values in two stages. First tokens cuts the text into numbers,
 * names, strings and operators; then evalua computes their value by recursive descent, asking the
 * Entorno for the value of each symbol and of "$". A lexical failure travels as an error token at
 * the end of the list, and the evaluator looks there before computing. Arithmetic goes through
 * unsigned integers so that it wraps instead of overflowing. Apart from that, operandos splits an
 * operand field at its commas and returns plain text.
 */
#include "importa/expresion.h"

#include "importa/mensajes.h"

namespace picaro::imp {

namespace {

bool letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digito(char c) { return c >= '0' && c <= '9'; }
bool alfanum(char c) { return letra(c) || digito(c); }
// Bytes above 127 are letters of names, as in gpasm.
bool alto(char c) { return static_cast<unsigned char>(c) >= 0x80; }
// Digits are left out because a digit at the start makes a number: "1F" goes to barenumero and
// "_1F" is a name. A dot may only continue a name, as one at the start belongs to a decimal
// constant.
bool inicionombre(char c) { return letra(c) || alto(c) || c == '_' || c == '?'; }
// Byte 1 marks the local labels of a macro expansion.
bool restonombre(char c) { return alfanum(c) || alto(c) || c == '_' || c == '?' || c == '.' || c == '\x01'; }
// The newline is not a space here, so outside quotes it ends the list with an error token.
bool espacio(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
char minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The value of a digit in bases up to 36. The 99 for any other character is above all those bases,
// so one test in enbase rejects both wrong digits and punctuation.
int cifra(char c) {
    if (digito(c)) return c - '0';
    c = minuscula(c);
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 99;
}

// The digits in base `b`, wrapping at 32 bits; nothing for an empty text or
// a digit outside the base.
std::optional<int32_t> enbase(std::string_view s, int b) {
    if (s.empty()) return std::nullopt;
    // Unsigned, since signed overflow would be undefined. "1FFFFFFFF" in base 16 keeps its low 32
    // bits and comes out as -1.
    uint32_t v = 0;
    for (char c : s) {
        const int d = cifra(c);
        if (d >= b) return std::nullopt;
        v = v * static_cast<uint32_t>(b) + static_cast<uint32_t>(d);
    }
    return static_cast<int32_t>(v);
}

Token error(std::string m) { return {Tipo::error, std::move(m), 0, false}; }

// A failed conversion becomes an error token whose message quotes the number as written; otherwise
// the token keeps that text beside its value.
Token numero(std::optional<int32_t> v, std::string_view escrito, bool hex) {
    if (!v) return error(texto(Error::numero, escrito));
    return {Tipo::numero, std::string(escrito), *v, hex};
}

// A bare number starting with a digit: 0x prefix, h o q suffixes always, b
// and d suffixes outside hexadecimal, else the radix.
Token barenumero(std::string_view s, int radix) {
    // The prefix goes before the suffixes: otherwise the last digit of "0x1d" would be taken for
    // the decimal suffix. A lone "0x" is too short for this test and fails below, as x is no digit
    // of the radix.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return numero(enbase(s.substr(2), 16), s, true);
    const char u = minuscula(s.back());
    const std::string_view cuerpo = s.substr(0, s.size() - 1);
    if (u == 'h') return numero(enbase(cuerpo, 16), s, true);
    if (u == 'o' || u == 'q') return numero(enbase(cuerpo, 8), s, false);
    // In radix 16 the letters b and d are digits: "1b" is 27 there, but 1 in radix 10.
    if (radix != 16 && u == 'b') return numero(enbase(cuerpo, 2), s, false);
    if (radix != 16 && u == 'd') return numero(enbase(cuerpo, 10), s, false);
    // Digits that read the same in hexadecimal need no conversion either.
    const std::optional<int32_t> v = enbase(s, radix);
    // In radix 10, "7" is marked as hexadecimal because both readings give 7, while "10" is not,
    // as they give 10 and 16.
    return numero(v, s, radix == 16 || (v && enbase(s, 16) == v));
}

// One character of a string or character constant at s[i], escapes read;
// advances i. Nothing at the end of the text.
std::optional<int> caracter(std::string_view s, size_t& i) {
    if (i >= s.size()) return std::nullopt;
    const char c = s[i++];
    if (c != '\\') return static_cast<unsigned char>(c);
    if (i >= s.size()) return std::nullopt;
    const char e = s[i++];
    switch (e) {
        case 'a': return 7;
        case 'b': return 8;
        case 'f': return 12;
        case 'n': return 10;
        case 'r': return 13;
        case 't': return 9;
        case 'v': return 11;
        case 'x': {
            // At most two digits are read, so the value fits a byte; with no digit after the x it
            // is 0.
            int v = 0, n = 0;
            while (n < 2 && i < s.size() && cifra(s[i]) < 16) v = v * 16 + cifra(s[i++]), ++n;
            return v;
        }
        default: break;
    }
    if (e >= '0' && e <= '7') {
        int v = e - '0', n = 1;
        while (n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7') v = v * 8 + (s[i++] - '0'), ++n;
        // Three octal digits can reach 511, so only the low byte stays: "\777" gives 255.
        return v & 255;
    }
    // Any other escaped character stands for itself, which is how a quote or a backslash gets into
    // a string.
    return static_cast<unsigned char>(e);
}

// The operators of two characters go first because the first match wins: otherwise "<=" would be
// read as "<" and "=".
constexpr std::string_view operadores[] = {"<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "+", "-", "*", "/",
                                           "%",  "&",  "|",  "^",  "~",  "!",  "<",  ">",  "(", ")", ",", "="};

}  // namespace

// Folds only the ASCII letters, whatever the locale; bytes above 127 must be identical.
bool igual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (minuscula(a[i]) != minuscula(b[i])) return false;
    return true;
}

// Stops at the first error, so an error token can only be the last one. An empty or blank text
// gives an empty list.
std::vector<Token> tokens(std::string_view s, int radix) {
    std::vector<Token> r;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (espacio(c)) {
            ++i;
            continue;
        }
        if (digito(c)) {
            const size_t j = i;
            while (i < s.size() && alfanum(s[i])) ++i;
            r.push_back(barenumero(s.substr(j, i - j), radix));
        } else if (c == '.' && i + 1 < s.size() && digito(s[i + 1])) {
            const size_t j = ++i;
            while (i < s.size() && alfanum(s[i])) ++i;
            // The dot is skipped for the conversion but kept in the token's text: ".25" has the
            // value 25 whatever the radix.
            r.push_back(numero(enbase(s.substr(j, i - j), 10), s.substr(j - 1, i - j + 1), false));
        } else if (letra(c) && i + 1 < s.size() && s[i + 1] == '\'' &&
                   std::string_view("hHdDbBoOqQaA").find(c) != std::string_view::npos) {
            const size_t j = i;
            i += 2;
            if (minuscula(c) == 'a') {
                // Reads exactly one character before looking for the closing quote, so a quote can
                // itself be the character.
                const std::optional<int> v = caracter(s, i);
                if (!v || i >= s.size() || s[i] != '\'') return r.push_back(error(texto(Error::cadena))), r;
                ++i;
                r.push_back({Tipo::numero, std::string(s.substr(j, i - j)), *v, false});
                continue;
            }
            const size_t fin = s.find('\'', i);
            // The digits run to the next quote without escapes. An empty body, as in H'', is found
            // by enbase and becomes an error.
            if (fin == std::string_view::npos) return r.push_back(error(texto(Error::cadena))), r;
            const std::string_view cuerpo = s.substr(i, fin - i);
            i = fin + 1;
            const char p = minuscula(c);
            const int b = p == 'h' ? 16 : p == 'd' ? 10 : p == 'b' ? 2 : 8;
            r.push_back(numero(enbase(cuerpo, b), s.substr(j, i - j), b == 16));
        } else if (inicionombre(c)) {
            const size_t j = i;
            while (i < s.size() && restonombre(s[i])) ++i;
            r.push_back({Tipo::nombre, std::string(s.substr(j, i - j)), 0, false});
        } else if (c == '$') {
            ++i;
            // Passed on as a name, which primario recognises and resolves with dolar instead of
            // looking up a symbol.
            r.push_back({Tipo::nombre, "$", 0, false});
        } else if (c == '\'') {
            const size_t j = i++;
            const std::optional<int> v = caracter(s, i);
            if (!v || i >= s.size() || s[i] != '\'') return r.push_back(error(texto(Error::cadena))), r;
            ++i;
            r.push_back({Tipo::numero, std::string(s.substr(j, i - j)), *v, false});
        } else if (c == '"') {
            ++i;
            std::string bytes;
            for (;;) {
                if (i >= s.size()) return r.push_back(error(texto(Error::cadena))), r;
                // Tested before caracter reads, so a bare quote closes the string while an escaped
                // one is consumed as part of it.
                if (s[i] == '"') break;
                const std::optional<int> v = caracter(s, i);
                if (!v) return r.push_back(error(texto(Error::cadena))), r;
                bytes += static_cast<char>(*v);
            }
            ++i;
            // The text here is the decoded bytes without quotes, whereas a number token keeps its
            // source text.
            r.push_back({Tipo::cadena, std::move(bytes), 0, false});
        } else {
            bool hallado = false;
            for (std::string_view op : operadores)
                if (s.substr(i, op.size()) == op) {
                    r.push_back({Tipo::operador, std::string(op), 0, false});
                    i += op.size();
                    hallado = true;
                    break;
                }
            if (!hallado) {
                r.push_back(error(texto(Error::caracter, s.substr(i, 1))));
                return r;
            }
        }
        // A malformed number ends the list too, which keeps the error last, where ejecuta looks
        // for it.
        if (r.back().tipo == Tipo::error) return r;
    }
    return r;
}

namespace {

// Evaluates one token list, once: the position, the depth and the error are not reset. Each binary
// level calls the next tighter one, then unario and primario, and a parenthesis starts again at
// level 0.
class Evaluador {
public:
    Evaluador(std::span<const Token> t, Entorno& e) : t_(t), e_(e) {}

    Valor ejecuta() {
        Valor v;
        if (!t_.empty() && t_.back().tipo == Tipo::error) {
            v.error = t_.back().texto;
            return v;
        }
        v.valor = nivel(0);
        // Tokens left over mean the text was not one expression, as in "1 2".
        if (error_.empty() && i_ != t_.size()) error_ = texto(Error::expresion);
        v.error = error_;
        // Points into the caller's tokens, so it is valid only as long as they are.
        if (v.bien() && t_.size() == 1) v.solo = &t_[0];
        return v;
    }

private:
    bool es(std::string_view op) const { return i_ < t_.size() && t_[i_].tipo == Tipo::operador && t_[i_].texto == op; }
    bool esnombre(std::string_view n) const {
        return i_ < t_.size() && t_[i_].tipo == Tipo::nombre && igual(t_[i_].texto, n);
    }

    // The binary levels, lowest first.
    static constexpr int niveles = 7;

    // Both operands arrive already computed, so "||" and "&&" do not short-circuit: "0 && 1/0"
    // still reports the division.
    static int aplica(const std::string& op, int32_t a, int32_t b, std::string& error) {
        const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
        if (op == "||") return (a != 0 || b != 0) ? 1 : 0;
        if (op == "&&") return (a != 0 && b != 0) ? 1 : 0;
        if (op == "&") return static_cast<int32_t>(ua & ub);
        if (op == "|") return static_cast<int32_t>(ua | ub);
        if (op == "^") return static_cast<int32_t>(ua ^ ub);
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == ">") return a > b;
        if (op == "<=") return a <= b;
        if (op == ">=") return a >= b;
        if (op == "<<") return b < 0 || b > 31 ? 0 : static_cast<int32_t>(ua << b);
        // The shift keeps the sign: -8 >> 1 is -4. A count outside 0 to 31 would be undefined in
        // C++, so it gives what shifting out every bit would leave, 0 or -1.
        if (op == ">>") return b < 0 || b > 31 ? (a < 0 ? -1 : 0) : a >> b;
        if (op == "+") return static_cast<int32_t>(ua + ub);
        if (op == "-") return static_cast<int32_t>(ua - ub);
        if (op == "*") return static_cast<int32_t>(ua * ub);
        if (b == 0) {
            error = texto(Error::division);
            return 0;
        }
        // This quotient does not fit in 32 bits and the division would be undefined; it wraps to
        // the dividend, with remainder 0.
        if (a == INT32_MIN && b == -1) return op == "/" ? a : 0;
        return op == "/" ? a / b : a % b;
    }

    bool operadorde(int n) const {
        // One row for each level, loosest first; the shorter rows are padded with empty entries,
        // skipped below. As "&", "|" and "^" share a row they go left to right: "1 | 2 & 2" is 3 &
        // 2, that is 2.
        static constexpr std::string_view ops[niveles][6] = {
            {"||"},       {"&&"},     {"&", "|", "^"}, {"==", "!=", "<", ">", "<=", ">="},
            {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"}};
        for (std::string_view op : ops[n])
            if (!op.empty() && es(op)) return true;
        return false;
    }

    // The loop makes operators of one level associate to the left: "10-3-2" goes through 7 to 5.
    // After an error the value means nothing, and the loop stops so that the first message stays.
    int32_t nivel(int n) {
        if (n == niveles) return unario();
        int32_t a = nivel(n + 1);
        while (error_.empty() && operadorde(n)) {
            const std::string op = t_[i_++].texto;
            const int32_t b = nivel(n + 1);
            if (!error_.empty()) break;
            a = aplica(op, a, b, error_);
        }
        return a;
    }

    int32_t unario() {
        // Every nested sign, function or parenthesis passes through here, so this one counter
        // bounds the whole recursion.
        if (++profundidad_ > 200) {  // a text of a million "(" must not overflow the stack
            error_ = texto(Error::expresion);
            return 0;
        }
        int32_t v = 0;
        if (es("-") || es("+") || es("~") || es("!")) {
            const char op = t_[i_++].texto[0];
            const int32_t a = unario();
            const uint32_t ua = static_cast<uint32_t>(a);
            v = op == '-'   ? static_cast<int32_t>(0u - ua)
                : op == '~' ? static_cast<int32_t>(~ua)
                : op == '!' ? a == 0
                            : a;
        } else if (esnombre("HIGH") || esnombre("LOW") || esnombre("UPPER")) {
            const std::string f = t_[i_++].texto;
            // Takes only the next unary operand, so these functions bind tighter than any binary
            // operator: "HIGH 0x1234+1" is 0x12 + 1, or 0x13.
            const int32_t a = unario();
            v = igual(f, "LOW") ? a & 255 : igual(f, "HIGH") ? (a >> 8) & 255 : (a >> 16) & 255;
        } else {
            v = primario();
        }
        --profundidad_;
        return v;
    }

    int32_t primario() {
        if (i_ >= t_.size()) {
            error_ = texto(Error::expresion);
            return 0;
        }
        const Token& t = t_[i_];
        if (t.tipo == Tipo::numero) {
            ++i_;
            return t.valor;
        }
        if (t.tipo == Tipo::nombre) {
            ++i_;
            if (t.texto == "$") return e_.dolar();
            const std::optional<int32_t> v = e_.simbolo(t.texto);
            if (!v) {
                if (error_.empty()) error_ = texto(Error::sindefinir, t.texto);
                return 0;
            }
            return *v;
        }
        // A string of one character is that character, as in gpasm.
        if (t.tipo == Tipo::cadena && t.texto.size() == 1) {
            ++i_;
            return static_cast<unsigned char>(t.texto[0]);
        }
        if (es("(")) {
            ++i_;
            const int32_t v = nivel(0);
            if (error_.empty() && !es(")")) error_ = texto(Error::expresion);
            // Advances even when the parenthesis is missing, so after an error the position may
            // pass the end; es checks the bounds before it reads.
            ++i_;
            return v;
        }
        // Reached by an operator where a value should be, and by strings that are empty or longer
        // than one character.
        error_ = texto(Error::expresion);
        return 0;
    }

    std::span<const Token> t_;
    Entorno& e_;
    size_t i_ = 0;
    int profundidad_ = 0;
    // Empty while all goes well; a message here stops the loops in nivel.
    std::string error_;
};

}  // namespace

Valor evalua(std::span<const Token> t, Entorno& e) { return Evaluador(t, e).ejecuta(); }

// A blank text has no operands, but an empty place between commas counts: "a,,b" gives three, the
// middle one empty. Each is trimmed at both ends, and quotes and escapes stay as written for
// tokens to read later.
std::vector<std::string> operandos(std::string_view s) {
    std::vector<std::string> r;
    auto recorta = [](std::string_view x) {
        while (!x.empty() && espacio(x.front())) x.remove_prefix(1);
        while (!x.empty() && espacio(x.back())) x.remove_suffix(1);
        return std::string(x);
    };
    if (recorta(s).empty()) return r;
    int parentesis = 0;
    size_t inicio = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            // A string or a quoted constant ('c', H'1F'): to its closing quote.
            for (++i; i < s.size() && s[i] != c; ++i)
                if (s[i] == '\\') ++i;
        } else if (c == '(') {
            ++parentesis;
        } else if (c == ')') {
            --parentesis;
        } else if (c == ',' && parentesis <= 0) {
            // Only commas outside parentheses separate: "(1,2),3" gives "(1,2)" and "3". A stray
            // ")" makes the count negative, and the commas after it still split.
            r.push_back(recorta(s.substr(inicio, i - inicio)));
            inicio = i + 1;
        }
    }
    r.push_back(recorta(s.substr(inicio)));
    return r;
}

}  // namespace picaro::imp
