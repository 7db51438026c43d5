/*
 * Counts one run's kills, cleared levels and score in static fields. Events count only between
 * begin and finish, because each checks running first. finish drops that flag alone, so the totals
 * stay readable until the next begin or reset.
 */
#include "game/core/run_record.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

// Callers add in 64 bits, so a total at the int32_t maximum stays there instead of overflowing.
int32_t saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void runRecord::begin() {
    reset();
    running = true;
}

void runRecord::enemyKilled(int32_t difficulty) {
    if (!running) return;
    kills = saturated(int64_t{kills} + 1);
    score = saturated(int64_t{score} + pointsPerKill + std::max(difficulty, 0));
}

void runRecord::levelCleared(int32_t difficulty) {
    if (!running) return;
    levelsCleared = saturated(int64_t{levelsCleared} + 1);
    // A negative difficulty counts as 0; clearing a level at difficulty 3 adds 50 + 10 x 3 = 80.
    score = saturated(int64_t{score} + pointsPerLevel +
                      int64_t{pointsPerLevelDifficulty} * std::max(difficulty, 0));
}

void runRecord::tutorialStageCompleted() {
    if (running) stageComplete = true;
}

bool runRecord::finish() {
    const bool wasRunning = running;
    running = false;
    return wasRunning;
}

void runRecord::reset() {
    running = false;
    kills = 0;
    levelsCleared = 0;
    score = 0;
    stageComplete = false;
}

}  // namespace game
