/*
 * Drives the friends panel through a menu fixture whose fake backend scripts the friends answers.
 * Each test opens the menu, sets an answer, triggers a read or a submit through the controller's
 * static functions, then advances time until the delayed list read has arrived. Results are
 * checked in three places: the rows under the scroll view, the controller's remembered lists, and
 * the requests the backend recorded. Status texts are read from
 * AccountController::DebugMessageValue, where the controller's messages end up.
 */
#include "game/online/friends_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "game/online/friends_listing_prefab.h"
#include "tests/engine/log_capture.h"
#include "tests/game/online/online_menu_fixture.h"

namespace game {
namespace {

// Takes id and name pairs and keeps their order, which the row checks rely on. An empty list gives
// {"friends":[]}.
std::string friendsAnswer(const std::vector<std::pair<std::string, std::string>>& friends) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, name] : friends)
        list.push_back({{"player_id", id}, {"display_name", name}});
    return nlohmann::json{{"friends", list}}.dump();
}

class FriendsControllerTest : public ::testing::Test {
  protected:
    // Builds only the objects the controller needs: a panel, the scroll content that receives the
    // rows, and a template for one row. The controller's fields are wired by hand here, so a new
    // field that it uses must be set here too.
    void buildPanel(engine::Scene& scene) {
        engine::Object& root = scene.createObject("Friends");
        auto& controller = root.addComponent<FriendsController>();
        controller.friendPanel = root.createChild("friendPanel");
        controller.friendScrollView = controller.friendPanel->createChild("content");
        // Each row made from this template carries a FriendsListingPrefab whose playerNameText
        // points at its own "name" child; rows() reads the names back through that pointer.
        controller.listingPrefab =
            std::make_shared<const engine::Template>("friendListing", [](engine::Object& row) {
                row.addComponent<FriendsListingPrefab>().playerNameText =
                    row.createChild("name").addComponent<engine::ui::Text>();
            });
        // The panel starts closed, so the first toggle in a test opens it and the second closes
        // it.
        controller.friendPanel->setActive(false);
    }

    FriendsController& open() {
        // EXPECT rather than ASSERT, because ASSERT macros return without a value and this
        // function must return a reference.
        EXPECT_TRUE(menu.open());
        return *FriendsController::fc;
    }

    std::vector<std::string> rows() const {
        std::vector<std::string> names;
        // Reads the scroll view's children in order, so the result shows both the sequence of the
        // rows and any duplicates.
        for (const engine::Transform* row :
             FriendsController::fc->friendScrollView->transform().children())
            names.push_back(
                row->object().getComponent<FriendsListingPrefab>()->playerNameText->text());
        return names;
    }

    size_t friendReads() const { return menu.net.fake.requestsTo("GET /v1/friends").size(); }

    // Toggles the panel and lets the delayed read run and its answer arrive.
    void togglePanelAndRead() {
        FriendsController::OpenCloseFriendsPanel();
        // The toggle only schedules the read, which starts a second later, so this count does not
        // yet include it. Waiting for a higher count works however many reads came before, and the
        // final settle() lets the answer's handler finish.
        const size_t before = friendReads();
        menu.wait(1.0);
        ASSERT_TRUE(menu.runUntil([&] { return friendReads() > before; }));
        ASSERT_TRUE(menu.settle());
    }

    // The callback captures the test object, which is why buildPanel() can be a plain member
    // function.
    testing::OnlineMenuFixture menu{[this](engine::Scene& scene) { buildPanel(scene); }};
};

TEST_F(FriendsControllerTest, OpeningThePanelReadsTheListOneSecondLaterAndListsEveryFriend) {
    FriendsController& controller = open();
    menu.net.fake.answer("GET /v1/friends", 200,
                         friendsAnswer({{"00000000000000B2", "Vex"}, {"00000000000000C3", ""}}));
    FriendsController::OpenCloseFriendsPanel();
    EXPECT_TRUE(controller.friendPanel->activeSelf());
    // The two waits straddle the delay: 0.9 s is too early for a read, and 0.9 + 0.2 = 1.1 s is
    // past it.
    menu.wait(0.9);
    EXPECT_EQ(friendReads(), 0u) << "read before the second was up";
    menu.wait(0.2);
    ASSERT_TRUE(menu.runUntil([&] { return controller.myFriends.size() == 2; }));
    EXPECT_EQ(friendReads(), 1u);
    // A friend with an empty display name still gets a row, with empty text.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Vex", ""}));
    ASSERT_EQ(controller._friends.size(), 2u);
    EXPECT_EQ(controller._friends[1].playerId, "00000000000000C3");
}

TEST_F(FriendsControllerTest, OnlyFriendsMissingFromThePreviousAnswerGetARow) {
    FriendsController& controller = open();
    menu.net.fake.answer("GET /v1/friends", 200, friendsAnswer({{"B2", "Vex"}, {"C3", "Ash"}}));
    togglePanelAndRead();
    // This toggle closes the panel, yet the helper still waits for a new read, so closing triggers
    // one just as opening does.
    togglePanelAndRead();
    EXPECT_FALSE(controller.friendPanel->activeSelf()) << "the second call closed the panel";
    EXPECT_EQ(rows(), (std::vector<std::string>{"Vex", "Ash"})) << "unchanged list: once";

    // Removed on the backend: the row stays. Added again: a second row.
    menu.net.fake.answer("GET /v1/friends", 200, friendsAnswer({{"C3", "Ash"}}));
    // The remembered list is now C3 alone, while the rows are still Vex and Ash.
    togglePanelAndRead();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Vex", "Ash"}));
    menu.net.fake.answer("GET /v1/friends", 200,
                         friendsAnswer({{"C3", "Ash"}, {"B2", "Vex"}, {"D4", "Kit"}}));
    // Compared with the remembered C3, both B2 and D4 are new, so Vex and Kit are appended. That
    // leaves four rows but only three friends in myFriends, which mirrors the latest answer.
    togglePanelAndRead();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Vex", "Ash", "Vex", "Kit"}));
    EXPECT_EQ(controller.myFriends.size(), 3u);
}

TEST_F(FriendsControllerTest, EachAnswerIsOneLineWithThePlayerIdsOnlyAtDebugLevel) {
    open();
    menu.net.fake.answer("GET /v1/friends", 200,
                         friendsAnswer({{"00000000000000B2", "Vex"}, {"00000000000000C3", "Ash"}}));
    engine::testing::LogCapture log;
    togglePanelAndRead();
    EXPECT_NE(log.text().find("[info] friends list: 2 friends, 2 new\n"), std::string::npos)
        << log.text();
    EXPECT_NE(log.text().find("[debug] friend ids: 00000000000000B2, 00000000000000C3"),
              std::string::npos)
        << log.text();

    engine::log::setLevel(engine::log::Level::Info);
    // The capture still holds the ids from the first read, so only the text after this offset is
    // searched.
    const std::size_t before = log.text().size();
    togglePanelAndRead();
    const std::string second = log.text().substr(before);
    EXPECT_NE(second.find("[info] friends list: 2 friends, 0 new\n"), std::string::npos) << second;
    EXPECT_EQ(second.find("00000000000000B2"), std::string::npos) << second;
}

// Pairs a static submit function with the single JSON key its request body must contain.
struct AddCase {
    void (*submit)(const std::string&);
    const char* key;
};

TEST_F(FriendsControllerTest, EachSubmitSendsItsOneKindOfIdThenReadsTheList) {
    open();
    menu.net.fake.answer("POST /v1/friends", 200,
                         R"({"friend": {"player_id": "B2", "display_name": "Vex"}})");
    menu.net.fake.answer("GET /v1/friends", 200, friendsAnswer({{"B2", "Vex"}}));
    const AddCase cases[] = {
        {&FriendsController::SubmitFrienRequestWithID, "player_id"},
        {&FriendsController::SubmitFrienRequestWithUsername, "username"},
        {&FriendsController::SubmitFrienRequestWithEmail, "email"},
        {&FriendsController::SubmitFrienRequestWithDisplayName, "display_name"},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Clears the counts from the previous pass, so each pass can expect exactly one POST and
        // one list read.
        menu.net.fake.forgetRequests();
        c.submit("vex-id");
        ASSERT_TRUE(menu.net.settle());  // no frames: the delayed read must not start yet
        const auto sent = menu.net.fake.requestsTo("POST /v1/friends");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(nlohmann::json::parse(sent[0].body), (nlohmann::json{{c.key, "vex-id"}}));
        EXPECT_EQ(AccountController::DebugMessageValue, "Friend added successfully!");
        EXPECT_EQ(friendReads(), 0u);
        // Past the read, and past this status message, which an older one's end would clear.
        menu.wait(3.1);
        ASSERT_TRUE(menu.runUntil([&] { return friendReads() == 1; }));
    }
    // All four passes return the same friend, so only the first one adds a row.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Vex"}));
}

TEST_F(FriendsControllerTest, AnIdOfNoKnownKindIsRefusedByItsNumberAndNothingIsSent) {
    FriendsController& controller = open();
    try {
        // The cast makes a value outside the four kinds, which the submit functions cannot
        // produce.
        controller.AddFriend(static_cast<FriendIdType>(7), "vex-id");
        ADD_FAILURE() << "an unknown kind of id was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()),
                  "friend id type 7 is none of player id, user name, email, display name");
    }
    // Waits past the one-second delay, so the empty record also proves that the refused call did
    // not schedule a list read.
    menu.wait(1.1);
    ASSERT_TRUE(menu.settle());
    EXPECT_TRUE(menu.net.fake.requests().empty());
}

TEST_F(FriendsControllerTest, AFriendMatchingNoPlayerShowsTheReportAndTheListIsReadAllTheSame) {
    open();
    // The details matter to the text shown: each field becomes its own line below the message,
    // here "player_id: no such player".
    menu.net.fake.fail("POST /v1/friends", 404, "player_not_found", "no player matches",
                       R"({"player_id": ["no such player"]})");
    menu.net.fake.answer("GET /v1/friends", 200, friendsAnswer({{"B2", "Vex"}}));
    engine::testing::LogCapture log;
    FriendsController::SubmitFrienRequestWithID("nobody");
    ASSERT_TRUE(menu.settle());
    EXPECT_EQ(AccountController::DebugMessageValue, "no player matches\nplayer_id: no such player");
    EXPECT_NE(log.text().find("no player matches"), std::string::npos);
    menu.wait(1.1);
    // The refused add still leads to one list read, which is what fills the row checked below.
    ASSERT_TRUE(menu.runUntil([&] { return friendReads() == 1; }));
    ASSERT_TRUE(menu.settle());
    EXPECT_EQ(rows(), (std::vector<std::string>{"Vex"}));
}

TEST_F(FriendsControllerTest, AFailedListReadShowsTheReportAndKeepsTheRows) {
    FriendsController& controller = open();
    menu.net.fake.answer("GET /v1/friends", 200, friendsAnswer({{"B2", "Vex"}}));
    togglePanelAndRead();
    // The first read left Vex remembered. If the failure were taken as an empty list, the next
    // good answer would count Vex as new and add a second row.
    menu.net.fake.fail("GET /v1/friends", 500, "internal_error", "database fault");
    togglePanelAndRead();
    EXPECT_EQ(AccountController::DebugMessageValue, "database fault");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Vex"}));
    EXPECT_EQ(controller.myFriends.size(), 1u) << "a failed read is no empty answer";
}

TEST_F(FriendsControllerTest, DisplayErrorLogsAsAnErrorAndShowsTheText) {
    open();
    engine::testing::LogCapture log;
    // One call has two effects to check: a log line at error level and the status text on screen.
    FriendsController::fc->DisplayError("friend search is empty");
    EXPECT_NE(log.text().find("[error] friend search is empty"), std::string::npos) << log.text();
    EXPECT_EQ(AccountController::DebugMessageValue, "friend search is empty");
}

TEST_F(FriendsControllerTest, TheLiveControllerAndItsRowsOutliveTheMenu) {
    FriendsController& controller = open();
    menu.net.fake.answer("GET /v1/friends", 200, friendsAnswer({{"B2", "Vex"}}));
    togglePanelAndRead();
    // A Ref can be tested after the scene change, whereas the plain reference would dangle if the
    // controller had been destroyed.
    const engine::Ref<FriendsController> live = controller;
    menu.runtime.loadScene(1);
    menu.runtime.step(0.02);
    ASSERT_TRUE(live);
    EXPECT_EQ(FriendsController::fc, live);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Vex"}));
    // The same friend is read again after the change of scene. A controller that had lost its
    // remembered list would add Vex a second time.
    togglePanelAndRead();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Vex"})) << "the remembered list came along";
}

}  // namespace
}  // namespace game
