#pragma once

#include <optional>

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"

namespace engine {
class Animator;
class Camera;
class RigidBody;
}  // namespace engine

namespace game {

class shooting;
class targeting;
class tutorialPilot;
class playerProperties;

// Turns the stick into camera-relative motion, runs the dive (a flick of an analogue or touch
// stick dives in its direction; a stick made of keys, where every tap would read as a flick,
// dives on the "Dive" button instead), decides each frame whether the player fires at a target
// (the fire flag) and raises targetingMode with it exactly once per frame.
class movement : public engine::Behaviour {
  public:
    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::Animator> anim;
    // Designer value: distance from the object's origin to its feet.
    float distToGround = 1.0f;
    // Raised once every frame with the fire flag; listeners add themselves when enabled.
    engine::Event<bool> targetingMode;
    engine::Ref<engine::Camera> mainCamera;
    bool isAlive = true;
    // Cleared while a loot or protocol window holds the player.
    bool movable = true;
    engine::Ref<shooting> shootingScript;
    // The stick is deflected this frame.
    bool isMoving = false;
    // Last camera-relative stick direction.
    engine::Vec3 lastDir{0.0f};
    // Seconds since the last dive started; also counts up from creation.
    float diveCountdown = 0.0f;
    // The current or last deflection of an analogue stick has lasted less than flickSeconds.
    bool diveReady = false;
    // Seconds the stick has been deflected without a break.
    float diveTimer = 0.0f;
    float diveDuration = 0.85f;
    bool isDiving = false;
    // The tutorial pilot of the same object, only at difficulty 0.
    engine::Ref<tutorialPilot> AIDemo;
    // The auxiliary object "cameraGround", made on first use.
    engine::Ref<engine::Object> newTransform;

    // Metres below where it last stood at which a falling player is put back on the floor.
    static constexpr float fallLimit = 3.0f;
    // How far from where it last stood the walkable point it is put back on may be.
    static constexpr float footingReach = 10.0f;

    // A deflection shorter than this is a flick.
    static constexpr float flickSeconds = 0.25f;
    static constexpr int32_t minPace = 100;
    static constexpr int32_t maxPace = 999;

    void awake() override;
    void update() override;

    // Puts "cameraGround" at (x of obj, the player's height, z of obj), turned to look at the
    // player, and returns it: its forward is the camera's view laid flat on the ground.
    engine::Transform& cameraGround(const engine::Transform& obj);
    // A ray straight down from the position, distToGround + 0.1 long, hits the ground.
    bool IsGrounded() const;

    // The fire flag of the last step.
    bool fireFlag() const { return fireFlag_; }
    // The pace: speed x 10 limited to minPace..maxPace.
    static int32_t pace(int32_t speed);

  private:
    bool fireHeld() const;
    engine::Vec3 cameraRelative(engine::Vec3 stickDirection);
    void raiseTargetingMode(bool mode);
    void faceFlat(engine::Vec3 point);
    void steer(engine::Vec3 motion, bool recharging);
    void showHealthBars() const;
    // Notes where a grounded player stands; puts a player fallen fallLimit below that back on
    // the walkable point nearest to it (a body pushed into a wall can drop out of the level,
    // and nothing else would ever bring it back).
    void keepOnTheFloor(bool grounded);

    engine::Ref<playerProperties> player_;
    engine::Ref<targeting> targeting_;
    bool fireFlag_ = false;
    // "Dive" was pressed and the dive has not started yet (it waits as a flick does).
    bool diveKeyed_ = false;
    // Where the player last stood on the ground.
    std::optional<engine::Vec3> footing_;
};

}  // namespace game
