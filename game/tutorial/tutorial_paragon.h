#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Object;
}

namespace game {

// The main menu's paragon hint: while the player, having finished the first tutorial stage
// (highest difficulty 3), has bought no paragon level, the hint and its arrows point at the
// paragon upgrades; buying one hides them.
class tutorialParagon : public engine::Behaviour {
  public:
    engine::Ref<engine::Object> tutorialObj;
    std::vector<engine::Ref<engine::Object>> paragonArrow;

    // The highest difficulty at which the hint shows: the first tutorial stage is done.
    static constexpr int32_t hintDifficulty = 3;

    void update() override;
};

}  // namespace game
