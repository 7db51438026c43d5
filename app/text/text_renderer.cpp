#include "app/text/text_renderer.h"

#include <glm/common.hpp>

namespace app {

TextRenderer::TextRenderer(const std::string& regularPath, const std::string& boldPath)
    : regular_(std::make_unique<FontFace>(regularPath)),
      bold_(std::make_unique<FontFace>(boldPath)),
      atlas_(FontFamily{*regular_, *bold_}) {}

TextLayout TextRenderer::measure(std::string_view markup, glm::vec2 boxSize,
                                 const TextStyle& style) {
    return layoutText(parseRichText(markup), style, boxSize, fonts());
}

void TextRenderer::draw(UiDrawList& out, std::string_view markup, const PixelRect& box,
                        const TextStyle& style) {
    if (style.pixelSize < 1 || style.colour.a <= 0.0f) return;
    TextLayout layout = measure(markup, box.size(), style);
    for (const PlacedGlyph& placed : layout.glyphs) {
        const AtlasGlyph& glyph = atlas_.glyph(placed.code, placed.bold, style.pixelSize);
        if (glyph.texture == 0) continue;
        // Whole pixels keep small text crisp.
        glm::vec2 topLeft = glm::floor(box.min + placed.pen + 0.5f) + glyph.offset;
        out.addRect({topLeft, topLeft + glyph.size}, placed.colour, glyph.texture, glyph.uv);
    }
}

}  // namespace app
