#include "Utf8.h"

#include <algorithm>

namespace zorvi {

std::size_t Utf8Length(std::string_view text, std::size_t at, bool* cutShort) {
    if (cutShort)
        *cutShort = false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The second byte's narrower range is what rules out overlong forms, surrogates and code
    // points past U+10FFFF; it is checked even when the text stops there.
    const std::size_t present = std::min(length, text.size() - at);
    if (present > 1 && (byte(at + 1) < low || byte(at + 1) > high))
        return 0;
    for (std::size_t i = 2; i < present; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    if (present < length) {
        if (cutShort)
            *cutShort = true;
        return 0;
    }
    return length;
}

} // namespace zorvi
