/*
 * Drives the leaderboard controller through its static entry points against a scripted backend and
 * a small scene built by buildBoards. A test calls open() to load that scene, scripts an answer,
 * calls an entry point, then lets settle() step frames until the request has been answered and
 * handled. Only then does rows() read the labels and colours back out of the container. The
 * account's user id, which decides the colour of a row, is static state, so the fixture resets the
 * account controller around each test.
 */
#include "game/online/leaderboard_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/online/leaderboard_listing.h"
#include "tests/engine/log_capture.h"
#include "tests/game/online/online_menu_fixture.h"

namespace game {
namespace {

// Two distinct colours, so the colour alone tells whether the controller took a row for the
// player's own.
const engine::Vec4 classic{0.1f, 0.2f, 0.3f, 1.0f};
const engine::Vec4 mine{0.9f, 0.6f, 0.1f, 1.0f};

// Positions count from 0 while the expected rank labels count from 1, so position 0 shows as "1".
// The null display name is expected as an empty label.
const char* threeEntries = R"({"statistic": "HightScore", "scope": "global", "entries": [
    {"position": 0, "player_id": "00000000000000B2", "display_name": "Vex", "value": 990},
    {"position": 1, "player_id": "00000000000000A1", "display_name": "Nova", "value": 640},
    {"position": 2, "player_id": "00000000000000C3", "display_name": null, "value": 15}]})";

// A row with rank, name and score labels; `ranked` false leaves the rank label out.
std::shared_ptr<const engine::Template> row(const char* name, bool ranked) {
    // The recipe captures `ranked` by value because it runs later, when the controller makes a
    // row, long after this function has returned.
    return std::make_shared<const engine::Template>(name, [ranked](engine::Object& root) {
        auto& listing = root.addComponent<LeaderboardListing>();
        root.addComponent<engine::ui::Image>();
        // Without this label playerRankText stays unset, which rows() reports as "-".
        if (ranked)
            listing.playerRankText = root.createChild("rank").addComponent<engine::ui::Text>();
        listing.playerNameText = root.createChild("name").addComponent<engine::ui::Text>();
        listing.playerScoreText = root.createChild("score").addComponent<engine::ui::Text>();
    });
}

// Notes the score of its row when the row is destroyed.
struct destroyProbe : engine::Behaviour {
    // Owned by the test. It has to be set before the row goes, because onDestroy uses it without a
    // check.
    std::vector<std::string>* destroyed = nullptr;
    void onDestroy() override {
        // Works only while the listing and its score label can still be reached, so it runs in
        // onDestroy and not in a destructor.
        destroyed->push_back(object().getComponent<LeaderboardListing>()->playerScoreText->text());
    }
};

// One row flattened to plain values, so a whole list is compared in order by a single EXPECT_EQ.
struct Row {
    std::string rank, name, score;
    engine::Vec4 colour;
    // The defaulted comparison includes the colour, so a wrong highlight fails a test just as a
    // wrong label does.
    friend bool operator==(const Row&, const Row&) = default;
};

// GoogleTest finds this through argument-dependent lookup when it prints a failure, so it must
// stay in the namespace of Row. The colour is reduced to whether it equals `mine`.
void PrintTo(const Row& r, std::ostream* out) {
    *out << "{" << r.rank << ", " << r.name << ", " << r.score << ", mine=" << (r.colour == mine)
         << "}";
}

class LeaderboardControllerTest : public ::testing::Test {
  protected:
    // Runs on each load of scene 1, so a reload builds a second controller beside a live one.
    void buildBoards(engine::Scene& scene) {
        engine::Object& root = scene.createObject("Leaderboards");
        auto& controller = root.addComponent<LeaderboardController>();
        controller.classicColor = classic;
        controller.mineColor = mine;
        // Copied while the scene is built, so a test that changes friendsEnabled must do so before
        // open().
        controller.EnableFriendsLeaderboard = friendsEnabled;
        controller.leaderboardPanel = root.createChild("leaderboardPanel");
        controller.listingContainer = controller.leaderboardPanel->createChild("rows");
        controller.listingPrefab = row("listing", true);
        controller.friendsLeaderboardPanel = root.createChild("friendsLeaderboardPanel");
        controller.friendsListingContainer =
            controller.friendsLeaderboardPanel->createChild("rows");
        controller.friendsListingPrefab = row("friendsListing", false);
        // Both panels start hidden; a panel found active later was shown by the controller or by
        // the test itself.
        controller.leaderboardPanel->setActive(false);
        controller.friendsLeaderboardPanel->setActive(false);
    }

    LeaderboardController& open() {
        // EXPECT_TRUE and not ASSERT_TRUE, since a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(menu.open());
        return *LeaderboardController::lc;
    }

    // Gives the rows in child order, which the tests compare with the order of the entries in the
    // answer.
    static std::vector<Row> rows(const engine::Ref<engine::Object>& container) {
        std::vector<Row> shown;
        for (const engine::Transform* child : container->transform().children()) {
            // A row already marked for destruction can still be listed among the children and must
            // not count as shown.
            if (child->object().destroying()) continue;
            const auto& listing = *child->object().getComponent<LeaderboardListing>();
            shown.push_back({listing.playerRankText ? listing.playerRankText->text() : "-",
                             listing.playerNameText->text(), listing.playerScoreText->text(),
                             child->object().getComponent<engine::ui::Image>()->color});
        }
        return shown;
    }

    // For "global" this gives "GET /v1/leaderboards/HightScore?max=20&scope=global&start=0". The
    // 20 has to match the count the tests pass to the entry points.
    std::string leaderboardRequest(const char* scope) const {
        // The recorded query lists its parameters in key order.
        return std::string("GET /v1/leaderboards/HightScore?max=20&scope=") + scope + "&start=0";
    }

    bool friendsEnabled = true;
    testing::OnlineMenuFixture menu{[this](engine::Scene& scene) { buildBoards(scene); }};
};

TEST_F(LeaderboardControllerTest, AnswerShowsThePanelWithOneRowPerEntryAndThePlayersOwnColour) {
    LeaderboardController& controller = open();
    // The id of the second entry, so exactly the row of Nova should take mineColor.
    AccountController::userID = "00000000000000A1";
    // Scripted for the path alone, so one answer serves either scope; the full query is checked
    // separately through requestsTo.
    menu.net.fake.answer("GET /v1/leaderboards/HightScore", 200, threeEntries);

    LeaderboardController::OpenLeaderboard("HightScore", 20);
    ASSERT_TRUE(menu.settle());
    EXPECT_EQ(menu.net.fake.requestsTo(leaderboardRequest("global")).size(), 1u);
    EXPECT_TRUE(controller.leaderboardPanel->activeSelf());
    EXPECT_FALSE(controller.friendsLeaderboardPanel->activeSelf());
    EXPECT_EQ(rows(controller.listingContainer), (std::vector<Row>{{"1", "Vex", "990", classic},
                                                                   {"2", "Nova", "640", mine},
                                                                   {"3", "", "15", classic}}));
}

TEST_F(LeaderboardControllerTest, OpeningTwiceWithoutClosingShowsEveryEntryTwice) {
    LeaderboardController& controller = open();
    menu.net.fake.answer("GET /v1/leaderboards/HightScore", 200, threeEntries);
    LeaderboardController::OpenLeaderboard("HightScore", 20);
    // Neither call empties the container, so each answer appends its three rows: 3 + 3 = 6, with
    // row 0 repeated at 3 and row 2 at 5.
    LeaderboardController::GetLeaderboard("HightScore", 20);
    ASSERT_TRUE(menu.settle());
    const auto shown = rows(controller.listingContainer);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0], shown[3]);
    EXPECT_EQ(shown[2], shown[5]);
}

TEST_F(LeaderboardControllerTest, BeforeAccountInfoNoRowIsTheOwnOneEvenForAnEmptyPlayerId) {
    LeaderboardController& controller = open();
    // Guards the premise of the test: an id left over from elsewhere would make the result
    // meaningless.
    ASSERT_TRUE(AccountController::userID.empty());
    // The empty id of Ghost equals the still empty userID, so a bare string comparison would
    // colour that row as the player's own.
    menu.net.fake.answer("GET /v1/leaderboards/HightScore", 200, R"({"entries": [
        {"position": 0, "player_id": "", "display_name": "Ghost", "value": 3},
        {"position": 1, "player_id": "00000000000000A1", "display_name": "Nova", "value": 2}]})");
    LeaderboardController::OpenLeaderboard("HightScore", 20);
    ASSERT_TRUE(menu.settle());
    for (const Row& shown : rows(controller.listingContainer))
        EXPECT_EQ(shown.colour, classic) << shown.name;
}

TEST_F(LeaderboardControllerTest, CloseHidesThePanelAndDestroysEveryRowLastToFirst) {
    LeaderboardController& controller = open();
    menu.net.fake.answer("GET /v1/leaderboards/HightScore", 200, threeEntries);
    LeaderboardController::OpenLeaderboard("HightScore", 20);
    ASSERT_TRUE(menu.settle());
    std::vector<std::string> destroyed;
    // All probes share one vector, so its order is the order of destruction. The rows read 990,
    // 640, 15 from the top, hence 15, 640, 990 when taken last to first.
    for (const engine::Transform* child : controller.listingContainer->transform().children())
        child->object().addComponent<destroyProbe>().destroyed = &destroyed;

    LeaderboardController::CloseLeaderboard();
    EXPECT_FALSE(controller.leaderboardPanel->activeSelf());
    // No frame is stepped after the close, so the rows must be gone by the time CloseLeaderboard
    // returns.
    EXPECT_EQ(controller.listingContainer->transform().childCount(), 0u);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"15", "640", "990"}));

    // A later answer fills the emptied list afresh.
    LeaderboardController::OpenLeaderboard("HightScore", 20);
    ASSERT_TRUE(menu.settle());
    // Three rows and not six: nothing of the first answer is left.
    EXPECT_EQ(rows(controller.listingContainer).size(), 3u);
}

TEST_F(LeaderboardControllerTest, FriendsLeaderboardUsesItsOwnPanelTemplateAndScope) {
    LeaderboardController& controller = open();
    AccountController::userID = "00000000000000A1";
    menu.net.fake.answer("GET /v1/leaderboards/HightScore", 200, threeEntries);
    LeaderboardController::OpenFriendsLeaderboard("HightScore", 20);
    ASSERT_TRUE(menu.settle());
    EXPECT_EQ(menu.net.fake.requestsTo(leaderboardRequest("friends")).size(), 1u);
    EXPECT_TRUE(controller.friendsLeaderboardPanel->activeSelf());
    EXPECT_FALSE(controller.leaderboardPanel->activeSelf());
    // The same answer must not spill into the global list.
    EXPECT_EQ(rows(controller.listingContainer).size(), 0u);
    // The friends rows have no rank label; the rest is filled all the same.
    EXPECT_EQ(
        rows(controller.friendsListingContainer),
        (std::vector<Row>{
            {"-", "Vex", "990", classic}, {"-", "Nova", "640", mine}, {"-", "", "15", classic}}));
    LeaderboardController::CloseFriendsLeaderboard();
    EXPECT_FALSE(controller.friendsLeaderboardPanel->activeSelf());
    EXPECT_EQ(controller.friendsListingContainer->transform().childCount(), 0u);
}

TEST_F(LeaderboardControllerTest, WithTheFriendsLeaderboardOffOpenAndCloseOnlyLogTheError) {
    // Has to come before open(), which copies the flag into the controller.
    friendsEnabled = false;
    LeaderboardController& controller = open();
    // Shown by hand, so a close that did act would hide it and be noticed.
    controller.friendsLeaderboardPanel->setActive(true);
    engine::testing::LogCapture log;
    LeaderboardController::OpenFriendsLeaderboard("HightScore", 20);
    LeaderboardController::CloseFriendsLeaderboard();
    ASSERT_TRUE(menu.settle());
    EXPECT_TRUE(menu.net.fake.requests().empty());
    EXPECT_TRUE(controller.friendsLeaderboardPanel->activeSelf()) << "close changed nothing";
    const std::string text = log.text();
    const std::string error = "Please enable the friends leaderboard on the editor window.";
    const size_t first = text.find(error);
    ASSERT_NE(first, std::string::npos) << text;
    // The search resumes one character after the first hit, so a second hit is a separate message.
    EXPECT_NE(text.find(error, first + 1), std::string::npos) << "both calls log it: " << text;
}

TEST_F(LeaderboardControllerTest, AReadErrorIsLoggedAndShownAsTheStatusMessage) {
    LeaderboardController& controller = open();
    menu.net.fake.fail("GET /v1/leaderboards/HightScore", 400, "invalid_request",
                       "max must be a number", R"({"max": ["not a number"]})");
    engine::testing::LogCapture log;
    LeaderboardController::OpenLeaderboard("HightScore", 20);
    ASSERT_TRUE(menu.settle());
    // The status joins the error's message and its field detail, giving the detail a line of its
    // own as "max: not a number".
    EXPECT_EQ(AccountController::DebugMessageValue, "max must be a number\nmax: not a number");
    EXPECT_NE(log.text().find("max must be a number"), std::string::npos);
    EXPECT_FALSE(controller.leaderboardPanel->activeSelf());
    // Steps 31 frames of 0.1 s, just past the 3 s for which the message stays.
    menu.wait(3.1);
    EXPECT_EQ(AccountController::DebugMessageValue, "") << "the status message lasts 3 s";
}

TEST_F(LeaderboardControllerTest, TheLiveControllerOutlivesTheMenuAndAFreshMenuKeepsIt) {
    LeaderboardController& controller = open();
    // A Ref can be tested after the reload, whereas the plain reference could not tell whether its
    // controller still exists.
    const engine::Ref<LeaderboardController> live = controller;
    // Runs buildBoards again, so for a moment there are two controllers; the step gives the fresh
    // one a frame.
    menu.runtime.loadScene(1);
    menu.runtime.step(0.02);
    ASSERT_TRUE(live);
    EXPECT_EQ(LeaderboardController::lc, live);
    // Zero and not one: the live controller is not found in the reloaded scene either.
    EXPECT_EQ(menu.runtime.scene().findAll<LeaderboardController>(true).size(), 0u)
        << "the fresh menu's own controller removed itself";

    // Rows of an answer that arrives after the reload go to the live controller's panel.
    menu.net.fake.answer("GET /v1/leaderboards/HightScore", 200, threeEntries);
    LeaderboardController::OpenLeaderboard("HightScore", 20);
    ASSERT_TRUE(menu.settle());
    EXPECT_EQ(rows(live->listingContainer).size(), 3u);
}

}  // namespace
}  // namespace game
