/*
 * Replaces an animated body with its ragdoll when activateRagdoll is called. awake checks both
 * bodies and hides the ragdoll; activation shows it, copies the pose down both hierarchies in
 * step, hides the animated body and rebinds the skin.
 */
#include "game/combat/ragdoll_script.h"

#include <algorithm>
#include <stdexcept>

#include "engine/animation/skinned_mesh.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"

namespace game {

void RagdollScript::awake() {
    if (!animatedBody || !ragdollBody) {
        throw std::logic_error("RagdollScript on '" + object().name() +
                               "' needs both its animatedBody and its ragdollBody");
    }
    AI = object().getComponent<engine::NavAgent>();
    ragdollBody->setActive(false);
}

void RagdollScript::activateRagdoll() {
    ragdollBody->setActive(true);
    copyPose(*animatedBody, *ragdollBody);
    animatedBody->setActive(false);
    if (rootbone) rootbone->rebindByName(*ragdollBody);
}

void RagdollScript::copyPose(engine::Object& animated, engine::Object& ragdoll) const {
    ragdoll.transform().setPositionAndRotation(animated.transform().position(),
                                               animated.transform().rotation());
    // Each rigid body, at whatever depth, gets the agent's velocity, so the parts set off
    // together; without an agent they start at rest.
    if (auto* body = ragdoll.getComponent<engine::RigidBody>())
        body->setVelocity(AI ? AI->velocity() : engine::Vec3{0.0f});
    // Children are paired by index, not name, so both hierarchies must list their bones in the
    // same order. With 5 children against 3, the last two are left out.
    const size_t pairs =
        std::min(animated.transform().childCount(), ragdoll.transform().childCount());
    for (size_t i = 0; i < pairs; ++i)
        copyPose(animated.transform().child(i).object(), ragdoll.transform().child(i).object());
}

}  // namespace game
