/*
 * Checks how a run starts, advances and returns to the menu, against a scene runtime and a fake
 * online backend held by the fixture. SceneSystem, characterSheet, PlayFabSaves and gameManager
 * are reached as global state, so a test writes their fields, calls a step such as startGame or
 * nextLevel and reads the fields back. What goes to the server is read from the requests the fake
 * backend recorded, once the network has settled.
 */
#include "game/core/scene_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/prefs.h"
#include "engine/scene/runtime.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/online/online_services.h"
#include "game/online/play_fab_saves.h"
#include "tests/game/online/fake_backend.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

class SceneSystemTest : public ::testing::Test {
  protected:
    SceneSystemTest() : runtime(testing::isolatedRuntime()) {
        // Scene loads go by build index, so the three indices are registered up front with
        // builders that leave the scene empty.
        for (int index : {0, 1, 2})
            runtime.registerScene(index, [](engine::Scene&) {});
    }

    void SetUp() override {
        // The resets come before useRuntime and the backend hookup, so values left by an earlier
        // test are gone before this one is wired up.
        SceneSystem::reset();
        characterSheet::reset();
        PlayFabSaves::reset();
        SceneSystem::useRuntime(&runtime);
        onlineServices().backend = &net.backend;
        ASSERT_TRUE(net.signIn());
        // Signing in sends requests of its own; dropping them leaves only what the test body
        // causes.
        net.fake.forgetRequests();
    }
    void TearDown() override {
        // The global services hold a plain pointer into net, which dies with the fixture, so it is
        // cleared here.
        onlineServices().backend = nullptr;
        SceneSystem::reset();
        characterSheet::reset();
        PlayFabSaves::reset();
    }

    // The values sent with "UpdateHighestDifficulty", smallest first (requests travel on
    // parallel connections, so their arrival order is not the order they were sent in).
    std::vector<int> difficultiesSent() {
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function with
        // a result.
        EXPECT_TRUE(net.settle());
        std::vector<int> sent;
        for (const auto& request :
             net.fake.requestsTo("POST /v1/functions/UpdateHighestDifficulty"))
            sent.push_back(nlohmann::json::parse(request.body)["params"]["HighestDifficulty"]);
        std::sort(sent.begin(), sent.end());
        return sent;
    }

    testing::BackendFixture net;
    engine::Runtime runtime;
};

TEST_F(SceneSystemTest, StartGameResetsTheRunBuildsTheSheetAndLoadsTheLevel) {
    // Start from used values, so that the zeros and falses below prove a reset and not a default.
    SceneSystem::runLevel = 4;
    SceneSystem::money = 90;
    SceneSystem::hasRevivedOnce = true;
    SceneSystem::isRank = true;
    characterSheet::autoSwap = true;

    SceneSystem::startGame(6);

    EXPECT_EQ(SceneSystem::runLevel, 0);
    EXPECT_EQ(SceneSystem::money, 0);
    EXPECT_FALSE(SceneSystem::hasRevivedOnce);
    EXPECT_EQ(gameManager::difficultyModifier, 6);
    EXPECT_EQ(SceneSystem::levelMoneyReward, 21);
    EXPECT_EQ(characterSheet::currentHealth, 753);
    EXPECT_FALSE(characterSheet::autoSwap);
    EXPECT_EQ(runtime.scene().buildIndex(), SceneSystem::levelIndex);
    ASSERT_TRUE(net.settle());
    const auto version = net.fake.requestsTo("POST /v1/functions/SetVersion");
    ASSERT_EQ(version.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(version[0].body)["params"]["VersionValue"], 163);
}

TEST_F(SceneSystemTest, RankedRunAtTwoPaysNothingUntilNextLevelReachesThree) {
    SceneSystem::isRank = true;
    SceneSystem::startGame(2);
    EXPECT_EQ(SceneSystem::levelMoneyReward, 0);
    SceneSystem::nextLevel();
    EXPECT_EQ(gameManager::difficultyModifier, 3);
    EXPECT_EQ(SceneSystem::runLevel, 1);
    EXPECT_EQ(SceneSystem::levelMoneyReward, 17);
}

TEST_F(SceneSystemTest, NextLevelSendsEveryDifficultyAboveTheStaleCachedHighest) {
    // The difficulty goes 7, 8, 9, 10, 11 over four nextLevel calls. Each new value is compared
    // with the cached 9, which sending 10 does not raise, so 11 is sent as well.
    PlayFabSaves::highestDifficulty = 9;
    SceneSystem::startGame(7);
    SceneSystem::nextLevel();  // 8: not above 9
    EXPECT_TRUE(difficultiesSent().empty());
    SceneSystem::nextLevel();  // 9: not above 9
    SceneSystem::nextLevel();  // 10
    SceneSystem::nextLevel();  // 11: the cache still says 9
    EXPECT_EQ(difficultiesSent(), (std::vector<int>{10, 11}));
    EXPECT_EQ(PlayFabSaves::highestDifficulty, 9) << "the profile changes only by a refresh";
}

TEST_F(SceneSystemTest, BackToMainLoadsTheMainMenuAndCheckGraphicFollowsLowRes) {
    SceneSystem::startGame(3);
    SceneSystem::backToMain();
    EXPECT_EQ(runtime.scene().buildIndex(), 1);

    // Only LowRes 1 selects quality 0. Other values, and a missing preference, give quality 1.
    for (const auto& [lowRes, quality] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{2, 1}}) {
        runtime.prefs().setInt("LowRes", lowRes);
        SceneSystem::checkGraphic();
        EXPECT_EQ(runtime.qualityLevel(), quality) << "LowRes " << lowRes;
    }
    runtime.prefs().remove("LowRes");
    SceneSystem::checkGraphic();
    EXPECT_EQ(runtime.qualityLevel(), 1);
}

}  // namespace
}  // namespace game
