// 50 and 200 agents walking the five-block level with high-quality obstacle avoidance: a frame of
// our navigation layer (runtime step with a NavWorld of NavAgents writing their transforms) against
// the same crowd driven through raw DetourCrowd in the same run. Agents start on fixed points
// and take the next destination from a fixed list whenever they come within 1 m of theirs, in
// both. Rounds come in pairs, one of each side, the side that goes first taking turns, so that
// both see the same stretch of the walk and the same load of the machine; each pair gives our
// overhead, and the run prints its median with the spread over the pairs, beside the median
// time per frame of each side. The target is at most 10 % at either size.
//
// bench_engine_crowd [agents ...]   (default: 50 200)

#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_world.h"
#include "engine/scene/runtime.h"
#include "nav_bench_level.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec3;

constexpr int kPairs = 21;
constexpr int kFramesPerRound = 120;
constexpr int kMostAgents = 1000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kArrived = 1.0f;

// Hands out destinations in a fixed order, from the point after the agents' start points: a
// first destination where an agent already stands would make it arrive at once, and our layer
// then sets it down on its goal while DetourCrowd pushes apart the agents that overlap, so the
// two sides would walk different ways from the first frame.
class Destinations {
  public:
    Destinations(const std::vector<Vec3>& points, int agents)
        : points_(points), next_(static_cast<std::size_t>(agents)) {}
    Vec3 next() { return points_[next_++ % points_.size()]; }

  private:
    const std::vector<Vec3>& points_;
    std::size_t next_;
};

// Raw DetourCrowd set up as our layer sets it up: same agent parameters and avoidance quality.
class RawCrowd {
  public:
    RawCrowd(const engine::NavMesh& mesh, const std::vector<Vec3>& points, int agents)
        : mesh_(mesh),
          crowd_(dtAllocCrowd()),
          destinations_(points, agents),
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

    Vec3 position(int i) const {
        const float* p = crowd_->getAgent(i)->npos;
        return Vec3{p[0], p[1], p[2]};
    }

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
        : destinations_(points, agents) {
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

    Vec3 position(int i) const {
        return agents_[static_cast<std::size_t>(i)]->transform().position();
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

// The value at fraction q (0 to 1) of the sorted values.
double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

void compare(const engine::NavMesh& mesh, const std::vector<Vec3>& points, int agents) {
    RawCrowd raw(mesh, points, agents);
    LayerCrowd layer(mesh, points, agents);
    // Warm up: paths planned, agents under way, both sides' memory touched.
    roundMs(raw);
    roundMs(layer);
    std::vector<double> rawMs, layerMs, overhead;
    for (int pair = 0; pair < kPairs; ++pair) {
        double a = 0.0, b = 0.0;
        if (pair % 2 == 0) {
            a = roundMs(raw);
            b = roundMs(layer);
        } else {
            b = roundMs(layer);
            a = roundMs(raw);
        }
        rawMs.push_back(a);
        layerMs.push_back(b);
        overhead.push_back((b / a - 1.0) * 100.0);
    }
    // Both sides must have walked the same way for their times to compare.
    float gap = 0.0f;
    for (int i = 0; i < agents; ++i)
        gap = std::max(gap, engine::distance(raw.position(i), layer.position(i)));
    std::printf(
        "crowd of %d agents, per frame: raw DetourCrowd %.3f ms, our layer %.3f ms, overhead "
        "%+.1f %% (median of %d pairs of rounds; middle half %+.1f to %+.1f %%, all %+.1f to "
        "%+.1f %%; target <= 10 %%); the same walk on both sides: %s (agents at most %.3f m "
        "apart)\n",
        agents, quantile(rawMs, 0.5), quantile(layerMs, 0.5), quantile(overhead, 0.5), kPairs,
        quantile(overhead, 0.25), quantile(overhead, 0.75), quantile(overhead, 0.0),
        quantile(overhead, 1.0), gap < 0.01f ? "yes" : "NO", static_cast<double>(gap));
}

}  // namespace

int main(int argc, char** argv) {
    const engine::NavMesh mesh =
        engine::NavMesh::build(navbench::geometryOf(navbench::fiveBlockLevel()), {});
    const std::vector<Vec3> points = navbench::walkablePoints(mesh, 4096);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string_view text = argv[i];
        int agents = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), agents);
        if (error != std::errc{} || end != text.data() + text.size() || agents < 1 ||
            agents > kMostAgents) {
            std::fprintf(stderr, "agents \"%s\" must be a whole number from 1 to %d\n", argv[i],
                         kMostAgents);
            return 2;
        }
        sizes.push_back(agents);
    }
    if (sizes.empty()) sizes = {50, 200};
    for (const int agents : sizes)
        compare(mesh, points, agents);
    return 0;
}
