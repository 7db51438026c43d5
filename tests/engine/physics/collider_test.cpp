/*
 * Checks how collider settings reach the physics world. The fields are plain values that can be
 * changed at any time; the world picks them up when it is next queried, stepped or synced, and
 * that is also where bad values are refused. The first test changes a live sphere and measures it
 * with raycasts, the second spoils one collider per scene and expects sync() to name its object.
 */
#include "physics_scene.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

TEST(Collider, DesignerValuesChangedAtRunTimeTakeEffect) {
    PhysicsScene s;
    Object& ball = s.sphere("ball", {0.0f, 0.0f, 10.0f}, 1.0f);
    // Dereferences the result unchecked, so it may be called only while the ball is certain to be
    // hit.
    const auto distance = [&] { return s.world.raycast({}, kForward)->distance; };
    EXPECT_NEAR(distance(), 9.0f, 1e-4f);
    ball.getComponent<SphereCollider>()->radius = 3.0f;
    EXPECT_NEAR(distance(), 7.0f, 1e-4f);
    ball.transform().setLocalScale(Vec3{2.0f});
    // The scale applies to the radius: 2 x 3 = 6, and the near side is at 10 - 6 = 4.
    EXPECT_NEAR(distance(), 4.0f, 1e-4f);
    ball.getComponent<SphereCollider>()->center = {0.0f, 0.0f, 1.0f};  // 2 m once scaled
    // The centre is now at z = 12, and 12 - 6 = 6.
    EXPECT_NEAR(distance(), 6.0f, 1e-4f);
    // A trigger now: no longer seen by casts that ignore triggers, and it reports entries.
    ball.getComponent<SphereCollider>()->isTrigger = true;
    EXPECT_FALSE(s.world.raycast({}, kForward).has_value());
    TriggerLog& log = s.log(ball);
    // Placed at the middle of the trigger, so they overlap from the first step.
    s.ball("visitor", {0.0f, 0.0f, 12.0f});
    s.steps(1);
    EXPECT_EQ(log.entries, std::vector<std::string>{"visitor"});
}

TEST(Collider, BadValuesAreReportedUntilFixed) {
    struct Case {
        const char* what;
        void (*spoil)(Object&);
    };
    const Case cases[] = {
        {"negative radius", [](Object& o) { o.addComponent<SphereCollider>().radius = -1.0f; }},
        {"NaN box size",
         [](Object& o) {
             o.addComponent<BoxCollider>().size = {1.0f, std::nanf(""), 1.0f};
         }},
        {"capsule direction 3", [](Object& o) { o.addComponent<CapsuleCollider>().direction = 3; }},
        {"mesh trigger",
         [](Object& o) {
             auto& mesh = o.addComponent<MeshCollider>();
             // The triangle itself is valid, so the trigger flag is the only thing left to refuse.
             mesh.setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1});
             mesh.isTrigger = true;
         }},
        {"mesh without triangles", [](Object& o) { o.addComponent<MeshCollider>(); }},
    };
    for (const Case& c : cases) {
        // A fresh scene per case keeps one bad collider from failing the next case.
        PhysicsScene s;
        s.sphere("fine", {0.0f, 0.0f, 5.0f}, 1.0f);
        Object& bad = s.object("bad", {0.0f, 0.0f, 0.0f});
        c.spoil(bad);
        try {
            s.world.sync();
            // Unlike FAIL, this lets the remaining cases run.
            ADD_FAILURE() << c.what << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("'bad'"), std::string::npos) << e.what();
        }
        // The error must come back on each sync while the value stays bad, not be swallowed after
        // the first report.
        EXPECT_THROW(s.world.sync(), std::invalid_argument) << c.what << " reported once only";
        s.scene.destroy(*bad.getComponent<Collider>());
        // With the bad collider gone the world must work again, holding only the one from "fine".
        s.world.sync();
        EXPECT_EQ(s.world.colliders().size(), 1u) << c.what;
    }
    PhysicsScene s;
    Object& o = s.object("mesh", {});
    // Two indices do not make a triangle. In the next call the count is right, but index 1 points
    // past the single vertex.
    EXPECT_THROW(o.addComponent<MeshCollider>().setMesh({{0, 0, 0}}, {0, 0}),
                 std::invalid_argument);
    EXPECT_THROW(o.getComponent<MeshCollider>()->setMesh({{0, 0, 0}}, {0, 0, 1}),
                 std::invalid_argument);
}

}  // namespace
}  // namespace engine::testing
