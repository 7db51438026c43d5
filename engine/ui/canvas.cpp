/*
 * Relates window pixels to canvas units: size() divides the screen by scaleFactor(), while a
 * world-space canvas skips both and measures its reference resolution.
 */
#include "engine/ui/canvas.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::ui {

float Canvas::scaleFactor() const {
    if (mode == CanvasMode::WorldSpace) return 1.0f;
    // Written as a negated "greater than zero" so that a NaN resolution is refused too.
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) {
        throw std::logic_error(
            fmt::format("canvas \"{}\": reference resolution {} x {} is not positive",
                        object().name(), referenceResolution.x, referenceResolution.y));
    }
    const Vec2 screen = UiSystem::screenSize();
    if (scaling == CanvasScaling::Expand) {
        // The smaller ratio wins, so neither side of the canvas measures less than the reference.
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    }
    // Blending logarithms gives a geometric mean: 3840 x 1080 against 1920 x 1080 gives 1 and 0,
    // at 0.5 a factor of 2^0.5, about 1.41.
    const float widthScale = std::log2(screen.x / referenceResolution.x);
    const float heightScale = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lerp(widthScale, heightScale, matchWidthOrHeight));
}

Vec2 Canvas::size() const {
    if (mode == CanvasMode::WorldSpace) return referenceResolution;
    return UiSystem::screenSize() / scaleFactor();
}

bool Canvas::isRoot() const {
    for (const Transform* up = transform().parent(); up; up = up->parent()) {
        if (up->object().getComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::awake() {
    scene().module<UiSystem>();
}

}  // namespace engine::ui
