#pragma once
// Text: a label. With richText on (the default) <b>...</b> marks bold stretches; the renderer
// draws runs(), readers and tests use plainText(). Labels are not raycast targets unless set.

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold };

class Text : public Graphic {
  public:
    Text();
    explicit Text(std::string text);

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    // Canvas units.
    int fontSize = 32;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool richText = true;
    // Lines longer than the rectangle wrap at spaces.
    bool wrap = true;

    // The text without markup.
    std::string plainText() const;
    // Stretches to draw; with richText off (or a bold style) one stretch of the raw text.
    std::vector<TextRun> runs() const;

  private:
    std::string text_;
};

}  // namespace engine::ui
