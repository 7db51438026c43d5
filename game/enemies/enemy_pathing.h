#pragma once

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

namespace game {

class properties;

// Walks the enemy over the navigation mesh toward or around the player and tells the enemy's
// attack behaviours when to attack. The behaviour class follows from rangeFromTarget alone: up
// to 2 a melee chaser, up to 15 a mid-range fighter that takes up a position near the player,
// beyond that a long-range wanderer.
class enemyPathing : public engine::Behaviour {
  public:
    engine::Ref<engine::NavAgent> AI;
    engine::Ref<engine::Animator> anim;
    // The player, taken when the enemy starts.
    engine::Ref<engine::Object> target;
    // Designer value: attack range and behaviour class.
    float rangeFromTarget = 2.0f;
    // Raised when the enemy attacks; the attack behaviours of this object listen while enabled.
    engine::Event<> inAttackRange;
    // Set when the enemy starts, cleared at its death.
    bool isAlive = false;
    // Seconds for the melee and long-range classes; the state for the mid-range class.
    float chaseCounter = 0.0f;

    // Upper bounds of the melee and mid-range classes.
    static constexpr float meleeRange = 2.0f;
    static constexpr float midRange = 15.0f;
    // The mid-range states.
    static constexpr float choosing = 0.0f;
    static constexpr float inPosition = 1.0f;
    static constexpr float travelling = 99.0f;
    // How often a melee chaser refreshes its chase, and the long-range class its wandering.
    static constexpr float meleeRefreshSeconds = 1.0f;
    static constexpr float wanderSeconds = 3.0f;
    // How near the player a long-range enemy out of range heads.
    static constexpr float closeInRange = 3.0f;
    static constexpr float maxAgentSpeed = 999.0f;

    void start() override;
    void update() override;

    // A random reachable point near `center` (randomNavPoint).
    engine::Vec3 RandomPoint(engine::Vec3 center, float range);

  private:
    void meleeChase(float dist);
    void takePosition(float dist);
    void wander(float dist);
    bool arrived() const;
    engine::Vec3 playerPosition() const;
    engine::Vec3 ownPosition() const;

    engine::Ref<properties> stats_;
};

}  // namespace game
