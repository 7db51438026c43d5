/*
 * Turns the pathing's attack notifications into bullets and shot sounds. Each notification
 * advances two clocks by the frame time, keeps the emitter running once the opening delay has
 * passed, and restarts the routine that ends the attack. Firing therefore lasts as long as
 * notifications arrive faster than half an attack length.
 */
#include "game/enemies/enemy_shoot.h"

#include <stdexcept>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/navigation/nav_agent.h"
#include "engine/particles/particle_emitter.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "game/combat/properties.h"
#include "game/enemies/enemy_attack_stance.h"
#include "game/enemies/enemy_pathing.h"

namespace game {

void enemyShoot::awake() {
    // Meant to exceed the emitter's duration, so that the first shot sounds without waiting a full
    // cycle.
    dur = 99.0f;
    if (!bulletParticle) {
        throw std::logic_error("enemyShoot on '" + object().name() + "' needs a bulletParticle");
    }
    sfx = bulletParticle->object().getComponent<engine::AudioSource>();
    AI = &object().requiredComponent<engine::NavAgent>("enemyShoot", "a navigation agent");
    anim = &object().requiredComponent<engine::Animator>("enemyShoot", "an animator");
    enemyPathingScript = &object().requiredComponent<enemyPathing>("enemyShoot", "enemyPathing");
    stats_ = &object().requiredComponent<properties>("enemyShoot", "a combatant record");
}

void enemyShoot::onEnable() {
    // The handle is kept so that onDisable removes exactly this listener. awake must have found
    // the pathing by now.
    listening_ = enemyPathingScript->inAttackRange.add([this] { Attack(); });
}

void enemyShoot::onDisable() {
    if (enemyPathingScript) enemyPathingScript->inAttackRange.remove(listening_);
}

// ROF 80 gives 0.2 s; ROF 100 or more gives the shortest interval, and ROF -200 would give 3 s but
// is held to 2.5. The subtraction is done in 64 bits so an extreme ROF cannot overflow it.
float enemyShoot::firingInterval(int32_t ROF) {
    return engine::clamp(static_cast<float>(100 - int64_t{ROF}) * 0.01f, shortestInterval,
                         longestInterval);
}

void enemyShoot::Attack() {
    enterAttackStance(object(), *AI, *anim);
    const float dt = runtime().time().deltaTime();
    dur += dt;
    timer += dt;
    // With frames of 0.03 s the fourth notification is the first to open fire, at 0.12 s.
    if (timer > openFireSeconds && bulletParticle) {
        if (!bulletParticle->playing()) bulletParticle->play();
        if (dur >= bulletParticle->duration()) {
            dur = 0.0f;
            if (sfx) sfx->play();
        }
    }
    // Cancelling the pending finish before starting a new one measures the delay from the latest
    // notification.
    stopAllRoutines();
    startRoutine(finishedShooting());
    // A rate-of-fire debuff lowers ROF and so lengthens every emitter's cycle.
    engine::ParticleEmitter::setDurationInChildren(object(),
                                                   firingInterval(stats_->weaponAt(0).ROF));
}

engine::Routine enemyShoot::finishedShooting() {
    co_await engine::seconds(0.5f * attackAnimLength);
    leaveAttackStance(*AI, *anim);
    // The emitter may be gone by now.
    if (bulletParticle) bulletParticle->stop();
    timer = 0.0f;
    dur = 0.0f;
}

}  // namespace game
