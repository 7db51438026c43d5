#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Text;
}

namespace game {

class GameController;

// The results of the run just over, a screen that covers the main menu when it opens after a
// run until the player continues: its heading (a tutorial stage completed or a run over), the
// levels cleared, kills, money, score and gold. It also leaves the run on the account: the
// score and the levels through the stats controller's UpdateScore and UpdateLevel (so the
// leaderboards fill), the gold through UpdateMoney. Those compare with and add to the
// statistics the controller reads at its first label refresh, so they are sent after it.
class runResults : public engine::Behaviour {
  public:
    // Seconds after the menu starts: past the stats controller's first refresh (1 s).
    static constexpr float postAfterSeconds = 1.5f;

    static constexpr const char* runOverHeading = "Run over";
    static constexpr const char* stageCompleteHeading = "Tutorial stage complete";

    engine::Ref<engine::Object> panel;
    engine::Ref<engine::ui::Text> heading;
    engine::Ref<engine::ui::Text> levels;
    engine::Ref<engine::ui::Text> kills;
    engine::Ref<engine::ui::Text> money;
    engine::Ref<engine::ui::Text> score;
    engine::Ref<engine::ui::Text> gold;
    engine::Ref<GameController> stats;

    void start() override;

  private:
    engine::Routine post(int32_t score, int32_t levels, int32_t gold);
};

}  // namespace game
