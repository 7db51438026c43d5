/*
 * Holds a label's text and derives the drawn runs or the plain text on request, parsing markup
 * only while richText is on.
 */
#include "engine/ui/text.h"

namespace engine::ui {

Text::Text() {
    raycastTarget = false;
}

Text::Text(std::string text) : Text() {
    text_ = std::move(text);
}

std::string Text::plainText() const {
    return richText ? stripRichText(text_) : text_;
}

std::vector<TextRun> Text::runs() const {
    const bool allBold = fontStyle == FontStyle::Bold;
    if (!richText)
        return text_.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text_, allBold}};
    std::vector<TextRun> parsed = parseRichText(text_);
    // Inner bold marks make no difference here, so the runs merge into one.
    if (allBold) {
        std::string joined;
        for (const TextRun& run : parsed)
            joined += run.text;
        return joined.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{joined, true}};
    }
    return parsed;
}

}  // namespace engine::ui
