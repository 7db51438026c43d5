#pragma once
// NavWorld: the navigation of one scene: its navigation mesh, nearest-point sampling and the
// crowd that moves every enabled NavAgent. The crowd steps once per frame after the routines,
// so destinations set in update() or in a routine take effect in the same frame.
//
// One mesh per scene: building another replaces it, and every agent is placed on the new one.

#include "engine/math/math.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/scene/scene_module.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class NavAgent;

namespace detail {
class NavCrowd;
}

class NavWorld final : public SceneModule {
  public:
    explicit NavWorld(Scene& scene);
    ~NavWorld() override;

    // How far an agent, or a destination, may be from the mesh and still be moved onto its
    // nearest point.
    float reach = 2.0f;
    // Agents the crowd has room for when a mesh is set; past it the crowd remakes itself twice
    // as large. Detour sizes its neighbour grid by this, and a sparse grid keeps neighbour
    // queries cheap, so it is well above the agents of a level.
    int crowdCapacity = 256;

    void setMesh(NavMesh mesh);
    const NavMesh* mesh() const { return mesh_.get(); }

    // The mesh point nearest to `point` within `maxDistance`; none without a mesh. Throws
    // std::invalid_argument for a point that is not finite or a negative maxDistance.
    std::optional<NavMeshHit> samplePosition(Vec3 point, float maxDistance) const;

    // Enabled agents, on the mesh or waiting for it.
    std::size_t agentCount() const { return agents_.size(); }
    // Frames the crowd has stepped.
    std::uint64_t stepCount() const { return steps_; }

    void afterRoutines(float dt) override;
    void componentEnabled(Component& component) override;
    void componentDisabled(Component& component) override;

  private:
    friend class NavAgent;

    // Puts the agent into the crowd at the mesh point nearest to `near`; false when there is
    // no mesh point within reach. `keepPath` false drops the path of agents that do not
    // re-plan by themselves.
    bool enter(NavAgent& agent, Vec3 near, bool keepPath);
    void leave(NavAgent& agent);
    // The nearest mesh point within reach.
    std::optional<NavMeshHit> project(Vec3 point) const;
    detail::NavCrowd& crowd() const { return *crowd_; }
    // Moves every agent into a new crowd of this capacity and agent radius.
    void remakeCrowd(int capacity, float maxAgentRadius);

    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<detail::NavCrowd> crowd_;
    std::vector<NavAgent*> agents_;  // registered while enabled (componentEnabled/Disabled)
    std::uint64_t steps_ = 0;
};

}  // namespace engine
