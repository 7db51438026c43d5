#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/core/weapon.h"

namespace engine {
class ParticleEmitter;
class Template;
}  // namespace engine

namespace game {

// The combatant record of the player and of every enemy: the numbers the fight reads, the two
// weapon records whose flags decide what a hit does, and the effect emitters a hit or a nova
// plays. The emitters are single scene objects moved to the effect and replayed.
class properties : public engine::Behaviour {
  public:
    int32_t health = 0;
    // Flat reduction of every direct hit.
    int32_t armor = 0;
    // Flat reduction of every burn tick.
    int32_t DOTArmor = 0;
    int32_t damagePerBullet = 0;
    // Damage of one hit of weapon 0 and weapon 1.
    std::array<int32_t, 2> weaponDMG = {0, 0};
    // The weapon records; for the player the stat sheet's loadout itself (not a copy), so a
    // weapon replaced in the sheet takes effect at once.
    std::span<std::shared_ptr<weapon>> Weapon;
    // Seconds that the debuffs and burns of this combatant's hits last, before resistance.
    int32_t StatusDuration = 0;
    // Seconds that the hazard areas of this combatant's hits last.
    int32_t hazardDuration = 0;
    int32_t speed = 0;
    // Seconds taken off every debuff and burn this combatant suffers.
    int32_t statusResistance = 0;

    engine::Ref<engine::ParticleEmitter> DOTexplosionParticle;
    engine::Ref<engine::ParticleEmitter> DOTHealthParticle;
    engine::Ref<engine::ParticleEmitter> lightningParticle;
    engine::Ref<engine::ParticleEmitter> BigExplosionParticle;
    engine::Ref<engine::ParticleEmitter> explosionParticle;
    engine::Ref<engine::ParticleEmitter> lightiningNovaParticle;
    engine::Ref<engine::ParticleEmitter> deathNovaParticle;
    // Nova type 0, after a weapon swap.
    engine::Ref<engine::ParticleEmitter> swapNova;
    // Nova type 1, when a powerup is picked up.
    engine::Ref<engine::ParticleEmitter> powerupNova;
    // Nova type 2, when firing starts.
    engine::Ref<engine::ParticleEmitter> startFireNova;
    // Nova type 3, when firing stops.
    engine::Ref<engine::ParticleEmitter> stopFireNova;
    // Copied at the player when a swap knocks enemies back.
    std::shared_ptr<const engine::Template> knockbackObj;

    // An impact hit this combatant: start the debuffs whose flags are set, each for `dur`
    // seconds before the victim's resistance. The base does nothing.
    virtual void statusEffects(bool debuffArmor, bool debuffSpeed, bool debuffDamage,
                               bool debuffDOTArmor, bool debuffROF, int32_t dur);

    // The weapon record at `index`; throws std::out_of_range naming the index when the record
    // has no such weapon.
    weapon& weaponAt(int32_t index) const;

    // A ten-percent step: val x 10 / 100 truncated toward zero when active, else 0.
    static int32_t getTenPercent(int32_t val, bool active);

  protected:
    // Keeps a counter raised for as long as the routine that holds it runs; the routine may end
    // by finishing, by being stopped, or with its object.
    class RaisedCounter {
      public:
        explicit RaisedCounter(int32_t& counter) : counter_(counter) { ++counter_; }
        RaisedCounter(const RaisedCounter&) = delete;
        RaisedCounter& operator=(const RaisedCounter&) = delete;
        ~RaisedCounter() { --counter_; }

      private:
        int32_t& counter_;
    };

    // A timed effect is in force while its counter is not 0: 1 then, else 0.
    static int32_t inForce(int32_t counter);

    // The statusEffects of a record with the five reduce routines: starts one per true flag, in
    // the order armor, speed, damage, burn resistance, rate of fire, each with `dur`.
    template <class Record>
    void startDebuffs(Record& record, bool debuffArmor, bool debuffSpeed, bool debuffDamage,
                      bool debuffDOTArmor, bool debuffROF, int32_t dur) {
        if (debuffArmor) startRoutine(record.reduceArmor(dur));
        if (debuffSpeed) startRoutine(record.reduceSpeed(dur));
        if (debuffDamage) startRoutine(record.reduceDamage(dur));
        if (debuffDOTArmor) startRoutine(record.reduceDOTArmor(dur));
        if (debuffROF) startRoutine(record.reduceROF(dur));
    }

    // Keeps `counter` raised for dur - statusResistance whole seconds, the resistance read when
    // the debuff lands; 0 or less lasts until the next frame.
    engine::Routine debuff(int32_t& counter, int32_t dur);
};

}  // namespace game
