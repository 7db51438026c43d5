#include "game/presentation/cine_guide.h"

#include <gtest/gtest.h>

#include "engine/navigation/nav_agent.h"
#include "engine/scene/scene.h"
#include "game/content/combat_camera.h"
#include "game/run/exit_beacon.h"
#include "tests/game/run/level_fixture.h"

namespace game {
namespace {

// The shipped guide on a generated level of three blocks without enemies.
class CineGuideTest : public testing::LevelFixture {
  protected:
    static constexpr int kSecond = 64;

    CineGuideTest() : shipped(cameraData::load(cameraData::defaultFile())) {}

    void SetUp() override {
        useLevel(3, {{0, 0, {}}, {0, 0, {}}, {0, 0, {}}});
        enterLevel(3);
        player = generator().player.get();
        engine::Object& made =
            runtime.scene().instantiate(*shipped.guide(), start() + engine::Vec3{0, 0, 2});
        guide = made.getComponent<CineGuide>();
        step();
    }

    engine::Vec3 start() const { return player->transform().position(); }
    float apart() const {
        return engine::distance(guide->transform().position(), player->transform().position());
    }
    engine::Vec3 goal() const { return exitBeacon::approachPoint(guide->target->transform()); }
    float speed() const { return engine::length(guide->AI->velocity()); }

    combatCamera shipped;
    engine::Object* player = nullptr;
    CineGuide* guide = nullptr;
};

TEST_F(CineGuideTest, TheGuideFindsTheExitAndLeadsAPlayerWhoKeepsUpToIt) {
    ASSERT_EQ(guide->player.get(), player);
    step(kSecond / 2);
    ASSERT_TRUE(guide->target) << "the exit is found within half a second";
    EXPECT_EQ(guide->target->getComponent<exitBeacon>()->object().name(), "Exit");
    EXPECT_EQ(guide->AI->speed, guide->speed) << "it walks at its own speed once it knows the way";

    // The player follows two units behind the guide's heels.
    for (int frame = 0;
         frame < 30 * kSecond && engine::distance(guide->transform().position(), goal()) > 0.3f;
         ++frame) {
        player->transform().setPosition(guide->transform().position() +
                                        engine::Vec3{0.0f, 0.9f, -2.0f});
        step();
    }
    EXPECT_LT(engine::distance(guide->transform().position(), goal()), 0.3f)
        << "the guide walked to the point beyond the exit";
}

// Within rangeWillStartMoving it leads, beyond rangeWillGetToPlayer it comes back, and in
// between it waits for the player.
TEST_F(CineGuideTest, TheGuideWaitsForAPlayerWhoFallsBehindAndFetchesOneFarBehind) {
    const engine::Vec3 home = start();
    step(kSecond);
    while (guide->transform().position().z < home.z + 30.0f) {
        player->transform().setPosition(guide->transform().position() +
                                        engine::Vec3{0.0f, 0.9f, -2.0f});
        step();
    }
    // The player stops: the guide walks on until it is rangeWillStartMoving ahead, then slows
    // to a halt and waits.
    step(2 * kSecond);
    EXPECT_GT(apart(), guide->rangeWillStartMoving);
    EXPECT_LT(apart(), guide->rangeWillGetToPlayer);
    EXPECT_TRUE(guide->AI->isStopped());
    EXPECT_LT(speed(), 0.05f) << "it waits";
    const engine::Vec3 waiting = guide->transform().position();
    step(kSecond);
    EXPECT_EQ(guide->transform().position(), waiting);

    // Far behind: it comes back until the player is within rangeWillGetToPlayer, then waits.
    player->transform().setPosition(home);
    step();
    EXPECT_FALSE(guide->AI->isStopped());
    step(5 * kSecond);
    EXPECT_LE(apart(), guide->rangeWillGetToPlayer);
    EXPECT_GT(apart(), guide->rangeWillStartMoving);
    EXPECT_TRUE(guide->AI->isStopped());
    EXPECT_LT(speed(), 0.05f);
}

}  // namespace
}  // namespace game
