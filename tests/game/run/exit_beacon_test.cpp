/*
 * Follows the level's exit from closed to open and on to what a touch by the player does. The exit
 * opens once no enemy lives or is left to spawn and a delay of three seconds has passed, and it
 * pays the level reward at that moment. A touch then leads to the next level, the menu or the
 * upgrade panel, depending on the difficulty. Payments and unlocked stages are read from the
 * requests that reach a scripted backend, so the fixture signs in before a test starts.
 */
#include "game/run/exit_beacon.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/particles/particle_emitter.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/runtime.h"
#include "game/content/loot_data.h"
#include "game/content/loot_screens.h"
#include "game/loot/loot_window.h"
#include "game/loot/protocol_window.h"
#include "game/online/online_services.h"
#include "game/online/play_fab_saves.h"
#include "tests/game/online/fake_backend.h"
#include "tests/game/run/level_fixture.h"

namespace game {
namespace {

class ExitBeaconTest : public testing::LevelFixture {
  protected:
    void SetUp() override {
        onlineServices().backend = &net.backend;
        ASSERT_TRUE(net.signIn());
        // The exit pays 21 on top of the 4 already held, so a single payment leaves 25 and a
        // second one would leave 46.
        SceneSystem::levelMoneyReward = 21;
        SceneSystem::money = 4;
    }
    // The backend belongs to this fixture and is destroyed with it, so the global pointer must not
    // outlast the test.
    void TearDown() override { onlineServices().backend = nullptr; }

    exitBeacon& exit() { return *runtime.scene().findFirst<exitBeacon>(true); }
    bool isOpen() { return exit().col->enabled() && exit().particle->playing(); }

    // The amounts of every call of a server function sent so far.
    std::vector<int> calls(const std::string& function, const char* key) {
        // Requests still under way would be missing from the list, so they are settled first.
        EXPECT_TRUE(net.settle());
        std::vector<int> amounts;
        for (const auto& r : net.fake.requestsTo("POST /v1/functions/" + function))
            amounts.push_back(nlohmann::json::parse(r.body)["params"][key]);
        return amounts;
    }

    // A level of one wave of one enemy, whose exit has opened; the player stands away from it.
    void openLevel(int32_t difficulty) {
        // Neither entry lists an enemy, so nothing has to be spawned or killed and the delay runs
        // without a call to nextWave.
        useLevel(difficulty, {{0, 0, {}}, {0, 0, {}}});
        enterLevel(difficulty);
        // 64 × 3.2 is cut to 204 steps, just past the 192 that make up the three seconds.
        step(static_cast<int>(64 * 3.2));
        ASSERT_TRUE(isOpen());
    }
    void touchExit() {
        // Places the player right on the exit; the steps that follow let the physics report the
        // contact.
        generator().player->transform().setPosition(exit().transform().position());
        step(3);
    }

    testing::BackendFixture net;
};

TEST_F(ExitBeaconTest, OpensThreeSecondsAfterTheLastEnemyDiesAndPaysOnce) {
    useLevel(6, {{0, 0, {}}, {1, 1, {enemy}}});
    enterLevel(6);
    EXPECT_FALSE(exit().col->enabled()) << "closed from the start";
    generator().nextWave();
    while (living().empty())
        step();
    // Four seconds exceed the delay, so it is the living enemy that keeps the exit closed.
    step(64 * 4);
    EXPECT_FALSE(isOpen()) << "an enemy lives";
    killAll();
    step(192);  // exactly 3 s: the delay must exceed it
    EXPECT_FALSE(isOpen());
    step();
    EXPECT_TRUE(isOpen());
    // Five more seconds with the exit open would reveal a reward that is paid repeatedly.
    step(64 * 5);
    EXPECT_EQ(SceneSystem::money, 25) << "the reward is paid once";
    EXPECT_EQ(calls("AddMoney", "amount"), std::vector<int>{21});
}

// No enemy is alive, but one is still waiting for its wave, and that alone keeps the exit shut and
// the money at 4.
TEST_F(ExitBeaconTest, StaysShutWhileEnemiesAreLeftToSpawn) {
    useLevel(6, {{0, 0, {}}, {1, 1, {enemy}}});
    enterLevel(6);
    step(64 * 5);
    EXPECT_FALSE(isOpen()) << "the wave has not been started";
    EXPECT_EQ(SceneSystem::money, 4);
}

// The call is sent even for an amount of 0, so a request in the backend's log does not mean that
// money was earned.
TEST_F(ExitBeaconTest, PaysAZeroRewardToo) {
    SceneSystem::levelMoneyReward = 0;
    openLevel(6);
    EXPECT_EQ(calls("AddMoney", "amount"), std::vector<int>{0});
}

TEST_F(ExitBeaconTest, AtThePilotLevelTouchingStartsTheNextLevel) {
    openLevel(0);
    touchExit();
    EXPECT_EQ(gameManager::difficultyModifier, 1);
    EXPECT_EQ(SceneSystem::runLevel, 1);
    EXPECT_EQ(runtime.scene().buildIndex(), kLevelScene) << "the level scene was loaded again";
}

// Each collider of the player's body reports its own entry in the same step.
TEST_F(ExitBeaconTest, APlayerWithTwoCollidersEndsATutorialStageOnce) {
    PlayFabSaves::highestDifficulty = 2;
    openLevel(2);
    generator().player->createChild("shield").addComponent<engine::SphereCollider>().radius = 0.6f;
    // Opening the exit has already paid the level reward, so the bonus is measured as one payment
    // more than this.
    const size_t paid = calls("AddMoney", "amount").size();
    touchExit();
    EXPECT_EQ(calls("UpdateHighestDifficulty", "HighestDifficulty"), std::vector<int>{3});
    EXPECT_EQ(calls("AddMoney", "amount").size(), paid + 1) << "the stage bonus is paid once";
}

TEST_F(ExitBeaconTest, TheEndOfATutorialStageReturnsToTheMenuAndUnlocksTheNextStage) {
    struct Case {
        int32_t difficulty, highest;
        std::vector<int> raised, bonus;
    };
    // The next stage is unlocked just when the stage played is the highest one so far: 2 of 2
    // raises it to 3, 2 of 3 changes nothing. The 65 bonus comes with first finishing stage 2;
    // stage 5 unlocks 6 without one.
    const Case cases[] = {
        {2, 2, {3}, {65}},
        {2, 3, {}, {}},
        {5, 5, {6}, {}},
        {5, 6, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + ", highest " +
                     std::to_string(c.highest));
        runtime.loadScene(kMenuScene);
        PlayFabSaves::highestDifficulty = c.highest;
        SceneSystem::levelMoneyReward = 0;
        openLevel(c.difficulty);
        const std::vector<int> raisedBefore = calls("UpdateHighestDifficulty", "HighestDifficulty");
        const std::vector<int> paidBefore = calls("AddMoney", "amount");
        touchExit();
        EXPECT_EQ(runtime.scene().buildIndex(), kMenuScene);
        std::vector<int> raised = calls("UpdateHighestDifficulty", "HighestDifficulty");
        // The fake backend keeps the requests of earlier cases, so those counted before the touch
        // are cut off. In the second case the list is {3} both before and after, which leaves
        // nothing.
        raised.erase(raised.begin(), raised.begin() + static_cast<long>(raisedBefore.size()));
        EXPECT_EQ(raised, c.raised);
        std::vector<int> money = calls("AddMoney", "amount");
        money.erase(money.begin(), money.begin() + static_cast<long>(paidBefore.size()));
        EXPECT_EQ(money, c.bonus);
    }
}

TEST_F(ExitBeaconTest,
       OnOrdinaryLevelsTouchingHidesTheControlsAndTheLootWindowsForTheUpgradePanel) {
    openLevel(7);
    engine::Object& controls = runtime.scene().createObject("controls");
    engine::Object& panel = runtime.scene().createObject("panel");
    // Starts hidden, as the real panel does, so finding it active later is the work of the exit.
    panel.setActive(false);
    gameManager::controlFreak = &controls;
    gameManager::upgradePanel = &panel;
    const lootData data = lootData::load(lootData::defaultFile());
    LootWindow& loot = buildLootWindow(runtime.scene(), data);
    loot.object().setActive(true);
    protocolWindow& protocol = buildProtocolWindow(runtime.scene(), data);
    protocol.object().setActive(true);
    touchExit();
    EXPECT_FALSE(protocol.object().activeSelf());
    EXPECT_FALSE(controls.activeSelf());
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FALSE(loot.object().activeSelf());
    // The difficulty and the scene stay as they are, in contrast to the pilot level, where the
    // touch itself moves on.
    EXPECT_EQ(gameManager::difficultyModifier, 7) << "the panel leads on, not the exit";
    EXPECT_EQ(runtime.scene().buildIndex(), kLevelScene);
    EXPECT_FALSE(runtime.pendingSceneLoad());
}

// Uses the pilot level because an accepted touch there would change the difficulty from 0 to 1 at
// once, which makes a wrongly admitted projectile easy to see.
TEST_F(ExitBeaconTest, OnlyThePlayerIsLetThrough) {
    openLevel(0);
    engine::Object& shot = runtime.scene().createObject("projectile");
    shot.transform().setPosition(exit().transform().position());
    shot.addComponent<engine::SphereCollider>().radius = 0.2f;
    shot.addComponent<engine::RigidBody>().setKinematic(true);
    step(3);
    EXPECT_EQ(gameManager::difficultyModifier, 0);
    EXPECT_FALSE(runtime.pendingSceneLoad());
}

}  // namespace
}  // namespace game
