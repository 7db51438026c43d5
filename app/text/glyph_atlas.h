#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/render/gl_handles.h"
#include "app/render/ui_draw_list.h"
#include "app/text/text_layout.h"

namespace app {

// Where a rasterised glyph lives in the atlas and how to place it around the pen.
struct AtlasGlyph {
    unsigned texture = 0;  // 0 for glyphs without pixels (e.g. a zero-width mark)
    PixelRect uv;
    glm::vec2 offset{0.0f};  // from the pen to the image's top-left (y down)
    glm::vec2 size{0.0f};
};

// Glyph images packed on demand into single-channel textures (pages of 1024x1024, shelf
// packing). Coverage is swizzled into alpha so the UI samples them like any RGBA texture.
class GlyphAtlas {
  public:
    explicit GlyphAtlas(const FontFamily& fonts, int pageSize = 1024);

    const AtlasGlyph& glyph(char32_t code, bool bold, int pixelSize);
    // Drops every page once more than `maxPages` are in use; call between frames only.
    void trim(size_t maxPages = 4);

  private:
    struct Page {
        GlTexture texture;
        int shelfY = 0;
        int shelfHeight = 0;
        int cursorX = 0;
    };
    void addPage();
    AtlasGlyph place(const GlyphBitmap& bitmap);

    FontFamily fonts_;
    int pageSize_;
    std::vector<Page> pages_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace app
