/*
 * Copies collider shapes from the physics world into two ShapeGrids and answers particle queries
 * against both. update() has to run before the queries of a frame; it refills the static grid on
 * its first call and when the world's revision number differs, and the moving grid on each call.
 * sweep() narrows its search from one grid to the next, while enclosing() stops at the first
 * collider found to hold the point.
 */
#include "engine/particles/particle_obstacles.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/triangle_soup.h"
#include "engine/scene/object.h"

namespace engine {

void ParticleObstacles::add(ShapeGrid& grid, Collider& collider) {
    const int layer = collider.object().layer();
    switch (collider.kind()) {
        case ColliderKind::Sphere:
            grid.add(static_cast<SphereCollider&>(collider).worldShape(), collider, layer);
            break;
        case ColliderKind::Box:
            grid.add(static_cast<BoxCollider&>(collider).worldShape(), collider, layer);
            break;
        case ColliderKind::Capsule:
            grid.add(static_cast<CapsuleCollider&>(collider).worldShape(), collider, layer);
            break;
        case ColliderKind::Mesh: {
            // Each triangle becomes its own grid entry, but all carry the same collider, so a hit
            // still names the mesh collider. The bound i + 2 leaves out an incomplete last triple.
            TriangleSoup soup;
            collider.appendWorldTriangles(soup);
            for (std::size_t i = 0; i + 2 < soup.indices.size(); i += 3) {
                grid.add(TriangleShape{soup.vertices[soup.indices[i]],
                                       soup.vertices[soup.indices[i + 1]],
                                       soup.vertices[soup.indices[i + 2]]},
                         collider, layer);
            }
            break;
        }
    }
}

void ParticleObstacles::update(PhysicsWorld& world) {
    world.sync();
    // The flag is needed because staticRevision_ starts at 0, which alone could not tell an
    // unbuilt grid from one built at revision 0.
    if (!staticBuilt_ || staticRevision_ != world.staticRevision()) {
        static_.clear();
        for (Collider* collider : world.colliders()) {
            if (collider->isStaticGeometry()) add(static_, *collider);
        }
        static_.build();
        staticRevision_ = world.staticRevision();
        staticBuilt_ = true;
    }
    moving_.clear();
    for (RigidBody* body : world.bodies()) {
        for (Collider* collider : body->colliders())
            add(moving_, *collider);
    }
    moving_.build();
}

bool ParticleObstacles::sweep(const RaySegment& segment, LayerMask layers, ShapeGrid::Hit& hit) {
    RaySegment rest = segment;
    bool found = false;
    ShapeGrid::Hit candidate;
    for (ShapeGrid* grid : {&static_, &moving_}) {
        if (grid->sweep(rest, layers, candidate) && candidate.collider->isActiveAndEnabled()) {
            hit = candidate;
            // A hit in the static grid at 3 metres leaves only those 3 metres for the moving grid,
            // so a later hit is not farther away.
            rest.length = candidate.shape.distance;
            found = true;
        }
    }
    return found;
}

bool ParticleObstacles::enclosing(Vec3 point, Vec3 facing, LayerMask layers,
                                  const RigidBody* except, ShapeGrid::Hit& hit) {
    for (ShapeGrid* grid : {&moving_, &static_}) {
        if (grid->enclosing(point, facing, layers, except, hit)) return true;
    }
    return false;
}

}  // namespace engine
