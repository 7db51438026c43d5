#pragma once

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class NavAgent;
class RigidBody;
}  // namespace engine

namespace game {

class movement;

// Walks the player object on its navigation agent instead of the stick: the agent moves the
// body (kinematic meanwhile, so physics does not push it off the path) with its origin the
// movement's distToGround above the mesh, and turns it along its way except while the movement
// faces a target to fire at. What to walk to is its owner's choice (the tutorial pilot; a bot
// may drive it the same way); release() gives the body back to the stick.
class pilotSteering : public engine::Behaviour {
  public:
    engine::Ref<engine::NavAgent> agent;

    // Takes the agent, the body and the movement of its object (throws std::logic_error naming
    // the object when one is missing) and puts the body under the agent.
    void awake() override;
    void update() override;

    // Sends the agent to `point`; its path restarts only when the point moved.
    void walkTo(engine::Vec3 point);
    // Takes the agent out and hands the body back to physics, where it stands, at rest.
    void release();
    bool released() const { return released_; }

  private:
    engine::Ref<engine::RigidBody> body_;
    engine::Ref<movement> movement_;
    bool released_ = false;
};

}  // namespace game
