/*
 * Turns UTF-8 runs or marked-up text into textured rectangles in a UI draw list. Markup is parsed
 * into runs, the runs are decoded and laid out in the box, and each placed glyph then takes its
 * image from the atlas. The layout goes back to the caller, who can position things such as a
 * caret by it.
 */
#include "app/text/text_renderer.h"

#include <algorithm>
#include <glm/common.hpp>

#include "app/text/utf8.h"

namespace app {

std::vector<TextRun> toLayoutRuns(const std::vector<engine::ui::TextRun>& runs) {
    std::vector<TextRun> out;
    out.reserve(runs.size());
    for (const engine::ui::TextRun& run : runs)
        out.push_back({decodeUtf8(run.text), run.bold});
    return out;
}

// The atlas is built from references to both faces, so they must stay declared, and thus
// constructed, before it.
TextRenderer::TextRenderer(const std::string& regularPath, const std::string& boldPath)
    : regular_(std::make_unique<FontFace>(regularPath)),
      bold_(std::make_unique<FontFace>(boldPath)),
      atlas_(FontFamily{*regular_, *bold_}) {}

TextLayout TextRenderer::draw(UiDrawList& out, const std::vector<engine::ui::TextRun>& runs,
                              const PixelRect& box, const TextStyle& style) {
    if (style.pixelSize < 1) return {};
    TextLayout layout = layoutText(toLayoutRuns(runs), style, box.size(), fonts());
    // Fully transparent text adds no rectangles but still returns its measurements.
    if (style.colour.a <= 0.0f) return layout;
    // Very large text is drawn from glyph images of a bounded size, enlarged.
    const int rasterSize = std::min(style.pixelSize, kLargestRasterSize);
    // At 512 pixels the atlas is asked for 256-pixel images and this is 2; up to 256 it is 1.
    const float enlarge = static_cast<float>(style.pixelSize) / static_cast<float>(rasterSize);
    for (const PlacedGlyph& placed : layout.glyphs) {
        const AtlasGlyph& glyph = atlas_.glyph(placed.code, placed.bold, rasterSize);
        if (glyph.texture == 0) continue;
        // Whole pixels keep small text crisp.
        glm::vec2 topLeft = glm::floor(box.min + placed.pen + 0.5f) + glyph.offset * enlarge;
        out.addRect({topLeft, topLeft + glyph.size * enlarge}, style.colour, glyph.texture,
                    glyph.uv);
    }
    return layout;
}

TextLayout TextRenderer::draw(UiDrawList& out, std::string_view markup, const PixelRect& box,
                              const TextStyle& style) {
    return draw(out, engine::ui::parseRichText(markup), box, style);
}

}  // namespace app
