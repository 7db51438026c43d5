#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/render/ui_draw_list.h"
#include "app/text/glyph_atlas.h"
#include "app/text/text_layout.h"
#include "engine/ui/rich_text.h"

namespace app {

// The game's font (DejaVu Sans, regular and bold) drawn into the UI draw list.
class TextRenderer {
  public:
    // Throws when either font file cannot be loaded, naming the file.
    TextRenderer(const std::string& regularPath, const std::string& boldPath);

    // Lays out the runs in `box` and adds their glyphs to `out`; returns the layout.
    TextLayout draw(UiDrawList& out, const std::vector<engine::ui::TextRun>& runs,
                    const PixelRect& box, const TextStyle& style);
    // The same for marked-up text (<b>...</b>).
    TextLayout draw(UiDrawList& out, std::string_view markup, const PixelRect& box,
                    const TextStyle& style);

    // Between frames: keeps the glyph cache from growing without bound.
    void endFrame() { atlas_.trim(); }

    FontFamily fonts() { return {*regular_, *bold_}; }

    // Glyph images are made at most this many pixels high; larger text enlarges them.
    static constexpr int kLargestRasterSize = 256;

  private:
    std::unique_ptr<FontFace> regular_;
    std::unique_ptr<FontFace> bold_;
    GlyphAtlas atlas_;
};

// The engine's runs (UTF-8) as the layout's (code points).
std::vector<TextRun> toLayoutRuns(const std::vector<engine::ui::TextRun>& runs);

inline constexpr const char* kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSansBoldPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace app
