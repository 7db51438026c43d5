/*
 * Keeps score by comparing what it sees in one frame with what it saw in the frame before.
 * observe() first closes a level that has gone, then opens a new one, then updates the open one; a
 * finished level is added into its run and both wait in lists until taken. level_ and run_ hold
 * the records in progress, and level_ is only set while run_ is too. What happens and is undone
 * between two calls goes unseen, so observe() has to run every frame.
 */
#include "app/bot/run_observer.h"

#include <glm/geometric.hpp>

#include <limits>

#include "engine/particles/particle_emitter.h"
#include "engine/scene/runtime.h"
#include "game/combat/properties.h"
#include "game/combat/targeting.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/core/scene_system.h"
#include "game/enemies/enemy_properties.h"
#include "game/run/exit_beacon.h"
#include "game/run/spawn_manager.h"

namespace app {
namespace {

SheetValues sheetNow() {
    return {game::characterSheet::maxHealth, game::characterSheet::damagePerBullet,
            game::characterSheet::armor,     game::characterSheet::dotArmor,
            game::characterSheet::speed,     game::characterSheet::atkSpeed};
}

game::properties* playerValues() {
    engine::Object* player = game::gameManager::playerReference.get();
    return player ? player->getComponent<game::properties>() : nullptr;
}

}  // namespace

RunObserver::RunObserver(engine::Runtime& runtime, std::uint32_t seed, std::int32_t startDifficulty)
    : runtime_(runtime), ui_(runtime), seed_(seed), startDifficulty_(startDifficulty) {}

void RunObserver::observe() {
    game::spawnManager* now = runtime_.scene().buildIndex() == game::SceneSystem::levelIndex
                                  ? game::spawnManager::SpawnManager.get()
                                  : nullptr;
    // The watched level reads as none once its scene is gone.
    if (level_ && (!now || watched_.get() != now)) {
        endLevel();
        // When another level follows at once, run_ stays open and beginLevel() adds the new level
        // to it; only the absence of a level closes the run.
        if (!now) endRun();
    }
    if (now && !level_) beginLevel(*now);
    if (level_) watchLevel();
}

// A death stays a death, but a level whose exit had opened is still recorded as "stopped" here,
// because it was never left.
void RunObserver::stop() {
    if (level_) {
        if (level_->outcome != "died") level_->outcome = "stopped";
        endLevel();
    }
    if (run_) endRun();
}

std::vector<LevelRecord> RunObserver::takeLevels() {
    // Hands the list over and leaves an empty one, so a record is delivered once.
    return std::exchange(levels_, {});
}

std::vector<RunRecord> RunObserver::takeRuns() {
    return std::exchange(runs_, {});
}

void RunObserver::beginLevel(game::spawnManager& level) {
    if (!run_) {
        run_ = RunRecord{};
        run_->run = ++runsStarted_;
        run_->seed = seed_;
        run_->startDifficulty = startDifficulty_;
    }
    ++levelsStarted_;
    watched_ = &level;
    exit_.reset();
    enemies_.clear();
    level_ = LevelRecord{};
    level_->run = run_->run;
    level_->level = game::SceneSystem::runLevel;
    level_->difficulty = game::gameManager::difficultyModifier;
    level_->outcome = "stopped";
    level_->sheet = sheetNow();
    // The starting points for the differences taken later: time, money and health. Health the
    // player loses before the first look therefore still counts as damage.
    levelStart_ = runtime_.time().time();
    moneyAtStart_ = game::SceneSystem::money;
    lastHealth_ = game::characterSheet::currentHealth;
    lootShown_ = protocolShown_ = exitOpened_ = false;
}

void RunObserver::watchLevel() {
    // Enemies go before the player because nearestKind() searches the list refreshed here. An
    // enemy seen to die in this frame is already off it, so damage in the same frame goes to the
    // nearest one left, or to "none".
    watchEnemies();
    watchPlayer();
    watchWindows();
    if (!exit_) {
        const auto exits = runtime_.scene().findAll<game::exitBeacon>();
        if (!exits.empty()) exit_ = exits.front();
    }
    // The exit's fountain plays once it is open; its volume shuts again when touched, maybe
    // within the frame it opened in.
    exitOpened_ |= exit_ && exit_->particle && exit_->particle->playing();
    // Worked out again each frame, after watchPlayer() has dealt with death and revival. A revived
    // player is set to "stopped" there and becomes "cleared" here if the exit has opened.
    if (level_->outcome != "died") level_->outcome = exitOpened_ ? "cleared" : "stopped";
    level_->seconds = runtime_.time().time() - levelStart_;
    level_->money = game::SceneSystem::money;
    // A net figure: going from 10 to 17 gives 7, and money spent in the level lowers it.
    level_->moneyEarned = game::SceneSystem::money - moneyAtStart_;
    level_->maxHealth = game::characterSheet::maxHealth;
}

void RunObserver::watchEnemies() {
    const game::targeting* aim = watched_ ? watched_->tar.get() : nullptr;
    if (aim) {
        for (const auto& living : aim->allEnemies) {
            if (!living) continue;
            bool known = false;
            // Enemies are matched by object, not by title, since several can share a kind.
            for (const Enemy& enemy : enemies_)
                known |= enemy.object.get() == living.get();
            const auto* values = living->getComponent<game::enemyProperties>();
            // The health at first sight is the baseline, so damage done before that is not
            // counted.
            if (!known && values) enemies_.push_back({living, values->enemyTitle, values->health});
        }
    }
    for (Enemy& enemy : enemies_) {
        if (enemy.dead || !enemy.object) continue;
        const std::int32_t health = enemy.object->getComponent<game::properties>()->health;
        // A drop from 30 to 18 adds 12. A rise adds nothing but becomes the new baseline, and a
        // final blow counts in full: from 5 to -3 adds 8.
        if (health < enemy.health) level_->damageDealt[enemy.kind] += enemy.health - health;
        enemy.health = health;
        if (health <= 0) {
            enemy.dead = true;
            ++level_->kills;
            ++kills_;
        }
    }
    // An enemy whose object vanished before its health was seen at 0 leaves the list without
    // counting as a kill.
    std::erase_if(enemies_, [](const Enemy& enemy) { return enemy.dead || !enemy.object; });
}

void RunObserver::watchPlayer() {
    const game::properties* player = playerValues();
    if (!player) return;
    const std::int32_t health = player->health;
    if (health < lastHealth_) level_->damageTaken[nearestKind()] += lastHealth_ - health;
    // Health above 0 after a recorded death can only mean a revival, and the level goes on as
    // undecided.
    if (health <= 0) {
        level_->outcome = "died";
    } else if (level_->outcome == "died") {
        level_->revived = true;
        level_->outcome = "stopped";
    }
    lastHealth_ = health;
    level_->healthLeft = std::max(health, 0);
}

// Counts a window when it goes from hidden to shown, so one that stays open for 100 frames counts
// once.
void RunObserver::watchWindows() {
    const bool loot = ui_.visible("LootWindow");
    const bool protocol = ui_.visible("ProtocolWindow");
    if (loot && !lootShown_) ++level_->items;
    if (protocol && !protocolShown_) ++level_->protocols;
    lootShown_ = loot;
    protocolShown_ = protocol;
}

std::string RunObserver::nearestKind() const {
    const engine::Object* player = game::gameManager::playerReference.get();
    std::string kind = "none";
    float best = std::numeric_limits<float>::max();
    for (const Enemy& enemy : enemies_) {
        if (enemy.dead || !enemy.object || !player) continue;
        const float distance =
            glm::distance(enemy.object->transform().position(), player->transform().position());
        // The strict comparison lets the enemy noticed first win a tie.
        if (distance < best) {
            best = distance;
            kind = enemy.kind;
        }
    }
    return kind;
}

void RunObserver::endLevel() {
    LevelRecord& level = *level_;
    RunRecord& run = *run_;
    // Seconds and kills add up over the run, while money, difficulty and outcome are overwritten,
    // so the run ends with its last level's values. One revived level marks the whole run.
    ++run.levels;
    if (level.outcome == "cleared") ++run.cleared;
    run.lastDifficulty = level.difficulty;
    run.outcome = level.outcome;
    run.seconds += level.seconds;
    run.kills += level.kills;
    run.money = level.money;
    run.revived |= level.revived;
    // Copied out before the reset, because level refers to the record inside level_.
    levels_.push_back(level);
    level_.reset();
    watched_.reset();
}

void RunObserver::endRun() {
    runs_.push_back(*run_);
    run_.reset();
    ++runsEnded_;
}

}  // namespace app
