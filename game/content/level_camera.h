#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class CameraRigDriver;
class Object;
class Scene;
}  // namespace engine

namespace game {

// Shows the live camera rig through the main camera late in each frame, after the player has
// moved, so the picture follows the player without lagging a frame.
class levelCamera : public engine::Behaviour {
  public:
    engine::Ref<engine::CameraRigDriver> driver;

    void lateUpdate() override;
};

// How the level's follow rig looks at the player: from behind and above, pitched down.
struct levelCameraView {
    float distance = 18.0f;
    float pitchDegrees = 52.0f;
};

// The level's main camera (tagged as the main camera, with the rig driver) and a virtual camera
// that follows `player` at the view's distance and pitch. The camera is placed at once, so the
// first frame is already seen from behind the player. Returns the main camera.
engine::Object& addLevelCamera(engine::Scene& scene, engine::Object& player,
                               const levelCameraView& view);

}  // namespace game
