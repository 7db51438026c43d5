#include "physics_scene.h"

#include "engine/physics/joint.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

TEST(Joint, HoldsABodyToTheWorldAtItsAnchor) {
    PhysicsScene s;
    RigidBody& bob = s.ball("bob", {0.0f, 0.0f, 0.0f}, 0.2f, true);
    Joint& joint = bob.object().addComponent<Joint>();
    joint.anchor = {0.0f, 1.0f, 0.0f};  // the pivot 1 m above
    bob.setVelocity({2.0f, 0.0f, 0.0f});
    float lowest = 1e9f;
    float farthest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        s.steps(1);
        const Vec3 p = bob.object().transform().position();
        lowest = std::min(lowest, p.y);
        farthest = std::max(farthest, std::abs(p.x));
        EXPECT_NEAR(glm::distance(p, Vec3{0.0f, 1.0f, 0.0f}), 1.0f, 0.02f) << "step " << i;
    }
    EXPECT_GT(farthest, 0.3f);  // it swings rather than falls
    EXPECT_GT(lowest, -0.05f);
}

TEST(Joint, KeepsTwoBodiesTogetherAndGoesWithEither) {
    PhysicsScene s;
    s.floor();
    RigidBody& upper = s.ball("upper", {0.0f, 3.0f, 0.0f}, 0.25f, true);
    RigidBody& lower = s.ball("lower", {0.0f, 2.0f, 0.0f}, 0.25f, true);
    Joint& knee = lower.object().addComponent<Joint>();
    knee.connectedBody = upper;
    knee.anchor = {0.0f, 0.5f, 0.0f};  // half way between them
    upper.setVelocity({1.0f, 0.0f, 0.0f});
    s.steps(100);
    // The anchor, seen from each ball, is the same point: the balls may fold about it.
    const auto gap = [&] {
        return glm::distance(upper.object().transform().transformPoint({0.0f, -0.5f, 0.0f}),
                             lower.object().transform().transformPoint({0.0f, 0.5f, 0.0f}));
    };
    EXPECT_LT(gap(), 0.03f);
    EXPECT_LT(upper.object().transform().position().y, 1.0f);  // fell together
    // Without the joint the upper ball rolls off on its own.
    knee.setEnabled(false);
    upper.setVelocity({3.0f, 0.0f, 0.0f});
    s.steps(50);
    EXPECT_GT(gap(), 1.0f);
    // Taking a body away while jointed leaves the other one free.
    knee.setEnabled(true);
    s.steps(1);
    s.scene.destroy(upper);
    s.steps(10);
}

TEST(Joint, SwingLimitHoldsTheAxisNearItsRestDirection) {
    PhysicsScene s;
    Object& arm = s.box("arm", {0.0f, -1.0f, 0.0f}, {0.2f, 2.0f, 0.2f});
    RigidBody& body = arm.addComponent<RigidBody>();
    Joint& shoulder = arm.addComponent<Joint>();
    shoulder.anchor = {0.0f, 1.0f, 0.0f};
    shoulder.axis = {0.0f, -1.0f, 0.0f};  // the arm hangs along it
    shoulder.swingLimit = 30.0f;
    shoulder.twistLimit = 10.0f;
    body.setVelocity({20.0f, 0.0f, 0.0f});
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        s.steps(1);
        const Vec3 down = arm.transform().rotation() * -kUp;
        widest = std::max(widest, angleBetween(down, -kUp));
    }
    EXPECT_GT(widest, 20.0f);
    EXPECT_LT(widest, 36.0f);
}

TEST(Joint, NeedsABodyOnItsObject) {
    PhysicsScene s;
    Object& loose = s.sphere("loose", {0.0f, 0.0f, 0.0f}, 0.5f);
    loose.addComponent<Joint>();
    try {
        s.steps(1);
        FAIL() << "a joint without a body was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'loose'"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine::testing
