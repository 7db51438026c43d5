/*
 * Schedules the object's destruction at start, so destroyDelay must be set before then.
 */
#include "game/combat/timed_life.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace game {

void timedLife::start() {
    scene().destroy(object(), destroyDelay);
}

}  // namespace game
