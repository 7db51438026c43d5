#pragma once

#include <cstdint>

namespace game {

// What the current run has done, for its score, its gold and the results screen: the kills,
// the levels cleared and the points they are worth (docs/run-flow.md). SceneSystem.startGame
// begins a run; the main menu ends it when it opens after one, so every way back to the menu
// (pause, game over, the end of a tutorial stage) ends a run the same way.
struct runRecord {
    // A kill is worth pointsPerKill + the level's difficulty, a cleared level pointsPerLevel +
    // pointsPerLevelDifficulty x its difficulty; a run earns one gold per goldPoints points.
    static constexpr int32_t pointsPerKill = 10;
    static constexpr int32_t pointsPerLevel = 50;
    static constexpr int32_t pointsPerLevelDifficulty = 10;
    static constexpr int32_t goldPoints = 20;

    static inline bool running = false;
    static inline int32_t kills = 0;
    static inline int32_t levelsCleared = 0;
    static inline int32_t score = 0;
    // The run ended at the exit of a tutorial stage's last level.
    static inline bool stageComplete = false;

    static void begin();
    static void enemyKilled(int32_t difficulty);
    static void levelCleared(int32_t difficulty);
    static void tutorialStageCompleted();
    static int32_t gold() { return score / goldPoints; }
    // True once after a run, which it ends; false when no run was under way.
    static bool finish();

    // No run, nothing counted.
    static void reset();
};

}  // namespace game
