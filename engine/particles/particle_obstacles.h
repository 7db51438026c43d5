#pragma once
// ParticleObstacles: the solid colliders of a physics world as particles see them, in two
// grids: static level geometry, rebuilt only when the world's static colliders change, and the
// colliders of bodies, rebuilt every frame. Triggers are left out. A collider's layer is read
// when its grid is built.

#include "engine/particles/shape_grid.h"

#include <cstdint>

namespace engine {

class Collider;
class PhysicsWorld;
class RigidBody;

class ParticleObstacles {
  public:
    // Brings the grids up to date with the world (syncing it first).
    void update(PhysicsWorld& world);
    // The first live collider on `layers` the segment enters.
    bool sweep(const RaySegment& segment, LayerMask layers, ShapeGrid::Hit& hit);
    // A live solid collider on `layers` that holds `point`, other than those moving with
    // `except` (see ShapeGrid::enclosing).
    bool enclosing(Vec3 point, Vec3 facing, LayerMask layers, const RigidBody* except,
                   ShapeGrid::Hit& hit);

  private:
    static void add(ShapeGrid& grid, Collider& collider);

    ShapeGrid static_;
    ShapeGrid moving_;
    std::uint64_t staticRevision_ = 0;
    bool staticBuilt_ = false;
};

}  // namespace engine
