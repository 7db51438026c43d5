/*
 * Gives the drops their shared conditions and effects. levelClear and findWindowOpen decide
 * whether a trigger may be armed, holdToucher freezes the player on contact, and release undoes
 * that when the drop goes. settle is separate: it ends the drop's own physics.
 */
#include "game/loot/pickup_hold.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/combat/movement.h"
#include "game/combat/player_collider.h"
#include "game/combat/player_properties.h"
#include "game/combat/targeting.h"
#include "game/core/game_manager.h"
#include "game/loot/loot_window.h"
#include "game/loot/protocol_window.h"

namespace game::pickupHold {

// A player without a targeting component also yields false, so a drop stays disarmed when the
// enemy list cannot be read.
bool levelClear() {
    engine::Object* player = gameManager::playerReference.get();
    const auto* aim = player ? player->getComponent<targeting>() : nullptr;
    return aim && aim->allEnemies.empty();
}

bool findWindowOpen() {
    const auto open = [](const auto& window) {
        return window && window->object().activeInHierarchy();
    };
    return open(gameManager::lootWindow) || open(gameManager::protocolWindow);
}

// Steering, body and both panels are each optional; what is absent is skipped and the player still
// counts as held.
engine::Object* holdToucher(const engine::Collider& other) {
    if (!carriesPlayerProperties(other)) return nullptr;
    auto* toucher = other.object().getComponentInParent<playerProperties>();
    if (!toucher) return nullptr;
    engine::Object& player = toucher->object();
    if (auto* steering = player.getComponent<movement>()) steering->movable = false;
    if (auto* body = player.getComponent<engine::RigidBody>()) body->setVelocity({0, 0, 0});
    if (gameManager::controlFreak) gameManager::controlFreak->setActive(false);
    if (gameManager::upgradePanel) gameManager::upgradePanel->setActive(false);
    return &player;
}

void release(engine::Object& player) {
    if (gameManager::controlFreak) gameManager::controlFreak->setActive(true);
    if (auto* steering = player.getComponent<movement>()) steering->movable = true;
}

// rb must be set on entry. It is the caller's own reference, and resetting it makes a caller's
// test of rb fail from then on, so a drop settles once.
void settle(engine::Behaviour& drop, engine::Ref<engine::RigidBody>& rb) {
    drop.scene().destroy(*rb);
    rb.reset();
    if (auto* box = drop.getComponent<engine::BoxCollider>()) drop.scene().destroy(*box);
}

}  // namespace game::pickupHold
