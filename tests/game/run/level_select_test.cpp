/*
 * Tests levelSelect::enterGame against a fake backend. Each row of a table sets rank mode, highest
 * difficulty and energy, enters from a card for difficulty 6, and checks the loaded scene, the
 * difficulty modifier and the energy requests sent. A refused run stays in scene 1 with the store
 * toggle on. The game's static state is shared by the process, so SetUp resets it before
 * connecting the runtime and signing in.
 */
#include "game/run/level_select.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/runtime.h"
#include "engine/ui/toggle.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/core/scene_system.h"
#include "game/online/online_services.h"
#include "game/online/play_fab_saves.h"
#include "tests/game/online/fake_backend.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

class LevelSelectTest : public ::testing::Test {
  protected:
    LevelSelectTest() : runtime(testing::isolatedRuntime()) {
        for (int index : {0, 1, 2})
            runtime.registerScene(index, [](engine::Scene&) {});
    }

    void SetUp() override {
        SceneSystem::reset();
        PlayFabSaves::reset();
        characterSheet::reset();
        gameManager::reset();
        SceneSystem::useRuntime(&runtime);
        onlineServices().backend = &net.backend;
        ASSERT_TRUE(net.signIn());
        runtime.loadScene(1);
    }
    void TearDown() override {
        // The global services hold a pointer into this fixture's net, so it is cleared before net
        // is destroyed.
        onlineServices().backend = nullptr;
        SceneSystem::reset();
        PlayFabSaves::reset();
    }

    // A card in the menu scene with its store toggle and loading screen.
    levelSelect& card(int32_t startingDifficulty) {
        engine::Scene& menu = runtime.scene();
        engine::Object& object = menu.createObject("card");
        store = &menu.createObject("store").addComponent<engine::ui::Toggle>();
        loading = &menu.createObject("loading");
        // Starts inactive so that a refused run can be seen to have left it off.
        loading->setActive(false);
        auto& made = object.addComponent<levelSelect>();
        made.startingDifficulty = startingDifficulty;
        made.storeToggle = store;
        made.loadingScreen = loading;
        return made;
    }

    std::vector<int> energyConsumed() {
        // Requests may still be under way when enterGame returns; settling first makes sure they
        // are counted.
        EXPECT_TRUE(net.settle());
        std::vector<int> amounts;
        for (const auto& r : net.fake.requestsTo("POST /v1/functions/ConsumeEnergy"))
            amounts.push_back(nlohmann::json::parse(r.body)["params"]["amount"]);
        return amounts;
    }

    testing::BackendFixture net;
    engine::Runtime runtime;
    engine::Ref<engine::ui::Toggle> store;
    engine::Ref<engine::Object> loading;
};

TEST_F(LevelSelectTest, RankedEntryIsFreeUpToTenThenCostsFiveEnergyOrOpensTheStore) {
    struct Case {
        const char* name;
        bool rank;
        int32_t highest, energy;
        bool starts;
        std::vector<int> consumed;
    };
    // The rows sit on both sides of each limit: 10 against 11 for the highest difficulty, and 4
    // against 5 for energy.
    const Case cases[] = {
        {"ranked at 10 with no energy is free", true, 10, 0, true, {}},
        {"ranked at 11 with 4 energy opens the store", true, 11, 4, false, {}},
        {"ranked at 11 with 5 energy pays 5", true, 11, 5, true, {5}},
        {"a normal run never pays", false, 11, 0, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net.fake.forgetRequests();
        // A case that starts leaves the level scene loaded, so each one goes back to the menu,
        // where card() then makes new objects.
        runtime.loadScene(1);
        // A value of -1 differs from the card's 6, which shows that a refused run left the
        // modifier alone.
        gameManager::difficultyModifier = -1;
        PlayFabSaves::highestDifficulty = c.highest;
        PlayFabSaves::energy = c.energy;
        card(6).enterGame(c.rank);

        EXPECT_EQ(SceneSystem::isRank, c.rank);
        EXPECT_EQ(energyConsumed(), c.consumed);
        EXPECT_EQ(runtime.scene().buildIndex(), c.starts ? SceneSystem::levelIndex : 1);
        EXPECT_EQ(gameManager::difficultyModifier, c.starts ? 6 : -1);
        if (!c.starts) {
            EXPECT_TRUE(store->isOn());
            EXPECT_FALSE(loading->activeSelf());
        }
    }
}

}  // namespace
}  // namespace game
