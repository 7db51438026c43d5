#pragma once

#include <memory>
#include <optional>

#include "engine/math/math.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"
#include "game/combat/player_camera.h"

namespace engine {
class CameraRigDriver;
class Object;
class Template;
class VirtualCamera;
}  // namespace engine

namespace game {

class movement;
class targeting;

// Drives the level's camera rig from the player's movement once per frame. While the player
// fires at a target the view narrows, the camera closes in and the look point races to the
// target; while roaming the view widens, the camera pulls back and the look point settles ahead
// of the player. Every value drifts by frame-time steps between its limits. Level geometry
// between the player and the camera pulls the camera in front of it at once; geometry so near
// behind the player that the camera would end in the player's body (a back to the wall) makes it
// rise over the geometry and look down on the player instead.
//
// The rig's follow stage is cine->followStage; its aim stage cine->aimStage.
class cinemachineController : public playerCamera {
  public:
    // Designer values; the scene may override these defaults.
    float minDistance = 2.5f;
    float maxDistance = 3.0f;
    // Degrees.
    float minFOV = 115.0f;
    float maxFOV = 125.0f;
    // Vertical screen position of the look point (fraction from the top).
    float minY = 0.3f;
    float maxY = 0.34f;
    // Degrees per second.
    float FOVchangeSpeed = 20.0f;
    // Distance units per second.
    float DistanceChangeSpeed = 0.5f;

    // Handed over by the player when it starts.
    engine::Ref<movement> movementScript;
    engine::Ref<engine::Object> playerReference;
    // The rig on this object.
    engine::Ref<engine::VirtualCamera> cine;
    // "cinemachineLookAt", the steered look point, made when the controller begins.
    engine::Ref<engine::Object> lookDirection;
    // The driver on the main camera, updated by hand.
    engine::Ref<engine::CameraRigDriver> brain;
    // The guide that walks ahead to the exit, made when the controller begins.
    std::shared_ptr<const engine::Template> cineGuide;

    // The camera stays this far in front of geometry between it and the player.
    static constexpr float wallMargin = 0.2f;
    // Nearer than this the camera would stand in the player's body: rather than close in
    // further behind the player it rises to look down over the geometry.
    static constexpr float closestView = 1.0f;
    // Look point speeds (units per second) and how far ahead of the focus point it roams.
    static constexpr float targetLookSpeed = 20.0f;
    static constexpr float roamLookSpeed = 12.0f;
    static constexpr float roamLookAhead = 10.0f;
    // The guide starts at the player's forward direction times this, taken as a point.
    static constexpr float guideStart = 12.0f;
    // Limits of the aim stage's dead zone.
    static constexpr float minDeadZoneWidth = 0.02f;
    static constexpr float maxDeadZoneWidth = 0.3f;
    static constexpr float minDeadZoneHeight = 0.01f;
    static constexpr float maxDeadZoneHeight = 0.1f;

    // Takes the rig on this object (throws std::logic_error naming the object without one)
    // and publishes itself as the registry's cineController.
    void awake() override;
    // Takes the main camera's rig driver (throws std::logic_error when there is none) and
    // begins once the player has been handed over.
    void start() override;
    void onEnable() override;
    void onDisable() override;
    // Shows the rig through the main camera once everything that moves the player has moved
    // it, then keeps the camera in front of any geometry that would hide the player.
    void lateUpdate() override;

    // The player's start hands over its object and movement; the controller begins at once
    // when it has already started.
    void handOver(engine::Object& player, movement& moves) override;

    // Listener of the movement's targetingMode, once per frame.
    void targetMode(bool mode);
    // Narrows the aim's dead zone and raises the look point while focus, widens and lowers
    // them otherwise, by the frame time.
    void cameraRoam(bool focus);

  private:
    // Makes the look point, points the rig and the player's turning at it, listens to the
    // movement and places the guide.
    void begin();
    void listen();
    void stopListening();
    // Distance from the player to the first level geometry toward `eye`, if any lies within
    // `reach`.
    std::optional<float> geometryToward(engine::Vec3 eye, float reach) const;
    void keepPlayerInSight();
    // Pitches the camera down, about the player, just enough for nothing to stand between them
    // at the rig's distance (at least minDistance); pulls it in to `room` behind the player
    // when even looking straight down does not clear.
    void riseOverGeometry(float room);

    bool begun_ = false;
    engine::Ref<targeting> targeting_;
    // The movement listened to, which may be an earlier player's.
    engine::Ref<movement> listenedTo_;
    engine::ListenerHandle listening_;
};

}  // namespace game
