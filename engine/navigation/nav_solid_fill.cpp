#include "engine/navigation/nav_solid_fill.h"

#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

struct Interval {
    float low = -std::numeric_limits<float>::infinity();
    float high = std::numeric_limits<float>::infinity();
    bool empty() const { return low > high; }
};

// A box seen from the vertical lines of the grid: the line through world (x, z) is, in the
// box's local space, origin + x * stepX + z * stepZ + t * up, where t is the world height.
struct BoxColumns {
    Vec3 origin, stepX, stepZ, up, low, high;

    explicit BoxColumns(const NavSolidBox& box) {
        const Mat4 toLocal = glm::inverse(box.toWorld);
        origin = Vec3(toLocal[3]);
        stepX = Vec3(toLocal[0]);
        up = Vec3(toLocal[1]);
        stepZ = Vec3(toLocal[2]);
        low = box.center - box.size * 0.5f;
        high = box.center + box.size * 0.5f;
    }

    // Where the vertical line through (x, z) is inside the box, as world heights.
    Interval at(float x, float z) const {
        const Vec3 o = origin + x * stepX + z * stepZ;
        Interval hit;
        for (int axis = 0; axis < 3; ++axis) {
            if (std::abs(up[axis]) < 1e-8f) {
                if (o[axis] < low[axis] || o[axis] > high[axis]) return {1.0f, 0.0f};
                continue;
            }
            float t0 = (low[axis] - o[axis]) / up[axis];
            float t1 = (high[axis] - o[axis]) / up[axis];
            if (t0 > t1) std::swap(t0, t1);
            hit.low = std::max(hit.low, t0);
            hit.high = std::min(hit.high, t1);
            if (hit.empty()) return hit;
        }
        return hit;
    }
};

}  // namespace

bool fillSolids(rcContext& context, rcHeightfield& hf, std::span<const NavSolidBox> boxes,
                float agentHeight, int mergeThreshold) {
    const float topCells = std::floor((hf.bmax[1] - hf.bmin[1]) / hf.ch);
    const float ceiling = std::min(topCells, static_cast<float>(RC_SPAN_MAX_HEIGHT));
    for (const NavSolidBox& box : boxes) {
        if (std::abs(glm::determinant(box.toWorld)) < 1e-12f) continue;  // flattened: no inside
        const BoxColumns columns(box);
        // The box's footprint, from its world corners.
        Vec3 min{std::numeric_limits<float>::max()};
        Vec3 max{std::numeric_limits<float>::lowest()};
        for (int i = 0; i < 8; ++i) {
            const Vec3 h = box.size * 0.5f;
            const Vec3 corner{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
            const Vec3 world = Vec3(box.toWorld * Vec4(box.center + corner, 1.0f));
            min = glm::min(min, world);
            max = glm::max(max, world);
        }
        // Too low for an agent to stand inside (a floor slab): nothing to close.
        if (max.y - min.y < agentHeight) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor((min.x - hf.bmin[0]) / hf.cs)));
        const int x1 = std::min(hf.width - 1, static_cast<int>((max.x - hf.bmin[0]) / hf.cs));
        const int z0 = std::max(0, static_cast<int>(std::floor((min.z - hf.bmin[2]) / hf.cs)));
        const int z1 = std::min(hf.height - 1, static_cast<int>((max.z - hf.bmin[2]) / hf.cs));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const float cx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs;
                const float cz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs;
                const Interval hit = columns.at(cx, cz);
                if (hit.empty()) continue;
                const float bottom = std::floor((hit.low - hf.bmin[1]) / hf.ch);
                const float top = std::ceil((hit.high - hf.bmin[1]) / hf.ch);
                if (top < 0.0f || bottom > ceiling) continue;
                const auto smin = static_cast<unsigned short>(std::clamp(bottom, 0.0f, ceiling));
                const auto smax = static_cast<unsigned short>(
                    std::clamp(top, static_cast<float>(smin) + 1.0f, ceiling));
                if (smax <= smin) continue;
                if (!rcAddSpan(&context, hf, x, z, smin, smax, RC_NULL_AREA, mergeThreshold)) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace engine::detail
