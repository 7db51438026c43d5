#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Camera;
}

namespace game {

// A label standing in front of what it belongs to: each frame it faces away from the main
// camera and stands one unit from the root of its hierarchy toward the camera (level with
// it), at half the root's height.
class Billboard : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> main;

    // Takes the main camera.
    void start() override;
    void update() override;
};

}  // namespace game
