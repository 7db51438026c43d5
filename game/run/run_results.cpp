/*
 * Closes the run record and, if there was a run to close, fills the labels and opens the panel at
 * once. The account update runs later in a routine that carries its own copies of the figures, so
 * it does not read the record again after its wait.
 */
#include "game/run/run_results.h"

#include <string>

#include "engine/ui/text.h"
#include "game/core/run_record.h"
#include "game/core/scene_system.h"
#include "game/online/game_controller.h"

namespace game {

namespace {

void show(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (label) label->setText(text);
}

}  // namespace

void runResults::start() {
    if (!runRecord::finish()) return;
    const int32_t earned = runRecord::gold();
    show(heading, runRecord::stageComplete ? stageCompleteHeading : runOverHeading);
    show(levels, std::to_string(runRecord::levelsCleared));
    show(kills, std::to_string(runRecord::kills));
    show(money, std::to_string(SceneSystem::money));
    show(score, std::to_string(runRecord::score));
    show(gold, std::to_string(earned));
    if (panel) panel->setActive(true);
    startRoutine(post(runRecord::score, runRecord::levelsCleared, earned));
}

engine::Routine runResults::post(int32_t score, int32_t levels, int32_t gold) {
    co_await engine::seconds(postAfterSeconds);
    GameController* controller = stats.get();
    if (!controller) co_return;
    controller->UpdateScore(score);
    // The score is sent even when it is 0; levels and gold are sent only when above 0.
    if (levels > 0) controller->UpdateLevel(levels);
    if (gold > 0) controller->UpdateMoney(gold);
}

}  // namespace game
