/*
 * Defines Joint's special members where btTypedConstraint is complete, as its unique_ptr member
 * requires.
 */
#include "engine/physics/joint.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::awake() {
    PhysicsWorld::of(scene());
}

}  // namespace engine
