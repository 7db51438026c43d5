#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/math/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/ref.h"
#include "game/combat/enemy_combatant.h"

namespace engine {
class NavAgent;
class RigidBody;
}  // namespace engine

namespace game {

// The enemy's combatant record. Scales the designer's base stats to the run's difficulty when
// the enemy is created, joins the player's list of living enemies when it starts, holds what
// the enemy may drop, suffers the timed debuffs of the player's hits and is knocked back by
// knockback bullets.
class enemyProperties : public enemyCombatant {
  public:
    // The title, element and drops are enemyCombatant's, where combat reads them.

    // Running debuff routines of each kind; the debuff is in force while its count is not 0.
    int32_t debuffSpeed = 0;
    int32_t debuffROF = 0;
    int32_t debuffDMG = 0;
    int32_t debuffArmor = 0;
    int32_t debuffDOTArmor = 0;
    // The undebuffed values, fixed when the enemy is created (after scaling).
    int32_t savedSpeed = 0;
    int32_t savedROF = 0;
    int32_t savedDMG = 0;
    int32_t savedArmor = 0;
    int32_t savedDOTArmor = 0;
    // Kinematic while the navigation agent drives the enemy; dynamic during a knockback.
    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::NavAgent> agent;

    // Designer values of the enemy's weapon; entry 0 of Weapon.
    std::array<std::shared_ptr<weapon>, 1> weaponRecords{std::make_shared<weapon>()};

    // The knockback push: an explosion force of this size and radius around the hit.
    static constexpr float knockbackForce = 2000.0f;
    static constexpr float knockbackRadius = 5.0f;

    enemyProperties();

    void awake() override;
    void start() override;
    void update() override;

    // One debuff routine per true flag, in the order armor, speed, damage, burn resistance,
    // rate of fire, each lasting dur - statusResistance whole seconds (at least one frame).
    void statusEffects(bool debuffArmor, bool debuffSpeed, bool debuffDamage, bool debuffDOTArmor,
                       bool debuffROF, int32_t dur) override;
    // Starts the knockback routine away from `loc`.
    void knockedBack(engine::Vec3 loc) override;
    // The isAlive of the enemy's pathing; false without one.
    bool walking() const override;
    void stopWalking() override;

    // A base stat grown with the difficulty d: round((X + d * (X / 10)) ^ 1.25) with the sheet
    // rounding. Throws std::out_of_range naming the value when the result does not fit int32.
    static int32_t scaledStat(int32_t base, int32_t difficulty);

    // Re-derives the debuffed values from the saved ones.
    void deriveStats();

    engine::Routine reduceArmor(int32_t dur);
    engine::Routine reduceSpeed(int32_t dur);
    engine::Routine reduceDamage(int32_t dur);
    engine::Routine reduceDOTArmor(int32_t dur);
    engine::Routine reduceROF(int32_t dur);
    engine::Routine knock(engine::Vec3 loc);
};

}  // namespace game
