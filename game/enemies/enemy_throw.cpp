/*
 * Makes an enemy throw an armed object at the player when its pathing reports an attack. A
 * notification puts the enemy in its attack stance and restarts a routine that winds up, creates
 * and arms the throwable, pushes it and finally leaves the stance. A new notification before the
 * wind-up ends cancels that throw; a later one cancels just the wait to leave the stance.
 */
#include "game/enemies/enemy_throw.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/animation/animator.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/combat/properties.h"
#include "game/combat/throwable_arming.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_attack_stance.h"
#include "game/enemies/enemy_pathing.h"

namespace game {

void enemyThrow::awake() {
    enemyPathingScript = &object().requiredComponent<enemyPathing>("enemyThrow", "enemyPathing");
    AI = &object().requiredComponent<engine::NavAgent>("enemyThrow", "a navigation agent");
    anim = &object().requiredComponent<engine::Animator>("enemyThrow", "an animator");
    stats_ = &object().requiredComponent<properties>("enemyThrow", "a combatant record");
    if (!throwable) {
        throw std::logic_error("enemyThrow on '" + object().name() + "' needs a throwable");
    }
}

void enemyThrow::onEnable() {
    listening_ = enemyPathingScript->inAttackRange.add([this] { Attack(); });
}

void enemyThrow::onDisable() {
    if (enemyPathingScript) enemyPathingScript->inAttackRange.remove(listening_);
}

void enemyThrow::Attack() {
    enterAttackStance(object(), *AI, *anim);
    stopAllRoutines();
    startRoutine(attacking());
}

engine::Vec3 enemyThrow::throwForce(engine::Vec3 player, engine::Vec3 thrownFrom,
                                    engine::Vec3 enemy) const {
    const float d = std::max(engine::distance(player + engine::Vec3{0.0f, 0.5f, 0.0f}, enemy),
                             nearestThrowDistance);
    const float c = std::log(strModifier) / std::log(d);
    const float b = std::log(d * yModifier);
    const engine::Vec3 force =
        100.0f * c *
        engine::Vec3{player.x - thrownFrom.x, player.y + 10.0f * b, player.z - thrownFrom.z};
    // A strModifier or yModifier of 0 or less makes a logarithm infinite or undefined. Such a
    // throw gets no push, which keeps invalid numbers out of the physics body.
    return std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z)
               ? force
               : engine::Vec3{0.0f};
}

engine::Routine enemyThrow::attacking() {
    co_await engine::seconds(windUpSeconds);
    engine::Object& thrown =
        scene().instantiate(*throwable, transform().position(), transform().rotation());
    auto* arming = thrown.getComponent<throwableArming>();
    if (!arming) {
        throw std::logic_error("throwable template '" + throwable->name() + "' of '" +
                               object().name() + "' has nothing to arm it");
    }
    // Armed before it is pushed, with this enemy's combatant record, so it is ready before it
    // moves.
    arming->init(stats_.get(), 0);
    const engine::Object* player = gameManager::playerReference.get();
    auto* body = thrown.getComponent<engine::RigidBody>();
    // Without a player or a rigid body the armed throwable stays where it was created, unpushed,
    // and the attack still finishes normally.
    if (player && body) {
        body->addForce(throwForce(player->transform().position(), thrown.transform().position(),
                                  transform().position()),
                       engine::ForceMode::Force);
    }
    co_await engine::seconds(0.5f * attackAnimLength);
    leaveAttackStance(*AI, *anim);
}

}  // namespace game
