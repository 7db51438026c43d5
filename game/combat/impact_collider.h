#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/ref.h"
#include "game/combat/impact_arming.h"

namespace engine {
class Collider;
class Object;
class ParticleEmitter;
class SphereCollider;
class Template;
}  // namespace engine

namespace game {

class health;

// A short-lived trigger sphere placed where a bullet, blow or thrown object lands. It carries
// the damage and on-hit flags of its owner's weapon and applies them once to every opposing
// combatant inside it: the player's impacts hit only enemies, an enemy's only the player.
class impactCollider : public impactArming {
  public:
    // Copied onto a burning victim.
    std::shared_ptr<const engine::Template> burnParticle;
    int32_t eleIndex = 0;
    // Sphere radius of a plain impact and of an area impact.
    float normalSize = 0.5f;
    float AOESize = 2.0f;
    engine::Ref<engine::ParticleEmitter> lightningParticle;
    engine::Ref<engine::ParticleEmitter> DOTExplosionParticle;
    engine::Ref<engine::ParticleEmitter> DOTHealthParticle;
    engine::Ref<engine::ParticleEmitter> LightningNovaParticle;
    engine::Ref<engine::ParticleEmitter> BigExplosionParticle;
    engine::Ref<engine::ParticleEmitter> ExplosionParticle;
    engine::Ref<engine::ParticleEmitter> DeathNovaParticle;
    // Colliders this impact has hit; each is hit once.
    std::vector<engine::Ref<engine::Collider>> others;
    // Damage of the next hit; grows with the bonuses of matching hits.
    int32_t dmg = 0;
    // Burn and debuff length in seconds.
    int32_t dotDur = 0;
    bool DOTHealth = false;
    bool lightningStrike = false;
    bool lightningNova = false;
    bool DeathNova = false;
    bool explosion = false;
    bool debuffArmor = false;
    bool debuffDamage = false;
    bool debuffDOTArmor = false;
    bool debuffSpeed = false;
    bool debuffROF = false;
    engine::Ref<engine::SphereCollider> col;
    engine::Ref<engine::Object> ownerObject;
    // A chain impact deals plain damage only.
    bool ChainEffect = false;

    // An armed impact hits for this long.
    static constexpr float lifeSeconds = 0.15f;
    // A burn effect copy outlives the burn by this long.
    static constexpr float burnEffectExtraSeconds = 2.0f;

    // Takes the sphere collider and disables it until the impact is armed; throws
    // std::logic_error naming the object when it has none.
    void awake() override;
    // Throws std::invalid_argument as refuseMissingEffects says.
    void Init(properties* owner, int32_t weaponIndex, int32_t elementIndex,
              bool isChainEffect) override;
    void onTriggerEnter(engine::Collider& other) override;

    // Shows the lightning, burn and explosion effects on every victim so far, one a frame.
    engine::Routine emitParticles();
    // Lets the colliders of `victim` be hit again (a burn of this impact ended on it).
    void forget(const engine::Object& victim);

  protected:
    // What a plain impact and a lingering area share: owner, damage and the weapon's flags.
    void arm(properties& owner, int32_t weaponIndex, int32_t elementIndex, bool isChainEffect);
    // Every effect the weapon's flags play must have its emitter: otherwise the impact is
    // destroyed and std::invalid_argument names it, its owner and the empty slots, here at
    // arm time rather than at the hit inside a physics callback.
    void refuseMissingEffects();

  private:
    // Applies the damage and reports the hit (bonus: the element matched an enemy).
    void hit(engine::Object& victim, health& victimHealth, bool bonus);
    void matchingHit(engine::Object& victim, health& victimHealth, int32_t base);
    void startBurn(engine::Object& victim, health& victimHealth);
    engine::Routine showOnVictims(engine::Ref<engine::ParticleEmitter> effect);
};

}  // namespace game
