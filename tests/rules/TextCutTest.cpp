#include <gtest/gtest.h>

#include <string_view>

#include "TextCut.h"

namespace zorvi {
namespace {

struct CutCase {
    std::string_view text;
    std::size_t maxBytes;
    std::string_view kept;
};

// A cut never keeps the first bytes of a character without the rest.
TEST(TextCut, CutsAtACharactersEnd) {
    const CutCase cases[] = {
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"\xC3\xA4\xC3\xB6", 3, "\xC3\xA4"},            // ä ö: inside ö
        {"\xC3\xA4\xC3\xB6", 2, "\xC3\xA4"},            // at its end
        {"a\xE2\x80\x94z", 2, "a"},                     // inside an em dash
        {"a\xE2\x80\x94z", 3, "a"},                     // still inside
        {"a\xE2\x80\x94z", 4, "a\xE2\x80\x94"},         // after it
        {"\xF0\x9F\x8E\xB1!", 3, ""},                   // inside a four-byte character
        {"\x80\x80\x80\x80\x80\x80", 4, "\x80\x80\x80\x80"}, // no UTF-8: cut where asked
        {"", 0, ""},
    };
    for (const CutCase& c : cases)
        EXPECT_EQ(CutAtCharacter(c.text, c.maxBytes), c.kept) << c.text << " / " << c.maxBytes;
}

} // namespace
} // namespace zorvi
