/*
 * Turns particle collisions into armed impacts. start takes the emitter and refuses a missing
 * effect or template, so the collision callback can use them untested. onParticleCollision then
 * handles the points on the struck object one by one: it places the effect, copies and arms an
 * impact there, plays sound and effect, and may push an enemy back.
 */
#include "game/combat/particle_controller.h"

#include <stdexcept>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/combat/enemy_combatant.h"
#include "game/combat/impact_arming.h"
#include "game/combat/properties.h"
#include "game/core/game_manager.h"

namespace game {
namespace {

// Whether the player's weapon at `index` pushes enemies back.
bool playerKnocksBack(int32_t index) {
    engine::Object* player = gameManager::playerReference.get();
    const properties* record = player ? player->getComponent<properties>() : nullptr;
    // No player, or a player without a record, means no knockback.
    return record && record->weaponAt(index).knockbackBullets;
}

}  // namespace

void particleController::start() {
    projectileParticle =
        &object().requiredComponent<engine::ParticleEmitter>("particleController", "an emitter");
    if (!impactParticle || !ImpactCollider) {
        throw std::logic_error("particleController on '" + object().name() +
                               "' needs its impactParticle and its ImpactCollider template");
    }
    sfx = impactParticle->object().getComponent<engine::AudioSource>();
}

void particleController::onParticleCollision(engine::Object& other) {
    // The buffer is a member reused between calls, so the points of the previous collision are
    // dropped first.
    collisionEvents.clear();
    projectileParticle->collisionEvents(other, collisionEvents);
    // The weapon's owner is looked up on the root of this emitter's hierarchy, so the emitter must
    // sit below its owner or on it.
    auto* owner = transform().root().object().getComponent<properties>();
    for (const engine::ParticleCollisionEvent& hit : collisionEvents) {
        // The single effect object is moved from point to point, facing along the surface normal.
        // This has to precede the copy, which takes its position and rotation from it.
        impactParticle->transform().setPositionAndRotation(hit.intersection,
                                                           engine::lookRotation(hit.normal));
        engine::Object& impact =
            object().scene().instantiate(*ImpactCollider, impactParticle->transform().position(),
                                         impactParticle->transform().rotation());
        auto* arming = impact.getComponent<impactArming>();
        if (!arming) {
            throw std::logic_error("impact template '" + ImpactCollider->name() + "' of '" +
                                   object().name() + "' has no impact behaviour to arm");
        }
        // The owner may be null here; impactCollider::Init then returns with its sphere still
        // disabled.
        arming->Init(owner, weaponIndex, elementIndex, isChainEffect);
        if (sfx && sfx->enabled()) sfx->play();
        impactParticle->play();
        if (auto* enemy = other.getComponent<enemyCombatant>();
            enemy && playerKnocksBack(weaponIndex))
            enemy->knockedBack(hit.intersection);
    }
}

}  // namespace game
