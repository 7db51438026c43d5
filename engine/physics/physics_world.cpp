/*
 * Keeps a Bullet dynamics world matching the scene's live colliders, bodies and joints, and
 * advances it by fixed steps. Enabling a component only queues or lists it; sync() registers
 * bodies, then colliders, rebuilds body shapes and makes joints last. Solid colliders attached to
 * a body, meshes aside, become parts of that body's one shape, while static colliders and triggers
 * get their own Bullet object. Each component's reg_ holds its Bullet data, and list indices there
 * must agree with the world's vectors. Bullet keeps raw pointers, so joints go before bodies, and
 * a body's shape is replaced before the collider shapes it uses are freed.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world_bullet.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/trigger_contacts.h"
#include "engine/platform/log.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"

#include <algorithm>

namespace engine {

namespace {

// A body whose speeds stay below these for kTimeToSleep seconds is put to sleep (its velocity
// becomes exactly zero).
constexpr float kSleepLinearSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;
constexpr float kTimeToSleep = 0.5f;

template <typename T>
void eraseValue(std::vector<T*>& list, const T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

Pose objectPose(const Transform& transform) {
    if (transform.parent()) return {transform.position(), transform.rotation()};
    return {transform.localPosition(), transform.localRotation()};
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // An installed filter callback replaces Bullet's own group and mask test, so it is repeated
    // here in both directions. Two static colliders fail it: group 1 against mask 4 | 16 gives 0.
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
        return false;
    }
    const RigidBody* bodyA = ownerBody(*static_cast<btCollisionObject*>(a->m_clientObject));
    const RigidBody* bodyB = ownerBody(*static_cast<btCollisionObject*>(b->m_clientObject));
    return bodyA == nullptr || bodyA != bodyB;
}

PhysicsWorld::PhysicsWorld(Scene& scene)
    : SceneModule(scene),
      bullet_(std::make_unique<Bullet>()),
      contacts_(std::make_unique<TriggerContacts>()) {
    // gDeactivationTime is a Bullet global, so the value applies to every Bullet world in the
    // process.
    gDeactivationTime = kTimeToSleep;
    bullet_->world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    bullet_->world.getPairCache()->setOverlapFilterCallback(&bullet_->filter);
}

PhysicsWorld::~PhysicsWorld() {
    // Components leave before their scene's modules; anything still here is taken out of
    // Bullet before Bullet goes.
    for (Joint* joint : joints_)
        releaseJoint(*joint);
    for (RigidBody* body : bodies_) {
        bullet_->world.removeRigidBody(body->reg_.body.get());
        body->reg_ = {};
    }
    // Solid colliders on a body have no object of their own. Their shapes were in use by the body,
    // so they are freed only after the bodies are gone.
    for (Collider* collider : colliders_) {
        if (collider->reg_.object)
            bullet_->world.removeCollisionObject(collider->reg_.object.get());
        collider->reg_ = {};
    }
}

Vec3 PhysicsWorld::gravity() const {
    return bullet::toVec3(bullet_->world.getGravity());
}

void PhysicsWorld::setGravity(Vec3 metresPerSecondSquared) {
    bullet_->world.setGravity(bullet::toBt(metresPerSecondSquared));
    // Bullet's setGravity reaches only bodies that are awake, so a sleeping one gets the value
    // here and is woken to react to it.
    for (RigidBody* body : bodies_) {
        if (body->useGravity_ && !body->kinematic_) {
            body->reg_.body->setGravity(bullet::toBt(metresPerSecondSquared));
            body->reg_.body->activate(true);
        }
    }
}

// Colliders and bodies wait in a queue for the next sync(), so the order of enabling does not
// matter. A joint is listed at once but gets its constraint in makeWaitingJoints().
void PhysicsWorld::componentEnabled(Component& component) {
    if (auto* collider = dynamic_cast<Collider*>(&component)) {
        markDirty(*collider);
    } else if (auto* body = dynamic_cast<RigidBody*>(&component)) {
        markDirty(*body);
    } else if (auto* joint = dynamic_cast<Joint*>(&component)) {
        joints_.push_back(joint);
    }
}

// Unregistering comes first and preserves the dirty flag, which then tells whether a pointer to
// the component still waits in a dirty list and must be erased.
void PhysicsWorld::componentDisabled(Component& component) {
    if (auto* collider = dynamic_cast<Collider*>(&component)) {
        unregisterCollider(*collider, true);
        if (collider->reg_.dirty) {
            collider->reg_.dirty = false;
            eraseValue(dirtyColliders_, collider);
        }
    } else if (auto* body = dynamic_cast<RigidBody*>(&component)) {
        unregisterBody(*body);
        if (body->reg_.dirty) {
            body->reg_.dirty = false;
            eraseValue(dirtyBodies_, body);
        }
    } else if (auto* joint = dynamic_cast<Joint*>(&component)) {
        releaseJoint(*joint);
        eraseValue(joints_, joint);
    }
}

void PhysicsWorld::markDirty(Collider& collider) {
    if (collider.reg_.dirty) return;
    collider.reg_.dirty = true;
    dirtyColliders_.push_back(&collider);
}

void PhysicsWorld::markDirty(RigidBody& body) {
    if (body.reg_.dirty) return;
    body.reg_.dirty = true;
    dirtyBodies_.push_back(&body);
}

// The order matters: registration decides which colliders a body has, the rebuild derives the
// body's frame from them and releases its joints, and new joints are fixed to that frame.
void PhysicsWorld::sync() {
    pollColliderChanges();
    // Bodies first, so that the colliders find them.
    while (!dirtyBodies_.empty() || !dirtyColliders_.empty()) {
        std::vector<RigidBody*> bodies;
        // Swapping empties the member list, so marks made during the loop are not lost.
        // registerBody() marks the body's colliders, and the second half of this same pass picks
        // them up.
        bodies.swap(dirtyBodies_);
        for (RigidBody* body : bodies) {
            body->reg_.dirty = false;
            if (body->isActiveAndEnabled() && body->reg_.listIndex < 0) registerBody(*body);
        }
        std::vector<Collider*> colliders;
        colliders.swap(dirtyColliders_);
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            Collider& collider = *colliders[i];
            collider.reg_.dirty = false;
            if (!collider.isActiveAndEnabled()) continue;
            unregisterCollider(collider, false);
            try {
                registerCollider(collider);
            } catch (...) {
                // Bad designer values: the collider and those after it wait for the next sync,
                // which reports the error again until the values are fixed.
                for (std::size_t j = i; j < colliders.size(); ++j) {
                    // markDirty() ignores a collider whose flag is set, and those after i still
                    // carry it from the old queue. With five queued and the third failing, indices
                    // 2 to 4 are queued again.
                    colliders[j]->reg_.dirty = false;
                    markDirty(*colliders[j]);
                }
                throw;
            }
        }
    }
    // Waiting until all colliders are in means a body that gained three is rebuilt once, not three
    // times.
    for (RigidBody* body : bodies_) {
        if (body->reg_.shapeDirty) rebuildBodyShape(*body);
    }
    pushMovedObjects();
    makeWaitingJoints();
}

// Makes the collider a part of its body's shape or gives it an object of its own. The checks and
// makeShape() run before it is listed, so an exception there leaves it unlisted.
void PhysicsWorld::registerCollider(Collider& collider) {
    Collider::Registration& reg = collider.reg_;
    RigidBody* body = collider.attachedRigidbody();
    if (collider.kind() == ColliderKind::Mesh) {
        if (collider.isTrigger) {
            throw std::invalid_argument(fmt::format(
                "mesh collider on '{}' cannot be a trigger: a mesh has no inside to enter",
                collider.object().name()));
        }
        if (body) {
            log::warning("mesh collider on '{}' stays static: a body cannot move a mesh",
                         collider.object().name());
            body = nullptr;
        }
    }
    reg.shape = collider.makeShape(collider.worldScale());
    reg.geometry = collider.geometryKey();
    reg.center = collider.center;
    reg.scale = collider.worldScale();
    reg.trigger = collider.isTrigger;
    reg.world = this;
    // Given once and kept through later registrations; 0 means none yet, as nextSerial_ starts at
    // 1.
    if (reg.serial == 0) reg.serial = nextSerial_++;
    reg.body = body;
    reg.listIndex = static_cast<int>(colliders_.size());
    colliders_.push_back(&collider);

    if (body && !collider.isTrigger) {
        body->reg_.colliders.push_back(&collider);
        body->reg_.shapeDirty = true;
        return;
    }
    // A static solid or a trigger. A trigger riding on a body keeps the body pointer, by which
    // PairFilter sees that both have one owner.
    auto object = std::make_unique<ColliderObject>();
    object->collider = &collider;
    object->body = body;
    object->setUserPointer(&collider);
    object->setUserIndex(kColliderTag);
    object->setCollisionShape(reg.shape.get());
    object->setFriction(RigidBody::kDefaultFriction);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (collider.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    const Pose own = objectPose(collider.transform());
    reg.syncedPosition = own.position;
    reg.syncedRotation = own.rotation;
    object->setWorldTransform(bullet::toBt(collider.worldRotation(), collider.worldCenter()));
    // A static trigger gets group 8 and mask 2 | 4 | 16 = 22, so it meets bodies and their
    // triggers but not group 1, the static solids.
    const int group =
        body ? kBodyTriggerGroup : (collider.isTrigger ? kStaticTriggerGroup : kStaticGroup);
    bullet_->world.addCollisionObject(object.get(), group, maskOf(group));
    reg.object = std::move(object);
    if (!body && !collider.isTrigger) ++staticRevision_;
}

void PhysicsWorld::unregisterCollider(Collider& collider, bool forgetContacts) {
    Collider::Registration& reg = collider.reg_;
    if (reg.listIndex < 0) return;
    const bool staticSolid = !reg.body && !reg.trigger;
    if (reg.object) {
        bullet_->world.removeCollisionObject(reg.object.get());
        reg.object.reset();
    } else if (reg.body) {
        // The body's shape refers to this collider's shape: rebuild it before the shape goes.
        eraseValue(reg.body->reg_.colliders, &collider);
        rebuildBodyShape(*reg.body);
    }
    reg.shape.reset();
    reg.body = nullptr;
    // The last entry fills the freed slot: of five colliders with index 1 leaving, the one at 4
    // moves to 1. Setting -1 comes afterwards, so it also holds when the leaving collider is
    // itself the last.
    Collider* last = colliders_.back();
    colliders_[static_cast<std::size_t>(reg.listIndex)] = last;
    last->reg_.listIndex = reg.listIndex;
    colliders_.pop_back();
    reg.listIndex = -1;
    if (forgetContacts) contacts_->forget(collider);
    if (staticSolid) ++staticRevision_;
}

// Creates the Bullet body with the empty shape, not yet in the Bullet world. shapeDirty makes
// sync() call rebuildBodyShape(), and through it readdBody(), which adds the body even when it has
// no colliders.
void PhysicsWorld::registerBody(RigidBody& body) {
    RigidBody::Registration& reg = body.reg_;
    btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, &bullet_->emptyShape);
    info.m_friction = body.friction_;
    info.m_linearSleepingThreshold = kSleepLinearSpeed;
    info.m_angularSleepingThreshold = kSleepAngularSpeed;
    reg.body = std::make_unique<btRigidBody>(info);
    reg.body->setUserPointer(&body);
    reg.body->setUserIndex(kBodyTag);
    reg.body->setLinearVelocity(bullet::toBt(body.velocity_));
    reg.body->setAngularVelocity(bullet::toBt(body.angularVelocity_));
    reg.world = this;
    reg.listIndex = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    reg.shapeDirty = true;
    // Colliders that now move with this body leave where they were (static, or a body above).
    for (Collider* collider : body.object().getComponentsInChildren<Collider>()) {
        if (collider->isActiveAndEnabled() && collider->attachedRigidbody() == &body) {
            markDirty(*collider);
        }
    }
}

void PhysicsWorld::unregisterBody(RigidBody& body) {
    RigidBody::Registration& reg = body.reg_;
    if (reg.listIndex < 0) return;
    releaseJoints(body);
    bullet_->world.removeRigidBody(reg.body.get());
    // The Bullet body is destroyed below; registerBody() starts the next one from these stored
    // speeds.
    body.velocity_ = bullet::toVec3(reg.body->getLinearVelocity());
    body.angularVelocity_ = bullet::toVec3(reg.body->getAngularVelocity());
    // Its colliders become static or join a body above; the world settles them at its next
    // sync. Their contacts stay, so a collider standing in a trigger does not enter it again.
    std::vector<Collider*> leaving;
    leaving.swap(reg.colliders);
    // Triggers are missing from reg.colliders, so they are found by their owner. All are gathered
    // before the first is unregistered, because that reorders colliders_.
    for (Collider* collider : colliders_) {
        if (collider->reg_.body == &body && collider->reg_.object) leaving.push_back(collider);
    }
    for (Collider* collider : leaving) {
        // With the owner cleared, unregisterCollider() does not rebuild the shape of a body that
        // is leaving.
        collider->reg_.body = nullptr;
        unregisterCollider(*collider, false);
        markDirty(*collider);
    }
    RigidBody* last = bodies_.back();
    bodies_[static_cast<std::size_t>(reg.listIndex)] = last;
    last->reg_.listIndex = reg.listIndex;
    bodies_.pop_back();
    // The body may still wait in dirtyBodies_. Without the flag it could be queued twice, and
    // componentDisabled() would not erase it there.
    const bool dirty = reg.dirty;
    reg = {};
    reg.dirty = dirty;
}

void PhysicsWorld::rebuildBodyShape(RigidBody& body) {
    RigidBody::Registration& reg = body.reg_;
    reg.shapeDirty = false;
    // Joint frames are in the body's frame, which moves with its centre of mass.
    releaseJoints(body);
    const Pose pose = objectPose(body.transform());
    const Quat toObject = glm::inverse(pose.rotation);
    reg.ownShape.reset();
    reg.frameRotation = kIdentity;
    btCollisionShape* shape = &bullet_->emptyShape;
    if (reg.colliders.size() == 1) {
        // One collider: its own shape, with the body frame at its centre.
        const Collider& only = *reg.colliders.front();
        shape = only.reg_.shape.get();
        // With the object unturned at (1, 0, 0) and the collider's centre at (1, 2, 0), this gives
        // (0, 2, 0).
        reg.centerOfMass = toObject * (only.worldCenter() - pose.position);
        reg.frameRotation = toObject * only.worldRotation();
    } else if (reg.colliders.size() > 1) {
        // Several: a compound around their volume-weighted centre.
        Vec3 weighted{0.0f};
        float total = 0.0f;
        for (const Collider* c : reg.colliders) {
            const Vec3 size = c->bounds().size();
            // Box volumes are only estimates of the weight. The floor keeps total above zero when
            // every collider is flat.
            const float volume = std::max(size.x * size.y * size.z, 1e-6f);
            weighted += volume * (toObject * (c->worldCenter() - pose.position));
            total += volume;
        }
        // Volume 1 at x = 0 and volume 3 at x = 4 give 12 / 4 = 3.
        reg.centerOfMass = weighted / total;
        auto compound =
            std::make_unique<btCompoundShape>(false, static_cast<int>(reg.colliders.size()));
        for (const Collider* c : reg.colliders) {
            // Bullet turns a body about its frame's origin, so children are placed relative to the
            // centre of mass: x = -3 and x = 1 for centres 0 and 4 around 3.
            const Vec3 local = toObject * (c->worldCenter() - pose.position) - reg.centerOfMass;
            compound->addChildShape(bullet::toBt(toObject * c->worldRotation(), local),
                                    c->reg_.shape.get());
        }
        shape = compound.get();
        reg.ownShape = std::move(compound);
    } else {
        reg.centerOfMass = Vec3{0.0f};
    }
    reg.body->setCollisionShape(shape);
    readdBody(body);
}

// The body is taken out and added again because Bullet sorts it by group, mask and static or
// moving kind at the time it is added.
void PhysicsWorld::readdBody(RigidBody& body) {
    RigidBody::Registration& reg = body.reg_;
    btRigidBody& b = *reg.body;
    if (b.isInWorld()) bullet_->world.removeRigidBody(&b);
    int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    if (body.kinematic_) {
        // Zero mass tells Bullet that forces, contacts and joints cannot move the body.
        b.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    } else {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        btCollisionShape* shape = b.getCollisionShape();
        if (shape == &bullet_->emptyShape) {
            // An empty shape gives no inertia, and Bullet treats zero inertia as a body that
            // cannot be turned. A mass of 2 gives 0.2 about each axis.
            inertia = btVector3(1.0f, 1.0f, 1.0f) * (0.1f * body.mass_);
        } else {
            shape->calculateLocalInertia(body.mass_, inertia);
        }
        b.setMassProps(body.mass_, inertia);
    }
    b.updateInertiaTensor();
    b.setAngularFactor(body.freezeRotation_ ? 0.0f : 1.0f);
    // The zero factor only keeps torques from adding spin; spin the body already has would go on.
    if (body.freezeRotation_) b.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    if (body.useGravity_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        // The flag keeps addRigidBody() below from assigning world gravity, and the zero replaces
        // any gravity assigned earlier.
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    if (body.kinematic_) {
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced, because Bullet's plain setActivationState() does not leave DISABLE_DEACTIVATION,
        // the state of a body that was kinematic until now.
        b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    const Pose pose = objectPose(body.transform());
    const btTransform frame = bodyFrame(pose, reg.centerOfMass, reg.frameRotation);
    b.setWorldTransform(frame);
    // Bullet derives a kinematic body's velocity from the change between its two transforms, so an
    // old value here would count as a sudden move.
    b.setInterpolationWorldTransform(frame);
    reg.syncedPosition = pose.position;
    reg.syncedRotation = pose.rotation;
    reg.moving = true;
    const int group = body.kinematic_ ? kKinematicGroup : kDynamicGroup;
    bullet_->world.addRigidBody(&b, group, maskOf(group));
}

void PhysicsWorld::fixedStep(float dt) {
    sync();
    // With 0 substeps Bullet advances once by dt, without gathering time or interpolating between
    // steps of its own.
    bullet_->world.stepSimulation(dt, 0, dt);
    pullBodyPlacements();
    collectTriggerContacts();
    reportTriggerEntries();
}

void PhysicsWorld::reportTriggerEntries() {
    const std::vector<TriggerContacts::Pair>& entered = contacts_->finishStep();
    if (entered.empty()) return;
    // Handlers may disable colliders (which forgets their pairs): work on a copy, and hold
    // structure changes until every entry is told.
    std::vector<TriggerContacts::Pair> pairs(entered.begin(), entered.end());
    Lifecycle::PassScope pass(scene().runtime().lifecycle());
    // A handler for an earlier pair may have disabled either collider, so both are checked when
    // their turn comes and again between the two sides.
    const auto live = [](const Collider& c) {
        return c.isActiveAndEnabled() && c.reg_.listIndex >= 0;
    };
    // Tells the collider's object, then the body's object if that is another one. The body is read
    // after the first call because unregisterBody() clears it.
    const auto tell = [](Collider& receiver, Collider& other) {
        Object& own = receiver.object();
        own.notifyTriggerEnter(other);
        RigidBody* body = receiver.reg_.body;
        if (body && &body->object() != &own) body->object().notifyTriggerEnter(other);
    };
    for (const TriggerContacts::Pair& pair : pairs) {
        if (!live(*pair.first) || !live(*pair.second)) continue;
        tell(*pair.first, *pair.second);
        if (!live(*pair.first) || !live(*pair.second)) continue;
        tell(*pair.second, *pair.first);
    }
}

}  // namespace engine
