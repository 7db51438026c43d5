/*
 * Checks an enemy's throwing attack in two ways: as plain arithmetic and in the running scene. The
 * first test calls throwForce directly with positions. The others drive the enemy with attackFrame
 * and step, then find what it threw through the recordedThrowable on each ball. Time is counted in
 * frames of 1/64 s, and each attackFrame counts as one of them.
 */
#include "game/enemies/enemy_throw.h"

#include <gtest/gtest.h>

#include <memory>

#include "attack_fixture.h"

namespace game::testing {
namespace {

using engine::Vec3;

class EnemyThrowTest : public AttackFixture {
  protected:
    // Sets lobber as a side effect. It is null until this has run, so every test calls this first.
    engine::Object& makeLobber() {
        engine::Object& enemy = makeAttacker([this](engine::Object& root) {
            auto& lob = root.addComponent<enemyThrow>();
            lob.attackAnimLength = 1.0f;
            lob.strModifier = 2.0f;
            lob.yModifier = 1.0f;
            lob.throwable = std::make_shared<const engine::Template>(ball);
        });
        lobber = enemy.getComponent<enemyThrow>();
        return enemy;
    }

    const engine::Template ball{"ball", [](engine::Object& root) {
                                    // Only a trigger: the push is not disturbed by the thrower's
                                    // own body.
                                    auto& fuse = root.addComponent<engine::SphereCollider>();
                                    fuse.radius = 0.2f;
                                    fuse.isTrigger = true;
                                    root.addComponent<engine::RigidBody>().setMass(1.0f);
                                    // The tests find thrown balls by this component, and it keeps
                                    // what the ball was armed with.
                                    root.addComponent<recordedThrowable>();
                                }};
    enemyThrow* lobber = nullptr;
};

TEST_F(EnemyThrowTest, ThrowForcePointsAtThePlayerAndStaysBoundedUpClose) {
    makeLobber();
    struct Case {
        Vec3 player;
        Vec3 enemy;
        Vec3 force;
    };
    // d = 4: c = ln 2 / ln 4 = 0.5, b = ln 4.
    const float lift = 100.0f * 0.5f * 10.0f * std::log(4.0f);
    // Nearer than 2 (at d = 1.1, c would be 7 and fling the throwable through the floor) the
    // throw is shaped as from d = 2: c = 1, b = ln 2.
    const float nearLift = 100.0f * 10.0f * std::log(2.0f);
    // Both lifts equal about 693.1, because c * b is ln 2 in either case. The sideways push is 100
    // * c * d: 100 * 0.5 * 4 = 200 at d = 4, and 100 * 1 * 1.1 = 110 at d = 1.1. Distance is
    // horizontal only, as the enemy's height of 0.5 changes no expected value. The last row has no
    // direction at all and must give zero sideways, not NaN.
    for (const Case c : {Case{{0, 0, 0}, {0, 0.5f, 4}, {0, lift, -200.0f}},
                         Case{{0, 0, 0}, {4, 0.5f, 0}, {-200.0f, lift, 0}},
                         Case{{0, 0, 0}, {0, 0.5f, 1.1f}, {0, nearLift, -110.0f}},
                         Case{{0, 0, 0}, {0, 0.5f, 1}, {0, nearLift, -100.0f}},
                         Case{{0, 0, 0}, {0, 0.5f, 0.5f}, {0, nearLift, -50.0f}},
                         Case{{0, 0, 0}, {0, 0.5f, 0}, {0, nearLift, 0}}}) {
        const Vec3 f = lobber->throwForce(c.player, c.enemy, c.enemy);
        EXPECT_NEAR(f.x, c.force.x, 0.01f) << c.enemy.x << "," << c.enemy.z;
        EXPECT_NEAR(f.y, c.force.y, 0.01f) << c.enemy.x << "," << c.enemy.z;
        EXPECT_NEAR(f.z, c.force.z, 0.01f) << c.enemy.x << "," << c.enemy.z;
    }
}

TEST_F(EnemyThrowTest, ThrowsAfterThreeQuartersOfASecondWithoutANotification) {
    engine::Object& enemy = makeLobber();
    attackFrame(enemy);
    step(46);  // 47/64 s < 0.75 s
    EXPECT_TRUE(made<recordedThrowable>().empty());
    // Now at 49/64 s, just past 0.75 s, which is frame 48.
    step(2);
    const auto thrown = made<recordedThrowable>();
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_TRUE(thrown[0]->wasArmed);
    EXPECT_EQ(thrown[0]->armed.owner, enemy.getComponent<enemyProperties>());
    EXPECT_EQ(thrown[0]->armed.weaponIndex, 0);
    step(2);
    // Pushed toward the player (who stands on the -x side) and upward.
    const Vec3 v = thrown[0]->getComponent<engine::RigidBody>()->velocity();
    EXPECT_LT(v.x, 0.0f);
    EXPECT_GT(v.y, 0.0f);
    EXPECT_TRUE(lobber->AI->isStopped());
    // This reaches 83/64 s, about 1.3 s after the notification and past the attackAnimLength of 1
    // s. By then the enemy must be free to walk again.
    step(32);
    EXPECT_FALSE(lobber->AI->isStopped());
    EXPECT_FALSE(lobber->anim->getBool("TargetMode"));
}

TEST_F(EnemyThrowTest, ANotificationEveryFrameNeverThrows) {
    engine::Object& enemy = makeLobber();
    // Three seconds is four times the wait before a throw, yet none may come while notifications
    // keep arriving.
    for (int frame = 0; frame < 64 * 3; ++frame)
        attackFrame(enemy);
    EXPECT_TRUE(made<recordedThrowable>().empty());
    EXPECT_TRUE(lobber->AI->isStopped());
}

}  // namespace
}  // namespace game::testing
