#pragma once

#include <cstdint>

#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Toggle;
}

namespace game {

// One level card of the main menu: starts a run at its difficulty.
class levelSelect : public engine::Behaviour {
  public:
    // Energy a ranked run costs once the highest difficulty reaches rankedCostFrom.
    static constexpr int32_t rankedEnergyCost = 5;
    static constexpr int32_t rankedCostFrom = 11;

    int32_t startingDifficulty = 0;
    // Opens the store panel when a ranked run cannot be paid.
    engine::Ref<engine::ui::Toggle> storeToggle;
    // Shown while the level scene loads.
    engine::Ref<engine::Object> loadingScreen;

    // Bound to the card's buttons; `rank` tells whether the run is ranked.
    void enterGame(bool rank);
};

}  // namespace game
