#include "game/run/map_trigger.h"

#include <string>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/combat/player_collider.h"
#include "game/run/spawn_manager.h"
#include "game/run/trigger_rule.h"

namespace game {

void mapTrigger::start() {
    triggerNumber = 0;
}

void mapTrigger::onTriggerEnter(engine::Collider& other) {
    // A used trigger goes at the end of the pass; a second collider of the player entering in
    // the same step must not start another wave.
    if (object().destroying() || !carriesPlayerProperties(other)) return;
    if (holdForLesson()) return;
    if (spawnManager::SpawnManager) spawnManager::SpawnManager->nextWave();
}

bool mapTrigger::holdForLesson() {
    engine::Object* canvas = scene().find(std::string(tutorialCanvasName));
    triggerRule* rule = canvas ? canvas->getComponent<triggerRule>() : nullptr;
    if (!rule || !rule->countsEntries()) return false;
    if (engine::Object* lesson = rule->lessonInPlaceOfWave(triggerNumber)) {
        heldFor_ = lesson;
        startRoutine(startWaveOnceClosed());
        return true;
    }
    triggerNumber += 1;
    return false;
}

engine::Routine mapTrigger::startWaveOnceClosed() {
    co_await engine::until([this] { return !heldFor_ || !heldFor_->activeSelf(); });
    // Walking in again meanwhile started the wave and took this trigger with it.
    if (object().destroying()) co_return;
    triggerNumber += 1;
    if (spawnManager::SpawnManager) spawnManager::SpawnManager->nextWave();
}

}  // namespace game
