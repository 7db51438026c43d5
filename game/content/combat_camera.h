#pragma once

#include <memory>

#include "game/content/camera_data.h"

namespace engine {
class Scene;
class Template;
}  // namespace engine

namespace game {

class cinemachineController;

// The level's camera and way-finding, built from the camera data: the main camera with its rig
// driver, the virtual camera driven by the combat camera controller, the guide template the
// controller places at the player, and the guidance beacon that follows the guide on the
// taught levels.
class combatCamera {
  public:
    static constexpr const char* mainCameraName = "mainCamera";

    explicit combatCamera(cameraData data);

    const cameraData& data() const { return data_; }
    // The guide: a navigation agent with CineGuide, unseen (the beacon shows where it is).
    const std::shared_ptr<const engine::Template>& guide() const { return guide_; }

    // Adds "mainCamera" (tagged as the main camera), "PlayerFollowCamera" (the rig and its
    // controller, which begins once the player is handed over) and "GuidanceBeacon".
    cinemachineController& addTo(engine::Scene& scene) const;

  private:
    cameraData data_;
    std::shared_ptr<const engine::Template> guide_;
};

}  // namespace game
