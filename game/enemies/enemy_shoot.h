#pragma once

#include <cstdint>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"

namespace engine {
class Animator;
class AudioSource;
class NavAgent;
class ParticleEmitter;
}  // namespace engine

namespace game {

class enemyPathing;
class properties;

// Fires the enemy's bullet emitter while the enemy attacks: fire opens 0.1 s into an attack,
// the shot sound repeats once per emitter cycle, and firing stops half an attack after the
// last notification. The emitter's cycle is the firing interval, set from the weapon's ROF.
class enemyShoot : public engine::Behaviour {
  public:
    engine::Ref<enemyPathing> enemyPathingScript;
    engine::Ref<engine::NavAgent> AI;
    engine::Ref<engine::Animator> anim;
    // Designer value: seconds of one attack.
    float attackAnimLength = 1.0f;
    // Seconds of attacking since the last reset.
    float timer = 0.0f;
    // The bullet emitter; its bullets make impacts owned by this enemy.
    engine::Ref<engine::ParticleEmitter> bulletParticle;
    // The bullet emitter's sound source.
    engine::Ref<engine::AudioSource> sfx;
    // Seconds since the last shot sound; high when created so that the first shot sounds.
    float dur = 0.0f;

    // Fire opens this long into an attack.
    static constexpr float openFireSeconds = 0.1f;
    // Bounds of the firing interval.
    static constexpr float shortestInterval = 0.01f;
    static constexpr float longestInterval = 2.5f;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Listener of the pathing's inAttackRange.
    void Attack();
    engine::Routine finishedShooting();

    // (100 - ROF) x 0.01 seconds, limited to 0.01-2.5.
    static float firingInterval(int32_t ROF);

  private:
    engine::Ref<properties> stats_;
    engine::ListenerHandle listening_;
};

}  // namespace game
