#pragma once

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace game {

// The development arena's camera: keeps a fixed offset from the player and looks at it, late in
// each frame, so that the arena can be played without the level's camera rig.
class arenaCamera : public engine::Behaviour {
  public:
    engine::Ref<engine::Object> target;
    engine::Vec3 offset{0.0f, 14.0f, -11.0f};
    // Height above the target's origin that the camera looks at.
    float lookHeight = 0.5f;

    void lateUpdate() override;
};

}  // namespace game
