/*
 * Watches for a cleared level, then opens the exit and pays the reward, and decides on the
 * player's touch how the level ends. update gathers time while levelClear holds and then calls
 * open, which enables the collider that start switched off. onTriggerEnter branches on the
 * difficulty: the next level, the main menu or the upgrade panel.
 */
#include "game/run/exit_beacon.h"

#include <stdexcept>
#include <string>

#include "engine/particles/particle_emitter.h"
#include "engine/physics/collider.h"
#include "engine/scene/runtime.h"
#include "game/combat/player_collider.h"
#include "game/combat/targeting.h"
#include "game/core/game_manager.h"
#include "game/core/run_record.h"
#include "game/core/scene_system.h"
#include "game/loot/loot_window.h"
#include "game/loot/protocol_window.h"
#include "game/online/play_fab_saves.h"
#include "game/run/spawn_manager.h"
#include "rules/rewards.h"

namespace game {

void exitBeacon::start() {
    const std::string where = "exitBeacon on '" + object().name() + "': ";
    col = getComponent<engine::Collider>();
    if (!col) throw std::invalid_argument(where + "the exit has no collider");
    // The exit takes no touch until open switches the collider back on.
    col->setEnabled(false);
    particle = object().getComponentInChildren<engine::ParticleEmitter>(true);
    if (!particle) throw std::invalid_argument(where + "the exit has no particle effect");
    if (gameManager::playerReference)
        target = gameManager::playerReference->getComponent<targeting>();
}

bool exitBeacon::levelClear() {
    // The player may start after the exit; until its targeting is known nothing counts as clear.
    if (!target && gameManager::playerReference)
        target = gameManager::playerReference->getComponent<targeting>();
    const auto& generator = spawnManager::SpawnManager;
    // opened_ stays set after the particle effect ends, which keeps the reward to a single
    // payment. Both the targeting list and the spawn manager's total must show no enemy.
    return !opened_ && !particle->playing() && target && target->allEnemies.empty() && generator &&
           generator->totalEnemies == 0;
}

void exitBeacon::update() {
    // One update that is not clear starts the count again, so the level must stay clear without a
    // break for longer than openDelay.
    if (!levelClear()) {
        delay = 0.0f;
        return;
    }
    delay += runtime().time().deltaTime();
    if (delay > openDelay) open();
}

void exitBeacon::open() {
    opened_ = true;
    particle->play();
    col->setEnabled(true);
    SceneSystem::money += SceneSystem::levelMoneyReward;
    PlayFabSaves::AddMoney(SceneSystem::levelMoneyReward);
    runRecord::levelCleared(gameManager::difficultyModifier);
}

void exitBeacon::onTriggerEnter(engine::Collider& other) {
    if (!carriesPlayerProperties(other)) return;
    const int32_t d = gameManager::difficultyModifier;
    if (d == 0) {
        // The level is left: no second touch may start another one.
        col->setEnabled(false);
        SceneSystem::nextLevel();
    } else if (d == 2 || d == 5) {
        col->setEnabled(false);
        endTutorialStage();
    } else {
        // The collider stays on here, so a player who chose to stay can touch the exit again and
        // reopen the panel.
        showUpgradePanel();
    }
}

engine::Vec3 exitBeacon::approachPoint(const engine::Transform& exit) {
    // The offset runs against the exit's own up axis, so the point turns with the exit.
    return exit.position() - exit.up() * approachDistance;
}

// A cached highest difficulty of 2 moves to 3 with the bonus and 5 moves to 6 without one; other
// values leave progress and money as they are.
void exitBeacon::endTutorialStage() {
    // Both tests read the cached value, which the calls do not change.
    if (PlayFabSaves::highestDifficulty == 2) {
        PlayFabSaves::UpdateHighestDifficulty(3);
        PlayFabSaves::AddMoney(rules::firstStageBonus);
    }
    if (PlayFabSaves::highestDifficulty == 5) PlayFabSaves::UpdateHighestDifficulty(6);
    runRecord::tutorialStageCompleted();
    runtime().loadScene(mainMenuScene);
}

void exitBeacon::showUpgradePanel() {
    // Each reference is tested by itself, so a scene that lacks one of these objects still gets
    // the other changes.
    if (gameManager::controlFreak) gameManager::controlFreak->setActive(false);
    if (gameManager::upgradePanel) gameManager::upgradePanel->setActive(true);
    if (gameManager::lootWindow) gameManager::lootWindow->object().setActive(false);
    if (gameManager::protocolWindow) gameManager::protocolWindow->object().setActive(false);
}

}  // namespace game
