#pragma once
// NavMesh: a navigation mesh built from world-space geometry, with nearest-point sampling.
// It owns the Detour mesh and a query object; the crowd of the scene walks on it.

#include "engine/math/math.h"
#include "engine/navigation/nav_build_settings.h"
#include "engine/navigation/nav_geometry.h"

#include <cstdint>
#include <memory>
#include <optional>

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// A Detour polygon reference (0 is no polygon).
using NavPolygon = std::uint32_t;

struct NavMeshHit {
    Vec3 position{0.0f};     // the nearest point of the mesh
    float distance = 0.0f;   // from the sampled point
    NavPolygon polygon = 0;  // the polygon it lies on (never 0)
};

class NavMesh {
  public:
    // Builds the mesh. Throws std::invalid_argument for bad settings or empty geometry and
    // std::runtime_error, naming the build step, when Recast or Detour fail or the geometry
    // has no walkable surface.
    static NavMesh build(const NavGeometry& geometry, const NavBuildSettings& settings);

    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;
    ~NavMesh();

    // The mesh point nearest to `point` within `maxDistance` (a sphere), or none.
    // Throws std::invalid_argument when the point is not finite or maxDistance is negative or
    // not a number.
    std::optional<NavMeshHit> samplePosition(Vec3 point, float maxDistance) const;

    const NavBuildSettings& settings() const { return settings_; }
    NavBounds bounds() const { return bounds_; }
    int polygonCount() const { return polygonCount_; }

    // The Detour objects, for the crowd.
    dtNavMesh& detourMesh() const { return *mesh_; }
    dtNavMeshQuery& detourQuery() const { return *query_; }

  private:
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };

    NavMesh(std::unique_ptr<dtNavMesh, MeshDeleter> mesh, NavBuildSettings settings,
            NavBounds bounds, int polygonCount);

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    NavBuildSettings settings_;
    NavBounds bounds_;
    int polygonCount_ = 0;
};

}  // namespace engine
