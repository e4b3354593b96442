#pragma once

#include <cstddef>
#include <string_view>

namespace zorvi {

// The longest start of `text` of at most `maxBytes` bytes that ends at a character's end, so that
// a shortened UTF-8 text stays UTF-8: a cut never keeps the first bytes of a character without
// the rest. Bytes that are no UTF-8 at all are counted as characters of one byte.
constexpr std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the lead byte of the character that the
    // cut falls in; at most three, as no character is longer than four bytes.
    std::size_t back = 0;
    while (end > 0 && back < 3 &&
           (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
        ++back;
    }
    if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        end = maxBytes; // no lead byte near: not UTF-8, cut where asked
    return text.substr(0, end);
}

} // namespace zorvi
