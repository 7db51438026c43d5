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

// The results of the run just over, shown over the main menu when it opens after a run:
// levels cleared, kills, money, score and gold. It also leaves the run on the account: the
// score and the levels through the stats controller's UpdateScore and UpdateLevel (so the
// leaderboards fill), the gold through UpdateMoney. Those compare with and add to the
// statistics the controller reads at its first label refresh, so they are sent after it.
class runResults : public engine::Behaviour {
  public:
    // Seconds after the menu starts: past the stats controller's first refresh (1 s).
    static constexpr float postAfterSeconds = 1.5f;

    engine::Ref<engine::Object> panel;
    engine::Ref<engine::ui::Text> summary;
    engine::Ref<GameController> stats;

    void start() override;

  private:
    engine::Routine post(int32_t score, int32_t levels, int32_t gold);
};

}  // namespace game
