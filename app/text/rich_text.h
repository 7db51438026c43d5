#pragma once

#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A stretch of text drawn in one style.
struct TextRun {
    std::u32string text;
    bool bold = false;
    std::optional<glm::vec4> colour;  // none: the label's own colour
};

// Splits marked-up label text into runs. Understood tags: <b>...</b> and
// <color=#RRGGBB>...</color> (or #RRGGBBAA), nested. Anything else that looks like a tag,
// and closing tags without an opening one, stay in the text as written, so a label never loses
// characters. Invalid UTF-8 bytes become U+FFFD.
std::vector<TextRun> parseRichText(std::string_view markup);

// Decodes UTF-8, replacing each invalid byte with U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace app
