#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace game {

// The root of every map block template: the places the level generator and the waves use.
class MapBlock : public engine::Behaviour {
  public:
    // Where the next block's origin is placed.
    engine::Ref<engine::Object> ExitPos;
    // The points where this block's wave spawns.
    std::vector<engine::Ref<engine::Object>> spawners;
    // The player's start point (used on the start block).
    engine::Ref<engine::Object> startLocation;
    // Closes the way on while enemies are alive; may be empty.
    engine::Ref<engine::Object> blocker;
    // Carries the volume that starts the next wave; may be empty (the end block has none).
    engine::Ref<engine::Object> trigger;
};

}  // namespace game
