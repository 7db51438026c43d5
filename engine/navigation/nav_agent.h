#pragma once
// NavAgent: walks its object over the scene's navigation mesh as a member of the scene's crowd
// (DetourCrowd: path following, steering and avoidance of the other agents).
//
// While the agent is enabled, the object's transform follows it. Disabling takes the agent out
// of the crowd and leaves the transform alone, so a non-kinematic rigid body on the object can
// move it (knockback); enabling puts the agent back at the mesh point nearest to where the
// object then stands. Moving the transform of an enabled agent by hand places the agent anew
// at the nearest mesh point, like warp().
//
// An agent that is enabled before the scene has a mesh, or that stands farther than the
// world's reach from it, is not on the mesh: it keeps its transform and is placed as soon as
// it can be. Destination and stopped flag are kept throughout and apply once it is placed.

#include "engine/math/math.h"
#include "engine/navigation/nav_crowd.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace engine {

class NavWorld;

// How carefully the agent steers around the other agents.
enum class NavObstacleAvoidance : std::uint8_t { None, Low, Medium, Good, High };

enum class NavPathStatus : std::uint8_t {
    None,      // no destination, or not on the mesh
    Pending,   // the path is being planned
    Complete,  // the path ends at the destination
    Partial,   // the destination cannot be reached: the path ends as near to it as it gets
    Invalid,   // the destination has no mesh within the world's reach
};

class NavAgent final : public Component {
  public:
    // Designer values (read every frame, so they may change at run time).
    float speed = 3.5f;           // top speed, metres per second
    float acceleration = 8.0f;    // metres per second squared
    float angularSpeed = 120.0f;  // degrees per second, turning to face the way it walks
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // the object's origin stands this far above the mesh
    bool autoRepath = true;
    bool updateRotation = true;
    NavObstacleAvoidance obstacleAvoidance = NavObstacleAvoidance::High;

    // Walks to the mesh point nearest to `point` (within the world's reach).
    void setDestination(Vec3 point);
    std::optional<Vec3> destination() const { return destination_; }
    // Forgets the destination; the agent slows to a halt.
    void resetPath();

    // A stopped agent slows to a halt and keeps its destination; un-stopping walks on to it.
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);

    // Distance still to walk: along the path to its end, plus, when the destination cannot be
    // reached, the gap from the path's end to it. 0 without a destination; the straight
    // distance while the agent is not on the mesh or the destination has no mesh near it.
    float remainingDistance() const;
    // The agent's velocity in the crowd (zero while not on the mesh). Setting it takes effect
    // at once; steering goes on from it. Ignored while the agent is not on the mesh.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);

    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    bool pathPending() const { return pathStatus() == NavPathStatus::Pending; }
    NavPathStatus pathStatus() const;
    // Places the agent (and its object) at the mesh point nearest to `position`; false, with
    // nothing changed, when no mesh point is within the world's reach.
    bool warp(Vec3 position);

    void awake() override;

  private:
    friend class NavWorld;

    // What the crowd should use now (a stopped agent has no speed).
    detail::NavCrowdParams crowdParams() const;
    // What is wrong with the designer values, if anything; validate() throws it as
    // std::invalid_argument naming the object. An agent with a problem does not join the crowd.
    std::optional<std::string> problem() const;
    // Whether every designer value is in range, building nothing: checked before every step.
    bool valuesHold() const;
    void validate() const;
    // The world calls these as the agent enters and leaves its crowd and around each step.
    void joined(int crowdIndex, bool keepPath);
    void left();
    void beforeStep();
    void afterStep(float dt);
    // Hands the destination (if any) to the crowd.
    void requestTarget();
    void writeTransform();
    Vec3 feet() const;
    float distanceToTarget() const;

    NavWorld* world_ = nullptr;  // set while the agent is enabled
    int crowdIndex_ = -1;
    detail::NavCrowdParams applied_{};
    std::optional<Vec3> destination_;
    std::optional<Vec3> target_;  // the destination's nearest mesh point
    std::uint32_t targetPolygon_ = 0;
    bool stopped_ = false;
    bool arrived_ = false;
    bool warnedOffMesh_ = false;
    float brakingSpeed_ = std::numeric_limits<float>::infinity();
    Vec3 writtenPosition_{0.0f};
    mutable std::uint64_t measuredStep_ = ~std::uint64_t{0};
    mutable float measuredRemaining_ = 0.0f;
};

}  // namespace engine
