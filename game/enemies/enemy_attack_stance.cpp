/*
 * Switches an enemy between walking and attacking by setting its animator parameters and its
 * navigation agent together. Each enterAttackStance needs a later leaveAttackStance, or the agent
 * stays stopped.
 */
#include "game/enemies/enemy_attack_stance.h"

#include "engine/animation/animator.h"
#include "engine/navigation/nav_agent.h"
#include "engine/scene/object.h"
#include "game/core/game_manager.h"

namespace game {

void enterAttackStance(engine::Object& enemy, engine::NavAgent& agent, engine::Animator& anim) {
    anim.setBool("TargetMode", true);
    anim.setBool("VectorZero", true);
    agent.setStopped(true);
    agent.setVelocity(engine::Vec3{0.0f});
    const engine::Object* player = gameManager::playerReference.get();
    // Without a player the stance is still taken; only the turn is left out.
    if (!player) return;
    const engine::Vec3 own = enemy.transform().position();
    const engine::Vec3 p = player->transform().position();
    // Keeping the enemy's own height stops it from tilting: from (0, 0, 0), a player at (3, 2, 4)
    // is faced at (3, 0, 4).
    const engine::Vec3 facing{p.x, own.y, p.z};
    // Standing on the player's spot gives no direction to face.
    if (!engine::approxEqual(facing, own)) enemy.transform().lookAt(facing);
}

void leaveAttackStance(engine::NavAgent& agent, engine::Animator& anim) {
    anim.setBool("TargetMode", false);
    anim.setBool("VectorZero", false);
    agent.setStopped(false);
}

}  // namespace game
