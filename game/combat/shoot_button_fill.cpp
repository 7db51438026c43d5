/*
 * Counts the seconds Fire1 is held and shows them as the image's fill, starting over on release.
 */
#include "game/combat/shoot_button_fill.h"

#include "engine/scene/runtime.h"
#include "engine/ui/image.h"

namespace game {

void shootButtonFill::awake() {
    image = &object().requiredComponent<engine::ui::Image>("shootButtonFill", "an Image");
}

void shootButtonFill::update() {
    const engine::Input& input = runtime().input();
    if (input.getButton("Fire1")) amount += runtime().time().deltaTime();
    if (input.getButtonUp("Fire1")) {
        amount = 0.0f;
        image->color = notFull;
    } else {
        image->color = amount >= 1.0f ? full : notFull;
    }
    image->setFillAmount(amount);
}

void shootButtonFill::onDisable() {
    // update does not see a release while disabled, so the old time would otherwise carry over.
    amount = 0.0f;
}

}  // namespace game
