/*
 * Breaks styled text into lines and positions each visible glyph on a baseline inside a box. The
 * runs are first flattened into single characters, so a line can break inside a run and a word can
 * span several. LineBreaker then measures and splits them, and layoutText aligns the finished
 * lines. Line height comes from the regular face alone, so bold text does not change the spacing.
 */
#include "app/text/text_layout.h"

#include <algorithm>

namespace app {
namespace {

struct Character {
    char32_t code;
    bool bold;
};

// The two vectors run in parallel and must be cut together.
struct Line {
    std::vector<Character> characters;
    std::vector<float> offsets;  // pen x of each character
    float width = 0.0f;
};

class LineBreaker {
  public:
    LineBreaker(const TextStyle& style, float maxWidth, const FontFamily& fonts)
        : style_(style), maxWidth_(maxWidth), fonts_(fonts) {}

    std::vector<Line> run(const std::vector<Character>& text) {
        size_t i = 0;
        while (i < text.size()) {
            i = fillLine(text, i);
        }
        // Empty text still yields one line, which keeps lines.size() - 1 below from wrapping
        // around. A final newline adds no extra line.
        if (lines_.empty()) lines_.emplace_back();
        return std::move(lines_);
    }

  private:
    float advanceOf(const Character& c, const Character* previous) const {
        FontFace& face = fonts_.face(c.bold);
        // Kerning is looked up within one face, so a change between bold and regular gets none,
        // nor does the first character of a line.
        float kern = previous && previous->bold == c.bold
                         ? face.kerning(previous->code, c.code, style_.pixelSize)
                         : 0.0f;
        return kern + face.advance(c.code, style_.pixelSize);
    }

    // Lays one line out from `start`; returns where the next line begins.
    size_t fillLine(const std::vector<Character>& text, size_t start) {
        Line line;
        float pen = 0.0f;
        size_t lastSpace = SIZE_MAX;  // index in `line` of the last space
        for (size_t i = start; i < text.size(); ++i) {
            const Character& c = text[i];
            if (c.code == U'\n') {
                finish(line, line.characters.size());
                return i + 1;
            }
            const Character* previous = line.characters.empty() ? nullptr : &line.characters.back();
            float step = advanceOf(c, previous);
            // A width of 0 or less turns wrapping off. Spaces may run past the edge because finish
            // trims them, and the first character is accepted however wide it is, so each call
            // makes progress.
            bool overflows = style_.wrap && maxWidth_ > 0.0f && pen + step > maxWidth_ &&
                             c.code != U' ' && !line.characters.empty();
            if (overflows) {
                if (lastSpace != SIZE_MAX) {
                    // Line indices equal text indices minus start. With 10 pixel characters and a
                    // width of 35, "ab cd" overflows at c: lastSpace is 2, the line keeps "ab" and
                    // the next starts at index 3.
                    size_t resume = start + lastSpace + 1;
                    finish(line, lastSpace);
                    return resume;
                }
                // A word with no space before it on the line is split at the character that did
                // not fit, which begins the next line.
                finish(line, line.characters.size());
                return i;
            }
            if (c.code == U' ') lastSpace = line.characters.size();
            line.characters.push_back(c);
            line.offsets.push_back(pen);
            pen += step;
        }
        finish(line, line.characters.size());
        return text.size();
    }

    // Keeps the first `keep` characters, trims trailing spaces and measures the line.
    void finish(Line& line, size_t keep) {
        line.characters.resize(keep);
        line.offsets.resize(keep);
        // Trimming before measuring keeps trailing spaces from shifting centred or right-aligned
        // lines.
        while (!line.characters.empty() && line.characters.back().code == U' ') {
            line.characters.pop_back();
            line.offsets.pop_back();
        }
        line.width = 0.0f;
        if (!line.characters.empty()) {
            const Character& last = line.characters.back();
            line.width =
                line.offsets.back() + fonts_.face(last.bold).advance(last.code, style_.pixelSize);
        }
        lines_.push_back(std::move(line));
    }

    const TextStyle& style_;
    float maxWidth_;
    const FontFamily& fonts_;
    std::vector<Line> lines_;
};

}  // namespace

TextLayout layoutText(const std::vector<TextRun>& runs, const TextStyle& style, glm::vec2 boxSize,
                      const FontFamily& fonts) {
    std::vector<Character> text;
    for (const TextRun& run : runs) {
        for (char32_t code : run.text) {
            // Dropping carriage returns makes CR LF count as one break. Tabs become single spaces,
            // so they can also be wrapped at.
            if (code == U'\r') continue;
            text.push_back({code == U'\t' ? U' ' : code, run.bold});
        }
    }
    std::vector<Line> lines = LineBreaker(style, boxSize.x, fonts).run(text);

    LineMetrics metrics = fonts.regular.lineMetrics(style.pixelSize);
    TextLayout layout;
    // Three lines with height 20, ascender 15 and descender 4 take 40 + 19 = 59 pixels. Centred in
    // a box of 100 that gives a top of 20.5 and a first baseline at 35.5. Text taller than the box
    // gets a negative top when centred or bottom-aligned, so it sticks out above.
    layout.height = metrics.lineHeight * static_cast<float>(lines.size() - 1) + metrics.ascender +
                    metrics.descender;
    float top = 0.0f;
    if (style.vertical == VerticalAlign::middle) top = (boxSize.y - layout.height) * 0.5f;
    if (style.vertical == VerticalAlign::bottom) top = boxSize.y - layout.height;
    layout.top = top;

    for (size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        layout.lineWidths.push_back(line.width);
        float left = 0.0f;
        if (style.horizontal == HorizontalAlign::centre) left = (boxSize.x - line.width) * 0.5f;
        if (style.horizontal == HorizontalAlign::right) left = boxSize.x - line.width;
        layout.lineLefts.push_back(left);
        float baseline = top + metrics.ascender + metrics.lineHeight * static_cast<float>(row);
        for (size_t i = 0; i < line.characters.size(); ++i) {
            const Character& c = line.characters[i];
            // A space has already moved the offsets of what follows, so it needs no glyph of its
            // own.
            if (c.code == U' ') continue;
            layout.glyphs.push_back({c.code, c.bold, {left + line.offsets[i], baseline}});
        }
    }
    return layout;
}

}  // namespace app
