/*
 * Hands the player's effect emitters and knockback template to the combatant record beside it,
 * once, in awake. The weapon list is not passed on here; shooting reads it from this behaviour.
 */
#include "game/combat/player_directory.h"

#include "engine/scene/object.h"
#include "game/combat/properties.h"

namespace game {

void PlayerDirectory::awake() {
    auto* record = &object().requiredComponent<properties>("PlayerDirectory",
                                                           "a combatant record (properties)");
    // The names differ between the two sides, so this pairing decides which effect plays:
    // novaBlueBullet becomes swapNova, which unleashNova plays for type 0.
    record->DOTexplosionParticle = fireExplosion;
    record->DOTHealthParticle = impactFire;
    record->lightningParticle = strikeLightning;
    record->BigExplosionParticle = BigExplosion;
    record->explosionParticle = impactExplosion;
    record->lightiningNovaParticle = novaLightning;
    record->deathNovaParticle = novaRingGreen;
    record->swapNova = novaBlueBullet;
    record->powerupNova = novaPurpleBall;
    record->startFireNova = novaFireBall;
    record->stopFireNova = novaGreenBall;
    record->knockbackObj = knockbackObj;
}

}  // namespace game
