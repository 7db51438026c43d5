#include "game/tutorial/pilot_steering.h"

#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/runtime.h"
#include "game/combat/movement.h"
#include "game/run/agent_destination.h"

namespace game {

void pilotSteering::awake() {
    agent = &object().requiredComponent<engine::NavAgent>("pilotSteering", "a navigation agent");
    body_ = &object().requiredComponent<engine::RigidBody>("pilotSteering", "a rigid body");
    movement_ = &object().requiredComponent<movement>("pilotSteering", "a movement behaviour");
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

void pilotSteering::release() {
    if (released_) return;
    released_ = true;
    agent->setEnabled(false);
    body_->setKinematic(false);
}

}  // namespace game
