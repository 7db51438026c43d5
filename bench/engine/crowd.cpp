// 50 and 200 agents walking the five-block level with high-quality obstacle avoidance: a frame of
// our navigation layer (runtime step with a NavWorld of NavAgents writing their transforms) against
// the same crowd driven through raw DetourCrowd in the same run. Agents start on fixed points
// and take the next destination from a fixed list whenever they come within 1 m of theirs, in
// both. Rounds alternate between the two; prints the median time per frame of each and our
// overhead for each crowd size; the target is at most 10 % at either size.

#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_world.h"
#include "engine/scene/runtime.h"
#include "nav_bench_level.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec3;

constexpr int kRounds = 7;
constexpr int kFramesPerRound = 240;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kArrived = 1.0f;

// Hands out destinations in a fixed order.
class Destinations {
  public:
    explicit Destinations(const std::vector<Vec3>& points) : points_(points) {}
    Vec3 next() { return points_[next_++ % points_.size()]; }

  private:
    const std::vector<Vec3>& points_;
    std::size_t next_ = 0;
};

// Raw DetourCrowd set up as our layer sets it up: same agent parameters and avoidance quality.
class RawCrowd {
  public:
    RawCrowd(const engine::NavMesh& mesh, const std::vector<Vec3>& points, int agents)
        : mesh_(mesh),
          crowd_(dtAllocCrowd()),
          destinations_(points),
          targets_(static_cast<std::size_t>(agents)) {
        crowd_->init(256, 0.5f, &mesh.detourMesh());
        dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
        params.velBias = 0.5f;
        params.adaptiveDivs = 7;
        params.adaptiveRings = 3;
        params.adaptiveDepth = 3;
        crowd_->setObstacleAvoidanceParams(3, &params);
        dtCrowdAgentParams agent{};
        agent.radius = 0.5f;
        agent.height = 2.0f;
        agent.maxAcceleration = 8.0f;
        agent.maxSpeed = 3.5f;
        agent.collisionQueryRange = 0.5f * 12.0f;
        agent.pathOptimizationRange = 0.5f * 30.0f;
        agent.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                            DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
        agent.obstacleAvoidanceType = 3;
        for (int i = 0; i < agents; ++i) {
            const Vec3 start = points[static_cast<std::size_t>(i)];
            crowd_->addAgent(&start.x, &agent);
            send(i);
        }
    }
    ~RawCrowd() { dtFreeCrowd(crowd_); }

    void frame() {
        crowd_->update(kFrame, nullptr);
        for (std::size_t i = 0; i < targets_.size(); ++i) {
            if (dtVdist2D(crowd_->getAgent(static_cast<int>(i))->npos, targets_[i].position) <
                kArrived)
                send(static_cast<int>(i));
        }
    }

  private:
    struct Target {
        float position[3];
    };

    void send(int i) {
        const Vec3 p = destinations_.next();
        auto hit = mesh_.samplePosition(p, 2.0f);
        float* target = targets_[static_cast<std::size_t>(i)].position;
        dtVcopy(target, &hit->position.x);
        crowd_->requestMoveTarget(i, hit->polygon, target);
    }

    const engine::NavMesh& mesh_;
    dtCrowd* crowd_;
    Destinations destinations_;
    std::vector<Target> targets_;
};

// The same walk through our layer: a level scene stepped by the runtime.
class LayerCrowd {
  public:
    LayerCrowd(const engine::NavMesh& mesh, const std::vector<Vec3>& points, int agents)
        : destinations_(points) {
        runtime_.registerScene(0, [](engine::Scene&) {});
        runtime_.loadScene(0);
        engine::Scene& scene = runtime_.scene();
        scene.module<engine::NavWorld>().setMesh(engine::NavMesh::build(
            navbench::geometryOf(navbench::fiveBlockLevel()), mesh.settings()));
        for (int i = 0; i < agents; ++i) {
            engine::Object& o = scene.createObject("agent");
            o.transform().setPosition(points[static_cast<std::size_t>(i)]);
            agents_.push_back(&o.addComponent<engine::NavAgent>());
            send(agents_.size() - 1);
        }
    }

    void frame() {
        runtime_.step(kFrame);
        for (std::size_t i = 0; i < agents_.size(); ++i) {
            const Vec3 at = agents_[i]->transform().position();
            const Vec3 to = *agents_[i]->destination();
            if (engine::length(Vec3{at.x - to.x, 0.0f, at.z - to.z}) < kArrived) send(i);
        }
    }

  private:
    void send(std::size_t i) { agents_[i]->setDestination(destinations_.next()); }

    engine::Runtime runtime_;
    Destinations destinations_;
    std::vector<engine::NavAgent*> agents_;
};

template <typename Crowd>
double roundMs(Crowd& crowd) {
    const auto start = Clock::now();
    for (int f = 0; f < kFramesPerRound; ++f)
        crowd.frame();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
           kFramesPerRound;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void compare(const engine::NavMesh& mesh, const std::vector<Vec3>& points, int agents) {
    RawCrowd raw(mesh, points, agents);
    LayerCrowd layer(mesh, points, agents);
    // Warm up: paths planned, agents under way.
    roundMs(raw);
    roundMs(layer);
    std::vector<double> rawMs, layerMs;
    for (int r = 0; r < kRounds; ++r) {
        rawMs.push_back(roundMs(raw));
        layerMs.push_back(roundMs(layer));
    }
    const double a = median(rawMs);
    const double b = median(layerMs);
    std::printf(
        "crowd of %d agents, per frame: raw DetourCrowd %.3f ms, our layer %.3f ms, "
        "overhead %+.1f %% (target <= 10 %%)\n",
        agents, a, b, (b / a - 1.0) * 100.0);
}

}  // namespace

int main() {
    const engine::NavMesh mesh =
        engine::NavMesh::build(navbench::geometryOf(navbench::fiveBlockLevel()), {});
    const std::vector<Vec3> points = navbench::walkablePoints(mesh, 4096);
    for (const int agents : {50, 200})
        compare(mesh, points, agents);
    return 0;
}
