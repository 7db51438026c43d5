#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/render/ui_draw_list.h"
#include "app/text/glyph_atlas.h"
#include "app/text/text_layout.h"

namespace app {

// The game's font (DejaVu Sans, regular and bold) drawn into the UI draw list.
class TextRenderer {
  public:
    // Throws when either font file cannot be loaded, naming the file.
    TextRenderer(const std::string& regularPath, const std::string& boldPath);

    // Lays out marked-up text (see parseRichText) in `box` and adds its glyphs to `out`.
    void draw(UiDrawList& out, std::string_view markup, const PixelRect& box,
              const TextStyle& style);
    TextLayout measure(std::string_view markup, glm::vec2 boxSize, const TextStyle& style);

    // Between frames: keeps the glyph cache from growing without bound.
    void endFrame() { atlas_.trim(); }

    FontFamily fonts() { return {*regular_, *bold_}; }

  private:
    std::unique_ptr<FontFace> regular_;
    std::unique_ptr<FontFace> bold_;
    GlyphAtlas atlas_;
};

inline constexpr const char* kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSansBoldPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace app
