#include "game/run/map_trigger.h"

#include "game/run/player_collider.h"
#include "game/run/spawn_manager.h"

namespace game {

void mapTrigger::start() {
    triggerNumber = 0;
}

void mapTrigger::onTriggerEnter(engine::Collider& other) {
    if (!carriesPlayerProperties(other)) return;
    if (spawnManager::SpawnManager) spawnManager::SpawnManager->nextWave();
}

}  // namespace game
