/*
 * Exercises the account strip's buttons and labels against a scripted backend, with the
 * leaderboard and friends controllers in the same scene. The strip passes its work on to those
 * controllers and to the account controller, so the tests check the requests that arrive, the
 * panels that show and the stored preferences. Where a test expects a label refresh it steps game
 * time with wait(); where it expects an answer it uses settle().
 */
#include "game/online/play_fab_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/prefs.h"
#include "engine/ui/text.h"
#include "game/content/friends_screen.h"
#include "game/content/leaderboard_screen.h"
#include "game/content/online_screens_data.h"
#include "game/online/facebook_login.h"
#include "game/online/friends_controller.h"
#include "game/online/leaderboard_controller.h"
#include "tests/game/online/online_menu_fixture.h"

namespace game {
namespace {

using nlohmann::json;

// The account strip over the real leaderboard and friends screens.
class PlayFabControllerTest : public ::testing::Test {
  protected:
    void buildMenu(engine::Scene& scene) {
        // The fixture's recipe creates the account controller before it calls this one, so the
        // search finds it.
        auto& accounts = *scene.findFirst<AccountController>();
        accounts.addLoginPanel = scene.createObject("addLoginPanel");
        accounts.addLoginPanel->setActive(false);
        buildLeaderboardScreen(scene, onlineScreensData::load(onlineScreensData::defaultFile(), 7));
        buildFriendsScreen(scene);

        engine::Object& root = scene.createObject("AccountStrip");
        auto& made = root.addComponent<PlayFabController>();
        made.displayNameText = root.createChild("displayName").addComponent<engine::ui::Text>();
        made.userIdText = root.createChild("userId").addComponent<engine::ui::Text>();
        made.debugMsg = root.createChild("debug").addComponent<engine::ui::Text>();
        made.SignInSection = root.createChild("signIn");
        made.SignUpSection = root.createChild("signUp");
        // The reverse of what is expected after open(), so the strip has to set the sections
        // itself.
        made.SignInSection->setActive(false);
    }

    PlayFabController& open() {
        EXPECT_TRUE(menu.open());
        return *menu.runtime.scene().findFirst<PlayFabController>();
    }

    testing::OnlineMenuFixture menu{[this](engine::Scene& scene) { buildMenu(scene); }};
};

TEST_F(PlayFabControllerTest, LabelsShowTheAccountOnceASecond) {
    PlayFabController& strip = open();
    EXPECT_TRUE(strip.SignInSection->activeSelf());
    EXPECT_FALSE(strip.SignUpSection->activeSelf());
    menu.wait(1.0);
    EXPECT_EQ(strip.userIdText->text(), "UserID: ") << "before the account info arrives";
    EXPECT_EQ(strip.displayNameText->text(), "");
    // With no message only the two line breaks remain; a message appears in front of them.
    EXPECT_EQ(strip.debugMsg->text(), "\n\n");

    AccountController::controller->GetAccountInfo();
    ASSERT_TRUE(menu.net.settle());  // no frames: no label refresh in between
    AccountController::controller->SendDebugMessage("you're now connected!");
    EXPECT_EQ(strip.userIdText->text(), "UserID: ") << "not before the next refresh";
    menu.wait(1.0);
    EXPECT_EQ(strip.userIdText->text(), "UserID: 00000000000000A1");
    EXPECT_EQ(strip.displayNameText->text(), "Nova");
    EXPECT_EQ(strip.debugMsg->text(), "you're now connected!\n\n");
}

TEST_F(PlayFabControllerTest, TypedCredentialsAndTheSectionsDriveSignInOrRegistration) {
    PlayFabController& strip = open();
    strip.GetUserEmail("nova@example.test");
    strip.GetUserPassword("secret-pass");
    strip.GetUserName("nova");
    AccountController& accounts = *AccountController::controller;
    // The input callbacks write straight into the account controller, before any button is
    // pressed.
    EXPECT_EQ(accounts.userEmail, "nova@example.test");
    EXPECT_EQ(accounts.userPassword, "secret-pass");
    EXPECT_EQ(accounts.username, "nova");

    // The visible section decides what the button does: with the sign-in section showing, it signs
    // in by email.
    strip.SignInOrUp();
    ASSERT_TRUE(menu.settle());
    ASSERT_EQ(menu.net.fake.requestsTo("POST /v1/auth/email").size(), 1u);
    EXPECT_TRUE(menu.net.fake.requestsTo("POST /v1/auth/register").empty());

    strip.ActivateSignInOrOutPanel();
    EXPECT_FALSE(strip.SignInSection->activeSelf());
    EXPECT_TRUE(strip.SignUpSection->activeSelf());
    // The same button registers now that the sections have been swapped.
    strip.SignInOrUp();
    ASSERT_TRUE(menu.settle());
    const auto registered = menu.net.fake.requestsTo("POST /v1/auth/register");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(json::parse(registered[0].body)["username"], "nova");
    // Still the one request from before the swap, so registering did not also sign in by email.
    EXPECT_EQ(menu.net.fake.requestsTo("POST /v1/auth/email").size(), 1u);
}

TEST_F(PlayFabControllerTest, RecoveryButtonsReachTheAccountController) {
    PlayFabController& strip = open();
    // One method both opens and closes: the first call shows the panel and the second hides it.
    strip.OpenCloseRecoverySection();
    EXPECT_TRUE(AccountController::controller->addLoginPanel->activeSelf());
    strip.OpenCloseRecoverySection();
    EXPECT_FALSE(AccountController::controller->addLoginPanel->activeSelf());
    strip.GetUserEmail("nova@example.test");
    strip.GetUserPassword("secret-pass");
    // Sends the credentials typed just above; the strip takes no arguments here.
    strip.CreateRecoveryAccount();
    ASSERT_TRUE(menu.settle());
    const auto added = menu.net.fake.requestsTo("POST /v1/account/email");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(json::parse(added[0].body)["email"], "nova@example.test");
}

TEST_F(PlayFabControllerTest, LeaderboardButtonsReadTwentyHightScoreEntries) {
    PlayFabController& strip = open();
    menu.net.fake.answer(
        "GET /v1/leaderboards/HightScore", 200,
        R"({"entries": [{"position": 0, "player_id": "B2", "display_name": "Vex", "value": 9}]})");
    // Both reads are under way together. Each fills its own container, so the order of the answers
    // does not matter.
    strip.OpenLeaderboard();
    strip.OpenFriendsLeaderboard();
    ASSERT_TRUE(menu.settle());
    const std::string route = "GET /v1/leaderboards/HightScore?max=20&scope=";
    EXPECT_EQ(menu.net.fake.requestsTo(route + "global&start=0").size(), 1u);
    EXPECT_EQ(menu.net.fake.requestsTo(route + "friends&start=0").size(), 1u);
    LeaderboardController& boards = *LeaderboardController::lc;
    EXPECT_TRUE(boards.leaderboardPanel->activeSelf());
    // Opening one board leaves the other open, as the two panels are independent.
    EXPECT_TRUE(boards.friendsLeaderboardPanel->activeSelf());
    EXPECT_EQ(boards.listingContainer->transform().childCount(), 1u);
    strip.CloseLeaderboard();
    strip.CloseFriendsLeaderboard();
    // Checked without stepping a frame, so closing takes effect within the call.
    EXPECT_FALSE(boards.leaderboardPanel->activeSelf());
    EXPECT_FALSE(boards.friendsLeaderboardPanel->activeSelf());
}

TEST_F(PlayFabControllerTest, FriendButtonsAddByPlayerIdAndToggleTheFriendsPanel) {
    PlayFabController& strip = open();
    menu.net.fake.answer("POST /v1/friends", 200,
                         R"({"friend": {"player_id": "B2", "display_name": "Vex"}})");
    menu.net.fake.answer("GET /v1/friends", 200,
                         R"({"friends": [{"player_id": "B2", "display_name": "Vex"}]})");
    // Only stores the id; the request goes out with AddFriend.
    strip.UpdateFriendSearchID("B2");
    EXPECT_EQ(strip.friendsID, "B2");
    strip.AddFriend();
    ASSERT_TRUE(menu.settle());
    const auto added = menu.net.fake.requestsTo("POST /v1/friends");
    ASSERT_EQ(added.size(), 1u);
    // Compares the whole body, so any additional field would fail the test.
    EXPECT_EQ(json::parse(added[0].body), (json{{"player_id", "B2"}}));

    strip.OpenCloseFriends();
    EXPECT_TRUE(FriendsController::fc->friendPanel->activeSelf());
    // Leaves time for a second read of the list, which must not add the same friend again.
    menu.wait(1.1);
    ASSERT_TRUE(menu.settle());
    EXPECT_EQ(FriendsController::fc->friendScrollView->transform().childCount(), 1u)
        << "two reads of one unchanged list";
    strip.OpenCloseFriends();
    EXPECT_FALSE(FriendsController::fc->friendPanel->activeSelf());
}

TEST_F(PlayFabControllerTest, SignOutWithoutFacebookSignsOutOfTheAccountAndQuits) {
    PlayFabController& strip = open();
    // Stored so that its removal by the sign-out can be seen below.
    menu.runtime.prefs().setString(AccountController::emailKey, "nova@example.test");
    strip.SignOut();
    EXPECT_TRUE(menu.runtime.quitRequested());
    EXPECT_FALSE(menu.runtime.prefs().has(AccountController::emailKey));
    EXPECT_FALSE(AccountController::controller->connectedToAnAccount);
}

TEST_F(PlayFabControllerTest, SignOutWhileOnFacebookOnlyEndsTheFacebookSignIn) {
    // Shares the fixture's transport and points at the fake backend under "/fb", where the two
    // routes below are scripted.
    FacebookLogin facebook{menu.net.transport,
                           FacebookSettings{menu.net.fake.url() + "/fb", "1234", "client-token"}};
    // An interval of 0 lets the login poll for its status without a pause.
    menu.net.fake.answer("POST /fb/device/login", 200,
                         R"({"code": "C", "user_code": "U", "verification_uri": "https://fb.test",
                             "expires_in": 420, "interval": 0})");
    menu.net.fake.answer("POST /fb/device/login_status", 200,
                         R"({"access_token": "fb-token", "expires_in": 5000})");
    facebook.initialise();
    facebook.logIn({"public_profile", "email", "user_friends"});
    // No menu is loaded yet, so no frame pumps the transport; the test pumps it and updates the
    // login by hand.
    ASSERT_TRUE(testing::pumpUntil(
        [&] {
            menu.net.transport.pump();
            facebook.update();
        },
        [&] { return facebook.isLoggedIn(); }));
    // Set before open(), so the strip has the signed-in Facebook session from its first frame.
    onlineServices().facebook = &facebook;

    PlayFabController& strip = open();
    engine::Prefs& prefs = menu.runtime.prefs();
    // Both sign-ins are stored, so the checks below can tell which one the sign-out removed.
    prefs.setInt(AccountController::facebookKey, 1);
    prefs.setString(AccountController::emailKey, "nova@example.test");
    strip.SignOut();
    EXPECT_FALSE(facebook.isLoggedIn());
    EXPECT_FALSE(prefs.has(AccountController::facebookKey));
    // No frame has passed since SignOut, so the label was written within the call and not by the
    // timed refresh.
    EXPECT_EQ(strip.debugMsg->text(), "Logged out of Facebook\n\n");
    // The account sign-in is untouched: no quit is requested and the email stays stored.
    EXPECT_FALSE(menu.runtime.quitRequested());
    EXPECT_TRUE(prefs.has(AccountController::emailKey));
    // Flushed at once: the file on disk no longer holds the Facebook sign-in.
    const engine::Prefs reread(prefs.file());
    EXPECT_FALSE(reread.has(AccountController::facebookKey));
    EXPECT_TRUE(reread.has(AccountController::emailKey));
    // `facebook` is a local and is destroyed before the fixture, so the shared pointer to it must
    // be cleared here.
    onlineServices().facebook = nullptr;
}

}  // namespace
}  // namespace game
