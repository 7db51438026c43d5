#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class CameraRigDriver;
class Object;
class Scene;
class VirtualCamera;
}  // namespace engine

namespace game {

// Shows the live camera rig through the main camera late in each frame, after the player has
// moved, so the picture follows the player without lagging a frame.
class levelCamera : public engine::Behaviour {
  public:
    engine::Ref<engine::CameraRigDriver> driver;
    // The rig that follows the player.
    engine::Ref<engine::VirtualCamera> rig;

    // Makes the rig follow `target` and places the camera behind it at once.
    void follow(engine::Object& target);
    void lateUpdate() override;
};

// How the level's follow rig looks at the player: from behind and above, pitched down.
struct levelCameraView {
    float distance = 18.0f;
    float pitchDegrees = 52.0f;
};

// The level's main camera (tagged as the main camera, with the rig driver) and a virtual camera
// at the view's distance and pitch, ready to follow what levelCamera::follow is given.
levelCamera& addLevelCamera(engine::Scene& scene, const levelCameraView& view);

}  // namespace game
