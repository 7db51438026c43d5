/*
 * While enabled, turns each landed hitReport into a flash on the victim and a number on one of the
 * labels. The labels are used as a ring through next_, and shown_ runs parallel to them with each
 * number's world position, age and starting alpha. show fills a slot, and update ages the active
 * ones and has place project them again until their time is up.
 */
#include "game/combat/hit_feedback.h"

#include <string>

#include "engine/camera/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/combat/hit_flash.h"

namespace game {

void hitFeedback::onEnable() {
    // Sized once here, so labels must be filled before enabling and must not grow while enabled.
    shown_.assign(labels.size(), Shown{});
    listening_ = hitReport::landed.add([this](const hitReport& hit) { show(hit); });
}

void hitFeedback::onDisable() {
    hitReport::landed.remove(listening_);
    for (const auto& label : labels)
        if (label) label->object().setActive(false);
}

void hitFeedback::show(const hitReport& hit) {
    if (hit.victim) {
        auto* flash = hit.victim->getComponent<hitFlash>();
        (flash ? *flash : hit.victim->addComponent<hitFlash>()).flash();
    }
    if (labels.empty() || hit.dealt <= 0) return;
    const size_t index = next_;
    next_ = (next_ + 1) % labels.size();
    engine::ui::Text* label = labels[index].get();
    if (!label) return;
    const bool known = hit.element >= 0 && static_cast<size_t>(hit.element) < elementColours.size();
    label->color = known ? elementColours[static_cast<size_t>(hit.element)] : engine::Vec4{1.0f};
    label->fontSize = hit.bonus ? bonusSize : normalSize;
    label->setText(hit.bonus ? "<b>" + std::to_string(hit.dealt) + "</b>"
                             : std::to_string(hit.dealt));
    // The starting alpha is kept apart because place overwrites the label's own; fading from that
    // would compound every frame.
    shown_[index] = {hit.at, 0.0f, label->color.a};
    label->object().setActive(true);
    place(index);
}

void hitFeedback::update() {
    const float dt = runtime().time().deltaTime();
    for (size_t i = 0; i < labels.size(); ++i) {
        engine::ui::Text* label = labels[i].get();
        if (!label || !label->object().activeSelf()) continue;
        shown_[i].age += dt;
        if (shown_[i].age >= lifeSeconds) {
            label->object().setActive(false);
            continue;
        }
        place(i);
    }
}

void hitFeedback::place(size_t index) {
    engine::ui::Text& label = *labels[index];
    const Shown& hit = shown_[index];
    const engine::Camera* camera = engine::Camera::main(runtime());
    const float share = hit.age / lifeSeconds;
    const engine::Vec3 at = hit.at + engine::Vec3{0.0f, riseMetres * share, 0.0f};
    const engine::Vec3 screen = camera ? camera->worldToScreenPoint(at) : engine::Vec3{-1.0f};
    if (!camera || !canvas || screen.z <= 0.0f) {
        // A number hidden here does not come back, since update skips inactive labels.
        label.object().setActive(false);
        return;
    }
    label.rect().anchoredPosition = engine::Vec2{screen.x, screen.y} / canvas->scaleFactor();
    // Slow at first, then faster: at 0.4 of 0.8 seconds the share is 0.5, leaving 75 percent of
    // the alpha.
    label.setAlpha(hit.alpha * (1.0f - share * share));
}

}  // namespace game
