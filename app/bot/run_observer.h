#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/play_records.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui_driver.h"

namespace engine {
class Object;
class Runtime;
}  // namespace engine

namespace game {
class exitBeacon;
class spawnManager;
}  // namespace game

namespace app {

// Watches the game as a player watches the screen, once a frame, and keeps the score of each
// level and run: kills, damage dealt and taken by enemy kind, health, money, finds. It only
// reads; a bot and a replay of the bot's play see the same. A level ends when its scene goes;
// a run ends when a level is followed by no level.
class RunObserver {
  public:
    RunObserver(engine::Runtime& runtime, std::uint32_t seed, std::int32_t startDifficulty);

    // Looks at the game; call it at each frame start.
    void observe();
    // Ends the level and the run in play as "stopped" (the session ends).
    void stop();

    // Records finished since the last take, oldest first.
    std::vector<LevelRecord> takeLevels();
    std::vector<RunRecord> takeRuns();

    bool inLevel() const { return level_.has_value(); }
    // Levels begun over the whole session.
    std::int32_t levelsStarted() const { return levelsStarted_; }
    // Kills and runs over the whole session.
    std::int32_t kills() const { return kills_; }
    std::int32_t runsEnded() const { return runsEnded_; }

  private:
    struct Enemy {
        engine::Ref<engine::Object> object;
        std::string kind;
        std::int32_t health = 0;
        bool dead = false;
    };

    void beginLevel(game::spawnManager& level);
    void watchLevel();
    void watchEnemies();
    void watchPlayer();
    void watchWindows();
    std::string nearestKind() const;
    void endLevel();
    void endRun();

    engine::Runtime& runtime_;
    engine::ui::UiDriver ui_;
    std::uint32_t seed_;
    std::int32_t startDifficulty_;

    engine::Ref<game::spawnManager> watched_;
    engine::Ref<game::exitBeacon> exit_;
    std::vector<Enemy> enemies_;
    std::optional<LevelRecord> level_;
    std::optional<RunRecord> run_;
    double levelStart_ = 0.0;
    std::int32_t moneyAtStart_ = 0;
    std::int32_t lastHealth_ = 0;
    bool lootShown_ = false;
    bool protocolShown_ = false;
    bool exitOpened_ = false;

    std::vector<LevelRecord> levels_;
    std::vector<RunRecord> runs_;
    std::int32_t kills_ = 0;
    std::int32_t runsStarted_ = 0;
    std::int32_t levelsStarted_ = 0;
    std::int32_t runsEnded_ = 0;
};

}  // namespace app
