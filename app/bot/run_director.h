#pragma once

#include <cstdint>

#include "engine/scene/ref.h"
#include "engine/ui/ui_driver.h"

namespace engine {
class Runtime;
}

namespace game {
class exitBeacon;
class spawnManager;
}  // namespace game

namespace app {

// Starts the bot's runs and ends those that cannot end by play. Its choices follow from the
// game's state alone, so a replay of the bot's input, directed alike, takes the same turns.
//
// From the main menu, once signed in, the level cards shown and the last run's results closed
// (by the bot's tap), it starts the next run as a ranked run at the start difficulty, the way
// `--level` starts one (a fresh account has no card for most difficulties). A level that lasts
// longer than `kLevelSecondsLimit` of game time is given up: the run goes back to the main menu; so
// is one that has cleared `levelsPerRun` levels (the last as soon as its exit opens). A death is
// the game's to end, by its game-over window's countdown.
class RunDirector {
  public:
    static constexpr double kLevelSecondsLimit = 900.0;

    // `runs` 0: runs without end.
    RunDirector(engine::Runtime& runtime, std::int32_t runs, std::int32_t startDifficulty,
                std::int32_t levelsPerRun);

    // Acts on the game; call it at each frame start.
    void direct();
    // Every run asked for has been played and the game is back at the main menu.
    bool done() const { return done_; }
    std::int32_t runsStarted() const { return started_; }

  private:
    bool menuReady() const;
    bool exitOpen();
    void directLevel();

    engine::Runtime& runtime_;
    engine::ui::UiDriver ui_;
    std::int32_t runs_;
    std::int32_t startDifficulty_;
    std::int32_t levelsPerRun_;
    std::int32_t started_ = 0;
    bool starting_ = false;
    bool done_ = false;
    engine::Ref<game::spawnManager> level_;
    engine::Ref<game::exitBeacon> exit_;
    double levelStart_ = 0.0;
};

}  // namespace app
