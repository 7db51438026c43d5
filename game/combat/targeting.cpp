/*
 * Chooses what the player aims at and publishes it as gameManager::nearestEnemy. Each frame it
 * prunes the enemy list, places the marker, reads a lock tap and then picks the target, with a
 * locked enemy taking precedence over the nearest one. The scan flag, driven by the movement's
 * targetingMode notification, gates both locking and retargeting, so the target holds while the
 * player fires. The scan measures from tempCamPos, which computeFocusPoint must have refreshed
 * beforehand.
 */
#include "game/combat/targeting.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/runtime.h"
#include "game/combat/movement.h"
#include "game/combat/player_properties.h"
#include "game/core/game_manager.h"

namespace game {

void targeting::awake() {
    movementScript = &object().requiredComponent<movement>("targeting", "a movement behaviour");
}

void targeting::onEnable() {
    if (movementScript) {
        listening_ = movementScript->targetingMode.add([this](bool mode) { startShooting(mode); });
    }
}

void targeting::onDisable() {
    if (movementScript) movementScript->targetingMode.remove(listening_);
    listening_ = {};
}

void targeting::update() {
    // Pruning comes first so that the empty test in followEnemies counts only objects that still
    // exist.
    std::erase_if(allEnemies, [](const engine::Ref<engine::Object>& enemy) { return !enemy; });
    placeIndicator();
    lockByTap();
    followEnemies();
}

void targeting::placeIndicator() {
    engine::Object* marker = targetIndicator.get();
    if (!marker) return;
    if (engine::Object* locked = lockedEnemy.get()) {
        // The identity rotation keeps the marker level whichever way the enemy turns.
        marker->transform().setPositionAndRotation(locked->transform().position(),
                                                   engine::kIdentity);
    } else {
        marker->transform().setPosition(parkedIndicator);
    }
}

void targeting::lockByTap() {
    const engine::Input& input = runtime().input();
    // A press taken by a touch button is not a tap on the world.
    if (!input.pointerDown() || input.pointerOverUi() || !scan) return;
    engine::Camera* camera = movementScript->mainCamera.get();
    auto* world = scene().findModule<engine::PhysicsWorld>();
    if (!camera || !world) return;
    const auto ray = camera->screenPointToRay(input.pointerPosition());
    const auto hit = world->raycast(ray.origin, ray.direction, lockRayLength);
    if (!hit) return;
    engine::Object& tapped = *hit->object;
    // Tapping the locked enemy again releases the lock; the next scan then chooses by distance.
    if (lockedEnemy == &tapped) {
        lockedEnemy.reset();
        return;
    }
    // Enemies are the combatants other than the player.
    auto* record = tapped.getComponent<properties>();
    // Tapping anything else, such as a wall, leaves the current lock in place.
    if (record && !dynamic_cast<playerProperties*>(record)) lockedEnemy = &tapped;
}

void targeting::followEnemies() {
    engine::Object* attack = gameManager::CFAttackButton.get();
    engine::Object* swap = gameManager::CFSwapButton.get();
    if (allEnemies.empty()) {
        deactivateTimer += runtime().time().deltaTime();
        // The timer starts at 3, so a level that begins without enemies hides the buttons as soon
        // as any time has passed, not after a three-second wait.
        if (deactivateTimer > buttonsLingerSeconds) {
            if (swap) swap->setActive(false);
            if (attack) attack->setActive(false);
        }
        return;
    }
    deactivateTimer = 0.0f;
    if (attack) attack->setActive(true);
    if (swap && gameManager::difficultyModifier > 5) swap->setActive(true);
    if (!scan) return;
    if (lockedEnemy) {
        gameManager::nearestEnemy = lockedEnemy;
    } else {
        ScanLogicalTarget();
    }
}

void targeting::ScanLogicalTarget() {
    float best = farAway;
    for (const auto& enemy : allEnemies) {
        if (!enemy) continue;
        const float distance = engine::distance(enemy->transform().position(), tempCamPos);
        if (distance < best) {
            best = distance;
            gameManager::nearestEnemy = enemy;
        }
    }
}

void targeting::computeFocusPoint() {
    const engine::Vec3 player = transform().position();
    engine::Camera* camera = movementScript->mainCamera.get();
    // With no camera the focus is the player itself, so the scan picks the enemy closest to the
    // player.
    if (!camera) {
        tempCamPos = player;
        return;
    }
    const engine::Vec3 eye = camera->transform().position();
    // The eye is brought to the player's height so that the direction is horizontal. With the
    // player at (0, 1, 0) and the eye at (0, 9, -10), the focus is (0, 1, 5).
    tempCamPos = player + 5.0f * engine::normalized(player - engine::Vec3{eye.x, player.y, eye.z});
}

}  // namespace game
