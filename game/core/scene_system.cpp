/*
 * Drives a run through static state: startGame clears it and loads the level scene, and nextLevel
 * raises the difficulty and loads the same scene again. Scene loads and quality changes go through
 * the runtime given to useRuntime, which has to be set before any of these moves.
 */
#include "game/core/scene_system.h"

#include <stdexcept>

#include "engine/platform/prefs.h"
#include "engine/scene/runtime.h"
#include "game/core/character_sheet.h"
#include "game/core/display_prefs.h"
#include "game/core/game_manager.h"
#include "game/core/run_record.h"
#include "game/online/play_fab_saves.h"
#include "rules/rewards.h"

namespace game {
namespace {

// Borrowed, not owned: the runtime has to outlive its use here, or be replaced through useRuntime.
engine::Runtime* currentRuntime = nullptr;

}  // namespace

void SceneSystem::useRuntime(engine::Runtime* runtime) {
    currentRuntime = runtime;
}

engine::Runtime& SceneSystem::runtime() {
    if (currentRuntime == nullptr)
        throw std::logic_error("SceneSystem has no runtime: call SceneSystem::useRuntime first");
    return *currentRuntime;
}

void SceneSystem::startGame(int32_t difficulty) {
    // This goes first because it throws when no runtime is set, before any of the run state has
    // changed.
    checkGraphic();
    runLevel = 0;
    money = 0;
    hasRevivedOnce = false;
    runRecord::begin();
    gameManager::difficultyModifier = difficulty;
    levelMoneyReward = rules::levelMoneyReward(difficulty, isRank);
    characterSheet::calculateStats(true);
    runtime().loadScene(levelIndex);
    PlayFabSaves::SetPlayerVersion(clientVersion);
}

void SceneSystem::nextLevel() {
    runLevel += 1;
    // Raised before the lines below read it: after a level at difficulty 4, both the record check
    // and the new reward use 5. Money and the revive flag are left as they are, since they belong
    // to the whole run.
    gameManager::difficultyModifier += 1;
    // The cached value may be stale: several levels of one run can each send their difficulty.
    if (gameManager::difficultyModifier > PlayFabSaves::highestDifficulty)
        PlayFabSaves::UpdateHighestDifficulty(gameManager::difficultyModifier);
    levelMoneyReward = rules::levelMoneyReward(gameManager::difficultyModifier, isRank);
    characterSheet::calculateStats(false);
    runtime().loadScene(levelIndex);
}

void SceneSystem::backToMain() {
    runtime().loadScene(mainIndex);
}

void SceneSystem::checkGraphic() {
    auto& rt = runtime();
    rt.setQualityLevel(displayPrefs::qualityLevel(rt.prefs()));
}

void SceneSystem::reset() {
    mainIndex = 1;
    runLevel = 0;
    money = 0;
    levelMoneyReward = 0;
    isRank = false;
    hasRevivedOnce = false;
    runRecord::reset();
    // From here on runtime() throws until useRuntime is called again.
    currentRuntime = nullptr;
}

}  // namespace game
