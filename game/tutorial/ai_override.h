#pragma once

#include "engine/math/math.h"
#include "engine/scene/ref.h"
#include "game/combat/tutorial_pilot.h"
#include "game/tutorial/pilot_course.h"

namespace engine {
class Animator;
class NavAgent;
class Object;
}  // namespace engine

namespace game {

class pilotSteering;
class shooting;
class tutorialParent;

// The automatic pilot of the first tutorial level. While an enemy is targeted it wanders
// around its own position and fires; otherwise it walks through the exit (where to, in both
// cases, is its pilotCourse's knowledge). Each switch is acted
// out by the tutorial canvas's finger: the pilot stands while the finger travels, and fires only
// once the finger is on the fire button. The moment the player touches a control the pilot hands
// the character over for good.
class AIOverride : public tutorialPilot {
  public:
    engine::Ref<engine::NavAgent> AI;
    engine::Ref<engine::Animator> anim;
    // The exit beacon's object.
    engine::Ref<engine::Object> target;
    // An enemy is targeted.
    bool targetMode = false;
    engine::Ref<shooting> shootingScript;
    // The position in the previous targeted frame.
    engine::Vec3 lastPos{0.0f};
    engine::Ref<tutorialParent> tutParent;
    // 0: the finger rests on the fire button, 1: on the move stick. Designer value at start.
    float FingerTransition = 1.0f;

    static constexpr float fightingSpeed = 3.5f;
    static constexpr float walkingSpeed = 7.0f;
    static constexpr float animationDirectionScale = -50.0f;

    // Takes the steering, the shooting, the animator, the tutorial canvas and the exit (throws
    // std::logic_error naming the object when its own pieces are missing).
    void start() override;
    void update() override;

    // Fire counts as held once the finger rests on the fire button.
    bool holdsFire() const override { return !handedOver_ && FingerTransition <= 0.0f; }
    bool handedOver() const { return handedOver_; }

  private:
    // The player moved the stick or pressed fire.
    bool playerTouchesAControl() const;
    void handOver();
    void fight(float dt);
    void walk(float dt);
    // Counts the finger's travel toward `rest` (0 or 1); the pilot stands until it arrives.
    void waitForFinger(float dt, float rest);

    engine::Ref<pilotSteering> steering_;
    pilotCourse course_;
    bool handedOver_ = false;
};

}  // namespace game
