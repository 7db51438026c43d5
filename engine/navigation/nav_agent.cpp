#include "engine/navigation/nav_agent.h"

#include "engine/navigation/nav_crowd.h"
#include "engine/navigation/nav_world.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// DetourCrowd eases into a goal ever more slowly; this close the agent is set down on it.
constexpr float kArrivalTolerance = 0.05f;
// An agent that arrived walks back once pushed this far beyond its stopping distance.
constexpr float kResumeMargin = 0.25f;
// A transform moved by more than this (squared, metres) since the agent wrote it was moved by
// hand.
constexpr float kMovedByHandSquared = 1e-6f;
// Speed cap of an agent that is not braking.
constexpr float kNoBraking = std::numeric_limits<float>::infinity();
// Slower than this the agent keeps its heading.
constexpr float kTurnMinSpeed = 0.1f;

Vec3 toVec3(const float* v) {
    return Vec3{v[0], v[1], v[2]};
}

// A designer value with its lower bound.
struct Bound {
    const char* field;
    float NavAgent::*member;
    float low;
    bool inclusive;

    bool holds(const NavAgent& agent) const {
        const float value = agent.*member;
        return std::isfinite(value) && (inclusive ? value >= low : value > low);
    }
    std::string complaint(const NavAgent& agent) const {
        return std::string(field) + " = " + std::to_string(agent.*member) + " must be a number " +
               (inclusive ? "of at least " : "above ") + std::to_string(low);
    }
};

// A table of its own rather than one built per check.
constexpr Bound kBounds[] = {
    {"speed", &NavAgent::speed, 0.0f, true},
    {"acceleration", &NavAgent::acceleration, 0.0f, true},
    {"angularSpeed", &NavAgent::angularSpeed, 0.0f, true},
    {"stoppingDistance", &NavAgent::stoppingDistance, 0.0f, true},
    {"radius", &NavAgent::radius, 0.0f, false},
    {"height", &NavAgent::height, 0.0f, false},
};

// What lookRotation(heading) gives for a heading along the ground (y = 0, not zero): a turn
// about the vertical, here from the half-way direction between kForward and the heading rather
// than through a rotation matrix, as every agent needs it every frame. Of its two forms, the one
// that keeps its precision, each with the sign the matrix form gives.
Quat facing(Vec3 heading) {
    const float len = std::sqrt(heading.x * heading.x + heading.z * heading.z);
    return glm::normalize(heading.z >= 0.0f ? Quat{len + heading.z, 0.0f, heading.x, 0.0f}
                                            : Quat{heading.x, 0.0f, len - heading.z, 0.0f});
}

// Path length from the agent through its next corners; the last corner ends the path when it
// carries the end flag, else the path goes on beyond them.
float cornerDistance(const dtCrowdAgent& a, bool& reachesEnd) {
    reachesEnd = a.ncorners == 0;
    if (a.ncorners == 0) return dtVdist(a.npos, a.corridor.getTarget());
    float length = dtVdist(a.npos, a.cornerVerts);
    for (int i = 1; i < a.ncorners; ++i)
        length += dtVdist(&a.cornerVerts[(i - 1) * 3], &a.cornerVerts[i * 3]);
    reachesEnd = (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    return length;
}

}  // namespace

void NavAgent::awake() {
    // The world must exist before this agent goes live so that it hears of it.
    scene().module<NavWorld>();
}

detail::NavCrowdParams NavAgent::crowdParams() const {
    const float top = stopped_ ? 0.0f : std::min(speed, brakingSpeed_);
    return detail::NavCrowdParams{radius, height, top, acceleration,
                                  static_cast<int>(obstacleAvoidance)};
}

std::optional<std::string> NavAgent::problem() const {
    // The message is built only for a value out of range.
    for (const Bound& bound : kBounds) {
        if (!bound.holds(*this)) return bound.complaint(*this);
    }
    if (!std::isfinite(baseOffset)) return "baseOffset is not a finite number";
    return std::nullopt;
}

bool NavAgent::valuesHold() const {
    return std::all_of(std::begin(kBounds), std::end(kBounds),
                       [this](const Bound& bound) { return bound.holds(*this); }) &&
           std::isfinite(baseOffset);
}

void NavAgent::validate() const {
    if (valuesHold()) return;
    if (const auto p = problem()) {
        throw std::invalid_argument("navigation agent on '" + object().name() + "': " + *p);
    }
}

Vec3 NavAgent::feet() const {
    return transform().position() - Vec3{0.0f, baseOffset, 0.0f};
}

void NavAgent::joined(int crowdIndex, bool keepPath) {
    crowdIndex_ = crowdIndex;
    applied_ = crowdParams();
    warnedOffMesh_ = false;
    if (!keepPath && !autoRepath) destination_.reset();
    requestTarget();
    writeTransform();
}

void NavAgent::left() {
    crowdIndex_ = -1;
    arrived_ = false;
    brakingSpeed_ = kNoBraking;
}

void NavAgent::setDestination(Vec3 point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
        throw std::invalid_argument("navigation agent on '" + object().name() + "': destination (" +
                                    std::to_string(point.x) + ", " + std::to_string(point.y) +
                                    ", " + std::to_string(point.z) + ") is not finite");
    }
    destination_ = point;
    requestTarget();
}

void NavAgent::resetPath() {
    destination_.reset();
    requestTarget();
}

void NavAgent::setStopped(bool stopped) {
    stopped_ = stopped;
}

void NavAgent::requestTarget() {
    measuredStep_ = ~std::uint64_t{0};
    arrived_ = false;
    brakingSpeed_ = kNoBraking;
    target_.reset();
    targetPolygon_ = 0;
    if (!isOnNavMesh()) return;
    detail::NavCrowd& crowd = world_->crowd();
    const std::optional<NavMeshHit> hit =
        destination_ ? world_->project(*destination_) : std::nullopt;
    if (!hit) {
        const float still[3] = {0.0f, 0.0f, 0.0f};
        crowd.detour().requestMoveVelocity(crowdIndex_, still);
        return;
    }
    target_ = hit->position;
    targetPolygon_ = hit->polygon;
    crowd.detour().requestMoveTarget(crowdIndex_, hit->polygon, &hit->position.x);
}

bool NavAgent::warp(Vec3 position) {
    if (!world_ || !world_->project(position)) return false;
    if (isOnNavMesh()) world_->leave(*this);
    return world_->enter(*this, position, false);
}

Vec3 NavAgent::velocity() const {
    if (!isOnNavMesh()) return Vec3{0.0f};
    return toVec3(world_->crowd().agent(crowdIndex_).vel);
}

void NavAgent::setVelocity(Vec3 velocity) {
    if (!isOnNavMesh()) return;
    dtCrowdAgent& a = world_->crowd().agent(crowdIndex_);
    dtVcopy(a.vel, &velocity.x);
    dtVcopy(a.nvel, &velocity.x);
    dtVcopy(a.dvel, &velocity.x);
}

NavPathStatus NavAgent::pathStatus() const {
    if (!isOnNavMesh() || !destination_) return NavPathStatus::None;
    if (!target_) return NavPathStatus::Invalid;
    if (arrived_) return NavPathStatus::Complete;
    const dtCrowdAgent& a = world_->crowd().agent(crowdIndex_);
    switch (a.targetState) {
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
            return NavPathStatus::Pending;
        case DT_CROWDAGENT_TARGET_VALID:
            return a.corridor.getLastPoly() == targetPolygon_ ? NavPathStatus::Complete
                                                              : NavPathStatus::Partial;
        default:
            return NavPathStatus::Invalid;
    }
}

float NavAgent::distanceToTarget() const {
    return distance(toVec3(world_->crowd().agent(crowdIndex_).npos), *target_);
}

float NavAgent::remainingDistance() const {
    if (!destination_) return 0.0f;
    if (!isOnNavMesh() || !target_) return distance(feet(), *destination_);
    if (arrived_) return distanceToTarget();
    if (measuredStep_ != world_->stepCount()) {
        const dtCrowdAgent& a = world_->crowd().agent(crowdIndex_);
        measuredRemaining_ = world_->crowd().corridorLength(crowdIndex_) +
                             distance(toVec3(a.corridor.getTarget()), *target_);
        measuredStep_ = world_->stepCount();
    }
    return measuredRemaining_;
}

void NavAgent::beforeStep() {
    validate();
    if (!isOnNavMesh()) {
        world_->enter(*this, feet(), true);
        return;
    }
    const Vec3 now = transform().position();
    const Vec3 moved = now - writtenPosition_;
    if (dot(moved, moved) > kMovedByHandSquared) {
        world_->leave(*this);
        world_->enter(*this, feet(), false);
        return;
    }
    const detail::NavCrowdParams wanted = crowdParams();
    if (wanted == applied_) return;
    if (wanted.radius > world_->crowd().maxAgentRadius()) {
        // A larger crowd is made as the agent joins anew.
        world_->leave(*this);
        world_->enter(*this, feet(), true);
        return;
    }
    world_->crowd().setParams(crowdIndex_, wanted);
    applied_ = wanted;
}

void NavAgent::afterStep(float dt) {
    if (!isOnNavMesh()) return;
    dtCrowdAgent& a = world_->crowd().agent(crowdIndex_);
    if (target_ && !arrived_ && a.targetState == DT_CROWDAGENT_TARGET_VALID &&
        a.corridor.getLastPoly() == targetPolygon_) {
        bool reachesEnd = false;
        const float left = cornerDistance(a, reachesEnd);
        // Brake so as to come to rest at the stopping distance: the crowd itself only eases
        // into the last metre of the path, too short for a fast agent, which overshoots and
        // circles its goal.
        brakingSpeed_ =
            reachesEnd ? std::sqrt(2.0f * acceleration * std::max(0.0f, left - stoppingDistance))
                       : kNoBraking;
        if (reachesEnd && left <= std::max(stoppingDistance, kArrivalTolerance)) {
            arrived_ = true;
            brakingSpeed_ = kNoBraking;
            const float still[3] = {0.0f, 0.0f, 0.0f};
            world_->crowd().detour().requestMoveVelocity(crowdIndex_, still);
            if (left <= kArrivalTolerance) {
                dtVcopy(a.npos, &target_->x);
                a.corridor.reset(targetPolygon_, &target_->x);
                setVelocity(Vec3{0.0f});
            }
        }
    } else if (arrived_ && distanceToTarget() > stoppingDistance + kResumeMargin) {
        requestTarget();
    }
    // Turning before moving reads the rotation while the world values are still fresh.
    if (updateRotation) {
        const Vec3 heading{a.vel[0], 0.0f, a.vel[2]};
        if (dot(heading, heading) > kTurnMinSpeed * kTurnMinSpeed) {
            transform().setRotation(
                rotateTowards(transform().rotation(), facing(heading), angularSpeed * dt));
        }
    }
    writeTransform();
}

void NavAgent::writeTransform() {
    const dtCrowdAgent& a = world_->crowd().agent(crowdIndex_);
    // Kept as asked rather than read back, which would compose the world matrix once more per
    // frame; the moved-by-hand check tolerates the rounding of a parent's transform.
    writtenPosition_ = toVec3(a.npos) + Vec3{0.0f, baseOffset, 0.0f};
    transform().setPosition(writtenPosition_);
}

}  // namespace engine
