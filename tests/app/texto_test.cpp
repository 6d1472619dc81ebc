// The source's encoding: what counts as UTF-8, and Latin-1 both ways.
#include <gtest/gtest.h>

#include <string>

#include "app/texto.h"

namespace picaro {
namespace {

TEST(Texto, EsUtf8) {
    struct Caso {
        const char* bytes;
        bool utf8;
    };
    const Caso casos[] = {
        {"", true},
        {"MOVLW 05 ; canci\xC3\xB3n", true},
        {"\xE2\x82\xAC", true},       // the euro sign
        {"\xF0\x9F\x98\x80", true},   // past the first plane
        {"canci\xF3n", false},        // Latin-1
        {"\xC3", false},              // cut short
        {"\xE2\x82", false},          // cut short
        {"\xC0\xAF", false},          // overlong
        {"\xE0\x80\xAF", false},      // overlong
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\x80", false},              // a lone continuation
        {"\xC3\x28", false},          // no continuation
    };
    for (const Caso& c : casos) EXPECT_EQ(esutf8(c.bytes), c.utf8) << c.bytes;
}

TEST(Texto, Latin1IdaYVuelta) {
    std::string todos;
    for (int b = 1; b < 256; ++b) todos += static_cast<char>(b);
    const std::string u = latin1autf8(todos);
    EXPECT_TRUE(esutf8(u));
    std::string vuelta;
    ASSERT_TRUE(utf8alatin1(u, vuelta));
    EXPECT_EQ(vuelta, todos);
    EXPECT_FALSE(utf8alatin1("\xE2\x82\xAC", vuelta));  // no euro sign in Latin-1
}

}  // namespace
}  // namespace picaro
