/*
 * Turns fingers on the screen into a stick direction and two held buttons, and draws them.
 * fingerDown() gives a finger to one of three slots, fingerMoved() and fingerUp() find it again by
 * its id, and stick(), attackHeld() and swapHeld() read the slots. setScreen() must run first, as
 * the hit tests, the stick scale and the drawing use its layout, and setShown() must show the root
 * before fingers are taken.
 */
#include "app/input/touch_controls.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace app {
namespace {

bool inside(glm::vec2 position, glm::vec2 centre, float radius) {
    return glm::distance(position, centre) <= radius;
}

PixelRect square(glm::vec2 centre, float radius) {
    return {centre - glm::vec2(radius), centre + glm::vec2(radius)};
}

}  // namespace

// Sizes follow the shorter side, so they match in portrait and landscape. At 1920x1080 the unit is
// 1080: the attack button has radius 118.8 at (1704, 864), and swap has radius 81 at (1444.8,
// 734.4). Their centres are about 290 pixels apart, so the circles do not overlap.
TouchControls::Layout TouchControls::layoutFor(glm::vec2 screen) {
    float unit = std::min(screen.x, screen.y);
    Layout layout;
    layout.stickRadius = unit * 0.13f;
    layout.stickHome = {unit * 0.22f, screen.y - unit * 0.22f};
    layout.attackRadius = unit * 0.11f;
    layout.attackCentre = {screen.x - unit * 0.2f, screen.y - unit * 0.2f};
    layout.swapRadius = unit * 0.075f;
    layout.swapCentre = layout.attackCentre + glm::vec2(-unit * 0.24f, -unit * 0.12f);
    return layout;
}

void TouchControls::setShown(const TouchControlsShown& shown) {
    shown_ = shown;
    // Hidden parts let go at once, as a paused game must not keep firing.
    if (!shown_.root) stickFinger_.reset();
    // A finger still resting on a button that was hidden does not hold it again when it reappears;
    // it has to land anew.
    if (!shown_.root || !shown_.attack) attackFinger_.reset();
    if (!shown_.root || !shown_.swap) swapFinger_.reset();
}

bool TouchControls::inStickZone(glm::vec2 position) const {
    return position.x < screen_.x * 0.45f && position.y > screen_.y * 0.35f;
}

bool TouchControls::fingerDown(SDL_FingerID finger, glm::vec2 position) {
    if (!shown_.root) return false;
    // A second finger on a button that is already held is not taken and returns false.
    if (shown_.attack && !attackFinger_ &&
        inside(position, layout_.attackCentre, layout_.attackRadius)) {
        attackFinger_ = finger;
        return true;
    }
    if (shown_.swap && !swapFinger_ && inside(position, layout_.swapCentre, layout_.swapRadius)) {
        swapFinger_ = finger;
        return true;
    }
    if (!stickFinger_ && inStickZone(position)) {
        stickFinger_ = finger;
        // Origin and current position start equal, so the stick reads zero until the finger moves.
        stickOrigin_ = position;
        stickFingerAt_ = position;
        return true;
    }
    return false;
}

bool TouchControls::fingerMoved(SDL_FingerID finger, glm::vec2 position) {
    if (stickFinger_ == finger) {
        stickFingerAt_ = position;
        return true;
    }
    // Button fingers are not tested against the circle again, so sliding off the button keeps it
    // held until the finger lifts.
    return attackFinger_ == finger || swapFinger_ == finger;
}

bool TouchControls::fingerUp(SDL_FingerID finger) {
    bool taken = false;
    for (auto* slot : {&stickFinger_, &attackFinger_, &swapFinger_}) {
        if (*slot == finger) {
            slot->reset();
            taken = true;
        }
    }
    return taken;
}

glm::vec2 TouchControls::stick() const {
    // The radius is zero until setScreen() has run, and dividing by it must be avoided.
    if (!stickFinger_ || layout_.stickRadius <= 0.0f) return glm::vec2(0.0f);
    glm::vec2 offset = (stickFingerAt_ - stickOrigin_) / layout_.stickRadius;
    // Screen y grows downwards but the stick's y points up. A drag of two radii upwards gives (0,
    // -2), flipped to (0, 2), then cut to (0, 1) by the length limit.
    offset.y = -offset.y;
    float length = glm::length(offset);
    return length > 1.0f ? offset / length : offset;
}

void TouchControls::draw(UiDrawList& out, unsigned disc, unsigned ring) const {
    if (!shown_.root) return;
    const glm::vec4 base{1.0f, 1.0f, 1.0f, 0.18f};
    const glm::vec4 edge{1.0f, 1.0f, 1.0f, 0.45f};
    glm::vec2 centre = stickFinger_ ? stickOrigin_ : layout_.stickHome;
    out.addRect(square(centre, layout_.stickRadius), base, disc);
    out.addRect(square(centre, layout_.stickRadius), edge, ring);
    // Flips y back to screen direction. The limited length keeps the knob's centre within one
    // radius of the base.
    glm::vec2 knob = centre + glm::vec2(stick().x, -stick().y) * layout_.stickRadius;
    out.addRect(square(knob, layout_.stickRadius * 0.45f), {1.0f, 1.0f, 1.0f, 0.55f}, disc);

    if (shown_.attack) {
        float alpha = attackHeld() ? 0.6f : 0.3f;
        out.addRect(square(layout_.attackCentre, layout_.attackRadius), {1.0f, 0.35f, 0.3f, alpha},
                    disc);
        out.addRect(square(layout_.attackCentre, layout_.attackRadius), edge, ring);
    }
    if (shown_.swap) {
        float alpha = swapHeld() ? 0.6f : 0.3f;
        out.addRect(square(layout_.swapCentre, layout_.swapRadius), {0.4f, 0.7f, 1.0f, alpha},
                    disc);
        out.addRect(square(layout_.swapCentre, layout_.swapRadius), edge, ring);
    }
}

}  // namespace app
