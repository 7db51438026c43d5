/*
 * Wraps one Detour crowd. The constructor allocates it for a fixed capacity and radius and loads
 * the avoidance presets; agents are then addressed by the index Detour gives them on joining.
 * Engine parameters are turned into Detour's in one place, for joining and for later changes
 * alike. The crowd only refers to its mesh, which must outlive it, and measures paths with that
 * mesh's query object.
 */
#include "engine/navigation/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <array>
#include <stdexcept>
#include <string>

namespace engine::detail {

namespace {

// Corners measured at once when walking a corridor; longer paths continue in straight line
// from the last one.
constexpr int kMeasuredCorners = 128;

struct AvoidanceQuality {
    unsigned char divisions;
    unsigned char rings;
    unsigned char depth;
};

// Sampling patterns from cheap to thorough, indexed by NavCrowdParams::avoidance - 1.
constexpr std::array<AvoidanceQuality, 4> kQualities{{
    {5, 2, 1},
    {5, 2, 2},
    {7, 2, 3},
    {7, 3, 3},
}};

dtCrowdAgentParams detourParams(const NavCrowdParams& p) {
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = p.speed;
    // Both ranges scale with the agent: a radius of 0.5 looks 6 units around for neighbours and 15
    // ahead for shortcuts.
    d.collisionQueryRange = p.radius * 12.0f;
    d.pathOptimizationRange = p.radius * 30.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (p.avoidance > 0) {
        d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // Presets count from 0, so quality 1 uses preset 0 and 4 uses preset 3. Quality 0 must not
        // get here, as 0 - 1 would wrap in the unsigned char.
        d.obstacleAvoidanceType = static_cast<unsigned char>(p.avoidance - 1);
    }
    return d;
}

}  // namespace

void NavCrowd::CrowdFree::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

NavCrowd::NavCrowd(const NavMesh& mesh, int capacity, float maxAgentRadius)
    : mesh_(mesh), crowd_(dtAllocCrowd()), capacity_(capacity), maxAgentRadius_(maxAgentRadius) {
    if (!crowd_ || !crowd_->init(capacity, maxAgentRadius, &mesh.detourMesh())) {
        throw std::runtime_error("navigation crowd for " + std::to_string(capacity) +
                                 " agents could not be made");
    }
    // Copied before the loop overwrites slot 0, so each preset shares Detour's default values and
    // differs only in its sampling pattern.
    dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    for (std::size_t i = 0; i < kQualities.size(); ++i) {
        params.adaptiveDivs = kQualities[i].divisions;
        params.adaptiveRings = kQualities[i].rings;
        params.adaptiveDepth = kQualities[i].depth;
        crowd_->setObstacleAvoidanceParams(static_cast<int>(i), &params);
    }
}

NavCrowd::~NavCrowd() = default;

int NavCrowd::add(Vec3 position, const NavCrowdParams& params) {
    if (full()) return -1;
    const dtCrowdAgentParams detour = detourParams(params);
    const int index = crowd_->addAgent(&position.x, &detour);
    // Counted only when Detour took the agent, as full() relies on this number.
    if (index >= 0) ++count_;
    return index;
}

void NavCrowd::setParams(int index, const NavCrowdParams& params) {
    const dtCrowdAgentParams detour = detourParams(params);
    crowd_->updateAgentParameters(index, &detour);
}

void NavCrowd::remove(int index) {
    // The count drops whatever the index, so call this exactly once for each successful add().
    crowd_->removeAgent(index);
    --count_;
}

dtCrowdAgent& NavCrowd::agent(int index) const {
    return *crowd_->getEditableAgent(index);
}

void NavCrowd::update(float dt) {
    crowd_->update(dt, nullptr);
}

float NavCrowd::corridorLength(int index) const {
    const dtPathCorridor& corridor = agent(index).corridor;
    const float* start = corridor.getPos();
    const float* end = corridor.getTarget();
    if (corridor.getPathCount() == 0) return 0.0f;
    float corners[kMeasuredCorners * 3];
    int count = 0;
    const dtStatus status = mesh_.detourQuery().findStraightPath(
        start, end, corridor.getPath(), corridor.getPathCount(), corners, nullptr, nullptr, &count,
        kMeasuredCorners);
    // Without usable corners the straight distance stands in for the path length.
    if (dtStatusFailed(status) || count == 0) return dtVdist(start, end);
    float length = dtVdist(start, corners);
    for (int i = 1; i < count; ++i)
        length += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
    // When all corners fit, the last one is the end and this adds nothing. When the buffer is
    // full, it adds the straight line over the rest, so a long winding path measures too short.
    return length + dtVdist(&corners[(count - 1) * 3], end);
}

}  // namespace engine::detail
