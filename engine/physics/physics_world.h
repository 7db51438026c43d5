#pragma once
// PhysicsWorld: the scene's physics (a Bullet dynamics world), created by the first collider or
// body of a scene. The runtime steps it once per fixed step (Time::fixedDeltaTime, with the
// runtime's bounded catch-up) after the behaviours' fixedUpdate; trigger entries are reported
// at the end of each step, trigger object first.
//
// Each step: bring Bullet up to date with the scene (colliders and bodies that went live or
// changed, objects that were moved), simulate, write the dynamic bodies' placements to their
// objects, report trigger entries. Triggers report real contact of the shapes, not overlapping
// bounding boxes. A pair is reported at most once per stay: the entry counts again only after
// the two have been apart for a step, or one of them was disabled and enabled again.
//
// A trigger pair needs a body on at least one side: a static trigger meets bodies (dynamic or
// kinematic) and the triggers of bodies, never static colliders.

#include "engine/math/math.h"
#include "engine/physics/layers.h"
#include "engine/physics/raycast.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_module.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Collider;
class Joint;
class RigidBody;
class TriggerContacts;

class PhysicsWorld : public SceneModule {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    // The scene's world, made on first use.
    static PhysicsWorld& of(Scene& scene) { return scene.module<PhysicsWorld>(); }

    // (0, -9.81, 0) unless set.
    Vec3 gravity() const;
    void setGravity(Vec3 metresPerSecondSquared);

    // The closest collider hit within `maxDistance` of the origin whose object's layer is in
    // `layers`. A collider the ray starts inside is not hit. Throws std::invalid_argument for a
    // zero or non-finite direction, or a negative or NaN distance.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = kUnlimitedDistance,
                                      LayerMask layers = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kUnlimitedDistance,
                                      LayerMask layers = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore) {
        return raycast(ray.origin, ray.direction, maxDistance, layers, triggers);
    }

    // Brings Bullet up to date with the scene. Steps and casts do it first; call it only to
    // read bodies' values right after changing the scene.
    void sync();

    // Colliders and bodies taking part in physics now (as of the last sync).
    std::span<Collider* const> colliders() const { return colliders_; }
    std::span<RigidBody* const> bodies() const { return bodies_; }
    // Changes whenever a static collider comes, goes, moves or changes shape.
    std::uint64_t staticRevision() const { return staticRevision_; }

    void fixedStep(float dt) override;
    void componentEnabled(Component& component) override;
    void componentDisabled(Component& component) override;

  private:
    friend class RigidBody;
    struct Bullet;

    // Registration (physics_world.cpp).
    void markDirty(Collider& collider);
    void markDirty(RigidBody& body);
    void registerCollider(Collider& collider);
    // forgetContacts: the collider leaves the world (not just re-registers), so its trigger
    // pairs end.
    void unregisterCollider(Collider& collider, bool forgetContacts);
    void registerBody(RigidBody& body);
    void unregisterBody(RigidBody& body);
    void rebuildBodyShape(RigidBody& body);
    // Puts the body back into Bullet with its current flags, mass and object placement.
    void readdBody(RigidBody& body);

    // Joints (physics_world_joints.cpp): made once both bodies are in Bullet, taken out before
    // either leaves or changes its frame.
    void makeWaitingJoints();
    void releaseJoint(Joint& joint);
    void releaseJoints(const RigidBody& body);

    // Keeping Bullet and the scene in step (physics_world_sync.cpp).
    void pollColliderChanges();
    void pushMovedObjects();
    void pullBodyPlacements();
    void collectTriggerContacts();
    void reportTriggerEntries();

    std::unique_ptr<Bullet> bullet_;
    std::unique_ptr<TriggerContacts> contacts_;
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    std::vector<Joint*> joints_;  // live joints, with or without their constraint
    std::vector<Collider*> dirtyColliders_;
    std::vector<RigidBody*> dirtyBodies_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t staticRevision_ = 0;
};

}  // namespace engine
