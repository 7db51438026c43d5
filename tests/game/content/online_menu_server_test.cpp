// The main menu's leaderboards and friends against the real backend on loopback: a score
// written from the menu, a friend added by player id, and both leaderboards ranking the two.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "engine/scene/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "game/content/game_scenes.h"
#include "game/content/main_menu_data.h"
#include "game/content/online_screens_data.h"
#include "game/core/scene_system.h"
#include "game/online/account_controller.h"
#include "game/online/embedded_server.h"
#include "game/online/friends_controller.h"
#include "game/online/game_backend.h"
#include "game/online/game_controller.h"
#include "game/online/http_transport.h"
#include "game/online/leaderboard_controller.h"
#include "game/online/leaderboard_listing.h"
#include "game/online/online_services.h"
#include "game/online/play_fab_saves.h"
#include "tests/game/online/loopback_http_server.h"

namespace game {
namespace {

// A leaderboard row as the player sees it, kept as text so that rank and score are compared as
// they are displayed. The defaulted comparison lets whole boards be compared as vectors.
struct Shown {
    std::string rank, name, score;
    bool mine;
    friend bool operator==(const Shown&, const Shown&) = default;
};

// GoogleTest finds this by its name and the argument's namespace, and uses it to print readable
// rows when two boards differ.
void PrintTo(const Shown& s, std::ostream* out) {
    *out << "{" << s.rank << ", " << s.name << ", " << s.score << ", mine=" << s.mine << "}";
}

// Connects the menu to an actual server process state: an embedded server with its database in a
// temporary folder, reached over HTTP by the same transport and backend classes the menu uses. The
// runtime's frames pump the menu's transport, while otherPlayer uses a separate client.
class OnlineMenuServerTest : public ::testing::Test {
  protected:
    OnlineMenuServerTest()
        : folder(temporaryFolder()),
          server(folder / "backend.sqlite3", "prismfall"),
          runtime(engine::RuntimeSettings{folder / "prefs.json"}),
          ui(runtime) {
        runtime.frameStarted().add([this] { transport.pump(); });
        registerGameScenes(runtime);
    }
    ~OnlineMenuServerTest() override { std::filesystem::remove_all(folder); }

    // Static because it is called while the first member is being initialised, before the rest of
    // the fixture exists. The pattern is a local array because mkdtemp writes the chosen name over
    // the six X characters, which a string literal does not allow.
    static std::filesystem::path temporaryFolder() {
        char pattern[] = "/tmp/prismfall-menus-XXXXXX";
        return ::mkdtemp(pattern);
    }

    void SetUp() override {
        AccountController::reset();
        PlayFabSaves::reset();
        // As the services keep only a pointer to this member, TearDown replaces them before the
        // fixture goes away.
        onlineServices().backend = &backend;
        onlineServices().deviceId = "menu-device-e2e";
    }
    void TearDown() override {
        onlineServices() = OnlineServices{};
        AccountController::reset();
        PlayFabSaves::reset();
        SceneSystem::reset();
    }

    // Allows 15 seconds, because the answers come through real sockets and a database and not from
    // a fake.
    bool runUntil(const std::function<bool()>& done) {
        return testing::pumpUntil([this] { runtime.step(0.02); }, done,
                                  std::chrono::milliseconds(15000));
    }

    // Another player, made straight through a client of their own: registered, named, scored.
    std::string otherPlayer(const std::string& name, int32_t score) {
        // A transport and client of its own keep this player's session apart from the menu's,
        // which signs in separately.
        HttpTransport theirs;
        GameBackend client(theirs, server.url());
        // A refused request is recorded as a failure and ends the chain, so done stays false and
        // the wait below runs out.
        auto fail = [](const BackendError& e) { ADD_FAILURE() << e.report(); };
        std::string playerId;
        bool done = false;
        // The three calls are nested so that each is sent only after the one before has succeeded:
        // the name and the score belong to the account the first call signs in. Only the last
        // reply sets done.
        client.registerAccount(
            name + "@example.test", "a-long-password", name,
            [&](const SignInResult& signedIn) {
                playerId = signedIn.playerId;
                client.updateDisplayName(
                    name,
                    [&](const DisplayNameUpdated&) {
                        client.updatePlayerStatistic(
                            "HightScore", score, [&](const Done&) { done = true; }, fail);
                    },
                    fail);
            },
            fail);
        EXPECT_TRUE(testing::pumpUntil([&] { theirs.pump(); }, [&] { return done; },
                                       std::chrono::milliseconds(15000)));
        return playerId;
    }

    // Reads the rows in the order of the container's children, which is their order on screen. A
    // row counts as the player's own when its background has the designer's mineColor, so the
    // colour may change in the data without touching the test. The screens' data needs the skin
    // count from the menu's data to load.
    static std::vector<Shown> rows(const engine::Ref<engine::Object>& container) {
        const onlineScreensData data =
            onlineScreensData::load(onlineScreensData::defaultFile(),
                                    mainMenuData::load(mainMenuData::defaultFile()).skinCount);
        std::vector<Shown> shown;
        for (const engine::Transform* row : container->transform().children()) {
            const auto& listing = *row->object().getComponent<LeaderboardListing>();
            shown.push_back(
                {listing.playerRankText->text(), listing.playerNameText->text(),
                 listing.playerScoreText->text(),
                 row->object().getComponent<engine::ui::Image>()->color == data.mineColor});
        }
        return shown;
    }

    std::filesystem::path folder;
    // The order of these members matters: the server needs the folder for its database, the
    // backend takes the transport and the server's address, and the driver needs the runtime.
    EmbeddedServer server;
    HttpTransport transport;
    GameBackend backend{transport, server.url()};
    engine::Runtime runtime;
    engine::ui::UiDriver ui;
};

TEST_F(OnlineMenuServerTest, ScoreFriendAndBothLeaderboardsThroughTheMenu) {
    // Both players exist before the menu loads. Their scores of 990 and 700 lie above the 640
    // written below, so the menu's player must come last on both boards.
    const std::string vex = otherPlayer("Vex", 990);
    otherPlayer("Ash", 700);  // on the global board only

    runtime.loadScene(1);
    runtime.step(0.02);
    ASSERT_TRUE(runUntil([] { return !AccountController::userID.empty(); }));
    runtime.scene().findFirst<GameController>()->UpdateScore(640);
    // Waits for the score to appear in the player's own data before any leaderboard is opened, so
    // that the boards are not asked for too early.
    ASSERT_TRUE(runUntil([] { return AccountController::playerData.count("HightScore") == 1; }));

    // The search field takes the player id returned at registration, not the display name.
    ui.type("OnlineMenu/AccountStrip/FriendSearch", vex);
    ui.click("OnlineMenu/AccountStrip/AddFriend");
    ASSERT_TRUE(runUntil(
        [] { return AccountController::DebugMessageValue == "Friend added successfully!"; }));

    ui.click("OnlineMenu/Buttons/FriendsLeaderboard");
    LeaderboardController& boards = *LeaderboardController::lc;
    ASSERT_TRUE(
        runUntil([&] { return boards.friendsListingContainer->transform().childCount() == 2; }));
    // Ash is no friend, so the player moves up to rank 2 here but is third on the global board.
    // The name is empty because this account was made from a device id and was not given a display
    // name.
    EXPECT_EQ(rows(boards.friendsListingContainer),
              (std::vector<Shown>{{"1", "Vex", "990", false}, {"2", "", "640", true}}));

    ui.click("OnlineMenu/Buttons/Leaderboard");
    ASSERT_TRUE(runUntil([&] { return boards.listingContainer->transform().childCount() == 3; }));
    EXPECT_EQ(rows(boards.listingContainer),
              (std::vector<Shown>{
                  {"1", "Vex", "990", false}, {"2", "Ash", "700", false}, {"3", "", "640", true}}));

    ui.click("OnlineMenu/Buttons/Friends");
    ASSERT_TRUE(runUntil(
        [] { return FriendsController::fc->friendScrollView->transform().childCount() > 0; }));
    EXPECT_EQ(ui.text("Friends/FriendPanel/FriendList/Content/FriendListing/Name"), "Vex");

    // A friend id that matches no player: the backend's report becomes the status message.
    ui.clearField("OnlineMenu/AccountStrip/FriendSearch");
    ui.type("OnlineMenu/AccountStrip/FriendSearch", "0000000000000000");
    ui.click("OnlineMenu/AccountStrip/AddFriend");
    // The success message from the first friend may still be showing, so the wait passes over both
    // that text and an empty one until something else appears.
    ASSERT_TRUE(runUntil([] {
        return !AccountController::DebugMessageValue.empty() &&
               AccountController::DebugMessageValue != "Friend added successfully!";
    }));
    // The refused id must leave the list as it was, with Vex as its single entry.
    EXPECT_EQ(FriendsController::fc->friendScrollView->transform().childCount(), 1u);
}

}  // namespace
}  // namespace game
