/*
 * Holds the scene's navigation mesh and crowd and keeps the enabled agents placed in them.
 * Enabling and disabling maintain agents_, the list the other passes walk. A crowd index is valid
 * only for the crowd that issued it, so setMesh() and remakeCrowd() call left() on placed agents
 * before replacing the crowd, and an agent gets a new index through joined(). Each step prepares
 * all agents, updates the crowd once and then lets all agents react.
 */
#include "engine/navigation/nav_world.h"

#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_crowd.h"
#include "engine/platform/log.h"
#include "engine/scene/object.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

NavWorld::NavWorld(Scene& scene) : SceneModule(scene) {}

NavWorld::~NavWorld() = default;

void NavWorld::setMesh(NavMesh mesh) {
    // Tested before anything changes, so a bad capacity leaves the old mesh and crowd working.
    if (crowdCapacity < 1) {
        throw std::invalid_argument("navigation crowd capacity " + std::to_string(crowdCapacity) +
                                    " must be at least 1");
    }
    // Remembers who stood on the old mesh: those agents enter the new one without their path,
    // while agents still waiting for a mesh keep theirs.
    std::vector<NavAgent*> placed;
    for (NavAgent* agent : agents_) {
        if (agent->isOnNavMesh()) {
            placed.push_back(agent);
            agent->left();
        }
    }
    // The crowd was built on the old mesh, so it goes first.
    crowd_.reset();
    mesh_ = std::make_unique<NavMesh>(std::move(mesh));
    float radius = mesh_->settings().agentRadius;
    for (NavAgent* agent : agents_)
        radius = std::max(radius, agent->radius);
    // Leaves room for agents that join later: a crowdCapacity of 16 with 20 agents gives 40.
    const int capacity = std::max(crowdCapacity, static_cast<int>(agents_.size()) * 2);
    crowd_ = std::make_unique<detail::NavCrowd>(*mesh_, capacity, radius);
    for (NavAgent* agent : agents_) {
        const bool wasPlaced = std::find(placed.begin(), placed.end(), agent) != placed.end();
        enter(*agent, agent->feet(), !wasPlaced);
    }
}

std::optional<NavMeshHit> NavWorld::samplePosition(Vec3 point, float maxDistance) const {
    if (!mesh_) return std::nullopt;
    return mesh_->samplePosition(point, maxDistance);
}

std::optional<NavMeshHit> NavWorld::project(Vec3 point) const {
    return samplePosition(point, reach);
}

void NavWorld::componentEnabled(Component& component) {
    auto* agent = dynamic_cast<NavAgent*>(&component);
    if (!agent) return;
    agents_.push_back(agent);
    agent->world_ = this;
    // Without a mesh the agent is only listed; setMesh() enters it later.
    if (mesh_) enter(*agent, agent->feet(), true);
}

void NavWorld::componentDisabled(Component& component) {
    auto* agent = dynamic_cast<NavAgent*>(&component);
    if (!agent) return;
    if (agent->isOnNavMesh()) leave(*agent);
    std::erase(agents_, agent);
    agent->world_ = nullptr;
}

bool NavWorld::enter(NavAgent& agent, Vec3 near, bool keepPath) {
    // Bad designer values are reported by the agent's next step, not from inside a handler.
    if (!mesh_ || agent.problem()) return false;
    const std::optional<NavMeshHit> hit = project(near);
    if (!hit) {
        if (!agent.warnedOffMesh_) {
            log::warning(
                "navigation agent on '{}' stands at ({}, {}, {}), farther than {} m from "
                "the navigation mesh; it waits until it is placed within reach",
                agent.object().name(), near.x, near.y, near.z, reach);
            agent.warnedOffMesh_ = true;
        }
        return false;
    }
    // Grows the crowd before adding: a full crowd of 16 becomes 32, while an agent that is merely
    // too wide raises the radius limit and keeps the capacity.
    if (crowd_->full() || agent.radius > crowd_->maxAgentRadius()) {
        remakeCrowd(crowd_->full() ? crowd_->capacity() * 2 : crowd_->capacity(),
                    std::max(crowd_->maxAgentRadius(), agent.radius));
    }
    const int index = crowd_->add(hit->position, agent.crowdParams());
    if (index < 0) {
        throw std::runtime_error("navigation agent on '" + agent.object().name() +
                                 "' could not join the crowd");
    }
    agent.joined(index, keepPath);
    return true;
}

// Needs an agent that is in the crowd, which componentDisabled() checks first.
void NavWorld::leave(NavAgent& agent) {
    crowd_->remove(agent.crowdIndex_);
    agent.left();
}

void NavWorld::remakeCrowd(int capacity, float maxAgentRadius) {
    struct Moving {
        NavAgent* agent;
        Vec3 position;
        Vec3 velocity;
    };
    // Positions and velocities are copied out because the old crowd, which holds them, is
    // destroyed below. The mesh stays the same, so paths are kept.
    std::vector<Moving> moving;
    for (NavAgent* agent : agents_) {
        if (!agent->isOnNavMesh()) continue;
        const dtCrowdAgent& state = crowd_->agent(agent->crowdIndex_);
        moving.push_back({agent, Vec3{state.npos[0], state.npos[1], state.npos[2]},
                          Vec3{state.vel[0], state.vel[1], state.vel[2]}});
        agent->left();
    }
    crowd_ = std::make_unique<detail::NavCrowd>(*mesh_, capacity, maxAgentRadius);
    for (const Moving& m : moving) {
        const int index = crowd_->add(m.position, m.agent->crowdParams());
        m.agent->joined(index, true);
        m.agent->setVelocity(m.velocity);
    }
}

void NavWorld::afterRoutines(float dt) {
    // A paused frame with dt of 0 neither moves agents nor counts as a step.
    if (!crowd_ || dt <= 0.0f) return;
    // Placing an agent may remake the crowd, which keeps this list as it is.
    for (std::size_t i = 0; i < agents_.size(); ++i)
        agents_[i]->beforeStep();
    crowd_->update(dt);
    ++steps_;
    for (NavAgent* agent : agents_)
        agent->afterStep(dt);
}

}  // namespace engine
