/*
 * Finds the nearest collider along a ray in two stages: Bullet's broadphase offers objects whose
 * bounding boxes the ray meets, and exact shape tests decide among them. The scene is synced
 * first, and the ray is cut to the world's bounds. Every accepted hit shortens the segment used
 * for later candidates, so the order in which Bullet offers them does not matter. Colliders are
 * tested singly, even those sharing a body's shape, so the result names the collider that was hit.
 */
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_bullet.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/world_shapes.h"
#include "engine/scene/object.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Where a ray leaves a box it starts in or enters; false when it never meets the box.
bool distanceThroughBox(const RaySegment& ray, Vec3 low, Vec3 high, float& exit) {
    // Intersects the ray's ranges inside each pair of planes. From x = -3 along +x, a box from -1
    // to 1 gives enter 2 and exit 4. Starting at 0 rules out a box behind the ray, whose exit is
    // negative.
    float enter = 0.0f;
    exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to these planes: the ray is between them for its whole length or not at all,
        // and dividing could give 0 / 0.
        if (ray.direction[axis] == 0.0f) {
            if (ray.origin[axis] < low[axis] || ray.origin[axis] > high[axis]) return false;
            continue;
        }
        float near = (low[axis] - ray.origin[axis]) / ray.direction[axis];
        float far = (high[axis] - ray.origin[axis]) / ray.direction[axis];
        // A negative direction reaches the high plane first.
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        exit = std::min(exit, far);
    }
    return enter <= exit;
}

// Triangles of a mesh met by a ray, in the mesh's own frame; keeps the nearest.
class NearestTriangle : public btTriangleCallback {
  public:
    explicit NearestTriangle(const RaySegment& ray) : ray_(ray) {}

    // Triangles arrive in no order of distance. Shortening ray_, a copy of the caller's ray,
    // relies on the triangle test to reject what lies beyond its length.
    void processTriangle(btVector3* triangle, int, int) override {
        const TriangleShape shape{bullet::toVec3(triangle[0]), bullet::toVec3(triangle[1]),
                                  bullet::toVec3(triangle[2])};
        ShapeHit hit;
        if (shape.raycast(ray_, hit)) {
            ray_.length = hit.distance;
            best_ = hit;
            found_ = true;
        }
    }
    bool found() const { return found_; }
    const ShapeHit& hit() const { return best_; }

  private:
    RaySegment ray_;
    ShapeHit best_;
    bool found_ = false;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask layers, QueryTriggers triggers) {
    if (!allFinite(origin) || !allFinite(direction) || glm::dot(direction, direction) == 0.0f) {
        throw std::invalid_argument(fmt::format(
            "ray from ({}, {}, {}) along ({}, {}, {}): origin and direction must be finite and "
            "the direction not zero",
            origin.x, origin.y, origin.z, direction.x, direction.y, direction.z));
    }
    // NaN needs its own test, since comparing it with 0 is false.
    if (std::isnan(maxDistance) || maxDistance < 0.0f) {
        throw std::invalid_argument(
            fmt::format("ray length {} must be 0 or more (or kUnlimitedDistance)", maxDistance));
    }
    sync();
    // A unit direction makes lengths along the ray world distances, whatever length the caller's
    // vector had.
    RaySegment ray{origin, glm::normalize(direction), maxDistance};
    // Nothing lies beyond the world's bounds: a longer ray would only lose precision.
    btVector3 low;
    btVector3 high;
    bullet_->broadphase.getBroadphaseAabb(low, high);
    float exit = 0.0f;
    const Vec3 margin{1.0f};
    if (!distanceThroughBox(ray, bullet::toVec3(low) - margin, bullet::toVec3(high) + margin,
                            exit)) {
        return std::nullopt;
    }
    // An unlimited ray from y = 10 straight down, over bounds from 0 to 5, meets the widened box
    // from -1 to 6 and is cut to length 11.
    ray.length = std::min(ray.length, exit);

    // The exact test of one collider, in the world.
    const auto hitCollider = [](const Collider& collider, const RaySegment& segment,
                                ShapeHit& hit) {
        switch (collider.kind()) {
            case ColliderKind::Sphere:
                return static_cast<const SphereCollider&>(collider).worldShape().raycast(segment,
                                                                                         hit);
            case ColliderKind::Box:
                return static_cast<const BoxCollider&>(collider).worldShape().raycast(segment, hit);
            case ColliderKind::Capsule:
                return static_cast<const CapsuleCollider&>(collider).worldShape().raycast(segment,
                                                                                          hit);
            case ColliderKind::Mesh: {
                const Quat rotation = collider.worldRotation();
                const Quat toLocal = glm::inverse(rotation);
                const Vec3 centre = collider.worldCenter();
                // Only rotation and centre are undone, as the scale went into the shape when it
                // was made. Distances therefore hold in both frames, and the normal just has to be
                // turned back.
                const RaySegment local{toLocal * (segment.origin - centre),
                                       toLocal * segment.direction, segment.length};
                NearestTriangle nearest(local);
                auto& mesh = static_cast<btBvhTriangleMeshShape&>(*collider.reg_.shape);
                mesh.performRaycast(&nearest, bullet::toBt(local.origin),
                                    bullet::toBt(local.origin + local.direction * local.length));
                if (!nearest.found()) return false;
                hit = {nearest.hit().distance, rotation * nearest.hit().normal};
                return true;
            }
        }
        return false;
    };

    struct Collector : btBroadphaseRayCallback {
        RaySegment segment;
        LayerMask layers = kDefaultRaycastLayers;
        bool seeTriggers = false;
        // A local struct cannot use the function's local variables, so the test is handed in by
        // pointer.
        const decltype(hitCollider)* test = nullptr;
        Collider* nearest = nullptr;
        ShapeHit hit;

        void consider(Collider& collider) {
            // The layer is that of the collider's own object, which may differ from the layer of
            // its body's object.
            if (!inMask(collider.object().layer(), layers)) return;
            if (collider.isTrigger && !seeTriggers) return;
            ShapeHit candidate;
            if ((*test)(collider, segment, candidate)) {
                // From here on a candidate has to be nearer than this one to replace it.
                segment.length = candidate.distance;
                hit = candidate;
                nearest = &collider;
            }
        }
        bool process(const btBroadphaseProxy* proxy) override {
            const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // Static colliders and triggers point to their collider. A body's object points to the
            // body, whose solid colliders are then tried one by one.
            if (object.getUserIndex() == kColliderTag) {
                consider(*static_cast<Collider*>(object.getUserPointer()));
            } else {
                for (Collider* part :
                     static_cast<RigidBody*>(object.getUserPointer())->reg_.colliders)
                    consider(*part);
            }
            return true;
        }
    } collector;
    collector.segment = ray;
    collector.layers = layers;
    collector.seeTriggers = triggers == QueryTriggers::Collide;
    collector.test = &hitCollider;
    for (int axis = 0; axis < 3; ++axis) {
        // Bullet's box test multiplies by the inverse direction and picks the near corner by sign:
        // -0.5 gives -2 and sign 1. The large value stands in for dividing by zero.
        collector.m_rayDirectionInverse[axis] =
            ray.direction[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / ray.direction[axis];
        collector.m_signs[axis] = collector.m_rayDirectionInverse[axis] < 0.0f ? 1u : 0u;
    }
    // In the same unit as the inverse direction above, so boxes beyond the cut ray are passed
    // over.
    collector.m_lambda_max = ray.length;
    bullet_->broadphase.rayTest(bullet::toBt(ray.origin),
                                bullet::toBt(ray.origin + ray.direction * ray.length), collector);
    if (!collector.nearest) return std::nullopt;
    RaycastHit result;
    result.collider = collector.nearest;
    result.object = &collector.nearest->object();
    // Null for a static collider, including a mesh below a body, which registerCollider() keeps
    // static.
    result.rigidbody = collector.nearest->reg_.body;
    result.distance = collector.hit.distance;
    result.point = ray.origin + ray.direction * collector.hit.distance;
    result.normal = collector.hit.normal;
    return result;
}

}  // namespace engine
