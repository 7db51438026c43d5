#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/math.h"
#include "game/combat/properties.h"

namespace engine {
class Template;
}

namespace game {

// An enemy's combatant record as combat's hits and deaths see it: impacts tell enemies from
// the player by it, knockback bullets push it, and its health rolls its drops, shows it on the
// enemy bar and ends its walking. The enemy's record (enemyProperties) derives from it, so that
// combat never names the enemy subsystem.
class enemyCombatant : public properties {
  public:
    // Shown on the enemy health bar, with the description under it.
    std::string enemyTitle;
    std::string enemyDescription;
    // The player's hits unfold their elemental effects only against their own element; also
    // the colour of the health bar texts and the element of this enemy's melee hits.
    int32_t elementalIndex = 0;
    // What this enemy can drop when it dies.
    std::shared_ptr<const engine::Template> powerupSpeed;
    std::shared_ptr<const engine::Template> powerupROF;
    std::shared_ptr<const engine::Template> powerupDMG;
    std::shared_ptr<const engine::Template> powerupArmor;
    std::shared_ptr<const engine::Template> powerupDOTArmor;
    std::shared_ptr<const engine::Template> lootDrop;
    std::shared_ptr<const engine::Template> protocolDrop;
    std::shared_ptr<const engine::Template> healthPack;
    // Equipment drops one kill in (101 - dropChance).
    int32_t dropChance = 0;

    // Pushes the enemy away from `loc`.
    virtual void knockedBack(engine::Vec3 loc) = 0;
    // Whether the enemy still walks: true from its start until its first death.
    virtual bool walking() const = 0;
    // Its first death: the walking ends for good.
    virtual void stopWalking() = 0;
};

}  // namespace game
