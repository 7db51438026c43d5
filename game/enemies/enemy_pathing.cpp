/*
 * Steers an enemy around the player and raises inAttackRange when it may attack. Each update
 * refreshes the speed, measures the distance and picks one of three movement styles by
 * rangeFromTarget. They share chaseCounter, which is a timer in meleeChase and wander but a state
 * in takePosition. start resolves the components and the target that update reads.
 */
#include "game/enemies/enemy_pathing.h"

#include "engine/animation/animator.h"
#include "engine/navigation/nav_agent.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/combat/properties.h"
#include "game/core/game_manager.h"
#include "game/enemies/random_nav_point.h"

namespace game {

void enemyPathing::start() {
    isAlive = true;
    anim = &object().requiredComponent<engine::Animator>("enemyPathing", "an animator");
    AI = &object().requiredComponent<engine::NavAgent>("enemyPathing", "a navigation agent");
    stats_ = &object().requiredComponent<properties>("enemyPathing", "a combatant record");
    AI->autoRepath = true;
    // Copied once: nothing in these methods looks the player up again later.
    target = gameManager::playerReference;
    if (target) AI->setDestination(RandomPoint(playerPosition(), rangeFromTarget));
}

void enemyPathing::update() {
    // A speed stat of 30 gives 3 unless maxAgentSpeed is lower, and a negative stat gives 0.
    const float v = engine::clamp(static_cast<float>(stats_->speed) * 0.1f, 0.0f, maxAgentSpeed);
    AI->speed = v;
    anim->setFloat("speed", v);
    // Without a player there is nothing to walk to or attack.
    if (!target) return;
    const float dist = engine::distance(ownPosition(), playerPosition());
    if (!isAlive) {
        // Making its own position the destination keeps a dead enemy in place, and returning here
        // keeps it from attacking.
        AI->setDestination(ownPosition());
        return;
    }
    if (rangeFromTarget <= meleeRange) {
        meleeChase(dist);
    } else if (rangeFromTarget <= midRange) {
        takePosition(dist);
    } else {
        wander(dist);
    }
}

void enemyPathing::meleeChase(float dist) {
    chaseCounter += runtime().time().deltaTime();
    if (dist <= rangeFromTarget) {
        if (chaseCounter > meleeRefreshSeconds) {
            chaseCounter = 0.0f;
            // The destination is only renewed once per refresh interval, while the notification
            // below goes out every frame in range. enemyMelee depends on that, as it adds one
            // frame's time per notification.
            AI->setDestination(ownPosition());
        }
        inAttackRange.raise();
        return;
    }
    if (chaseCounter > meleeRefreshSeconds) {
        chaseCounter = 0.0f;
        AI->setDestination(playerPosition());
    }
}

void enemyPathing::takePosition(float dist) {
    // Leaving range while in position starts a cycle: this frame sets choosing, the next picks a
    // fresh point and sets travelling, and arrival sets inPosition and attacks. Distance is
    // ignored while travelling, so the enemy finishes its walk first. While it stays arrived and
    // in range, the last branch raises the event every frame.
    if (dist > rangeFromTarget && chaseCounter == inPosition) {
        chaseCounter = choosing;
        AI->setDestination(RandomPoint(playerPosition(), rangeFromTarget));
    } else if (chaseCounter == choosing) {
        chaseCounter = travelling;
        AI->setDestination(RandomPoint(playerPosition(), rangeFromTarget));
    } else if (arrived()) {
        chaseCounter = inPosition;
        inAttackRange.raise();
    }
}

void enemyPathing::wander(float dist) {
    if (dist > rangeFromTarget) {
        chaseCounter += runtime().time().deltaTime();
        if (chaseCounter > wanderSeconds) {
            chaseCounter = 0.0f;
            // Too far away, the enemy heads for a point near the player, picked anew each time
            // wanderSeconds has passed.
            AI->setDestination(RandomPoint(playerPosition(), closeInRange));
        }
    } else if (arrived()) {
        inAttackRange.raise();
        // A new point is chosen right after the attack, so the event normally comes once per
        // arrival rather than every frame.
        AI->setDestination(RandomPoint(ownPosition(), rangeFromTarget));
    } else {
        // The timer replaces a point that was not reached in time, so the enemy does not keep
        // pushing towards it.
        chaseCounter += runtime().time().deltaTime();
        if (chaseCounter > wanderSeconds) {
            chaseCounter = 0.0f;
            AI->setDestination(RandomPoint(ownPosition(), rangeFromTarget));
        }
    }
}

engine::Vec3 enemyPathing::RandomPoint(engine::Vec3 center, float range) {
    return randomNavPoint(scene(), runtime().random(), center, range);
}

bool enemyPathing::arrived() const {
    return AI->remainingDistance() <= AI->stoppingDistance;
}

engine::Vec3 enemyPathing::playerPosition() const {
    // Callers check target first, since it is dereferenced here without a test.
    return target->transform().position();
}

engine::Vec3 enemyPathing::ownPosition() const {
    return transform().position();
}

}  // namespace game
