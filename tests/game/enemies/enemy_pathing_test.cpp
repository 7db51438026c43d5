/*
 * Tests how an enemy picks its destination and when it announces an attack, for melee, mid-range
 * and long-range values of rangeFromTarget. Each test builds a level and a player, adds a walker
 * and steps frames of 1/64 s, then reads the agent's destination, chaseCounter and the number of
 * inAttackRange notifications. The level and player come first, because pathing needs a mesh to
 * walk on and a target to measure against.
 */
#include "game/enemies/enemy_pathing.h"

#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "engine/navigation/nav_world.h"
#include "engine/platform/random.h"

namespace game::testing {
namespace {

using engine::Vec3;

class EnemyPathingTest : public EnemyFixture {
  protected:
    // Destinations are drawn at random; a fixed seed makes each run draw the same ones.
    EnemyPathingTest() { runtime.random().reseed(7); }

    // An enemy of `range` and `speed` at `position`, counting its attack notifications.
    enemyPathing& makeWalker(Vec3 position, float range, int32_t speed) {
        engine::Object& enemy = makeEnemy(position, [&](engine::Object& root) {
            root.getComponent<enemyProperties>()->speed = speed;
            root.getComponent<enemyPathing>()->rangeFromTarget = range;
        });
        auto& pathing = *enemy.getComponent<enemyPathing>();
        // The listener is added after creation and before the next step, so notifications from the
        // first stepped frame onwards are counted. The counter belongs to the fixture and is
        // shared by the walkers of a test.
        pathing.inAttackRange.add([this] { ++raised; });
        return pathing;
    }

    Vec3 playerAt() const { return gameManager::playerReference->transform().position(); }
    // Height is ignored, because the enemy's and the player's origins need not sit equally far
    // above the floor.
    static float flatDistance(Vec3 a, Vec3 b) {
        return engine::distance(Vec3{a.x, 0, a.z}, Vec3{b.x, 0, b.z});
    }

    int raised = 0;
};

TEST_F(EnemyPathingTest, AgentSpeedIsATenthOfTheEnemySpeedNeverBelowZero) {
    struct Case {
        int32_t speed;
        bool slowed;
        float agentSpeed;
    };
    makeLevel();
    makePlayer();
    // Speed 35 gives 3.5; slowed, it drops to 30 and gives 3.0. At the ends, -20 is held at 0 and
    // 20000 at 999 instead of 2000.
    for (const Case c : {Case{35, false, 3.5f}, Case{35, true, 3.0f}, Case{-20, false, 0.0f},
                         Case{20000, false, 999.0f}}) {
        enemyPathing& pathing = makeWalker({8.0f, 1.0f, 8.0f}, 2.0f, c.speed);
        if (c.slowed)
            pathing.getComponent<enemyProperties>()->statusEffects(false, true, false, false, false,
                                                                   5);
        // One frame carries the speed from the record to both the agent and the animator.
        step();
        EXPECT_FLOAT_EQ(pathing.AI->speed, c.agentSpeed) << "speed " << c.speed;
        EXPECT_FLOAT_EQ(pathing.anim->getFloat("speed"), c.agentSpeed) << "speed " << c.speed;
    }
}

TEST_F(EnemyPathingTest, MeleeChaserRetargetsThePlayerOnceASecond) {
    makeLevel();
    makePlayer();
    // Speed 5 moves the agent 0.5 units a second, so from 5 units away it stays outside its range
    // of 2 for the whole test and raises nothing.
    enemyPathing& pathing = makeWalker({5.0f, 1.0f, 0.0f}, 2.0f, 5);
    step();
    ASSERT_TRUE(pathing.isAlive);
    ASSERT_TRUE(pathing.AI->destination());
    // The first destination is only a point near the player; the exact position is taken when the
    // one-second timer runs out.
    EXPECT_LE(engine::distance(*pathing.AI->destination(), playerAt()), 3.0f);
    step(63);  // 64 frames: exactly 1 s, not yet more
    EXPECT_NE(*pathing.AI->destination(), playerAt());
    step();
    EXPECT_EQ(*pathing.AI->destination(), playerAt());
    EXPECT_EQ(raised, 0);
    EXPECT_FLOAT_EQ(pathing.chaseCounter, 0.0f);
}

TEST_F(EnemyPathingTest, MeleeChaserInRangeAttacksEveryFrameAndStands) {
    makeLevel();
    makePlayer();
    step(10);
    // The enemy stands 1.5 units away, inside its range of 2, and the position is read after the
    // player has had ten frames to move from its spawn point.
    enemyPathing& pathing = makeWalker(playerAt() + Vec3{1.5f, 0.1f, 0.0f}, 2.0f, 0);
    // 70 frames run past the one-second retarget, which must not cost a notification.
    step(70);
    EXPECT_EQ(raised, 70);
    EXPECT_EQ(*pathing.AI->destination(), pathing.transform().position());
}

TEST_F(EnemyPathingTest, MidRangeFighterAttacksFromItsSpotAndMovesWhenThePlayerLeaves) {
    makeLevel();
    makePlayer();
    enemyPathing& pathing = makeWalker({12.0f, 1.0f, 0.0f}, 6.0f, 60);
    // For this range chaseCounter holds a state instead of a time. The loop ends on the first
    // frame in position, and that frame already attacks, hence one notification and then five
    // more.
    ASSERT_TRUE(
        stepUntil([&] { return pathing.chaseCounter == enemyPathing::inPosition; }, 64 * 10));
    EXPECT_EQ(raised, 1);
    EXPECT_LE(flatDistance(pathing.transform().position(), playerAt()), 6.0f + 1.5f);
    step(5);
    EXPECT_EQ(raised, 6);
    // The player moves out of range: one frame to choose again, one to travel.
    gameManager::playerReference->transform().setPosition(playerAt() + Vec3{0.0f, 0.0f, 30.0f});
    step();
    EXPECT_EQ(pathing.chaseCounter, enemyPathing::choosing);
    step();
    EXPECT_EQ(pathing.chaseCounter, enemyPathing::travelling);
    EXPECT_EQ(raised, 6);
    EXPECT_LE(flatDistance(*pathing.AI->destination(), playerAt()), 6.0f + 1.0f);
}

TEST_F(EnemyPathingTest, MidRangeFighterThatCannotArriveNeverAttacks) {
    makeLevel();
    // A closed pen 2 m high around the player: its inside cannot be reached from outside.
    const struct {
        // The walls are centred 4 units out and 1 thick, so their inner faces are at 3.5 and a
        // destination within the range of 3 lies inside the pen. Each is 9 long, which closes the
        // corners.
        Vec3 centre;
        Vec3 size;
    } walls[] = {{{0, 1, 4}, {9, 2, 1}},
                 {{0, 1, -4}, {9, 2, 1}},
                 {{4, 1, 0}, {1, 2, 9}},
                 {{-4, 1, 0}, {1, 2, 9}}};
    for (const auto& w : walls) {
        engine::Object& wall = runtime.scene().createObject("wall");
        wall.transform().setPosition(w.centre);
        wall.addComponent<engine::BoxCollider>().size = w.size;
    }
    makeFloor().addComponent<engine::NavSurface>().buildNavMesh();
    makePlayer();
    enemyPathing& pathing = makeWalker({15.0f, 1.0f, 0.0f}, 3.0f, 60);
    // At 6 units a second the 15 units would take under 3 s, so after 6 s it is the walls, not the
    // time, that keep the enemy travelling.
    step(64 * 6);
    EXPECT_EQ(pathing.chaseCounter, enemyPathing::travelling);
    EXPECT_EQ(raised, 0);
}

TEST_F(EnemyPathingTest, LongRangeWandererOutOfRangeClosesInEveryThreeSeconds) {
    makeLevel();
    makePlayer();
    // At 0.5 units a second it covers 1.5 units in 3 s, so it is still beyond its range of 20 when
    // the timer runs out.
    enemyPathing& pathing = makeWalker({30.0f, 1.0f, 0.0f}, 20.0f, 5);
    step(192);  // exactly 3 s
    const Vec3 first = *pathing.AI->destination();
    // The timer must exceed 3 s, so the new destination appears on frame 193 and not on frame 192.
    step();
    const Vec3 closing = *pathing.AI->destination();
    EXPECT_NE(closing, first);
    EXPECT_LE(engine::distance(closing, playerAt()), 3.0f + 1.0f + 1.0f);
    EXPECT_EQ(raised, 0);
}

TEST_F(EnemyPathingTest, LongRangeWandererAttacksOnceAtEveryStop) {
    makeLevel();
    makePlayer();
    enemyPathing& pathing = makeWalker({10.0f, 1.0f, 0.0f}, 20.0f, 80);
    ASSERT_TRUE(stepUntil([&] { return raised == 1; }, 64 * 10));
    // The frame that attacks also picks the next destination, so the enemy is already leaving and
    // the following frame stays silent.
    const Vec3 next = *pathing.AI->destination();
    EXPECT_GT(engine::distance(next, pathing.transform().position()), 0.01f);
    step();
    EXPECT_EQ(raised, 1);
}

TEST_F(EnemyPathingTest, ADeadEnemyStandsWhereItIs) {
    makeLevel();
    makePlayer();
    enemyPathing& pathing = makeWalker({5.0f, 1.0f, 0.0f}, 2.0f, 35);
    step(5);
    pathing.isAlive = false;
    step();
    // The reference position is taken one frame after death, when the stop has been applied. A
    // living enemy of speed 35 could cover 3.5 units in the second that follows.
    const Vec3 here = pathing.transform().position();
    step();
    EXPECT_LT(engine::distance(*pathing.AI->destination(), here), 0.1f);
    step(64);
    EXPECT_EQ(raised, 0);
    EXPECT_LT(engine::distance(pathing.transform().position(), here), 0.2f);
}

TEST_F(EnemyPathingTest, RandomPointFallsBackToTheCentreWhereNoMeshIsNear) {
    makeLevel();
    makePlayer();
    enemyPathing& pathing = makeWalker({5.0f, 1.0f, 0.0f}, 2.0f, 0);
    step();
    // 40 m above the floor nothing is within 1 unit of the mesh.
    const Vec3 high{3.0f, 40.0f, 3.0f};
    // Exact equality holds because the fallback returns the centre untouched.
    EXPECT_EQ(pathing.RandomPoint(high, 5.0f), high);
    // Range 0 samples the centre itself: the mesh point below it.
    const Vec3 onFloor = pathing.RandomPoint({3.0f, 0.5f, 3.0f}, 0.0f);
    EXPECT_NEAR(onFloor.x, 3.0f, 1e-3f);
    EXPECT_NEAR(onFloor.z, 3.0f, 1e-3f);
    EXPECT_LT(onFloor.y, 0.5f);
    for (int i = 0; i < 20; ++i) {
        const Vec3 near = pathing.RandomPoint({0.0f, 0.0f, 0.0f}, 6.0f);
        // The point is drawn within 6 units and may then shift by up to 1 more when it is moved
        // onto the mesh.
        EXPECT_LE(engine::distance(near, Vec3{0.0f}), 6.0f + 1.0f);
        // A search radius of 0.01 succeeds only if the point already lies on the mesh.
        EXPECT_TRUE(runtime.scene().module<engine::NavWorld>().samplePosition(near, 0.01f));
    }
}

}  // namespace
}  // namespace game::testing
