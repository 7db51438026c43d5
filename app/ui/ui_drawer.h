#pragma once

#include <glm/mat4x4.hpp>
#include <optional>

#include "app/render/ui_draw_list.h"
#include "app/text/text_renderer.h"
#include "app/ui/sprite_textures.h"
#include "engine/ui/sprite_catalog.h"
#include "engine/ui/ui_system.h"

namespace engine {
class Runtime;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace app {

// How a label is drawn: its size in pixels at `pixelsPerUnit`, colour, alignment and wrap.
TextStyle labelStyle(const engine::ui::Text& label, float pixelsPerUnit);

// Draws the engine's widgets: every graphic of the live canvases, bottom first, as the UI
// system lists them. Images show their sprite (a tinted shape with its glyph, or a picture)
// with their fill; texts their runs in DejaVu Sans at the canvas's scale; the focused text
// field a blinking caret. Selectables' looks (pressed, disabled) come as the graphics' tints.
//
// World-space canvases (labels over characters) are drawn facing the screen at the place and
// scale where the camera sees them, after the screen-space ones have been hit-tested.
class UiDrawer {
  public:
    UiDrawer(TextRenderer& text, SpriteTextures& textures,
             const engine::ui::SpriteCatalog& sprites);

    // `viewProjection` places world-space canvases (none: they are not drawn).
    void draw(engine::Runtime& runtime, UiDrawList& out, glm::vec2 windowPixels,
              const std::optional<glm::mat4>& viewProjection);

  private:
    // Window pixels (origin bottom left) as a draw-list rectangle (origin top left).
    PixelRect toDrawRect(const engine::ui::Rect& rect) const;
    void drawImage(UiDrawList& out, const engine::ui::Image& image, const PixelRect& rect);
    void drawText(UiDrawList& out, const engine::ui::Text& text, const PixelRect& rect,
                  float pixelsPerUnit, double time);
    // Where a world-space canvas item appears, and how many pixels one canvas unit spans
    // there; nothing when it is behind the camera.
    std::optional<std::pair<PixelRect, float>> placeInWorld(const engine::ui::UiDrawItem& item,
                                                            const glm::mat4& viewProjection) const;

    TextRenderer& text_;
    SpriteTextures& textures_;
    const engine::ui::SpriteCatalog& sprites_;
    glm::vec2 window_{1.0f};
};

}  // namespace app
