/*
 * Casts rays into small scenes and checks what they meet, where, and with which normal. One
 * fixture lines up boxes on different layers to test masks and lengths; a second places one
 * collider of each shape and runs through a table of rays; the remaining tests cover starts inside
 * a shape, triggers, moved objects, bodies and bad arguments. Nearly all of them query without
 * stepping first, so the world has to bring itself up to date on a raycast.
 */
#include "physics_scene.h"

#include "engine/physics/layers.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// Objects on three layers along +Z: "near" (Default) at z = 5, "wall" at z = 10 on layer 8
// ("Wall"), "far" at z = 15 on "Ignore Raycast".
class RayThroughLayers : public ::testing::Test {
  protected:
    void SetUp() override {
        // Layer names outlive a test, so the fixture starts from the built-in ones before defining
        // its own.
        resetLayerNames();
        defineLayer(8, "Wall");
        s.box("near", {0.0f, 0.0f, 5.0f}, Vec3{1.0f});
        s.box("wall", {0.0f, 0.0f, 10.0f}, Vec3{1.0f}).setLayer(8);
        s.box("far", {0.0f, 0.0f, 15.0f}, Vec3{1.0f}).setLayer(kIgnoreRaycastLayer);
    }
    void TearDown() override { resetLayerNames(); }

    // Turns a miss into the word "none", so that hits and misses fit in one table.
    std::string firstHit(LayerMask layers, float length = kUnlimitedDistance) {
        auto hit = s.world.raycast({0.0f, 0.0f, 0.0f}, kForward, length, layers);
        return hit ? hit->object->name() : "none";
    }

    PhysicsScene s;
};

TEST_F(RayThroughLayers, MaskDecidesWhatIsSeen) {
    struct Case {
        LayerMask layers;
        float length;
        const char* expected;
    };
    // Built inside the test because layerMask() looks names up at once, and "Wall" exists only
    // after SetUp(). The near box is 1 m deep around z = 5, so its face is at 4.5: a length of 4.4
    // falls short and 4.51 reaches it. Taking Default and Wall out of the default mask leaves
    // nothing, since the far box is on the layer that mask already omits.
    const Case cases[] = {
        {kDefaultRaycastLayers, kUnlimitedDistance, "near"},
        {layerMask({"Default"}), kUnlimitedDistance, "near"},
        {layerMask({"Wall"}), kUnlimitedDistance, "wall"},
        {layerMask({"Wall", "Ignore Raycast"}), kUnlimitedDistance, "wall"},
        {layerBit(kIgnoreRaycastLayer), kUnlimitedDistance, "far"},
        {kDefaultRaycastLayers & ~layerBit(kDefaultLayer) & ~layerMask({"Wall"}),
         kUnlimitedDistance, "none"},
        {kAllLayers, 4.4f, "none"},
        {kAllLayers, 4.51f, "near"},
        {kNoLayers, kUnlimitedDistance, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstHit(c.layers, c.length), c.expected)
            << "mask " << std::hex << c.layers << " length " << c.length;
    }
}

TEST_F(RayThroughLayers, DisabledColliderIsNotHit) {
    // Two ways of hiding a shape: here only the component is switched off, below the whole object.
    // In both cases the ray must go on to the next box.
    s.scene.find("near")->getComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(firstHit(kAllLayers), "wall");
    s.scene.find("wall")->setActive(false);
    EXPECT_EQ(firstHit(kAllLayers), "far");
}

struct ShapeCase {
    const char* name;
    Vec3 origin;
    // Need not have unit length; the first ball case uses a length of 3.
    Vec3 direction;
    Vec3 point;
    Vec3 normal;
};

class RayHit : public ::testing::TestWithParam<ShapeCase> {
  protected:
    void SetUp() override {
        // A unit ball, a box turned 90 degrees about Y, a lying capsule and a floor mesh.
        s.sphere("ball", {0.0f, 0.0f, 0.0f}, 1.0f);
        // The quarter turn swaps the X and Z sizes, so the box spans x from 8 to 12 and z from -1
        // to 1, with its top at y = 0.5.
        Object& box = s.box("box", {10.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 4.0f});
        box.transform().setRotation(euler(0.0f, 90.0f, 0.0f));
        Object& capsule = s.object("capsule", {20.0f, 0.0f, 0.0f});
        auto& c = capsule.addComponent<CapsuleCollider>();
        c.radius = 0.5f;
        c.height = 3.0f;
        // Lays the capsule along X. The height includes the round ends, so it reaches 1.5 m to
        // each side, from x = 18.5 to 21.5.
        c.direction = 0;
        Object& mesh = s.object("mesh", {30.0f, -1.0f, 0.0f});
        mesh.transform().setLocalScale(Vec3{2.0f});
        // Two triangles share the diagonal from corner 0 to corner 2 and are wound the same way,
        // so they form one flat square facing up.
        mesh.addComponent<MeshCollider>().setMesh(
            {{-1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 1.0f}},
            {0, 2, 1, 0, 3, 2});
    }
    PhysicsScene s;
};

TEST_P(RayHit, GivesPointNormalDistanceAndCollider) {
    const ShapeCase& c = GetParam();
    auto hit = s.world.raycast(c.origin, c.direction);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), c.name);
    // The hit carries both an object and a collider, and they must agree.
    EXPECT_EQ(&hit->collider->object(), hit->object);
    // None of these objects has a body.
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_LT(glm::distance(hit->point, c.point), 1e-4f)
        << hit->point.x << ", " << hit->point.y << ", " << hit->point.z;
    EXPECT_LT(glm::distance(hit->normal, c.normal), 1e-4f)
        << hit->normal.x << ", " << hit->normal.y << ", " << hit->normal.z;
    // The distance is in metres, not in multiples of the direction: the ball is 4 m away although
    // the direction given has length 3.
    EXPECT_NEAR(hit->distance, glm::distance(c.origin, c.point), 1e-4f);
}

// Shapes occur more than once and test names must be unique, so the index is appended, as in
// "ball0" and "box1". For the mesh the normal turns towards the side the ray comes from.
INSTANTIATE_TEST_SUITE_P(
    Raycast, RayHit,
    ::testing::Values(
        ShapeCase{"ball", {0.0f, 5.0f, 0.0f}, {0.0f, -3.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, kUp},
        // The box is 4 long along X once turned: its side faces x = 9.5 and x = 10.5.
        ShapeCase{"box", {10.0f, 0.0f, -5.0f}, kForward, {10.0f, 0.0f, -1.0f}, -kForward},
        ShapeCase{"box", {10.0f, 5.0f, 0.5f}, -kUp, {10.0f, 0.5f, 0.5f}, kUp},
        // The capsule's ends are half spheres around x = 19 and x = 21.
        ShapeCase{"capsule", {25.0f, 0.0f, 0.0f}, -kRight, {21.5f, 0.0f, 0.0f}, kRight},
        ShapeCase{"capsule", {20.0f, 0.0f, 3.0f}, -kForward, {20.0f, 0.0f, 0.5f}, kForward},
        // The mesh is scaled 2: a 4 x 4 floor at y = -1, hit from both sides.
        ShapeCase{"mesh", {31.5f, 4.0f, 1.5f}, -kUp, {31.5f, -1.0f, 1.5f}, kUp},
        ShapeCase{"mesh", {31.5f, -4.0f, 1.5f}, kUp, {31.5f, -1.0f, 1.5f}, -kUp}),
    [](const auto& info) { return std::string(info.param.name) + std::to_string(info.index); });

TEST(Raycast, StartingInsideAColliderDoesNotHitIt) {
    PhysicsScene s;
    s.sphere("shell", {0.0f, 0.0f, 0.0f}, 2.0f);
    s.box("ground", {0.0f, -3.0f, 0.0f}, {10.0f, 1.0f, 10.0f});
    // The shell's own surface, 2 m below the start, is nearer than the ground's top at y = -2.5
    // and has to be passed through.
    auto hit = s.world.raycast({0.0f, 0.0f, 0.0f}, -kUp, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "ground");
    EXPECT_NEAR(hit->distance, 2.5f, 1e-5f);
}

TEST(Raycast, TriggersAreSeenOnlyWhenAsked) {
    PhysicsScene s;
    s.sphere("zone", {0.0f, 0.0f, 5.0f}, 1.0f, true);
    s.sphere("target", {0.0f, 0.0f, 10.0f}, 1.0f);
    // The zone starts at z = 4, in front of the target; by default the ray passes through it.
    EXPECT_EQ(s.world.raycast({}, kForward)->object->name(), "target");
    auto seen =
        s.world.raycast({}, kForward, kUnlimitedDistance, kAllLayers, QueryTriggers::Collide);
    EXPECT_EQ(seen->object->name(), "zone");
}

TEST(Raycast, SeesObjectsMovedSinceTheLastStepAndBodiesParts) {
    PhysicsScene s;
    Object& crate = s.box("crate", {0.0f, 0.0f, 50.0f}, Vec3{1.0f});
    Object& enemy = s.object("enemy", {0.0f, 0.0f, 20.0f});
    // A child with a collider but no body of its own; its hit must report the body of the parent.
    Object& head = s.object("head", {0.0f, 2.0f, 20.0f}, &enemy);
    head.addComponent<SphereCollider>();
    enemy.addComponent<CapsuleCollider>();
    RigidBody& body = enemy.addComponent<RigidBody>();
    body.setKinematic(true);
    crate.transform().setPosition({0.0f, 0.0f, 3.0f});
    // No step has run since the move from z = 50 to z = 3. If the old place were still in use, the
    // enemy at z = 20 would be met first.
    EXPECT_EQ(s.world.raycast({}, kForward)->object->name(), "crate");
    auto hit = s.world.raycast({0.0f, 2.0f, 0.0f}, kForward, 100.0f, kAllLayers);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "head");
    EXPECT_EQ(hit->rigidbody, &body);
}

TEST(Raycast, RejectsARayWithoutDirectionOrWithANegativeLength) {
    PhysicsScene s;
    EXPECT_THROW(s.world.raycast({}, Vec3{0.0f}), std::invalid_argument);
    EXPECT_THROW(s.world.raycast({}, kUp, -1.0f), std::invalid_argument);
    EXPECT_THROW(s.world.raycast({std::nanf(""), 0.0f, 0.0f}, kUp), std::invalid_argument);
    // Finding nothing is a normal result and gives an empty optional, while bad arguments throw.
    EXPECT_FALSE(s.world.raycast({}, kUp).has_value());  // an empty world
}

}  // namespace
}  // namespace engine::testing
