/*
 * Turns the pathing's inAttackRange notifications into timed blows. Each notification runs Attack,
 * which holds the stance, advances dur by the frame time, strikes when due and restarts
 * finishedShooting. Once notifications stop, the last routine runs out and lets the enemy walk
 * again. The references that onEnable and Attack use are resolved in awake, so it has to run
 * first.
 */
#include "game/enemies/enemy_melee.h"

#include <stdexcept>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/navigation/nav_agent.h"
#include "engine/particles/particle_emitter.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/combat/impact_arming.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_attack_stance.h"
#include "game/enemies/enemy_pathing.h"
#include "game/enemies/enemy_properties.h"

namespace game {

void enemyMelee::awake() {
    enemyPathingScript = &object().requiredComponent<enemyPathing>("enemyMelee", "enemyPathing");
    AI = &object().requiredComponent<engine::NavAgent>("enemyMelee", "a navigation agent");
    anim = &object().requiredComponent<engine::Animator>("enemyMelee", "an animator");
    stats_ = &object().requiredComponent<enemyProperties>("enemyMelee", "enemyProperties");
    // Checked here so that a badly set up enemy fails at creation rather than at its first blow.
    if (!hitParticle || !hitParticle->getComponent<engine::ParticleEmitter>()) {
        throw std::logic_error("enemyMelee on '" + object().name() +
                               "' needs hitParticle: an object with a particle emitter");
    }
    if (!ImpactCollider) {
        throw std::logic_error("enemyMelee on '" + object().name() + "' needs an ImpactCollider");
    }
}

void enemyMelee::onEnable() {
    listening_ = enemyPathingScript->inAttackRange.add([this] { Attack(); });
}

void enemyMelee::onDisable() {
    // The handle kept from onEnable removes exactly this listener; the pathing may already be gone
    // by now.
    if (enemyPathingScript) enemyPathingScript->inAttackRange.remove(listening_);
}

void enemyMelee::Attack() {
    enterAttackStance(object(), *AI, *anim);
    dur += runtime().time().deltaTime();
    engine::ParticleEmitter* blow =
        hitParticle ? hitParticle->getComponent<engine::ParticleEmitter>() : nullptr;
    // With attackAnimLength 1, the blow lands once dur reaches 0.25, and at 0.5 the effect stops
    // and dur returns to 0, so the next one is due 0.25 seconds later. An effect that is still
    // playing holds back a second strike in the frames between.
    if (dur >= 0.25f * attackAnimLength && blow && !blow->playing()) strike();
    if (dur >= 0.5f * attackAnimLength) {
        stopBlow();
        dur = 0.0f;
    }
    // Restarting the wait at every notification means it can only run out after they cease.
    // Without the stop, earlier routines would end the stance in the middle of an attack.
    stopAllRoutines();
    startRoutine(finishedShooting());
}

// Relies on Attack having just found a live hitParticle with an emitter, so neither is checked
// again.
void enemyMelee::strike() {
    const engine::Object* player = gameManager::playerReference.get();
    if (!player) return;
    engine::Transform& place = hitParticle->transform();
    // The effect is moved before the impact is created, because the impact copies its position and
    // rotation.
    place.setPosition(player->transform().position());
    place.lookAt(-transform().position());
    hitParticle->getComponent<engine::ParticleEmitter>()->play();
    // The impact is centred on the player, so the blow reaches the player wherever it stands.
    engine::Object& impact =
        scene().instantiate(*ImpactCollider, place.position(), place.rotation());
    auto* arming = impact.getComponent<impactArming>();
    if (!arming) {
        throw std::logic_error("impact template '" + ImpactCollider->name() + "' of '" +
                               object().name() + "' has no impact behaviour to arm");
    }
    arming->Init(stats_.get(), 0, stats_->elementalIndex, false);
    if (sfx) sfx->play();
}

void enemyMelee::stopBlow() {
    if (!hitParticle) return;
    if (auto* blow = hitParticle->getComponent<engine::ParticleEmitter>()) blow->stop();
}

engine::Routine enemyMelee::finishedShooting() {
    // With attackAnimLength 1 and dur at 0.3, the enemy is released 0.7 seconds after the last
    // notification.
    co_await engine::seconds(attackAnimLength - dur);
    leaveAttackStance(*AI, *anim);
    // Notifications may end between the strike and the half mark, where Attack would have stopped
    // the effect. Clearing dur gives the next attack its full quarter of lead time.
    stopBlow();
    dur = 0.0f;
}

}  // namespace game
