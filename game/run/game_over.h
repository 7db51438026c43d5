#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Object;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

// The game-over window of the level scene. The dead player's health opens it; it counts down
// five seconds and then leaves the run for the main menu, unless the run's one revive is used:
// bought here with premium coins, or earned by the rewarded video on the window's video button.
class gameOver : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> subtitle;
    // The countdown digit.
    engine::Ref<engine::ui::Text> counter;
    // The paid revive button and its decoration.
    engine::Ref<engine::Object> reviveButton;
    engine::Ref<engine::Object> reviveButtonShadow;

    static constexpr int32_t reviveCost = 30;
    static constexpr int32_t countdownSeconds = 5;
    static constexpr std::string_view outOfRevives =
        "You ran out of revives.\nYour journey ends here.";
    static constexpr std::string_view reviveOffered =
        "Revive and continue your journey?\n(You have 1 revive remaining)";
    static constexpr std::string_view tooFewCoins =
        "A revive costs 30 premium coins.\nYou do not have enough.";

    // Publishes the window as the registry's gameOverWindow and hides it until a death.
    void awake() override;
    // Hides the other windows and the touch controls, offers what revive is left, counts down.
    void onEnable() override;
    // The countdown stops; the touch controls come back if they still exist.
    void onDisable() override;

    // The paid revive: spends reviveCost premium coins through the backend and, once it has
    // taken them, uses the run's revive and stands the player up. Refused, with the reason in
    // the subtitle and nothing granted, once the revive is used, with fewer than reviveCost
    // coins (nothing is sent), or when the backend refuses the payment; the countdown runs on
    // meanwhile.
    void revive();
    engine::Routine countdown();

  private:
    void paid();
    void refused(const std::string& message);

    bool paying_ = false;
};

}  // namespace game
