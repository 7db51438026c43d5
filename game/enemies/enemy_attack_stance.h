#pragma once

namespace engine {
class Animator;
class NavAgent;
class Object;
}  // namespace engine

namespace game {

// The start every enemy attack shares: "TargetMode" and "VectorZero" on, the agent stopped
// with no velocity, and the enemy turned to face the player at its own height.
void enterAttackStance(engine::Object& enemy, engine::NavAgent& agent, engine::Animator& anim);

// The end of an attack: both parameters off and the agent free to walk again.
void leaveAttackStance(engine::NavAgent& agent, engine::Animator& anim);

}  // namespace game
