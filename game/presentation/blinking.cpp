/*
 * Lowers a label's alpha by the frame time and resets it at the lower limit.
 */
#include "game/presentation/blinking.h"

#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text.h"

namespace game {

void Blinking::start() {
    text = object().getComponent<engine::ui::Text>();
}

void Blinking::update() {
    alpha -= runtime().time().deltaTime();
    // The initial 0 also lands here, so the first update shows 1.
    if (alpha <= lowest) alpha = 1.0f;
    if (text) text->setAlpha(alpha);
}

}  // namespace game
