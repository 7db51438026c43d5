#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Object;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class GameController;

// The player's record in the main menu's left column, once the sign-in panel and the
// statistics banner have gone: the highest difficulty reached, the best score, the levels
// cleared and the skin shop's credits (as the stats controller last read them), and the four
// paragon levels. `card` is shown exactly while the player is signed in and the statistics are
// read; the values follow the profile every frame.
class playerSummary : public engine::Behaviour {
  public:
    engine::Ref<engine::Object> card;
    engine::Ref<GameController> stats;
    engine::Ref<engine::ui::Text> highestDifficulty;
    engine::Ref<engine::ui::Text> bestScore;
    engine::Ref<engine::ui::Text> levels;
    engine::Ref<engine::ui::Text> credits;
    // Health and damage levels, armor and burn resistance levels ("2 / 1").
    engine::Ref<engine::ui::Text> paragonAttack;
    engine::Ref<engine::ui::Text> paragonDefence;

    void update() override;

    // Whether the card has something to show: a signed-in player whose statistics are read.
    static bool known();
};

}  // namespace game
