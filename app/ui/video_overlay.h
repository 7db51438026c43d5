#pragma once

#include <glm/vec2.hpp>

#include "app/render/ui_draw_list.h"
#include "app/text/text_renderer.h"

namespace engine {
class Runtime;
}

namespace app {

// The rewarded video while one plays: it covers the whole window with a countdown and, once
// the video may be skipped, a "Skip" control. While it shows it takes every press, so nothing
// of the game underneath is touched.
class VideoOverlay {
  public:
    bool showing(engine::Runtime& runtime) const;
    void draw(engine::Runtime& runtime, UiDrawList& out, TextRenderer& text,
              glm::vec2 window) const;
    // A press at `pixel` (window pixels, origin top left). True when the overlay took it;
    // on the skip control it skips the video.
    bool press(engine::Runtime& runtime, glm::vec2 pixel, glm::vec2 window) const;

    // Where the skip control is in a window of that size.
    static PixelRect skipControl(glm::vec2 window);
};

}  // namespace app
