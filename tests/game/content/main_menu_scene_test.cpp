// The main menu as the scene builder makes it: the widgets are wired to the live controller
// and the level cards follow the designer data.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/platform/prefs.h"
#include "engine/scene/runtime.h"
#include "engine/services/rewarded_video.h"
#include "engine/ui/ui_driver.h"
#include "game/content/game_scenes.h"
#include "game/content/level_content.h"
#include "game/content/main_menu_data.h"
#include "game/core/scene_system.h"
#include "game/online/account_controller.h"
#include "game/online/online_services.h"
#include "game/online/play_fab_saves.h"
#include "game/run/ad_reward.h"
#include "game/run/level_select.h"
#include "game/run/map_spec.h"
#include "game/run/map_spec_randomizer.h"
#include "tests/game/online/fake_backend.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

// Every test here starts from a loaded menu scene whose only server is the fake backend in net.
// The runtime's frame event pumps that backend's transport, so stepping frames moves the game and
// its requests forward together, and ui presses the widgets as a player would.
class MainMenuSceneTest : public ::testing::Test {
  protected:
    MainMenuSceneTest() : runtime(testing::isolatedRuntime()), ui(runtime) {
        // The transport is pumped at the start of each frame, so a request sent during one
        // runtime.step can be answered in a later one. A check made without stepping sees the
        // state before the answer.
        runtime.frameStarted().add([this] { net.transport.pump(); });
        registerGameScenes(runtime);
    }
    void SetUp() override {
        // The account and the saves live in static members that outlast a test, so they are
        // cleared first. The backend and the device id have to be in place before scene 1 loads,
        // because the menu signs in by device id without any click.
        AccountController::reset();
        PlayFabSaves::reset();
        onlineServices().backend = &net.backend;
        onlineServices().deviceId = "menu-device";
        runtime.loadScene(1);
        // One frame of 0.02 s brings the menu up but leaves the sign-in still pending: the left
        // column test relies on finding the sign-in panel straight after this.
        runtime.step(0.02);
    }
    // The services hold a pointer into net, which dies with the fixture. Assigning a fresh
    // OnlineServices drops that pointer before the next test builds its own backend.
    void TearDown() override {
        onlineServices() = OnlineServices{};
        AccountController::reset();
        PlayFabSaves::reset();
        SceneSystem::reset();
    }

    // Runs 0.02 s frames until the condition holds and reports whether it did, so callers wrap it
    // in ASSERT_TRUE and stop there if it did not.
    bool runUntil(const std::function<bool()>& done) {
        return testing::pumpUntil([this] { runtime.step(0.02); }, done);
    }

    // Declared ahead of the runtime, whose frame callback calls into it. Members are destroyed in
    // reverse order, so the driver goes first, then the runtime, and the transport is still there
    // for as long as frames could run.
    testing::BackendFixture net;
    engine::Runtime runtime;
    engine::ui::UiDriver ui;
};

TEST_F(MainMenuSceneTest, LevelCardsFollowTheDesignerLadderOnceTheProfileIsKnown) {
    const mainMenuData data = mainMenuData::load(mainMenuData::defaultFile());
    // The true argument brings in hidden cards as well. It is needed here because the loop below
    // expects every card to be invisible, while the count must still match the designer's list.
    const auto cards = runtime.scene().findAll<levelSelect>(true);
    ASSERT_EQ(cards.size(), data.levelCards.size());
    EXPECT_TRUE(ui.visible("MainMenu/Levels/Waiting"));
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_FALSE(ui.visible("MainMenu/Levels/Card" + std::to_string(i)))
            << "no card can start a run before the profile is read";
    }

    // A value inside the ladder that separates open cards from closed ones. The comparison is
    // inclusive: a card starting at 10 shows, one starting at 11 stays hidden.
    constexpr int32_t reached = 10;
    // The profile is filled in by hand instead of through a backend reply. No frame is stepped
    // between getData and the checks, so the waiting sign and the cards must be updated within
    // that call.
    PlayFabSaves::statisticsRead = true;
    PlayFabSaves::playerData["HighestDifficulty"] = reached;
    PlayFabSaves::getData();
    EXPECT_FALSE(ui.visible("MainMenu/Levels/Waiting"));
    for (size_t i = 0; i < cards.size(); ++i) {
        const int32_t difficulty = data.levelCards[i].startingDifficulty;
        EXPECT_EQ(cards[i]->startingDifficulty, difficulty);
        // The links to the store toggle and the loading screen are checked on hidden cards too,
        // since a card may be opened later by a better profile.
        EXPECT_TRUE(cards[i]->storeToggle && cards[i]->loadingScreen);
        const std::string card = "MainMenu/Levels/Card" + std::to_string(i);
        EXPECT_EQ(ui.visible(card), difficulty <= reached);
        if (difficulty <= reached) {
            EXPECT_EQ(ui.text(card + "/Title"), data.levelCards[i].title);
        }
    }
}

TEST_F(MainMenuSceneTest, TheMenuRefillsTheLevelsSharedMapDataBeforeARun) {
    const auto* randomizer = runtime.scene().findFirst<MapSpecRandomizer>();
    ASSERT_NE(randomizer, nullptr);
    const auto& spec = levelContent::shipped().world().map().spec;
    // The same object is wanted here, not an equal copy: what the randomizer writes into its
    // mapspec has to be what the level generator later reads.
    EXPECT_EQ(randomizer->mapspec, spec) << "the asset the level generator reads";
    // Index 8 in a range starting at 6 is offset 2, hence the third entry. Pool 1 is used because
    // pool 0 belongs to the start block and holds no enemies. SetUp's load and frame have already
    // let the randomizer do its work.
    EXPECT_EQ(spec->data[8].set[1].enemyCount, 4) << "the third entry of the range from 6";
}

TEST_F(MainMenuSceneTest, SignInPanelFieldsAndButtonsReachTheLiveController) {
    ASSERT_TRUE(runUntil(
        [] { return AccountController::controller && AccountController::controller->signedIn; }));
    // Signed in by device id; the fields still drive an email sign-in from the add-login form.
    ui.click("MainMenu/RecoveryButton");
    ASSERT_TRUE(ui.visible("MenuPanels/AddLoginPanel"));
    ui.type("MenuPanels/AddLoginPanel/Email", "nova@example.test");
    ui.type("MenuPanels/AddLoginPanel/Password", "secret-pass");
    ui.type("MenuPanels/AddLoginPanel/Username", "nova");
    // The field shows one asterisk per character, 11 for the 11 characters of "secret-pass", while
    // the controller below must receive the text as typed.
    EXPECT_EQ(ui.text("MenuPanels/AddLoginPanel/Password"), "***********");
    AccountController& controller = *AccountController::controller;
    EXPECT_EQ(controller.userEmail, "nova@example.test");
    EXPECT_EQ(controller.userPassword, "secret-pass");
    ui.click("MenuPanels/AddLoginPanel/AddLogin");
    // The request is waited for first so that added[0] exists when its body is parsed. The closing
    // of the panel is a separate wait, since it may take further frames.
    ASSERT_TRUE(runUntil([&] { return !net.fake.requestsTo("POST /v1/account/email").empty(); }));
    const auto added = net.fake.requestsTo("POST /v1/account/email");
    EXPECT_EQ(nlohmann::json::parse(added[0].body)["username"], "nova");
    ASSERT_TRUE(runUntil([&] { return !ui.visible("MenuPanels/AddLoginPanel"); }));
    EXPECT_EQ(ui.text("MainMenu/Status"), "you're now connected!");
}

TEST_F(MainMenuSceneTest, StoreToggleOpensTheStoreOverTheCards) {
    // No frame is stepped in this test, so the panel has to follow the toggle at once in both
    // directions.
    EXPECT_FALSE(ui.visible("MenuPanels/StorePanel"));
    ui.setToggle("MainMenu/StoreToggle", true);
    EXPECT_TRUE(ui.visible("MenuPanels/StorePanel"));
    ui.setToggle("MainMenu/StoreToggle", false);
    EXPECT_FALSE(ui.visible("MenuPanels/StorePanel"));
}

// The left column holds the sign-in panel, then the statistics banner, then the player's
// record, never two of them at once; the record follows the profile.
TEST_F(MainMenuSceneTest, TheLeftColumnShowsThePlayersRecordOnceSignedIn) {
    // Lists the visible parts joined by " + ". One part gives just its path; two give, for
    // example, "MainMenu/LoginPanel + OnlineMenu/Profile/StatsLoading". None of the paths contains
    // a plus sign, so finding one means that two parts overlap.
    const auto column = [this] {
        std::string shown;
        for (const char* part : {"MainMenu/LoginPanel", "OnlineMenu/Profile/StatsLoading",
                                 "OnlineMenu/Profile/Summary"}) {
            if (ui.visible(part)) shown += std::string(shown.empty() ? "" : " + ") + part;
        }
        return shown;
    };
    // Set while the sign-in is still pending, so the first read of the profile already finds them.
    // All the values differ, so a row wired to the wrong statistic shows a wrong number: MaxHealth
    // 2 and DamagePerBullet 1 must read "2 / 1", Armor 4 and DOTArmor 3 "4 / 3".
    net.fake.setStatistics(R"({"HighestDifficulty": 7, "MaxHealth": 2, "DamagePerBullet": 1,
                               "Armor": 4, "DOTArmor": 3, "HightScore": 420, "Level": 9})");
    EXPECT_EQ(column(), "MainMenu/LoginPanel");
    ASSERT_TRUE(runUntil([&] {
        // Checked inside the condition so that each polled frame is covered; an overlap lasting a
        // single frame would be missed by looking only at the end state.
        EXPECT_EQ(column().find('+'), std::string::npos) << column();
        return ui.visible("OnlineMenu/Profile/Summary");
    }));
    EXPECT_EQ(column(), "OnlineMenu/Profile/Summary");
    const std::string card = "OnlineMenu/Profile/Summary/";
    // The profile and the stats controller publish what they read about once a second.
    ASSERT_TRUE(runUntil([&] {
        return ui.text(card + "HighestDifficulty/Value") == "7" &&
               ui.text(card + "BestScore/Value") == "420";
    }));
    EXPECT_EQ(ui.text(card + "HighestDifficulty/Value"), "7");
    EXPECT_EQ(ui.text(card + "ParagonAttack/Value"), "2 / 1");
    EXPECT_EQ(ui.text(card + "ParagonDefence/Value"), "4 / 3");
    EXPECT_EQ(ui.text(card + "BestScore/Value"), "420");
    EXPECT_EQ(ui.text(card + "Levels/Value"), "9");
}

// The store's free-coins video, offered on the reminder cycle, grants its coins through the
// backend and says so in a notice the player closes.
TEST_F(MainMenuSceneTest, TheStoresFreeCoinsVideoTellsWhatItEarnedInANotice) {
    // SetUp has already loaded the menu once without these. The reminder preference and the video
    // service are set up first and scene 1 is loaded again, so the new menu starts with both in
    // place.
    runtime.prefs().setInt(AdReward::reminderKey, AdReward::reminderOffer);
    engine::RewardedVideo::of(runtime).initialize();
    runtime.loadScene(1);
    ASSERT_TRUE(runUntil(
        [] { return AccountController::controller && AccountController::controller->signedIn; }));
    ui.setToggle("MainMenu/StoreToggle", true);
    ASSERT_TRUE(runUntil([this] { return ui.visible("MenuPanels/StorePanel/FreeCoins"); }));
    ui.click("MenuPanels/StorePanel/FreeCoins");
    ASSERT_TRUE(runUntil([this] { return ui.visible("Notice/Panel"); }));
    const mainMenuData data = mainMenuData::load(mainMenuData::defaultFile());
    // The amount comes from the designer data, so changing the reward does not break the test;
    // only the wording after the number is fixed.
    EXPECT_NE(ui.text("Notice/Panel/Text")
                  .find(std::to_string(data.videoRewardCoins) + " premium coins are yours"),
              std::string::npos)
        << ui.text("Notice/Panel/Text");
    ASSERT_TRUE(runUntil(
        [this] { return !net.fake.requestsTo("POST /v1/functions/BuyCyberCoins").empty(); }));
    ui.click("Notice/Panel/OK");
    runtime.step(0.02);
    // The search includes inactive objects, so a notice that was merely hidden would still be
    // found. One frame is stepped after the click before looking.
    EXPECT_EQ(runtime.scene().find("Notice", true), nullptr);
    EXPECT_TRUE(ui.visible("MenuPanels/StorePanel")) << "the store stays open under it";
}

}  // namespace
}  // namespace game
