#include "game/run/map_trigger.h"

#include "engine/scene/object.h"
#include "game/run/player_collider.h"
#include "game/run/spawn_manager.h"

namespace game {

void mapTrigger::start() {
    triggerNumber = 0;
}

void mapTrigger::onTriggerEnter(engine::Collider& other) {
    // A used trigger goes at the end of the pass; a second collider of the player entering in
    // the same step must not start another wave.
    if (object().destroying() || !carriesPlayerProperties(other)) return;
    if (spawnManager::SpawnManager) spawnManager::SpawnManager->nextWave();
}

}  // namespace game
