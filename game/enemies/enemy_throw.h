#pragma once

#include <memory>

#include "engine/math/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"

namespace engine {
class Animator;
class NavAgent;
class Template;
}  // namespace engine

namespace game {

class enemyPathing;
class properties;

// Throws an object at the player that explodes into an impact. Every notification restarts the
// throw, so a throw needs 0.75 s without a further one.
class enemyThrow : public engine::Behaviour {
  public:
    engine::Ref<enemyPathing> enemyPathingScript;
    engine::Ref<engine::NavAgent> AI;
    engine::Ref<engine::Animator> anim;
    // Designer values: seconds of one attack and the shape of the throw.
    float attackAnimLength = 1.0f;
    float strModifier = 2.0f;
    float yModifier = 1.0f;
    // Copied at the enemy for every throw: a rigid body with a projectile.
    std::shared_ptr<const engine::Template> throwable;

    // The wind-up before the throw leaves the hand.
    static constexpr float windUpSeconds = 0.75f;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Listener of the pathing's inAttackRange.
    void Attack();
    engine::Routine attacking();

    // Nearer than this the logarithm's base nears 1 and the push grows without bound, flinging
    // the throwable through the floor: a nearer player is thrown at as from this far.
    static constexpr float nearestThrowDistance = 2.0f;

    // The push given to a throwable at `thrownFrom` toward the player at `player`, thrown by an
    // enemy at `enemy`: 100 c (P.x - O.x, P.y + 10 b, P.z - O.z) with d the distance from the
    // player's chest (P + 0.5 up) to the enemy, at least nearestThrowDistance,
    // c = ln strModifier / ln d, b = ln(d yModifier).
    engine::Vec3 throwForce(engine::Vec3 player, engine::Vec3 thrownFrom, engine::Vec3 enemy) const;

  private:
    engine::Ref<properties> stats_;
    engine::ListenerHandle listening_;
};

}  // namespace game
