#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/event.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace game {

// The main menu's level cards: after every profile refresh shows the cards the player has
// reached and the energy costs of ranked runs. Until the player's statistics have been read
// every card is hidden and `waitingNotice` shows instead, so no card can start a run at a
// difficulty the player has not reached.
class levelManager : public engine::Behaviour {
  public:
    // Each card carries a levelSelect.
    std::vector<engine::Ref<engine::Object>> card;
    std::vector<engine::Ref<engine::Object>> resourceCostDisplay;
    // Shown while the profile is not known yet (may be none).
    engine::Ref<engine::Object> waitingNotice;

    void updateData();

    void onEnable() override;
    void onDisable() override;

  private:
    engine::ListenerHandle refreshed_;
};

}  // namespace game
