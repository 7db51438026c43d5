/*
 * Steers the game between levels, not within them: it starts runs from the main menu and leaves
 * levels that have to end. direct() chooses by scene on each call; in the level scene
 * directLevel() checks the clock and the exit, elsewhere the next run starts once the menu is
 * ready. A level is left through backToMain(), so the next run is started by a later direct() call
 * that finds the menu ready again.
 */
#include "app/bot/run_director.h"

#include <fmt/format.h>

#include <string>

#include "engine/particles/particle_emitter.h"
#include "engine/platform/log.h"
#include "engine/scene/runtime.h"
#include "game/combat/targeting.h"
#include "game/core/game_manager.h"
#include "game/core/scene_system.h"
#include "game/online/account_controller.h"
#include "game/run/exit_beacon.h"
#include "game/run/spawn_manager.h"

namespace app {
namespace {

// What a level given up had left, to tell a stuck enemy from an unreachable goal.
std::string whereItStands(const game::spawnManager& level) {
    const engine::Object* player = game::gameManager::playerReference.get();
    const engine::Vec3 at = player ? player->transform().position() : engine::Vec3{0.0f};
    std::string living;
    if (level.tar) {
        for (const auto& enemy : level.tar->allEnemies) {
            if (!enemy) continue;
            const engine::Vec3 there = enemy->transform().position();
            living += fmt::format(" {} at ({:.1f}, {:.1f}, {:.1f})", enemy->name(), there.x,
                                  there.y, there.z);
        }
    }
    return fmt::format(
        "wave {} of {}, {} of the wave and {} of the level to come, player at ({:.1f}, {:.1f}, "
        "{:.1f}), living:{}",
        level.currentWave, level.blocks.size(), level.enemyCount, level.totalEnemies, at.x, at.y,
        at.z, living.empty() ? " none" : living);
}

}  // namespace

RunDirector::RunDirector(engine::Runtime& runtime, std::int32_t runs, std::int32_t startDifficulty,
                         std::int32_t levelsPerRun)
    : runtime_(runtime),
      ui_(runtime),
      runs_(runs),
      startDifficulty_(startDifficulty),
      levelsPerRun_(levelsPerRun) {}

bool RunDirector::menuReady() const {
    const auto& account = game::AccountController::controller;
    return runtime_.scene().buildIndex() == game::SceneSystem::mainIndex && account &&
           account->signedIn && ui_.visible("MainMenu/Levels") &&
           !ui_.visible("MainMenu/Levels/Waiting") && !ui_.visible("MenuPanels/ResultsPanel");
}

void RunDirector::direct() {
    if (runtime_.scene().buildIndex() == game::SceneSystem::levelIndex) {
        starting_ = false;
        directLevel();
        return;
    }
    // Forgetting the level outside the level scene makes the next run's first level count as new,
    // with a fresh clock.
    level_.reset();
    // starting_ stays set from startGame() until the level scene is seen, so a load that takes
    // several frames is not counted as several runs.
    if (starting_ || !menuReady()) return;
    // With runs_ at 2, the third time the menu is ready sets done_, after the second run's results
    // are closed.
    if (runs_ != 0 && started_ >= runs_) {
        done_ = true;
        return;
    }
    ++started_;
    starting_ = true;
    game::SceneSystem::isRank = true;
    game::SceneSystem::startGame(startDifficulty_);
}

bool RunDirector::exitOpen() {
    if (!exit_) {
        const auto exits = runtime_.scene().findAll<game::exitBeacon>();
        if (!exits.empty()) exit_ = exits.front();
    }
    return exit_ && exit_->particle && exit_->particle->playing();
}

void RunDirector::directLevel() {
    game::spawnManager* level = game::spawnManager::SpawnManager.get();
    // A different spawn manager means a new level: the cached exit belongs to the old one, and the
    // time limit starts again.
    if (level != level_.get()) {
        level_ = level;
        exit_.reset();
        levelStart_ = runtime_.time().time();
        return;
    }
    // A scene change is already on its way, so asking for another could override it or repeat the
    // log line.
    if (runtime_.pendingSceneLoad()) return;
    // The time limit comes first, so a level past it is given up even if its exit is open. For the
    // other case, runLevel counts the levels cleared before this one: with levelsPerRun_ at 30,
    // the last level has runLevel 29, and 29 + 1 reaches the limit.
    if (runtime_.time().time() - levelStart_ > kLevelSecondsLimit) {
        engine::log::warning("bot: difficulty {} not cleared in {} s ({}); the run is given up",
                             game::gameManager::difficultyModifier, kLevelSecondsLimit,
                             whereItStands(*level));
        game::SceneSystem::backToMain();
    } else if (game::SceneSystem::runLevel + 1 >= levelsPerRun_ && exitOpen()) {
        engine::log::info("bot: {} levels cleared; the run ends", levelsPerRun_);
        game::SceneSystem::backToMain();
    }
}

}  // namespace app
