/*
 * Builds a Detour navigation mesh from geometry and finds the mesh point nearest to a position. A
 * build makes the tile data, hands it to Detour and pairs the mesh with a query object bound to
 * it. A lookup gathers the polygons in a cube around the point, measures the distance to each and
 * keeps the nearest one. Build failures and invalid lookup arguments throw, while a lookup with
 * nothing in reach returns an empty optional.
 */
#include "engine/navigation/nav_mesh.h"

#include "engine/navigation/nav_mesh_builder.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

// The width of dtPolyRef depends on how Detour is configured (DT_POLYREF64); a mismatch should
// stop compilation rather than cut references short.
static_assert(std::is_same_v<dtPolyRef, engine::NavPolygon>, "NavPolygon must match dtPolyRef");

namespace engine {

namespace {

// Search nodes of the query object; enough for paths across a whole level.
constexpr int kQueryNodes = 2048;

// Finds the polygon point truly nearest to a centre among the polygons of a search box.
class NearestQuery final : public dtPolyQuery {
  public:
    NearestQuery(const dtNavMeshQuery& query, const float* center)
        : query_(query), center_(center) {}

    // Detour may call this several times per search, one batch of polygons each, so the best hit
    // lives in members and carries over between calls.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, nullptr))) {
                continue;
            }
            const float d = dtVdistSqr(center_, closest);
            // Strictly less, so among equally near polygons the first one seen wins.
            if (d < bestDistanceSquared_) {
                bestDistanceSquared_ = d;
                best_ = refs[i];
                dtVcopy(bestPoint_, closest);
            }
        }
    }

    dtPolyRef best() const { return best_; }
    const float* bestPoint() const { return bestPoint_; }
    float bestDistanceSquared() const { return bestDistanceSquared_; }

  private:
    const dtNavMeshQuery& query_;
    // Borrowed, so the caller's point must stay alive through the search.
    const float* center_;
    dtPolyRef best_ = 0;
    float bestPoint_[3] = {0.0f, 0.0f, 0.0f};
    float bestDistanceSquared_ = std::numeric_limits<float>::max();
};

}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

NavMesh NavMesh::build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    detail::NavTileData tile = detail::buildNavTile(geometry, settings);
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh) throw std::runtime_error("navigation mesh build: out of memory for the Detour mesh");
    // With DT_TILE_FREE_DATA the mesh owns the tile data once init succeeds.
    const dtStatus status = mesh->init(tile.data.get(), tile.size, DT_TILE_FREE_DATA);
    if (dtStatusFailed(status)) {
        throw std::runtime_error(
            "navigation mesh build failed at loading the Detour tile (status " +
            std::to_string(status) + ")");
    }
    // Given up only after init succeeded: earlier, a failed init would leak the buffer; without
    // it, both owners would free the buffer.
    tile.data.release();
    return NavMesh(std::move(mesh), settings, geometry.bounds(), tile.polygonCount);
}

NavMesh::NavMesh(std::unique_ptr<dtNavMesh, MeshDeleter> mesh, NavBuildSettings settings,
                 NavBounds bounds, int polygonCount)
    : mesh_(std::move(mesh)),
      query_(dtAllocNavMeshQuery()),
      settings_(settings),
      bounds_(bounds),
      polygonCount_(polygonCount) {
    // The query keeps a plain pointer to the Detour mesh. Moving a NavMesh passes on the heap
    // object without changing its address, so the pointer stays valid.
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
        throw std::runtime_error("navigation mesh build failed at making the query object");
    }
}

NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
NavMesh::~NavMesh() = default;

std::optional<NavMeshHit> NavMesh::samplePosition(Vec3 point, float maxDistance) const {
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
        throw std::invalid_argument("samplePosition: the point (" + std::to_string(point.x) + ", " +
                                    std::to_string(point.y) + ", " + std::to_string(point.z) +
                                    ") is not finite");
    }
    // Written as a negated comparison so that NaN is refused too; maxDistance < 0 would let it
    // through.
    if (!(maxDistance >= 0.0f) || std::isinf(maxDistance)) {
        throw std::invalid_argument("samplePosition: maxDistance " + std::to_string(maxDistance) +
                                    " must be a finite number of 0 or more");
    }
    const float halfExtents[3] = {maxDistance, maxDistance, maxDistance};
    const dtQueryFilter filter;  // every flagged polygon, every area
    NearestQuery nearest(*query_, &point.x);
    query_->queryPolygons(&point.x, halfExtents, &filter, &nearest);
    // The search box reaches farther at its corners than the allowed radius: for 2 a corner lies
    // about 3.46 away, so the distance is checked again. A point exactly at maxDistance still
    // counts, and polygon 0 means none was found.
    if (nearest.best() == 0 || nearest.bestDistanceSquared() > maxDistance * maxDistance) {
        return std::nullopt;
    }
    const float* p = nearest.bestPoint();
    return NavMeshHit{Vec3{p[0], p[1], p[2]}, std::sqrt(nearest.bestDistanceSquared()),
                      nearest.best()};
}

}  // namespace engine
