#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "app/text/font_face.h"

namespace app {

enum class HorizontalAlign { left, centre, right };
enum class VerticalAlign { top, middle, bottom };

// A stretch of text drawn in one weight.
struct TextRun {
    std::u32string text;
    bool bold = false;
};

struct TextStyle {
    int pixelSize = 16;
    glm::vec4 colour{1.0f};
    HorizontalAlign horizontal = HorizontalAlign::left;
    VerticalAlign vertical = VerticalAlign::top;
    bool wrap = true;  // break lines at spaces to fit the box width
};

// The regular and bold faces of one family.
struct FontFamily {
    FontFace& regular;
    FontFace& bold;
    FontFace& face(bool isBold) const { return isBold ? bold : regular; }
};

struct PlacedGlyph {
    char32_t code = 0;
    bool bold = false;
    glm::vec2 pen{0.0f};  // on the baseline, in pixels from the box's top-left corner (y down)
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // spaces and line breaks are left out
    std::vector<float> lineWidths;
    std::vector<float> lineLefts;  // each line's left edge, from the box's left, aligned
    float top = 0.0f;              // of the first line, from the box's top, aligned
    float height = 0.0f;           // of all lines together
};

// Places the runs in a box of `boxSize` pixels: word wrap (a word longer than the box breaks
// inside), explicit "\n" breaks, kerning, and the style's alignment. Text taller than the box
// overflows it, as labels do.
TextLayout layoutText(const std::vector<TextRun>& runs, const TextStyle& style, glm::vec2 boxSize,
                      const FontFamily& fonts);

}  // namespace app
