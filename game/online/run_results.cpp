/*
 * Turns the record of a finished run into a results panel and updates to the account. start()
 * fills the panel, then hands the figures to post(), a routine that waits before it calls the
 * stats controller.
 */
#include "game/online/run_results.h"

#include <string>

#include "engine/ui/text.h"
#include "game/core/run_record.h"
#include "game/core/scene_system.h"
#include "game/online/game_controller.h"

namespace game {

void runResults::start() {
    if (!runRecord::finish()) return;
    const int32_t gold = runRecord::gold();
    if (summary) {
        summary->setText("Levels cleared: " + std::to_string(runRecord::levelsCleared) +
                         "\nKills: " + std::to_string(runRecord::kills) +
                         "\nMoney: " + std::to_string(SceneSystem::money) +
                         "\n<b>Score: " + std::to_string(runRecord::score) + "</b>" +
                         "\nGold earned: " + std::to_string(gold));
    }
    if (panel) panel->setActive(true);
    // The figures are passed by value, so post() sends this run's numbers even if runRecord
    // changes during the wait.
    startRoutine(post(runRecord::score, runRecord::levelsCleared, gold));
}

engine::Routine runResults::post(int32_t score, int32_t levels, int32_t gold) {
    co_await engine::seconds(postAfterSeconds);
    // Read after the wait: a reference that is empty by then ends the routine with nothing sent.
    GameController* controller = stats.get();
    if (!controller) co_return;
    controller->UpdateScore(score);
    if (levels > 0) controller->UpdateLevel(levels);
    if (gold > 0) controller->UpdateMoney(gold);
}

}  // namespace game
