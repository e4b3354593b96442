#pragma once

#include <cstddef>
#include <string_view>

namespace zorvi {

// Length of the UTF-8 sequence at `at`, or 0 when it is not a well-formed one (overlong forms,
// surrogates and code points past U+10FFFF included). Text that reaches us in pieces may end
// inside a character: `cutShort`, when given, tells a sequence that is right as far as the text
// goes and that more bytes could still finish.
std::size_t Utf8Length(std::string_view text, std::size_t at, bool* cutShort = nullptr);

} // namespace zorvi
