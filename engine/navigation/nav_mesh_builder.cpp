/*
 * Turns world-space triangles and solid boxes into the single byte block that Detour loads as a
 * one-tile mesh. configure() converts settings in metres to Recast's cell units and rejects grids
 * that are too large. buildNavTile() then runs the Recast stages in a fixed order, each working on
 * what earlier ones left behind. Each Recast object sits in a unique_ptr with its matching free
 * function, so a throw at a later stage releases what was built before it. All stages log to one
 * BuildContext, from which check() takes the error text when a stage returns false.
 */
#include "engine/navigation/nav_mesh_builder.h"

#include "engine/navigation/nav_flags.h"
#include "engine/navigation/nav_solid_fill.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::detail {

namespace {

// Fixed build choices; the designer values are in NavBuildSettings.
constexpr float kMaxEdgeLength = 12.0f;       // metres, longest polygon border edge
constexpr float kMaxEdgeErrorCells = 1.3f;    // how far a simplified border may stray
constexpr float kMergeRegionArea = 20.0f;     // square metres; smaller regions merge
constexpr float kDetailSampleCells = 6.0f;    // height samples every this many cells
constexpr float kDetailMaxErrorCells = 1.0f;  // in cell heights
// Detour refuses to pack polygons with more than DT_VERTS_PER_POLYGON corners, which is also 6, so
// this cannot be raised on its own.
constexpr int kVertsPerPolygon = 6;
constexpr float kHeightNudge = 1e-3f;           // of a cell height, see configure()
constexpr int kMinWalkableHeightCells = 3;      // Recast needs at least this much headroom
constexpr long long kMaxGridCells = 1LL << 26;  // about 64 million columns
constexpr int kMaxGridSide = 0xffff;            // Detour stores vertices as 16-bit cell indices

// Keeps the last error Recast reported, so failures can say what went wrong.
class BuildContext : public rcContext {
  public:
    // Passing true switches logging on; with it off, rcContext drops messages before they reach
    // doLog() and lastError_ would stay empty.
    BuildContext() : rcContext(true) {}
    const std::string& lastError() const { return lastError_; }

  protected:
    // Each error replaces the one before it; warnings and progress messages are ignored.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) lastError_.assign(message, static_cast<std::size_t>(length));
    }

  private:
    std::string lastError_;
};

// Recast objects come from Recast's own allocator, so this and the four deleters below hand each
// one back to its matching free function instead of using delete.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Recast's allocators report failure with a null pointer. Turning that into an exception here lets
// the build dereference every result without testing it.
template <typename T, typename Free>
std::unique_ptr<T, Free> allocated(T* p, const char* what) {
    if (!p)
        throw std::runtime_error(std::string("navigation mesh build: out of memory for ") + what);
    return std::unique_ptr<T, Free>(p);
}

// The step name is always in the message; Recast's own text follows only if it logged an error.
void check(bool ok, const BuildContext& context, const char* step) {
    if (ok) return;
    std::string message = std::string("navigation mesh build failed at ") + step;
    if (!context.lastError().empty()) message += ": " + context.lastError();
    throw std::runtime_error(message);
}

std::string describe(Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

rcConfig configure(const NavBuildSettings& s, const NavBounds& bounds) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so voxel rounding does not grant an agent
    // more room or reach than it has. With cells of 0.3, a height of 2.0 gives 7 cells, a climb of
    // 0.4 gives 1 and a radius of 0.5 gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = kMaxEdgeErrorCells;
    // Areas become cell counts by dividing by the area of one cell: at a cell size of 0.5, the 20
    // square metres of the merge limit below are 20 / 0.25 = 80 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(kMergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = kVertsPerPolygon;
    // Unlike the cell counts above, Recast takes both detail values in world units: a cell size of
    // 0.5 samples every 3 metres.
    cfg.detailSampleDist = kDetailSampleCells * s.cellSize;
    cfg.detailSampleMaxError = kDetailMaxErrorCells * s.cellHeight;
    // One cell of margin keeps flat or wall-only geometry from giving an empty grid.
    const Vec3 margin{s.cellSize, s.cellHeight, s.cellSize};
    Vec3 low = bounds.min - margin;
    const Vec3 high = bounds.max + margin;
    // Recast rounds surface heights up to the next voxel top. Aligning the grid to multiples of
    // the cell height, nudged up by a hair, keeps a floor at such a height (0, 1, 0.2, ...) on
    // its voxel top instead of a whole cell above it through rounding noise.
    low.y = std::floor(low.y / s.cellHeight) * s.cellHeight + s.cellHeight * kHeightNudge;
    // With a cell height of 0.2 and a lowest point at 0, low.y is -0.2 + 0.0002 = -0.1998. A floor
    // at 0 then lies 0.999 cells up and rounds to 1, a voxel top at 0.0002.
    rcVcopy(cfg.bmin, &low.x);
    rcVcopy(cfg.bmax, &high.x);

    if (cfg.walkableHeight < kMinWalkableHeightCells) {
        throw std::invalid_argument(
            "navigation build setting agentHeight = " + std::to_string(s.agentHeight) +
            " is below " + std::to_string(kMinWalkableHeightCells) + " cell heights of " +
            std::to_string(s.cellHeight));
    }
    // The grid lies flat: width counts cells along x and height counts cells along z, not upwards.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Widened before multiplying, because two sides of 65535 cells give about 4.29 billion, which
    // overflows an int.
    const long long cells = static_cast<long long>(cfg.width) * cfg.height;
    const float heightCells = (cfg.bmax[1] - cfg.bmin[1]) / cfg.ch;
    // The limits themselves still pass: 8192 x 8192 is exactly 1 << 26 cells. The vertical test is
    // needed because a span stores its bottom and top in bit fields of limited width.
    if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide || cells > kMaxGridCells ||
        heightCells > static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
        throw std::invalid_argument("navigation geometry from " + describe(bounds.min) + " to " +
                                    describe(bounds.max) + " at cellSize " +
                                    std::to_string(s.cellSize) + " needs a grid of " +
                                    std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                                    " cells, more than the build handles; use a larger cellSize");
    }
    return cfg;
}

}  // namespace

// The block comes from dtAlloc inside dtCreateNavMeshData, so it has to go back through Detour's
// allocator.
void DetourFree::operator()(unsigned char* data) const {
    dtFree(data);
}

NavTileData buildNavTile(const NavGeometry& geometry, const NavBuildSettings& settings) {
    // Runs before configure(), which divides by both cell sizes.
    settings.validate();
    if (geometry.empty()) {
        throw std::invalid_argument("navigation mesh build got no geometry (0 triangles)");
    }
    const NavBounds bounds = geometry.bounds();
    const rcConfig cfg = configure(settings, bounds);
    BuildContext context;

    const float* verts = geometry.vertexData().data();
    const int vertexCount = static_cast<int>(geometry.vertexCount());
    const int* tris = geometry.indexData().data();
    const int triangleCount = static_cast<int>(geometry.triangleCount());

    auto solid = allocated<rcHeightfield, HeightfieldFree>(rcAllocHeightfield(), "the heightfield");
    check(rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                              cfg.ch),
          context, "creating the heightfield");

    // Recast only raises triangles within the slope limit to walkable and leaves the other entries
    // untouched, so they must start as unwalkable. Steep triangles are still rasterised and act as
    // obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, verts, vertexCount, tris,
                            triangleCount, areas.data());
    check(rcRasterizeTriangles(&context, verts, vertexCount, tris, areas.data(), triangleCount,
                               *solid, cfg.walkableClimb),
          context, "rasterising the triangles");
    // Has to follow rasterising, so that the fill merges with the surface spans, and precede the
    // filters, so that they measure headroom against closed boxes.
    check(fillSolids(context, *solid, geometry.solids(), settings.agentHeight, cfg.walkableClimb),
          context, "filling the solid boxes");

    // This filter makes low obstacles such as kerbs walkable again when they are within climbing
    // height of a walkable span below. The ledge filter must come after it, or spans rejected as
    // ledges could be restored.
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

    auto compact = allocated<rcCompactHeightfield, CompactFree>(rcAllocCompactHeightfield(),
                                                                "the compact heightfield");
    // The heightfield describes solid matter; the compact form describes the open space above it,
    // which the later stages work on.
    check(rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid,
                                    *compact),
          context, "compacting the heightfield");
    // Nothing below reads the heightfield, so it is freed early to keep peak memory down.
    solid.reset();
    // Shrinks the walkable area by the agent's radius, so an agent's centre may go right up to the
    // mesh edge. It must happen before the regions are formed from what remains.
    check(rcErodeWalkableArea(&context, cfg.walkableRadius, *compact), context,
          "keeping the agent radius from walls");
    // rcBuildRegions grows its regions from this distance field and cannot run without it.
    check(rcBuildDistanceField(&context, *compact), context, "building the distance field");
    // The 0 is the border size: a single tile has no neighbours to overlap with.
    check(rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea), context,
          "building the regions");

    auto contours = allocated<rcContourSet, ContoursFree>(rcAllocContourSet(), "the contours");
    check(
        rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours),
        context, "tracing the contours");
    auto polys = allocated<rcPolyMesh, PolyMeshFree>(rcAllocPolyMesh(), "the polygon mesh");
    check(rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *polys), context,
          "building the polygons");
    auto detail =
        allocated<rcPolyMeshDetail, DetailFree>(rcAllocPolyMeshDetail(), "the detail mesh");
    // Samples heights from the compact heightfield as well as the polygons, so that object must
    // live until here.
    check(rcBuildPolyMeshDetail(&context, *polys, *compact, cfg.detailSampleDist,
                                cfg.detailSampleMaxError, *detail),
          context, "building the height detail");

    // Recast reports success for an empty result, so this case needs its own test and message
    // before Detour is asked to pack nothing.
    if (polys->npolys == 0) {
        throw std::runtime_error("navigation mesh build found no walkable surface in " +
                                 std::to_string(triangleCount) + " triangles from " +
                                 describe(bounds.min) + " to " + describe(bounds.max));
    }
    // Detour's default query filter skips polygons without flags.
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kNavWalkable : 0;
    }

    // Zeroed fields stay meaningful: the tile sits at grid position 0, 0 and has no off-mesh
    // connections.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour wants these three in world units, so the unrounded settings go in rather than the
    // cell counts of cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    // Polygon vertices are cell offsets from the polygon mesh's own minimum, including the height
    // nudge, so these bounds must be used and not those of the geometry.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree lets queries find nearby polygons without testing each one in the
    // tile.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        throw std::runtime_error("navigation mesh build failed at packing the Detour data (" +
                                 std::to_string(polys->nverts) + " vertices, " +
                                 std::to_string(polys->npolys) + " polygons)");
    }
    // Takes ownership of the packed block. Detour has copied what it needs into it, so the Recast
    // meshes can be freed on return.
    return NavTileData{std::unique_ptr<unsigned char, DetourFree>(data), size, polys->npolys};
}

}  // namespace engine::detail
