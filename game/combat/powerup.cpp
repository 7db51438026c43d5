/*
 * Gives a touching player healing, timed buffs and, with the right perk, a nova, then removes the
 * pickup. An untouched one goes through the delayed destroy set in start.
 */
#include "game/combat/powerup.h"

#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/combat/health.h"
#include "game/combat/player_properties.h"
#include "game/combat/shooting.h"

namespace game {

void powerup::start() {
    object().scene().destroy(object(), lyingSeconds);
}

void powerup::onTriggerEnter(engine::Collider& other) {
    engine::Object& toucher = other.object();
    auto* player = toucher.getComponent<playerProperties>();
    // Taken once, even when the player touches it with two colliders in one step.
    if (!player || object().destroying()) return;
    if (healthPack) {
        // Without a health component the healing is skipped, but the pickup is still used up.
        if (auto* hp = toucher.getComponent<health>()) hp->heal(healPercent);
    }
    player->powerupEffect(speedBuff, ROFBuff, damageBuff, armorBuff, DOTArmorBuff);
    // Health packs count here too. The nova plays at once, without the queue and cooldown used in
    // shooting.
    if (player->novaWhenPickupPowerups) {
        if (auto* gun = toucher.getComponent<shooting>()) gun->unleashNova(1);
    }
    object().scene().destroy(object());
}

}  // namespace game
