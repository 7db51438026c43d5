// The main menu's online screens as the scene builder makes them: the buttons reach the
// leaderboards, the friends panel, the stats panel and the skin shop, and the kept screens
// survive the menu being loaded again.

#include "game/content/online_menu.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/prefs.h"
#include "engine/scene/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_driver.h"
#include "game/content/game_scenes.h"
#include "game/content/main_menu_data.h"
#include "game/content/online_screens_data.h"
#include "game/core/scene_system.h"
#include "game/online/account_controller.h"
#include "game/online/friends_controller.h"
#include "game/online/leaderboard_controller.h"
#include "game/online/online_services.h"
#include "game/online/persistant_data.h"
#include "game/online/play_fab_saves.h"
#include "tests/game/online/fake_backend.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

using nlohmann::json;

// The fixture plays the menu scene against a fake backend with no real network. Controllers, saves
// and services are static and outlive a test, so SetUp and TearDown both reset them, and each test
// starts signed in with an empty request log.
class OnlineMenuTest : public ::testing::Test {
  protected:
    // The fake transport is pumped at the start of each frame, so backend answers arrive only
    // while a test steps the runtime. Scenes have to be registered before SetUp can load scene 1
    // by its index.
    OnlineMenuTest() : runtime(settings()), ui(runtime) {
        runtime.frameStarted().add([this] { net.transport.pump(); });
        registerGameScenes(runtime);
    }
    // Static because it runs in the initialiser list, before the runtime member exists. The
    // temporary preferences file keeps what a test stores, such as the sign-out test's e-mail key,
    // out of any real settings.
    static engine::RuntimeSettings settings() {
        engine::RuntimeSettings s;
        s.prefsFile = testing::tempFile("prefs.json");
        return s;
    }
    void SetUp() override {
        AccountController::reset();
        PlayFabSaves::reset();
        // The backend and device id are set before the scene loads, because nothing else in SetUp
        // starts the sign-in that is then waited for.
        onlineServices().backend = &net.backend;
        onlineServices().deviceId = "menu-device";
        runtime.loadScene(1);
        runtime.step(0.02);
        // Signed in by device id, with the account info and the statistics in.
        ASSERT_TRUE(runUntil([] {
            return !AccountController::userID.empty() &&
                   AccountController::controller->getStatsFinished;
        }));
        // Dropping the sign-in traffic lets the tests count requests, or take the first one,
        // knowing it came from their own clicks.
        net.fake.forgetRequests();
    }
    void TearDown() override {
        // The services hold a pointer to the backend inside this fixture, so they are cleared
        // before the fixture is destroyed.
        onlineServices() = OnlineServices{};
        AccountController::reset();
        PlayFabSaves::reset();
        SceneSystem::reset();
    }

    // Advances the game in frames of 0.02 seconds until the condition holds. The result is
    // asserted by the callers, since the checks after it depend on the awaited state.
    bool runUntil(const std::function<bool()>& done) {
        return testing::pumpUntil([this] { runtime.step(0.02); }, done);
    }
    void wait(double seconds) {
        // The small tolerance absorbs rounding: ten additions of 0.1 come to slightly less than
        // 1.0, and without it wait(1.0) would run an eleventh step. With it, wait(1.0) takes ten
        // steps and wait(1.1) eleven.
        for (double passed = 0.0; passed < seconds - 1e-9; passed += 0.1)
            runtime.step(0.1);
    }

    // Declaration order matters: net is built before the runtime whose frame listener pumps it and
    // destroyed after it, and ui comes last because it refers to the runtime.
    testing::BackendFixture net;
    engine::Runtime runtime;
    engine::ui::UiDriver ui;
};

TEST_F(OnlineMenuTest, LeaderboardButtonShowsTheRanksWithThePlayersOwnRowAndClosesThem) {
    net.fake.answer("GET /v1/leaderboards/HightScore", 200, R"({"entries": [
        {"position": 0, "player_id": "00000000000000B2", "display_name": "Vex", "value": 990},
        {"position": 1, "player_id": "00000000000000A1", "display_name": "Nova", "value": 640}]})");
    EXPECT_FALSE(ui.visible("Leaderboards/LeaderboardPanel"));
    ui.click("OnlineMenu/Buttons/Leaderboard");
    ASSERT_TRUE(runUntil([&] { return ui.visible("Leaderboards/LeaderboardPanel"); }));

    // The expected row colours come from the shipped file rather than from constants, so
    // recolouring the menu does not break the test. The loader needs the menu's skin count to
    // check the skin names.
    const onlineScreensData data =
        onlineScreensData::load(onlineScreensData::defaultFile(),
                                mainMenuData::load(mainMenuData::defaultFile()).skinCount);
    const engine::Object& rows = *LeaderboardController::lc->listingContainer;
    ASSERT_EQ(rows.transform().childCount(), 2u);
    // The signed-in player is 00000000000000A1, which the answer puts at position 1, so the second
    // row must carry the player's own colour and the first the classic one.
    const engine::Object& own = rows.transform().child(1).object();
    EXPECT_EQ(own.getComponent<engine::ui::Image>()->color, data.mineColor);
    EXPECT_EQ(rows.transform().child(0).object().getComponent<engine::ui::Image>()->color,
              data.classicColor);
    // Both rows have the same object name, and the path reads the first of them. The backend
    // counts positions from zero, so position 0 is shown as rank 1.
    EXPECT_EQ(ui.text("Leaderboards/LeaderboardPanel/Rows/Content/LeaderboardListing/Rank"), "1");
    EXPECT_EQ(ui.text("Leaderboards/LeaderboardPanel/Rows/Content/LeaderboardListing/Name"), "Vex");
    EXPECT_EQ(ui.text("Leaderboards/LeaderboardPanel/Rows/Content/LeaderboardListing/Score"),
              "990");

    ui.click("Leaderboards/LeaderboardPanel/CloseLeaderboard");
    runtime.step(0.02);
    EXPECT_FALSE(ui.visible("Leaderboards/LeaderboardPanel"));
    // Closing must also empty the container, otherwise opening the board again would add rows
    // below the old ones.
    EXPECT_EQ(rows.transform().childCount(), 0u);

    ui.click("OnlineMenu/Buttons/FriendsLeaderboard");
    ASSERT_TRUE(runUntil([&] { return ui.visible("Leaderboards/FriendsLeaderboardPanel"); }));
    // The friends board reads the same statistic and differs in its query. Matching the whole
    // query with its scope, and expecting exactly one hit, proves that the global board was not
    // asked for instead.
    EXPECT_EQ(
        net.fake.requestsTo("GET /v1/leaderboards/HightScore?max=20&scope=friends&start=0").size(),
        1u);
    ui.click("Leaderboards/FriendsLeaderboardPanel/CloseFriendsLeaderboard");
    runtime.step(0.02);
    EXPECT_FALSE(ui.visible("Leaderboards/FriendsLeaderboardPanel"));
}

TEST_F(OnlineMenuTest, AddFriendFieldAndFriendsPanelOutliveAMenuReload) {
    net.fake.answer("POST /v1/friends", 200,
                    R"({"friend": {"player_id": "00000000000000B2", "display_name": "Vex"}})");
    net.fake.answer("GET /v1/friends", 200,
                    R"({"friends": [{"player_id": "00000000000000B2", "display_name": "Vex"}]})");
    ui.type("OnlineMenu/AccountStrip/FriendSearch", "00000000000000B2");
    ui.click("OnlineMenu/AccountStrip/AddFriend");
    // Waits for the request itself rather than for a change on screen, so that the body can be
    // read from the log on the next line.
    ASSERT_TRUE(runUntil([&] { return !net.fake.requestsTo("POST /v1/friends").empty(); }));
    EXPECT_EQ(json::parse(net.fake.requestsTo("POST /v1/friends")[0].body),
              (json{{"player_id", "00000000000000B2"}}));

    ui.click("OnlineMenu/Buttons/Friends");
    EXPECT_TRUE(ui.visible("Friends/FriendPanel"));
    wait(1.1);
    ASSERT_TRUE(runUntil([&] { return FriendsController::fc->myFriends.size() == 1; }));
    EXPECT_EQ(ui.text("Friends/FriendPanel/FriendList/Content/FriendListing/Name"), "Vex");

    // Back from a run: the menu is built again, the kept screens stay as they were.
    const engine::Ref<FriendsController> friends = FriendsController::fc;
    const engine::Ref<LeaderboardController> boards = LeaderboardController::lc;
    runtime.loadScene(1);
    runtime.step(0.02);
    // The reference is tested for life as well as equality, because two empty references would
    // also compare equal. Together the checks show that the same object survived, not a
    // replacement.
    EXPECT_TRUE(friends && FriendsController::fc == friends);
    EXPECT_TRUE(boards && LeaderboardController::lc == boards);
    // One instance of each in the kept scene means that rebuilding the menu left no second copy
    // beside the survivor.
    EXPECT_EQ(runtime.keptScene().findAll<FriendsController>(true).size(), 1u);
    EXPECT_EQ(runtime.keptScene().findAll<LeaderboardController>(true).size(), 1u);
    EXPECT_TRUE(ui.visible("Friends/FriendPanel"));
    ui.click("Friends/FriendPanel/CloseFriends");
    EXPECT_FALSE(ui.visible("Friends/FriendPanel"));
    // Closing the friends panel only hides it: the row for the one friend stays, unlike the
    // leaderboard, which drops its rows.
    EXPECT_EQ(friends->friendScrollView->transform().childCount(), 1u);
}

TEST_F(OnlineMenuTest, StatsPanelAndSkinShopWorkFromTheMenu) {
    ui.click("OnlineMenu/Buttons/Stats");
    ASSERT_TRUE(ui.visible("MenuPanels/StatsPanel"));
    wait(1.0);
    EXPECT_EQ(ui.text("MenuPanels/StatsPanel/UserId"), "Connected to user 00000000000000A1");
    EXPECT_EQ(ui.text("MenuPanels/StatsPanel/HightScore"), "Hight Score: 0");
    EXPECT_FALSE(ui.visible("OnlineMenu/Profile/StatsLoading"));
    ui.click("MenuPanels/StatsPanel/Close");
    EXPECT_FALSE(ui.visible("MenuPanels/StatsPanel"));

    ui.click("OnlineMenu/Buttons/Skins");
    ASSERT_TRUE(ui.visible("MenuPanels/ShopPanel"));
    EXPECT_TRUE(ui.visible("MenuPanels/ShopPanel/Skin0/Lock"));
    EXPECT_THROW(ui.click("MenuPanels/ShopPanel/Skin0/Select"), std::logic_error)
        << "a locked skin cannot be chosen";
    // The backend unlocks the skin; the shop shows it once the answer is in.
    net.fake.answer("POST /v1/functions/UnlockSkin", 200, R"({"result": {"skins": "1000000"}})");
    ui.click("MenuPanels/ShopPanel/Skin0/Lock/Unlock");
    ASSERT_TRUE(runUntil([&] { return !ui.visible("MenuPanels/ShopPanel/Skin0/Lock"); }));
    EXPECT_EQ(
        json::parse(net.fake.requestsTo("POST /v1/functions/UnlockSkin").at(0).body)["params"],
        (json{{"skin", 0}}));
    ui.click("MenuPanels/ShopPanel/Skin0/Select");
    EXPECT_EQ(PersistantData::pd->currentSkin, 0);

    // Currencies are on in the shipped menu: skin 2 costs 200 of the player's "GO", who has 0.
    ui.click("MenuPanels/ShopPanel/Skin2/Lock/Unlock");
    // No frames are run to wait for an answer here: the refusal has to be there right after the
    // click, and the lock must stay.
    EXPECT_EQ(AccountController::DebugMessageValue, "Not enough money");
    EXPECT_TRUE(ui.visible("MenuPanels/ShopPanel/Skin2/Lock"));
}

TEST_F(OnlineMenuTest, SignOutWithoutFacebookSignsOutAndQuits) {
    // The key is stored first so that its absence afterwards proves that signing out removed it.
    // Quitting only raises a request, so the runtime can still be inspected.
    runtime.prefs().setString(AccountController::emailKey, "nova@example.test");
    ui.click("OnlineMenu/AccountStrip/SignOut");
    EXPECT_TRUE(runtime.quitRequested());
    EXPECT_FALSE(runtime.prefs().has(AccountController::emailKey));
}

}  // namespace
}  // namespace game
