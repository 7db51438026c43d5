#pragma once

#include <cstdint>

namespace engine {
class Runtime;
}

namespace game {

// The run state and the moves between the three scenes (0 start-up, 1 main menu, 2 level).
// Process-wide; survives scene loads.
struct SceneSystem {
    static constexpr int32_t startupIndex = 0;
    static constexpr int32_t levelIndex = 2;
    // The client version recorded on the backend at the start of every run.
    static constexpr int32_t clientVersion = 163;

    static inline int32_t mainIndex = 1;
    // Levels cleared in the current run.
    static inline int32_t runLevel = 0;
    // Money earned in the current run.
    static inline int32_t money = 0;
    // Money paid when the current level is cleared.
    static inline int32_t levelMoneyReward = 0;
    static inline bool isRank = false;
    static inline bool hasRevivedOnce = false;

    // The runtime whose scenes, quality level and preferences these operations act on.
    static void useRuntime(engine::Runtime* runtime);
    static engine::Runtime& runtime();

    // Starts a run at `difficulty`: resets the run state, builds the stat sheet and loads the
    // level scene, then records the client version on the backend.
    static void startGame(int32_t difficulty);
    // The next level of the run: one difficulty higher, the sheet recomputed, the level reloaded.
    static void nextLevel();
    static void backToMain();
    // Quality level 0 when the preference "LowRes" is 1, else 1.
    static void checkGraphic();

    static void reset();
};

}  // namespace game
