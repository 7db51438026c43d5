#pragma once

#include <memory>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"

namespace engine {
class Animator;
class AudioSource;
class NavAgent;
class Template;
}  // namespace engine

namespace game {

class enemyPathing;
class enemyProperties;

// A blow that lands on the player. Meant to be told every frame while the enemy is in range:
// the first blow lands a quarter of an attack in, then one every half attack; the enemy walks
// again attackAnimLength - dur seconds after the last notification.
class enemyMelee : public engine::Behaviour {
  public:
    engine::Ref<enemyPathing> enemyPathingScript;
    engine::Ref<engine::NavAgent> AI;
    engine::Ref<engine::Animator> anim;
    // The blow effect: an object with an emitter, moved to the player for every blow.
    engine::Ref<engine::Object> hitParticle;
    // The impact copied at every blow.
    std::shared_ptr<const engine::Template> ImpactCollider;
    // Designer value: seconds of one attack.
    float attackAnimLength = 1.0f;
    // The enemy's sound source, played with every blow.
    engine::Ref<engine::AudioSource> sfx;
    // Seconds into the current blow.
    float dur = 0.0f;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Listener of the pathing's inAttackRange.
    void Attack();
    engine::Routine finishedShooting();

  private:
    void strike();
    void stopBlow();

    engine::Ref<enemyProperties> stats_;
    engine::ListenerHandle listening_;
};

}  // namespace game
