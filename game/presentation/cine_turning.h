#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"

namespace engine {
class Object;
}

namespace game {

class movement;

// Keeps a guide object on the player that turns, flat on the ground, toward the camera's look
// point, with a target five units in front of it for the camera rig to look at. It turns fast
// while the player fires at a target and slowly while roaming, so the view swings smoothly.
class CineTurning : public engine::Behaviour {
  public:
    engine::Ref<movement> movementScript;
    // The camera's steered look point; none until the camera controller hands it over.
    engine::Ref<engine::Object> cinemachineLookAt;
    // "PlayerTurnGuide": follows the player and turns toward the look point.
    engine::Ref<engine::Object> turningBody;
    // "Target": a child of turningBody, headDistance in front of it; the rig looks at it.
    engine::Ref<engine::Object> targetHead;

    static constexpr float headDistance = 5.0f;
    // Radians per second.
    static constexpr float targetingTurnSpeed = 8.0f;
    static constexpr float roamingTurnSpeed = 3.0f;

    // Takes the player's movement (throws std::logic_error naming the object without one) and
    // makes the guide and its target.
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Listener of the movement's targetingMode, once per frame.
    void targetMode(bool mode);

  private:
    engine::ListenerHandle listening_;
};

}  // namespace game
