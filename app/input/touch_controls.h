#pragma once

#include <SDL_touch.h>

#include <glm/vec2.hpp>
#include <optional>

#include "app/render/ui_draw_list.h"

namespace app {

// Which parts of the on-screen controls the game shows (its touch-controls root and the
// root's attack and swap buttons).
struct TouchControlsShown {
    bool root = false;
    bool attack = false;
    bool swap = false;
};

// The on-screen stick and buttons for touch screens. A finger that lands in the lower left
// becomes the stick (centred where it landed); fingers on the attack or swap button hold
// "Fire1" or "Fire2". Positions are framebuffer pixels with the origin at the top left.
class TouchControls {
  public:
    struct Layout {
        glm::vec2 stickHome{0.0f};
        float stickRadius = 0.0f;
        glm::vec2 attackCentre{0.0f};
        float attackRadius = 0.0f;
        glm::vec2 swapCentre{0.0f};
        float swapRadius = 0.0f;
    };
    static Layout layoutFor(glm::vec2 screen);

    void setScreen(glm::vec2 screen) {
        layout_ = layoutFor(screen);
        screen_ = screen;
    }
    void setShown(const TouchControlsShown& shown);
    const Layout& layout() const { return layout_; }

    // A finger went down / moved / lifted. Returns true when the controls took it (so it is
    // not the primary pointer).
    bool fingerDown(SDL_FingerID finger, glm::vec2 position);
    bool fingerMoved(SDL_FingerID finger, glm::vec2 position);
    bool fingerUp(SDL_FingerID finger);

    glm::vec2 stick() const;  // x right, y up, length at most 1
    bool attackHeld() const { return attackFinger_.has_value(); }
    bool swapHeld() const { return swapFinger_.has_value(); }

    // Draws the shown parts; `disc` and `ring` are round textures (see ShapeTextures).
    void draw(UiDrawList& out, unsigned disc, unsigned ring) const;

  private:
    bool inStickZone(glm::vec2 position) const;

    Layout layout_;
    glm::vec2 screen_{0.0f};
    TouchControlsShown shown_;
    std::optional<SDL_FingerID> stickFinger_;
    glm::vec2 stickOrigin_{0.0f};
    glm::vec2 stickFingerAt_{0.0f};
    std::optional<SDL_FingerID> attackFinger_;
    std::optional<SDL_FingerID> swapFinger_;
};

}  // namespace app
