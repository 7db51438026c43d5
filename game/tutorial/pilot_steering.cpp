#include "game/tutorial/pilot_steering.h"

#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/runtime.h"
#include "game/combat/movement.h"
#include "game/combat/required_component.h"
#include "game/run/agent_destination.h"
#include "game/run/random_nav_point.h"

namespace game {

void pilotSteering::awake() {
    agent = &requiredComponent<engine::NavAgent>(object(), "pilotSteering", "a navigation agent");
    body_ = &requiredComponent<engine::RigidBody>(object(), "pilotSteering", "a rigid body");
    movement_ = &requiredComponent<movement>(object(), "pilotSteering", "a movement behaviour");
    agent->baseOffset = movement_->distToGround;
    body_->setKinematic(true);
}

void pilotSteering::update() {
    if (released_) return;
    // The movement turns the body to the target it fires at; the agent must not turn it away.
    agent->updateRotation = !movement_->fireFlag();
}

void pilotSteering::walkTo(engine::Vec3 point) {
    if (!released_) sendAgent(*agent, point);
}

engine::Vec3 pilotSteering::randomPoint(engine::Vec3 center, float range) {
    return randomNavPoint(scene(), runtime().random(), center, range);
}

void pilotSteering::release() {
    if (released_) return;
    released_ = true;
    agent->setEnabled(false);
    body_->setKinematic(false);
}

}  // namespace game
