/*
 * Sums frame time in `counter` and switches the object on once the sum exceeds `time`.
 */
#include "game/presentation/delay_to_activate.h"

#include "engine/scene/runtime.h"

namespace game {

void DelayToActivate::start() {
    if (obj) obj->setActive(false);
}

void DelayToActivate::update() {
    counter += runtime().time().deltaTime();
    if (counter > time && obj) obj->setActive(true);
}

}  // namespace game
