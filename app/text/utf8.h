#pragma once

#include <string>
#include <string_view>

namespace app {

// Decodes UTF-8, replacing each invalid byte (and overlong forms, surrogates, values past
// U+10FFFF) with U+FFFD, so text from anywhere can be drawn.
std::u32string decodeUtf8(std::string_view text);

}  // namespace app
