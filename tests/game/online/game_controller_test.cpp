/*
 * Exercises GameController on a screen built in code, with a fake backend recording the requests
 * it sends. A test opens the menu, sets values on the controller or in the static state of
 * AccountController and PersistantData, calls a method, and then lets time or network answers pass
 * before checking labels, panels and requests. The choice of waiting matters: menu.wait runs the
 * periodic label refresh, which overwrites local values such as money, while menu.net.settle
 * handles answers without frames. The two flags passed to open() decide whether changes travel as
 * plain statistics, backend functions or currency calls.
 */
#include "game/online/game_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/engine/log_capture.h"
#include "tests/game/online/online_menu_fixture.h"

namespace game {
namespace {

using nlohmann::json;

// Sizes the shop built below, the menu fixture and the expected skin flags alike. The
// seven-character answers and the "there are 7 skins" message further down are written out by
// hand, so they must change with it.
constexpr size_t skinCount = 7;

class GameControllerTest : public ::testing::Test {
  protected:
    void buildScreen(engine::Scene& scene) {
        engine::Object& root = scene.createObject("Profile");
        auto& made = root.addComponent<GameController>();
        auto label = [&root](const char* name) {
            return engine::Ref<engine::ui::Text>(
                root.createChild(name).addComponent<engine::ui::Text>());
        };
        made.userIdText = label("userId");
        made.hightScoreText = label("hightScore");
        made.scoreText = label("score");
        made.levelText = label("level");
        made.moneyText = label("money");
        made.debugText = label("debug");
        made.SignInSection = root.createChild("signIn");
        made.SignUpSection = root.createChild("signUp");
        // Built inactive, so the start test can tell that the controller switched the section on
        // and did not merely find it on.
        made.SignInSection->setActive(false);
        made.LoadingScreen = root.createChild("loading");
        made.StatsPanel = root.createChild("stats");
        made.ShopPanel = root.createChild("shop");
        // Button and lock are appended in the same pass, so index i means the same skin in both
        // vectors and in allPlayserSkins.
        for (size_t i = 0; i < skinCount; ++i) {
            engine::Object& skin = made.ShopPanel->createChild("skin" + std::to_string(i));
            made.unlockedButtons.emplace_back(skin.addComponent<engine::ui::Button>());
            made.buttonsLock.emplace_back(skin.createChild("lock"));
        }
    }

    // The flags are set after the menu has opened, so they affect what a test does next and not
    // the opening itself. EXPECT is used because gtest's ASSERT macros return without a value and
    // cannot stand in a function that returns a reference.
    GameController& open(bool secureDataSave = false, bool useVirtualCurrency = false) {
        EXPECT_TRUE(menu.open());
        AccountController& accounts = *AccountController::controller;
        accounts.secureDataSave = secureDataSave;
        accounts.useVirtualCurrency = useVirtualCurrency;
        return *menu.runtime.scene().findFirst<GameController>();
    }

    // Collects the params of the calls to one backend function and checks on the way that each
    // asked for event logging. The list follows the order in which the fake holds the requests,
    // which need not be the order of the calls when several are in flight.
    std::vector<json> functionCalls(const std::string& name) const {
        std::vector<json> params;
        for (const auto& sent : menu.net.fake.requestsTo("POST /v1/functions/" + name)) {
            const json body = json::parse(sent.body);
            EXPECT_EQ(body["log_event"], true) << name;
            params.push_back(body["params"]);
        }
        return params;
    }
    // An empty result means that no write to this statistic was sent, which the score test relies
    // on.
    std::vector<json> statisticWrites(const std::string& name) const {
        std::vector<json> values;
        for (const auto& sent : menu.net.fake.requestsTo("PUT /v1/stats/" + name))
            values.push_back(json::parse(sent.body)["value"]);
        return values;
    }
    // Returns a copy, so a test has to call it again after an answer to see a changed flag.
    static std::vector<bool> skins() { return PersistantData::pd->allPlayserSkins; }

    // The lambda may run while this member is still being constructed, because buildScreen touches
    // only the scene it is given and no member of the fixture.
    testing::OnlineMenuFixture menu{[this](engine::Scene& scene) { buildScreen(scene); },
                                    skinCount};
};

TEST_F(GameControllerTest, StartShowsTheSignInSectionAndSetsUpTheStore) {
    GameController& screen = open();
    EXPECT_TRUE(screen.SignInSection->activeSelf());
    EXPECT_FALSE(screen.SignUpSection->activeSelf());
    for (size_t i = 0; i < skinCount; ++i) {
        EXPECT_TRUE(screen.buttonsLock[i]->activeSelf()) << i;
        EXPECT_FALSE(screen.unlockedButtons[i]->interactable()) << i;
    }
}

TEST_F(GameControllerTest, LabelsRefreshOnceASecondFromTheAccountController) {
    GameController& screen = open();
    AccountController& accounts = *AccountController::controller;
    accounts.connectedToAnAccount = true;
    // The score label follows this field of the controller, whereas best score, level and money
    // are read from playerData.
    screen.currentScore = 12;
    AccountController::playerData = {{"HightScore", 990}, {"Level", 4}, {"Money", 250}};
    // The steps add up to 0.9 s, 1.1 s and 2.1 s, so the checks fall before the first refresh,
    // just after it and just after the second.
    menu.wait(0.9);
    EXPECT_EQ(screen.userIdText->text(), "") << "the first refresh comes 1 s after the start";

    menu.wait(0.2);
    EXPECT_TRUE(screen.LoadingScreen->activeSelf()) << "connected, statistics not arrived";
    EXPECT_EQ(screen.userIdText->text(), "Connected anonymously...");
    EXPECT_EQ(screen.hightScoreText->text(), "Hight Score: 990");
    EXPECT_EQ(screen.scoreText->text(), "12 points");
    EXPECT_EQ(screen.levelText->text(), "Level 4");
    EXPECT_EQ(screen.moneyText->text(), "250 credits");
    // The two line breaks are there even without a message; the message sent below appears in
    // front of them.
    EXPECT_EQ(screen.debugText->text(), "\n\n");

    accounts.getStatsFinished = true;
    AccountController::userID = "00000000000000A1";
    // Replaces the whole map, so HightScore and Money are gone and the next refresh must not keep
    // showing 990 and 250.
    AccountController::playerData = {{"Level", 5}};
    accounts.SendDebugMessage("you're now connected!");
    menu.wait(1.0);
    EXPECT_FALSE(screen.LoadingScreen->activeSelf());
    EXPECT_EQ(screen.userIdText->text(), "Connected to user 00000000000000A1");
    EXPECT_EQ(screen.hightScoreText->text(), "Hight Score: 0") << "a missing entry reads 0";
    EXPECT_EQ(screen.levelText->text(), "Level 5");
    EXPECT_EQ(screen.moneyText->text(), "0 credits");
    EXPECT_EQ(screen.debugText->text(), "you're now connected!\n\n");
}

TEST_F(GameControllerTest, WithCurrenciesTheMoneyIsTheBalanceOfGo) {
    GameController& screen = open(false, true);
    // 999 and the 7 of MO are decoys: a label showing either would mean that the wrong source was
    // read.
    AccountController::playerData = {{"Money", 999}};
    AccountController::controller->virtualCurrency = {{"GO", 340}, {"MO", 7}};
    menu.wait(1.0);
    EXPECT_EQ(screen.money, 340);
    EXPECT_EQ(screen.moneyText->text(), "340 credits");
    // The Money statistic still holds 999 here, so reading 0 shows that a missing GO balance does
    // not fall back to it.
    AccountController::controller->virtualCurrency.clear();
    menu.wait(1.0);
    EXPECT_EQ(screen.moneyText->text(), "0 credits");
}

// 60 and 40 add up to exactly the best score of 100 and write nothing; one more point makes 101,
// which is sent once.
TEST_F(GameControllerTest, ScoreIsWrittenOnlyWhenTheSumBeatsTheBestScore) {
    GameController& screen = open();
    screen.hightScore = 100;
    // Answers only, no frames: the label refresh would overwrite the local values.
    screen.UpdateScore(60);
    screen.UpdateScore(40);
    ASSERT_TRUE(menu.net.settle());
    EXPECT_TRUE(statisticWrites("HightScore").empty()) << "100 is not above the best";
    EXPECT_EQ(screen.currentScore, 100);
    screen.UpdateScore(1);
    ASSERT_TRUE(menu.net.settle());
    EXPECT_EQ(statisticWrites("HightScore"), (std::vector<json>{101}));
    EXPECT_EQ(AccountController::playerData.at("HightScore"), 101);
    EXPECT_EQ(screen.hightScore, 100) << "without secure saving the refresh brings it back";
}

// Every call sends all three values as they stand after its own change: level 3 + 2 = 5 first
// appears in the second request, money 40 - 15 = 25 only in the third. The local fields therefore
// have to change at once, without waiting for an answer.
TEST_F(GameControllerTest, SecureSavingSendsTheThreeStatisticsAndRereadsThem) {
    GameController& screen = open(true, false);
    screen.level = 3;
    screen.money = 40;
    screen.UpdateScore(500);
    screen.UpdateLevel(2);
    screen.UpdateMoney(-15);
    ASSERT_TRUE(menu.settle());
    EXPECT_TRUE(menu.net.fake.requestsTo("PUT /v1/stats/HightScore").empty());
    // Requests travel over several connections: the backend may see them in any order.
    EXPECT_THAT(functionCalls("UpdatePlayerStats"),
                ::testing::UnorderedElementsAre(
                    json{{"playerHS", 500}, {"playerLevel", 3}, {"playerMoney", 40}},
                    json{{"playerHS", 500}, {"playerLevel", 5}, {"playerMoney", 40}},
                    json{{"playerHS", 500}, {"playerLevel", 5}, {"playerMoney", 25}}));
    // Each answer hands over to the account controller, which reads the statistics again.
    EXPECT_EQ(menu.net.fake.requestsTo("GET /v1/stats").size(), 3u);
    EXPECT_TRUE(AccountController::controller->getStatsFinished);
}

TEST_F(GameControllerTest, WithoutSecureSavingLevelAndMoneyAreWrittenAsStatistics) {
    GameController& screen = open();
    screen.level = 3;
    screen.money = 40;
    // The sums 3 + 2 = 5 and 40 - 15 = 25 go straight into the requests, while the fields keep
    // their old values.
    screen.UpdateLevel(2);
    screen.UpdateMoney(-15);
    ASSERT_TRUE(menu.net.settle());
    EXPECT_EQ(statisticWrites("Level"), (std::vector<json>{5}));
    EXPECT_EQ(statisticWrites("Money"), (std::vector<json>{25}));
    EXPECT_EQ(screen.level, 3) << "the local value waits for the refresh";
    EXPECT_TRUE(functionCalls("UpdatePlayerStats").empty());
}

// The sign picks the function and the amount is sent as a magnitude: -50 becomes SubCurrency with
// 50, 20 becomes AddCurrency with 20. Secure saving is on as well, yet money must not also go out
// through UpdatePlayerStats.
TEST_F(GameControllerTest, WithCurrenciesMoneyGoesThroughAddOrSubCurrencyOfGo) {
    GameController& screen = open(true, true);
    screen.UpdateMoney(-50);
    screen.UpdateMoney(20);
    ASSERT_TRUE(menu.settle());
    EXPECT_EQ(functionCalls("SubCurrency"), (std::vector<json>{{{"money", "GO"}, {"amount", 50}}}));
    EXPECT_EQ(functionCalls("AddCurrency"), (std::vector<json>{{{"money", "GO"}, {"amount", 20}}}));
    EXPECT_TRUE(functionCalls("UpdatePlayerStats").empty());
    EXPECT_EQ(menu.net.fake.requestsTo("GET /v1/inventory").size(), 2u)
        << "each change rereads the balances";
}

TEST_F(GameControllerTest, AFailedStatisticsUpdateShowsTheReport) {
    GameController& screen = open(true, false);
    // The text of the error answer has to reach the status message word for word.
    menu.net.fake.fail("POST /v1/functions/UpdatePlayerStats", 400, "invalid_request",
                       "playerHS must be a number");
    screen.UpdateLevel(1);
    ASSERT_TRUE(menu.settle());
    EXPECT_EQ(AccountController::DebugMessageValue, "playerHS must be a number");
}

// In skinsAnswer the character at position i stands for skin i, so "0001000" unlocks skin 3. Where
// asks is false the answer is never requested.
struct UnlockCase {
    int32_t index;
    int32_t money;
    bool asks;                // the backend is asked to unlock it
    const char* skinsAnswer;  // the skins string the backend answers
};

TEST_F(GameControllerTest, UnlockSkinAsksTheBackendOrRefusesWithTooLittleMoney) {
    // 250 and 300 lie on either side of what skin 3 takes, and skin 0 is asked for even with no
    // money.
    const UnlockCase cases[] = {
        {3, 250, false, ""},        {3, 300, true, "0001000"}, {0, 0, true, "1000000"},
        {6, 1000, true, "0000001"}, {1, 99, false, ""},
    };
    GameController& screen = open(false, true);
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE("skin " + std::to_string(c.index) + " with " + std::to_string(c.money));
        // The cases share one screen, so an unlock from an earlier case must be undone; SetUpStore
        // then brings locks and buttons back in line with the flags.
        PersistantData::pd->allPlayserSkins.assign(skinCount, false);
        screen.SetUpStore();
        menu.net.fake.answer("POST /v1/functions/UnlockSkin", 200,
                             std::string(R"({"result": {"skins": ")") + c.skinsAnswer + "\"}}");
        // Drops the requests of the opening and of earlier cases, since the checks below expect
        // exactly one unlock call or no request whatever.
        menu.net.fake.forgetRequests();
        menu.wait(3.1);  // no older status message is shown
        // Has to come after the wait, because a refresh in that time would replace the value with
        // the GO balance.
        screen.money = c.money;
        screen.UnlockSkin(c.index);
        const size_t i = static_cast<size_t>(c.index);
        EXPECT_FALSE(skins()[i]) << "nothing unlocks before the backend answers";
        ASSERT_TRUE(menu.settle());
        EXPECT_EQ(skins()[i], c.asks);
        EXPECT_EQ(screen.buttonsLock[i]->activeSelf(), !c.asks);
        EXPECT_EQ(screen.unlockedButtons[i]->interactable(), c.asks);
        if (c.asks) {
            EXPECT_EQ(functionCalls("UnlockSkin"), (std::vector<json>{{{"skin", c.index}}}));
            // The unlocked skin comes from the backend's answer, and the client does not store it
            // a second time through user data.
            EXPECT_TRUE(menu.net.fake.requestsTo("PUT /v1/user-data").empty());
            EXPECT_EQ(AccountController::DebugMessageValue, "");
        } else {
            // Too little money is decided locally, before anything is sent.
            EXPECT_TRUE(menu.net.fake.requests().empty());
            EXPECT_EQ(AccountController::DebugMessageValue, "Not enough money");
        }
    }
}

TEST_F(GameControllerTest, AnUnlockTheBackendRefusesLeavesTheSkinLockedAndSaysWhy) {
    GameController& screen = open(false, true);
    menu.net.fake.fail("POST /v1/functions/UnlockSkin", 409, "insufficient_funds",
                       "Insufficient funds: 300 GO needed, the balance is 0");
    // Enough for the local check, so the request does go out; the backend then decides by its own
    // balance, and its refusal must win.
    screen.money = 300;
    screen.UnlockSkin(3);
    ASSERT_TRUE(menu.settle());
    EXPECT_FALSE(skins()[3]);
    EXPECT_TRUE(screen.buttonsLock[3]->activeSelf());
    EXPECT_EQ(AccountController::DebugMessageValue,
              "Insufficient funds: 300 GO needed, the balance is 0");
}

TEST_F(GameControllerTest, UnlockSkinOfNoSuchSkinIsRefusedByName) {
    GameController& screen = open();
    // Ample money, so that only the index can be the reason for a refusal. 7 is the first index
    // past the end.
    screen.money = 10000;
    for (const int32_t index : {-1, 7, 100}) {
        try {
            screen.UnlockSkin(index);
            ADD_FAILURE() << "skin " << index << " was accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()),
                      "skin " + std::to_string(index) + " does not exist: there are 7 skins");
        }
    }
    EXPECT_EQ(skins(), std::vector<bool>(skinCount, false));
}

TEST_F(GameControllerTest, PanelsToggleAndTheShopIsSetUpWhenItMoves) {
    GameController& screen = open();
    // Changes only the stored flag; the lock and the button keep their old look until the toggle
    // sets up the shop, which happens even when that toggle closes the panel.
    PersistantData::pd->allPlayserSkins[2] = true;
    screen.ShopPanelOpenClose();
    EXPECT_FALSE(screen.ShopPanel->activeSelf());
    EXPECT_FALSE(screen.buttonsLock[2]->activeSelf());
    EXPECT_TRUE(screen.unlockedButtons[2]->interactable());
    screen.ShopPanelOpenClose();
    EXPECT_TRUE(screen.ShopPanel->activeSelf());
    screen.StatsPanelOpenClose();
    EXPECT_FALSE(screen.StatsPanel->activeSelf());
    screen.StatsPanelOpenClose();
    EXPECT_TRUE(screen.StatsPanel->activeSelf());
    screen.SetThisSkin(2);
    EXPECT_EQ(PersistantData::pd->currentSkin, 2);
}

// The true sums, max + 1 and min + 5 - 10 = min - 5, do not fit into int32_t, where signed
// overflow is undefined behaviour, so the controller must clamp them to the nearer end.
TEST_F(GameControllerTest, SumsStopAtTheEndsOfTheirRange) {
    GameController& screen = open(true, false);
    screen.UpdateScore(std::numeric_limits<int32_t>::max());
    screen.UpdateScore(1);
    EXPECT_EQ(screen.currentScore, std::numeric_limits<int32_t>::max());
    screen.money = std::numeric_limits<int32_t>::min() + 5;
    screen.UpdateMoney(-10);
    EXPECT_EQ(screen.money, std::numeric_limits<int32_t>::min());
    ASSERT_TRUE(menu.settle());
}

}  // namespace
}  // namespace game
