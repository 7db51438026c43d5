#pragma once
// Joint: holds its object's body to another body, or to the world, at an anchor: a ball joint
// whose swing away from its axis and twist about it may be limited (the joints of a ragdoll).
// It needs a RigidBody on its own object and acts while it, that body and the connected body
// are live. The relative placement of the two bodies when the joint goes live is its rest pose:
// the limits are measured from it.

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <memory>

class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Joint : public Component {
  public:
    // Empty: held to the world point where the anchor is when the joint goes live.
    Ref<RigidBody> connectedBody;
    // In the object's local space.
    Vec3 anchor{0.0f};
    // The twist axis, in the object's local space.
    Vec3 axis{1.0f, 0.0f, 0.0f};
    // Degrees the axis may swing away from its rest direction, and the object may twist about
    // it either way; 180 for both leaves the joint free to turn.
    float swingLimit = 180.0f;
    float twistLimit = 180.0f;
    // Whether the two bodies still collide with each other.
    bool enableCollision = false;

    Joint();
    ~Joint() override;

    void awake() override;

  private:
    friend class PhysicsWorld;

    struct Registration {
        std::unique_ptr<btTypedConstraint> constraint;
        RigidBody* body = nullptr;
        RigidBody* connected = nullptr;
    };
    Registration reg_;
};

}  // namespace engine
