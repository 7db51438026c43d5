/*
 * Builds navigation meshes from box colliders in a live scene and probes the result through the
 * scene's NavWorld, where buildNavMesh leaves its mesh. The fixture lays out the level and one
 * surface on block B; each test then adjusts the surface, builds, and asks which points are
 * walkable. The last test goes on to hand one object back and forth between a NavAgent and a
 * RigidBody on such a mesh.
 */
#include "engine/navigation/nav_surface.h"

#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/runtime.h"
#include "expect_error.h"
#include "nav_test_level.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace engine {
namespace {

using namespace navtest;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSceneryLayer = 9;

// The two-block level made of box colliders, each block under its own root object, with the
// things a surface must leave out standing on the first block.
class NavSurfaceLevel : public ::testing::Test {
  protected:
    void SetUp() override {
        runtime_.registerScene(0, [](Scene&) {});
        runtime_.loadScene(0);
        blockA_ = &scene().createObject("blockA");
        blockB_ = &scene().createObject("blockB");
        box(*blockA_, "floorA", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
        box(*blockB_, "floorB", {0.0f, -0.5f, 20.0f}, {20.0f, 1.0f, 20.0f});
        // Centre x = (-10 + 6) / 2 = -2 and width 16 make the wall span x = -10 to 6, leaving the
        // gap up to x = 10.
        box(*blockB_, "wall", {(-10.0f + kWallEndX) / 2.0f, 1.5f, kWallZ},
            {kWallEndX + 10.0f, 3.0f, 1.0f});

        // A crate moved by physics, a trigger volume, a disabled box and one on a layer the
        // surface leaves out: none of them blocks the floor.
        box(*blockA_, "crate", {-5.0f, 1.5f, -5.0f}, {3.0f, 3.0f, 3.0f})
            .object()
            .addComponent<RigidBody>();
        box(*blockA_, "trigger", {5.0f, 1.5f, -5.0f}, {3.0f, 3.0f, 3.0f}).isTrigger = true;
        box(*blockA_, "disabled", {5.0f, 1.5f, 5.0f}, {3.0f, 3.0f, 3.0f}).setEnabled(false);
        box(*blockA_, "scenery", {-5.0f, 1.5f, 5.0f}, {3.0f, 3.0f, 3.0f})
            .object()
            .setLayer(kSceneryLayer);
        // A turned pillar of the level, which does block the floor.
        BoxCollider& pillar = box(*blockA_, "pillar", {0.0f, 1.5f, 0.0f}, {4.0f, 3.0f, 4.0f});
        // Turned by 45 degrees, the 4 m square reaches about 2.83 m from its centre along x and z
        // instead of 2 m.
        pillar.transform().setRotation(euler(0.0f, 45.0f, 0.0f));

        // The surface sits on block B, so gathering from its own object's children finds the
        // second floor and the wall but nothing of block A.
        surface_ = &blockB_->addComponent<NavSurface>();
        surface_->layerMask = kAllLayers & ~layerBit(kSceneryLayer);
    }

    // Returns the collider so that callers can go on to change it or reach its object.
    BoxCollider& box(Object& parent, const std::string& name, Vec3 center, Vec3 size) {
        Object& o = scene().createObject(name, &parent);
        o.transform().setPosition(center);
        BoxCollider& collider = o.addComponent<BoxCollider>();
        collider.size = size;
        return collider;
    }

    Scene& scene() { return runtime_.scene(); }
    NavWorld& world() { return scene().module<NavWorld>(); }
    // Asks the world rather than the surface, so the answer comes from the mesh installed last.
    // The 0.5 m reach is short enough that a point inside a solid cannot find the floor around it
    // or the top above it.
    bool walkable(Vec3 point) { return world().samplePosition(point, 0.5f).has_value(); }

    Runtime runtime_;
    Object* blockA_ = nullptr;
    Object* blockB_ = nullptr;
    NavSurface* surface_ = nullptr;
};

TEST_F(NavSurfaceLevel, BuildsFromTheStaticCollidersOnItsLayers) {
    surface_->buildNavMesh();
    ASSERT_NE(world().mesh(), nullptr);
    struct Case {
        const char* what;
        Vec3 point;
        bool walkable;
    };
    // The left-out boxes stand on the floor and are 3 m high, so a probe at y = 0.2 in the middle
    // of one would fail like the pillar's if the box had been gathered. The pillar's top, at y =
    // 3, is walkable in its own right although nothing leads up to it.
    const Case cases[] = {
        {"first floor", {0.0f, 0.2f, -7.0f}, true},
        {"second floor", {0.0f, 0.2f, 25.0f}, true},
        {"under the body's crate", {-5.0f, 0.2f, -5.0f}, true},
        {"under the trigger", {5.0f, 0.2f, -5.0f}, true},
        {"under the disabled box", {5.0f, 0.2f, 5.0f}, true},
        {"under the box on a left-out layer", {-5.0f, 0.2f, 5.0f}, true},
        {"inside the turned pillar", {0.0f, 0.2f, 0.0f}, false},
        {"on top of the pillar", {0.0f, 3.2f, 0.0f}, true},
        {"inside the wall", {-2.0f, 0.2f, kWallZ}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(walkable(c.point), c.walkable) << c.what;
    }
}

TEST_F(NavSurfaceLevel, ChildrenModeGathersOnlyUnderItsRoot) {
    surface_->collectObjects = NavCollectObjects::Children;
    surface_->buildNavMesh();  // its own object: block B
    EXPECT_TRUE(walkable({0.0f, 0.2f, 25.0f}));
    EXPECT_FALSE(walkable({0.0f, 0.2f, -7.0f}));

    // An explicit root takes the place of the surface's own object. The second build also replaces
    // the first mesh: block B, walkable a moment ago, no longer is.
    surface_->root = blockA_;
    surface_->buildNavMesh();
    EXPECT_TRUE(walkable({0.0f, 0.2f, -7.0f}));
    EXPECT_FALSE(walkable({0.0f, 0.2f, 25.0f}));
}

TEST_F(NavSurfaceLevel, ReportsAnEmptyGatherAndBadSettingsByObject) {
    // No object in the level is on layer 10, so the gather comes up empty.
    surface_->layerMask = layerBit(kSceneryLayer + 1);
    expectError<std::invalid_argument>([&] { surface_->buildNavMesh(); },
                                       {"'blockB'", "no static colliders"});
    // With all layers back the gather finds colliders again, so the next error can only come from
    // the slope setting.
    surface_->layerMask = kAllLayers;
    surface_->settings.agentMaxSlope = -1.0f;
    expectError<std::invalid_argument>([&] { surface_->buildNavMesh(); },
                                       {"'blockB'", "agentMaxSlope"});
    // Neither failed build may leave a mesh behind in the world.
    EXPECT_EQ(world().mesh(), nullptr);
}

// An enemy knocked back: the agent is disabled and the body made dynamic, the push moves the
// object, and once the body rests the agent takes over again where it landed.
TEST_F(NavSurfaceLevel, RigidBodyTakesOverWhileTheAgentIsDisabled) {
    surface_->buildNavMesh();
    Object& enemy = scene().createObject("enemy");
    enemy.transform().setPosition({0.0f, 0.0f, -8.0f});
    BoxCollider& shape = enemy.addComponent<BoxCollider>();
    shape.size = {1.0f, 2.0f, 1.0f};
    // Raising the 2 m box by 1 m puts the object's origin at its feet, the point the agent keeps
    // on the floor.
    shape.center = {0.0f, 1.0f, 0.0f};
    RigidBody& body = enemy.addComponent<RigidBody>();
    body.setMass(10.0f);
    body.setFreezeRotation(true);
    // Kinematic while the agent walks, so that the agent and not the physics moves the object.
    body.setKinematic(true);
    NavAgent& agent = enemy.addComponent<NavAgent>();
    agent.setDestination({8.0f, 0.0f, -8.0f});
    for (int i = 0; i < 30; ++i)
        runtime_.step(kFrame);
    ASSERT_GT(enemy.transform().position().x, 0.5f) << "the agent walks it while enabled";

    // The hand-over takes both calls: a dynamic body can be pushed, and a disabled agent leaves
    // the transform alone. The reverse pair below gives control back.
    body.setKinematic(false);
    agent.setEnabled(false);
    // Serves both as the centre for placing the push and as the point the travelled distance is
    // measured from.
    const Vec3 before = enemy.transform().position();
    // From just behind it (-z), so it slides towards the middle of the block.
    body.addExplosionForce(2000.0f, before + Vec3{0.0f, 1.0f, -1.0f}, 5.0f);
    // Waits at most 600 frames, 10 s of game time. The first six frames (i = 0 to 5) don't count
    // as rest, so a velocity that still reads zero right after the push cannot end the loop early.
    bool rested = false;
    float farthest = 0.0f;
    for (int i = 0; i < 600 && !rested; ++i) {
        runtime_.step(kFrame);
        farthest = std::max(farthest, distance(enemy.transform().position(), before));
        rested = i > 5 && approxEqual(body.velocity(), Vec3{0.0f});
    }
    ASSERT_TRUE(rested) << "the body came to rest";
    EXPECT_GT(farthest, 0.5f) << "the push moved the object while the agent was off";

    const Vec3 landed = enemy.transform().position();
    body.setKinematic(true);
    agent.setEnabled(true);
    // No step runs in between: enabling the agent must itself put it on the mesh.
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(distance(enemy.transform().position(), landed), 1.0f) << "placed where it landed";
    // No destination is set again, so arriving within these 900 frames (15 s) shows that the one
    // given before the push outlasted the time the agent was disabled.
    bool reached = false;
    for (int i = 0; i < 900 && !reached; ++i) {
        runtime_.step(kFrame);
        reached = agent.remainingDistance() <= agent.stoppingDistance;
    }
    EXPECT_TRUE(reached) << "walks on to its destination";
}

}  // namespace
}  // namespace engine
