#include "engine/navigation/nav_path.h"

#include <DetourNavMeshQuery.h>

#include <array>

#include "engine/navigation/nav_mesh.h"

namespace engine {

namespace {

// Long enough for the levels' chains of blocks; a longer way is cut at its last polygon.
constexpr int kMaxPolygons = 512;
constexpr int kMaxCorners = 128;

}  // namespace

std::vector<Vec3> findStraightPath(const NavMesh& mesh, Vec3 from, Vec3 to, float reach) {
    const auto start = mesh.samplePosition(from, reach);
    const auto end = mesh.samplePosition(to, reach);
    if (!start || !end) return {};
    const dtQueryFilter filter;  // every flagged polygon, every area, as the agents walk
    dtNavMeshQuery& query = mesh.detourQuery();
    std::array<dtPolyRef, kMaxPolygons> polygons{};
    int polygonCount = 0;
    query.findPath(start->polygon, end->polygon, &start->position.x, &end->position.x, &filter,
                   polygons.data(), &polygonCount, kMaxPolygons);
    if (polygonCount == 0) return {};
    Vec3 last = end->position;
    if (polygons[static_cast<size_t>(polygonCount - 1)] != end->polygon) {
        // A partial way: its end is the point of its last polygon nearest to the goal.
        query.closestPointOnPoly(polygons[static_cast<size_t>(polygonCount - 1)], &end->position.x,
                                 &last.x, nullptr);
    }
    std::array<float, 3 * kMaxCorners> corners{};
    int cornerCount = 0;
    query.findStraightPath(&start->position.x, &last.x, polygons.data(), polygonCount,
                           corners.data(), nullptr, nullptr, &cornerCount, kMaxCorners);
    std::vector<Vec3> path;
    path.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        const float* corner = &corners[static_cast<size_t>(3 * i)];
        path.emplace_back(corner[0], corner[1], corner[2]);
    }
    return path;
}

}  // namespace engine
