#include "engine/navigation/nav_agent.h"

#include "engine/navigation/nav_world.h"
#include "engine/scene/runtime.h"
#include "expect_error.h"
#include "nav_test_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

using namespace navtest;

constexpr double kFrame = 1.0 / 60.0;

// A headless level scene with the two-block mesh and helpers to walk agents on it.
class NavAgentWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        runtime_.registerScene(0, [](Scene&) {});
        runtime_.loadScene(0);
        world().setMesh(NavMesh::build(twoBlocksWithWall(), NavBuildSettings{}));
    }

    Scene& scene() { return runtime_.scene(); }
    NavWorld& world() { return scene().module<NavWorld>(); }

    NavAgent& spawn(Vec3 at, const std::string& name = "walker") {
        Object& o = scene().createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<NavAgent>();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime_.step(kFrame);
    }

    // Steps until `done` holds; false when `seconds` of game time pass first.
    bool stepUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            step();
            if (done()) return true;
        }
        return false;
    }

    static bool arrived(const NavAgent& agent) {
        return agent.remainingDistance() <= agent.stoppingDistance;
    }

    Runtime runtime_;
};

// South and north of the wall on the second block: the straight line crosses the wall, the
// way round through the gap at x = 6..10 is about 19 m.
const Vec3 kSouthOfWall{0.0f, 0.0f, 15.0f};
const Vec3 kNorthOfWall{0.0f, 0.0f, 25.0f};

TEST_F(NavAgentWalk, WalksAroundTheWallToItsDestination) {
    for (float stopping : {0.0f, 2.0f}) {
        SCOPED_TRACE("stoppingDistance " + std::to_string(stopping));
        NavAgent& agent = spawn(kSouthOfWall);
        agent.stoppingDistance = stopping;
        agent.setDestination(kNorthOfWall);
        step();
        EXPECT_GT(agent.remainingDistance(), 17.0f) << "measured along the path, not straight";

        float widest = 0.0f;
        float fastest = 0.0f;
        const bool done = stepUntil(
            [&] {
                widest = std::max(widest, agent.transform().position().x);
                fastest = std::max(fastest, length(agent.velocity()));
                return arrived(agent);
            },
            20.0);
        ASSERT_TRUE(done) << "still " << agent.remainingDistance() << " m to go";
        EXPECT_GT(widest, kWallEndX) << "went through the gap";
        EXPECT_LE(fastest, agent.speed + 1e-3f);
        EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
        const float left = distance(agent.transform().position(), kNorthOfWall);
        EXPECT_LE(left, stopping + 0.05f);
        if (stopping > 0.0f) {
            EXPECT_GT(left, stopping - 1.0f) << "stops near its stopping distance";
        } else {
            EXPECT_EQ(agent.remainingDistance(), 0.0f);
        }
        // Standing: the transform no longer moves and the agent reads as arrived.
        const Vec3 standing = agent.transform().position();
        step(30);
        EXPECT_LT(distance(agent.transform().position(), standing), 0.05f);
        EXPECT_TRUE(arrived(agent));
        scene().destroy(agent.object());
    }
}

// The crowd eases only into the last metre of a path: an agent at 7 m/s sent to a spot 3 m
// beside it cannot turn and stop in that, and without braking of its own it swings past and
// loops round the spot (3.2 s) instead of curving onto it (2.1 s).
TEST_F(NavAgentWalk, FastAgentSentBesideItBrakesOntoTheSpot) {
    NavAgent& agent = spawn({8.0f, 0.0f, -5.0f});
    agent.speed = 7.0f;
    agent.acceleration = 8.0f;
    agent.setDestination({-8.0f, 0.0f, -5.0f});
    step(90);
    ASSERT_GT(length(agent.velocity()), 6.5f) << "at full speed";
    const Vec3 spot = agent.transform().position() + Vec3{0.0f, 0.0f, 3.0f};
    agent.setDestination(spot);
    ASSERT_TRUE(stepUntil([&] { return arrived(agent); }, 2.5))
        << "still " << agent.remainingDistance() << " m to go";
    EXPECT_LT(distance(agent.transform().position(), spot), 0.05f);
}

TEST_F(NavAgentWalk, TurnsToFaceTheWayItWalks) {
    NavAgent& agent = spawn({0.0f, 0.0f, 0.0f});
    agent.setDestination({-8.0f, 0.0f, 0.0f});
    step(60);
    EXPECT_LT(angleBetween(agent.transform().forward(), Vec3{-1.0f, 0.0f, 0.0f}), 10.0f);
}

TEST_F(NavAgentWalk, UnreachableDestinationKeepsItTravelling) {
    // The platform top is on the mesh but 3 m up, with no way to climb it.
    NavAgent& agent = spawn({4.0f, 0.0f, 4.0f});
    agent.stoppingDistance = 1.0f;
    agent.setDestination(kPlatformTopCenter);
    step(600);
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
    EXPECT_GT(agent.remainingDistance(), agent.stoppingDistance);
    EXPECT_GE(agent.remainingDistance(), 2.5f) << "at least the climb it cannot make";
    // It walked to the foot of the platform rather than standing where it started.
    EXPECT_LT(agent.transform().position().x, -2.5f);

    // A destination with no mesh near it: nothing to walk to, still not arrived.
    const Vec3 inTheSky{0.0f, 40.0f, 0.0f};
    agent.setDestination(inTheSky);
    step(10);
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Invalid);
    EXPECT_NEAR(agent.remainingDistance(), distance(agent.transform().position(), inTheSky), 1e-3f);
    EXPECT_LT(length(agent.velocity()), 0.5f);
}

TEST_F(NavAgentWalk, DisabledAgentLeavesTheTransformToOthersAndComesBackOnTheMesh) {
    NavAgent& agent = spawn({0.0f, 0.0f, -8.0f});
    agent.setDestination({0.0f, 0.0f, 8.0f});
    step(30);
    ASSERT_GT(length(agent.velocity()), 1.0f);

    // Off: like a knocked-back body, something else moves the object (up and aside).
    agent.setEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.velocity(), Vec3{0.0f});
    const Vec3 flung{3.0f, 1.2f, -4.0f};
    agent.transform().setPosition(flung);
    step(20);
    EXPECT_EQ(agent.transform().position(), flung) << "a disabled agent does not move it";
    EXPECT_GT(agent.remainingDistance(), 0.0f);

    // On again: set down at the nearest mesh point, then it walks on to its destination.
    agent.setEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().y, kFloorTop, 0.02f);
    EXPECT_NEAR(agent.transform().position().x, flung.x, 0.05f);
    EXPECT_NEAR(agent.transform().position().z, flung.z, 0.05f);
    EXPECT_TRUE(stepUntil([&] { return arrived(agent); }, 10.0));
    EXPECT_LT(distance(agent.transform().position(), {0.0f, 0.0f, 8.0f}), 0.05f);
}

TEST_F(NavAgentWalk, AgentBeyondReachWaitsUntilItCanBePlaced) {
    NavAgent& agent = spawn({0.0f, 0.0f, 0.0f});
    agent.setEnabled(false);
    const Vec3 high{0.0f, 6.0f, 0.0f};  // 6 m above the floor, the world reaches 2 m
    agent.transform().setPosition(high);
    agent.setEnabled(true);
    agent.setDestination({5.0f, 0.0f, 5.0f});
    step(10);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.transform().position(), high);
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::None);

    agent.transform().setPosition({0.0f, 1.0f, 0.0f});  // fell within reach
    step();
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(stepUntil([&] { return arrived(agent); }, 10.0));
}

TEST_F(NavAgentWalk, AgentMadeBeforeTheMeshIsPlacedWhenItIsBuilt) {
    Runtime runtime;
    runtime.registerScene(0, [](Scene&) {});
    runtime.loadScene(0);
    Object& player = runtime.scene().createObject("player");
    player.transform().setPosition({0.0f, 0.25f, 0.0f});
    NavAgent& agent = player.addComponent<NavAgent>();
    agent.setDestination({0.0f, 0.0f, 6.0f});
    runtime.step(kFrame);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(player.transform().position(), Vec3(0.0f, 0.25f, 0.0f));

    runtime.scene().module<NavWorld>().setMesh(NavMesh::build(twoBlocksWithWall(), {}));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(player.transform().position().y, kFloorTop, 0.02f);
    for (int i = 0; i < 300 && !arrived(agent); ++i)
        runtime.step(kFrame);
    EXPECT_TRUE(arrived(agent));
}

TEST_F(NavAgentWalk, StoppedAgentHaltsKeepsItsPathAndWalksOn) {
    NavAgent& agent = spawn({0.0f, 0.0f, -8.0f});
    agent.setDestination({0.0f, 0.0f, 8.0f});
    step(30);
    agent.setStopped(true);
    agent.setVelocity(Vec3{0.0f});
    EXPECT_EQ(agent.velocity(), Vec3{0.0f});
    const Vec3 halted = agent.transform().position();
    const float before = agent.remainingDistance();
    step(60);
    EXPECT_LT(distance(agent.transform().position(), halted), 0.05f);
    EXPECT_NEAR(agent.remainingDistance(), before, 0.1f);
    EXPECT_TRUE(agent.isStopped());

    agent.setStopped(false);
    EXPECT_TRUE(stepUntil([&] { return arrived(agent); }, 10.0));
}

TEST_F(NavAgentWalk, TransformMovedByHandPlacesTheAgentThere) {
    NavAgent& agent = spawn({0.0f, 0.0f, -8.0f});
    agent.setDestination({-8.0f, 0.0f, -8.0f});
    step(10);
    agent.transform().setPosition({8.0f, 0.5f, 8.0f});
    step();
    EXPECT_LT(distance(agent.transform().position(), {8.0f, 0.0f, 8.0f}), 0.2f);
    EXPECT_TRUE(stepUntil([&] { return arrived(agent); }, 10.0)) << "re-planned from there";

    // Without re-planning, being moved drops the path.
    agent.autoRepath = false;
    agent.setDestination({8.0f, 0.0f, 8.0f});
    step();
    ASSERT_TRUE(agent.warp({-5.0f, 0.0f, 5.0f}));
    EXPECT_FALSE(agent.destination().has_value());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_FALSE(agent.warp({0.0f, 30.0f, 0.0f})) << "no mesh within reach";
}

TEST_F(NavAgentWalk, NewMeshReplacesTheOldOneUnderWalkingAgents) {
    NavAgent& replans = spawn({-5.0f, 0.0f, -8.0f}, "replans");
    NavAgent& drops = spawn({5.0f, 0.0f, -8.0f}, "drops");
    drops.autoRepath = false;
    replans.setDestination({-5.0f, 0.0f, 8.0f});
    drops.setDestination({5.0f, 0.0f, 8.0f});
    step(20);
    world().setMesh(NavMesh::build(twoBlocksWithWall(), {}));
    EXPECT_TRUE(replans.isOnNavMesh());
    EXPECT_TRUE(drops.isOnNavMesh());
    EXPECT_FALSE(drops.destination().has_value());
    EXPECT_TRUE(stepUntil([&] { return arrived(replans); }, 10.0));
}

TEST_F(NavAgentWalk, CrowdGrowsBeyondItsFirstSize) {
    struct Walker {
        NavAgent* agent;
        Vec3 start;
    };
    world().crowdCapacity = 0;
    expectError<std::invalid_argument>(
        [&] { world().setMesh(NavMesh::build(twoBlocksWithWall(), NavBuildSettings{})); },
        {"crowd capacity 0"});
    world().crowdCapacity = 64;
    world().setMesh(NavMesh::build(twoBlocksWithWall(), NavBuildSettings{}));
    std::vector<Walker> walkers;
    for (int i = 0; i < 100; ++i) {
        // Five rows on the first block (clear of the platform) and five south of the wall.
        const int row = i / 10;
        const float z = row < 5 ? -9.0f + 1.8f * static_cast<float>(row)
                                : 11.0f + 1.6f * static_cast<float>(row - 5);
        const Vec3 start{-9.0f + 1.8f * static_cast<float>(i % 10), 0.0f, z};
        NavAgent& a = spawn(start);
        a.setDestination({0.0f, 0.0f, 25.0f});
        walkers.push_back({&a, start});
    }
    step(120);
    EXPECT_EQ(world().agentCount(), 100u);
    for (const Walker& w : walkers) {
        ASSERT_TRUE(w.agent->isOnNavMesh());
        EXPECT_EQ(w.agent->pathStatus(), NavPathStatus::Complete);
        EXPECT_GT(distance(w.agent->transform().position(), w.start), 0.5f);
    }
}

TEST_F(NavAgentWalk, DesignerValuesAreChecked) {
    struct Case {
        const char* field;
        std::function<void(NavAgent&)> spoil;
    };
    const Case cases[] = {
        {"speed", [](NavAgent& a) { a.speed = -1.0f; }},
        {"radius", [](NavAgent& a) { a.radius = 0.0f; }},
        {"height", [](NavAgent& a) { a.height = std::nanf(""); }},
        {"stoppingDistance", [](NavAgent& a) { a.stoppingDistance = -0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        NavAgent& agent = spawn({0.0f, 0.0f, 0.0f}, "spoilt");
        agent.setEnabled(false);
        c.spoil(agent);
        EXPECT_NO_THROW(agent.setEnabled(true)) << "reported by the step, not the handler";
        EXPECT_FALSE(agent.isOnNavMesh());
        expectError<std::invalid_argument>([&] { step(); }, {c.field, "spoilt"});
        scene().destroy(agent.object());
    }
    NavAgent& agent = spawn({0.0f, 0.0f, 0.0f});
    EXPECT_THROW(agent.setDestination({0.0f, std::nanf(""), 0.0f}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
