// Particle frame cost: 2,000 live colliding particles (20 looping emitters of 100) in a level of
// 30 static boxes with 50 moving enemy capsules (kinematic bodies), at 60 frames per second.
// Reported: the particle module's share of each frame (motion, sweeps against the colliders,
// collision handlers reading their events), beside the same particles not colliding. Target:
// <= 1 ms per frame with collisions.

#include "engine/particles/particle_emitter.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Times the particle work inside a stepped scene by placing one scene module before the particle
// module and one after it, and adding up the clock time between them. Each run builds a fresh
// runtime with the level, the wandering enemies and the emitters, steps it through a warm-up, then
// switches the timing on for the measured frames. The main function alternates runs with and
// without collisions and prints the median run of each kind, with a cost per live particle.
constexpr int kEmitters = 20;
constexpr int kPerEmitter = 100;
constexpr int kEnemies = 50;
constexpr int kFrames = 600;
constexpr int kWarmUp = 60;
constexpr int kEnemyLayer = 9;
constexpr double kFrame = 1.0 / 60.0;

using Clock = std::chrono::steady_clock;

// Modules run their hooks in the order they were made: one before the particles, one after.
struct Marks {
    // Rewritten each frame, in the warm-up too; only the sum waits for the timing flag.
    Clock::time_point before;
    double total = 0.0;
    bool timing = false;
};

class MarkBefore : public engine::SceneModule {
  public:
    MarkBefore(engine::Scene& scene, Marks& marks) : SceneModule(scene), marks_(marks) {}
    void afterRoutines(float) override { marks_.before = Clock::now(); }

  private:
    Marks& marks_;
};

class MarkAfter : public engine::SceneModule {
  public:
    MarkAfter(engine::Scene& scene, Marks& marks) : SceneModule(scene), marks_(marks) {}
    void afterRoutines(float) override {
        if (marks_.timing) {
            marks_.total += std::chrono::duration<double>(Clock::now() - marks_.before).count();
        }
    }

  private:
    Marks& marks_;
};

// Each call moves the enemy 0.02 units along a heading that turns one radian per second of game
// time. At 60 frames per second that is 1.2 units per second, so the path is a circle of radius
// about 1.2 and the enemy stays near its starting place however long the run is.
class Wander : public engine::Behaviour {
  public:
    float phase = 0.0f;
    void update() override {
        phase += runtime().time().deltaTime();
        transform().translate({std::sin(phase) * 0.02f, 0.0f, std::cos(phase) * 0.02f});
    }
};

// What a bullet's collision handler does: read the events for the object hit.
class ReadEvents : public engine::Behaviour {
  public:
    std::vector<engine::ParticleCollisionEvent> events;
    std::size_t hits = 0;
    void onParticleCollision(engine::Object& other) override {
        // Clearing keeps the vector's capacity, so later reads can reuse its memory.
        events.clear();
        hits += getComponent<engine::ParticleEmitter>()->collisionEvents(other, events);
    }
};

struct Result {
    double msPerFrame;
    double liveParticles;
    std::size_t hits;
};

Result run(bool colliding) {
    // Declared before the runtime so that it is destroyed after it: both mark modules hold a
    // reference to it.
    Marks marks;
    engine::Runtime runtime;
    engine::Scene& scene = runtime.scene();
    scene.module<MarkBefore>(marks);
    // This line has to stay between the two marks, since the order of creation decides what falls
    // inside the timed span.
    engine::ParticleWorld& particles = engine::ParticleWorld::of(scene);
    scene.module<MarkAfter>(marks);
    // Five blocks of 20 x 30 m: a floor and five walls each.
    for (int block = 0; block < 5; ++block) {
        const float z = static_cast<float>(block) * 30.0f;
        const auto box = [&](engine::Vec3 position, engine::Vec3 size) {
            engine::Object& o = scene.createObject("level");
            o.transform().setPosition(position);
            o.addComponent<engine::BoxCollider>().size = size;
        };
        box({0.0f, -0.5f, z}, {20.0f, 1.0f, 30.0f});
        box({-10.5f, 1.5f, z}, {1.0f, 3.0f, 30.0f});
        box({10.5f, 1.5f, z}, {1.0f, 3.0f, 30.0f});
        box({-5.0f, 1.0f, z + 5.0f}, {2.0f, 2.0f, 2.0f});
        box({5.0f, 1.0f, z - 5.0f}, {2.0f, 2.0f, 2.0f});
        box({0.0f, 1.0f, z + 12.0f}, {4.0f, 2.0f, 1.0f});
    }
    // Five rows of ten: enemy 23 starts at x = 3 * 1.8 - 8 = -2.6 and z = 8 + 2 * 6 = 20. The
    // height 0.9 is half the capsule's 1.8, which puts its foot on the floor's top at y = 0.
    for (int i = 0; i < kEnemies; ++i) {
        engine::Object& enemy = scene.createObject("enemy");
        enemy.setLayer(kEnemyLayer);
        enemy.transform().setPosition({static_cast<float>(i % 10) * 1.8f - 8.0f, 0.9f,
                                       8.0f + static_cast<float>(i / 10) * 6.0f});
        auto& capsule = enemy.addComponent<engine::CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        enemy.addComponent<engine::RigidBody>().setKinematic(true);
        enemy.addComponent<Wander>().phase = static_cast<float>(i);
    }
    std::vector<ReadEvents*> handlers;
    for (int i = 0; i < kEmitters; ++i) {
        engine::Object& gun = scene.createObject("gun");
        gun.transform().setPosition({static_cast<float>(i % 10) * 1.8f - 8.5f,
                                     1.0f + static_cast<float>(i / 10) * 0.5f, -10.0f});
        auto& e = gun.addComponent<engine::ParticleEmitter>();
        e.looping = true;
        // 400 particles per second living 1.5 s would keep 600 alive, so this cap of 100 is what
        // sets the load.
        e.maxParticles = kPerEmitter;
        e.rateOverTime = 400.0f;  // refills to the cap at once
        e.startLifetime = 1.5f;
        e.startSpeed = 25.0f;
        e.coneAngle = 12.0f;
        e.collides = colliding;
        e.play();
        handlers.push_back(&gun.addComponent<ReadEvents>());
    }
    // One second of game time; an emitter making 400 particles per second needs about a quarter of
    // it to reach its cap.
    for (int f = 0; f < kWarmUp; ++f)
        runtime.step(kFrame);
    marks.timing = true;
    double live = 0.0;
    for (int f = 0; f < kFrames; ++f) {
        runtime.step(kFrame);
        live += static_cast<double>(particles.particleCount());
    }
    std::size_t hits = 0;
    for (const ReadEvents* h : handlers)
        hits += h->hits;
    return {marks.total / kFrames * 1e3, live / kFrames, hits};
}

}  // namespace

int main() {
    std::vector<Result> moving;
    std::vector<Result> colliding;
    for (int round = 0; round < 5; ++round) {
        moving.push_back(run(false));
        colliding.push_back(run(true));
    }
    // Takes a copy, so sorting leaves the caller's list alone, and returns a whole run: the third
    // of five by time, with the particle and hit counts of that same run.
    const auto median = [](std::vector<Result> results) {
        std::sort(results.begin(), results.end(),
                  [](const Result& a, const Result& b) { return a.msPerFrame < b.msPerFrame; });
        return results[results.size() / 2];
    };
    const Result m = median(moving);
    const Result c = median(colliding);
    std::printf(
        "particles, %d emitters, 30 level boxes, %d moving enemies, %d frames, median of 5\n",
        kEmitters, kEnemies, kFrames);
    std::printf("  moving only: %.3f ms per frame, %.0f live particles\n", m.msPerFrame,
                m.liveParticles);
    std::printf(
        "  colliding:   %.3f ms per frame, %.0f live particles, %.1f hits per frame "
        "(target <= 1 ms)\n",
        c.msPerFrame, c.liveParticles, static_cast<double>(c.hits) / kFrames);
    // A millisecond is 1e6 ns, so 1 ms over 2,000 particles would print 500 ns.
    std::printf("  per live colliding particle: %.0f ns\n", c.msPerFrame * 1e6 / c.liveParticles);
    return 0;
}
