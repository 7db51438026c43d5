#pragma once
// NavCrowd: the DetourCrowd of one navigation mesh, with fixed avoidance quality presets and
// path measuring. Capacity and the largest agent radius are fixed per crowd; the world makes
// a bigger crowd when either is outgrown.

#include "engine/math/math.h"
#include "engine/navigation/nav_mesh.h"

#include <memory>

class dtCrowd;
struct dtCrowdAgent;

namespace engine::detail {

// What an agent asks of the crowd; compared to notice designer changes.
struct NavCrowdParams {
    float radius = 0.0f;
    float height = 0.0f;
    float speed = 0.0f;
    float acceleration = 0.0f;
    int avoidance = 0;  // 0 = none, 1 (low) to 4 (high) quality
    bool operator==(const NavCrowdParams&) const = default;
};

class NavCrowd {
  public:
    NavCrowd(const NavMesh& mesh, int capacity, float maxAgentRadius);
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;
    ~NavCrowd();

    int capacity() const { return capacity_; }
    float maxAgentRadius() const { return maxAgentRadius_; }
    bool full() const { return count_ == capacity_; }

    // Adds an agent standing at a point of the mesh; -1 when the crowd is full.
    int add(Vec3 position, const NavCrowdParams& params);
    void setParams(int index, const NavCrowdParams& params);
    void remove(int index);
    dtCrowdAgent& agent(int index) const;
    dtCrowd& detour() const { return *crowd_; }
    void update(float dt);

    // Length of the straight path from the agent along its corridor to the corridor's end.
    float corridorLength(int index) const;

  private:
    struct CrowdFree {
        void operator()(dtCrowd* crowd) const;
    };

    const NavMesh& mesh_;
    std::unique_ptr<dtCrowd, CrowdFree> crowd_;
    int capacity_;
    float maxAgentRadius_;
    int count_ = 0;
};

}  // namespace engine::detail
