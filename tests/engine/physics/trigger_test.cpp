#include "physics_scene.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using Names = std::vector<std::string>;

// A 2 m trigger box at the origin and a ball that crosses it along +X at 5 m/s.
class TriggerCrossing : public ::testing::Test {
  protected:
    PhysicsScene s;
    Object& zone = s.box("zone", {0.0f, 0.0f, 0.0f}, Vec3{2.0f}, true);
    RigidBody& ball = s.ball("ball", {-3.0f, 0.0f, 0.0f});
    TriggerLog& zoneLog = s.log(zone);
    TriggerLog& ballLog = s.log(ball.object());
};

TEST_F(TriggerCrossing, EntryIsToldOnceToBothSidesAndAgainOnlyAfterLeaving) {
    ball.setVelocity({5.0f, 0.0f, 0.0f});
    s.steps(30);  // 3 m: inside from about step 15 on
    EXPECT_EQ(zoneLog.entries, Names{"ball"});
    EXPECT_EQ(ballLog.entries, Names{"zone"});
    s.steps(40);  // through and out the other side
    EXPECT_EQ(zoneLog.entries, Names{"ball"});
    ball.setVelocity({-5.0f, 0.0f, 0.0f});
    s.steps(40);  // back in
    EXPECT_EQ(zoneLog.entries, (Names{"ball", "ball"}));
    EXPECT_EQ(ballLog.entries, (Names{"zone", "zone"}));
}

TEST_F(TriggerCrossing, DisabledTriggerOrDisabledColliderIsNotTold) {
    zone.getComponent<Collider>()->setEnabled(false);
    ball.setVelocity({5.0f, 0.0f, 0.0f});
    s.steps(40);
    EXPECT_TRUE(zoneLog.entries.empty());

    zone.getComponent<Collider>()->setEnabled(true);
    ball.object().getComponent<Collider>()->setEnabled(false);
    ball.setVelocity({-5.0f, 0.0f, 0.0f});
    s.steps(40);
    EXPECT_TRUE(zoneLog.entries.empty());
    EXPECT_TRUE(ballLog.entries.empty());
}

TEST_F(TriggerCrossing, EnablingATriggerAroundAStandingColliderCountsAsEntry) {
    ball.object().transform().setPosition({0.0f, 0.0f, 0.0f});
    s.steps(3);
    ASSERT_EQ(zoneLog.entries, Names{"ball"});
    Collider& trigger = *zone.getComponent<Collider>();
    trigger.setEnabled(false);
    s.steps(3);
    trigger.setEnabled(true);
    s.steps(3);
    EXPECT_EQ(zoneLog.entries, (Names{"ball", "ball"}));
    // Also once the ball has gone to sleep in it.
    s.steps(50);
    ASSERT_TRUE(ball.isSleeping());
    trigger.setEnabled(false);
    s.steps(1);
    trigger.setEnabled(true);
    s.steps(1);
    EXPECT_EQ(zoneLog.entries, (Names{"ball", "ball", "ball"}));
    // Deactivating and reactivating the ball's object counts the same way.
    ball.object().setActive(false);
    s.steps(2);
    ball.object().setActive(true);
    s.steps(2);
    EXPECT_EQ(zoneLog.entries, (Names{"ball", "ball", "ball", "ball"}));
}

TEST(Trigger, OverlappingBoundsWithoutContactIsNoEntry) {
    PhysicsScene s;
    TriggerLog& log = s.log(s.sphere("zone", {0.0f, 0.0f, 0.0f}, 1.0f, true));
    // Diagonal neighbour: the bounding boxes overlap by 0.1 on each axis, the balls are apart.
    RigidBody& ball = s.ball("ball", {1.4f, 1.4f, 1.4f});
    s.steps(5);
    EXPECT_TRUE(log.entries.empty());
    ball.object().transform().setPosition({1.0f, 1.0f, 0.0f});  // 1.41 apart: touching
    s.steps(2);
    EXPECT_EQ(log.entries, Names{"ball"});
}

TEST(Trigger, StaticTriggerAndStaticColliderNeverMeet) {
    PhysicsScene s;
    TriggerLog& log = s.log(s.box("zone", {0.0f, 0.0f, 0.0f}, Vec3{2.0f}, true));
    s.sphere("rock", {0.0f, 0.0f, 0.0f}, 0.5f);
    s.steps(5);
    EXPECT_TRUE(log.entries.empty());
}

TEST(Trigger, KinematicBodyMovedByItsTransformEntersAStaticTrigger) {
    PhysicsScene s;
    TriggerLog& log = s.log(s.sphere("impact", {0.0f, 0.0f, 0.0f}, 1.0f, true));
    RigidBody& enemy = s.ball("enemy", {0.0f, 0.0f, 5.0f});
    enemy.setKinematic(true);
    for (int i = 0; i < 10 && log.entries.empty(); ++i) {
        enemy.object().transform().translate({0.0f, 0.0f, -0.5f});
        s.steps(1);
    }
    EXPECT_EQ(log.entries, Names{"enemy"});
    EXPECT_NEAR(enemy.object().transform().position().z, 1.5f, 1e-4f);
}

TEST(Trigger, TriggerOnABodyMeetsStaticGeometryAndTellsTheBodysObject) {
    PhysicsScene s;
    s.floor();
    RigidBody& thrown = s.ball("thrown", {0.0f, 2.0f, 0.0f}, 0.25f, true);
    Object& fuse = s.object("fuse", {0.0f, 2.0f, 0.0f}, &thrown.object());
    fuse.addComponent<SphereCollider>().isTrigger = true;
    fuse.getComponent<SphereCollider>()->radius = 0.4f;
    TriggerLog& bodyLog = s.log(thrown.object());
    TriggerLog& fuseLog = s.log(fuse);
    s.steps(60);
    EXPECT_EQ(fuseLog.entries, Names{"floor"});
    EXPECT_EQ(bodyLog.entries, Names{"floor"});
    // The trigger rode down with the body and never met the body's own sphere.
    EXPECT_NEAR(fuse.transform().position().y, 0.25f, 0.05f);
}

// Destroys the other side's object when told: what an impact or a pickup does.
class DestroyOther : public Behaviour {
  public:
    int told = 0;
    void onTriggerEnter(Collider& other) override {
        ++told;
        scene().destroy(other.object());
    }
};

TEST(Trigger, HandlersMayDestroyWhileEntriesAreBeingTold) {
    PhysicsScene s;
    auto& pickup =
        s.box("pickup", {0.0f, 0.0f, 0.0f}, Vec3{4.0f}, true).addComponent<DestroyOther>();
    s.ball("a", {0.5f, 0.0f, 0.0f});
    s.ball("b", {-0.5f, 0.0f, 0.0f});
    s.steps(2);
    EXPECT_EQ(pickup.told, 2);
    EXPECT_EQ(s.scene.find("a"), nullptr);
    EXPECT_EQ(s.scene.find("b"), nullptr);
    EXPECT_TRUE(s.world.colliders().size() == 1u);
}

}  // namespace
}  // namespace engine::testing
