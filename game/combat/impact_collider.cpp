/*
 * Deals a weapon's damage and on-hit effects to opposing combatants that enter a briefly enabled
 * trigger sphere. awake leaves the sphere disabled; Init copies damage and flags from the owner,
 * sizes the sphere, checks the effect emitters, and only then enables the sphere and schedules the
 * impact's destruction. onTriggerEnter filters each collider, then matchingHit adds bonuses, burn
 * and effects before hit applies the damage and raises hitReport::landed. The hits share dmg and
 * others: a bonus stays in dmg for later hits, and emitParticles walks others over several frames.
 */
#include "game/combat/impact_collider.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/particles/particle_emitter.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/combat/effect_playback.h"
#include "game/combat/enemy_combatant.h"
#include "game/combat/health.h"
#include "game/combat/hit_report.h"
#include "game/combat/properties.h"
#include "game/combat/timed_life.h"

namespace game {

void impactCollider::awake() {
    col = &object().requiredComponent<engine::SphereCollider>("impactCollider", "a SphereCollider");
    col->setEnabled(false);
}

void impactCollider::arm(properties& owner, int32_t weaponIndex, int32_t elementIndex,
                         bool isChainEffect) {
    const weapon& w = owner.weaponAt(weaponIndex);
    eleIndex = elementIndex;
    ChainEffect = isChainEffect;
    ownerObject = &owner.object();
    dmg = owner.weaponDMG.at(static_cast<size_t>(weaponIndex));
    dotDur = owner.StatusDuration;
    DOTHealth = w.DOTHealth;
    lightningStrike = w.lightningStrike;
    lightningNova = w.lightningNova;
    explosion = w.explosion;
    DeathNova = w.deathNova;
    debuffArmor = w.debuffArmor;
    debuffDamage = w.debuffDamage;
    debuffDOTArmor = w.debuffDOTArmor;
    debuffSpeed = w.debuffSpeed;
    debuffROF = w.debuffROF;
}

void impactCollider::refuseMissingEffects() {
    std::string missing;
    // A slot counts only when its flag is set. DOTExplosionParticle, DOTHealthParticle and
    // burnParticle are not listed because the code that plays them tests for an empty slot itself.
    auto need = [&](bool flag, const engine::Ref<engine::ParticleEmitter>& slot, const char* name) {
        if (flag && !slot) missing += std::string(missing.empty() ? "" : ", ") + name;
    };
    need(lightningStrike, lightningParticle, "lightningParticle");
    need(explosion, BigExplosionParticle, "BigExplosionParticle");
    need(explosion, ExplosionParticle, "ExplosionParticle");
    need(lightningNova, LightningNovaParticle, "LightningNovaParticle");
    need(DeathNova, DeathNovaParticle, "DeathNovaParticle");
    if (missing.empty()) return;
    const std::string owner = ownerObject ? ownerObject->name() : std::string("no one");
    const std::string refusal = "impact '" + object().name() + "' armed by '" + owner +
                                "' lacks the effects its weapon's flags play: " + missing;
    // The message is put together first, while the object is still there to be named. Init
    // schedules the timed destruction only after this check, so a refused impact has to be removed
    // here.
    object().scene().destroy(object());
    throw std::invalid_argument(refusal);
}

void impactCollider::Init(properties* owner, int32_t weaponIndex, int32_t elementIndex,
                          bool isChainEffect) {
    if (!owner) return;
    arm(*owner, weaponIndex, elementIndex, isChainEffect);
    // Novas alone do not widen the impact.
    const bool area = (explosion || DOTHealth || lightningStrike) && !ChainEffect;
    // With the default sizes an explosion weapon gets a radius of 2.0, while its chain impact
    // stays at 0.5 whatever the flags say.
    col->radius = area ? AOESize : normalSize;
    lightningParticle = owner->lightningParticle;
    DOTExplosionParticle = owner->DOTexplosionParticle;
    DOTHealthParticle = owner->DOTHealthParticle;
    LightningNovaParticle = owner->lightiningNovaParticle;
    BigExplosionParticle = owner->BigExplosionParticle;
    ExplosionParticle = owner->explosionParticle;
    DeathNovaParticle = owner->deathNovaParticle;
    // Must follow the slot copies above, which it reads, and precede enabling the sphere:
    // matchingHit dereferences the big explosion and nova emitters without a test.
    refuseMissingEffects();
    col->setEnabled(true);
    object().scene().destroy(object(), lifeSeconds);
}

void impactCollider::onTriggerEnter(engine::Collider& other) {
    engine::Object& victim = other.object();
    auto* victimHealth = victim.getComponent<health>();
    if (!victimHealth) return;
    const bool seen = std::ranges::any_of(
        others, [&](const engine::Ref<engine::Collider>& hit) { return hit.get() == &other; });
    if (seen || ownerObject.get() == &victim) return;
    const bool ownerIsEnemy = ownerObject && ownerObject->getComponent<enemyCombatant>();
    auto* victimEnemy = victim.getComponent<enemyCombatant>();
    // Equal values mean both are enemies or neither is, so the hit is dropped. An owner that no
    // longer exists counts as not an enemy, so its impact can still hit enemies.
    if (ownerIsEnemy == (victimEnemy != nullptr)) return;

    // Kept before any bonus is added, so that each bonus of this hit is a tenth of the same number
    // instead of compounding.
    const int32_t base = dmg;
    // Recorded before the effects start, because emitParticles finds its victims in this list.
    others.emplace_back(&other);
    // A chain impact skips the element match, the bonuses and the status effects.
    if (ChainEffect) {
        hit(victim, *victimHealth, false);
        return;
    }
    // A victim that is not an enemy always counts as matching, so the weapon's flags work on the
    // player, but the hit is reported as a bonus only for an enemy.
    const bool matches = !victimEnemy || victimEnemy->elementalIndex == eleIndex;
    if (matches) matchingHit(victim, *victimHealth, base);
    hit(victim, *victimHealth, matches && victimEnemy);
    victimHealth->propScript->statusEffects(debuffArmor, debuffSpeed, debuffDamage, debuffDOTArmor,
                                            debuffROF, dotDur);
}

void impactCollider::hit(engine::Object& victim, health& victimHealth, bool bonus) {
    // The dealt amount is the drop in health, not dmg: a fall from 80 to 62 reports 18.
    const int32_t before = victimHealth.propScript->health;
    victimHealth.applyDamage(dmg);
    hitReport::landed.raise({&victim, victim.transform().position() + engine::Vec3{0, 1, 0},
                             before - victimHealth.propScript->health, eleIndex, bonus});
}

void impactCollider::matchingHit(engine::Object& victim, health& victimHealth, int32_t base) {
    engine::Random& random = runtime().random();
    const engine::Vec3 here = transform().position();
    // The order of the bonuses matters to the burn, which takes dmg as it stands when it starts.
    // With base 50 against an enemy and all flags set, the burn gets 55, while the hit that
    // follows gets 65 after lightning and explosion add 5 each. A base below 10 adds nothing, as
    // the division drops the fraction.
    if (!victimHealth.isPlayer()) dmg += base / 10;
    if (DOTHealth) {
        if (DOTExplosionParticle) playEffectAt(*DOTExplosionParticle, here, random);
        startBurn(victim, victimHealth);
    }
    if (lightningStrike) dmg += base / 10;
    if (explosion) {
        dmg += base / 10;
        playEffectAt(*BigExplosionParticle, here, random);
    }
    if (lightningNova) playEffectAt(*LightningNovaParticle, here, random);
    const properties& victimRecord = *victimHealth.propScript;
    // Judged before hit applies the damage: with health 40 and armor 20, a dmg of 60 plays the
    // nova and 59 does not. The sum is made in 64 bits so that two large values cannot overflow.
    if (DeathNova && static_cast<int64_t>(dmg) >=
                         static_cast<int64_t>(victimRecord.health) + victimRecord.armor) {
        playEffectAt(*DeathNovaParticle, victim.transform().position(), random);
    }
    startRoutine(emitParticles());
}

void impactCollider::startBurn(engine::Object& victim, health& victimHealth) {
    victimHealth.applyDOT(dmg, dotDur, this);
    if (!burnParticle) return;
    engine::Object& effect = object().scene().instantiate(
        *burnParticle, victim.transform().position(), victim.transform().rotation(), &victim);
    // Resistance shortens the visible burn but not the removal delay below: dotDur 5 with
    // resistance 2 emits for 3 seconds, and the copy is removed after 7. Resistance above dotDur
    // gives a duration of 0.
    const int32_t burning = dotDur - victimHealth.propScript->statusResistance;
    engine::ParticleEmitter::setDurationInChildren(effect,
                                                   static_cast<float>(std::max(burning, 0)));
    if (auto* emitter = effect.getComponentInChildren<engine::ParticleEmitter>(false))
        emitter->play();
    effect.addComponent<timedLife>().destroyDelay =
        static_cast<float>(dotDur) + burnEffectExtraSeconds;
}

// Each pass over the victims ends before the next begins, so three victims with lightning and
// explosion take six frames.
engine::Routine impactCollider::emitParticles() {
    if (lightningStrike) co_await showOnVictims(lightningParticle);
    if (DOTHealth && DOTHealthParticle) co_await showOnVictims(DOTHealthParticle);
    if (explosion) co_await showOnVictims(ExplosionParticle);
}

engine::Routine impactCollider::showOnVictims(engine::Ref<engine::ParticleEmitter> effect) {
    // The list may grow while this runs; later victims are reached if not yet passed.
    for (size_t i = 0; i < others.size(); ++i) {
        // Indexing stays valid when a new hit makes the vector reallocate between frames. A
        // collider that has gone plays nothing but still uses up its frame.
        if (engine::Collider* hit = others[i].get(); hit && effect)
            playEffectAt(*effect, hit->transform().position(), runtime().random());
        co_await engine::endOfFrame();
    }
}

// Also drops entries whose collider has gone; that test comes first because the second one
// dereferences the entry.
void impactCollider::forget(const engine::Object& victim) {
    std::erase_if(others, [&](const engine::Ref<engine::Collider>& hit) {
        return !hit || &hit->object() == &victim;
    });
}

}  // namespace game
